// The saved form of a scene: a saved game holds every scene whole, so that a
// continued game rebuilds them from the archive, not from their files.
#include "scenegraph/SaveArchive.h"
#include "scene/Scene.h"

#include <cstdint>

#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include "game/GamesBase.h"

namespace Tesmi {

template <class Archive>
void Scene::save(Archive& ar, unsigned int) const
{
    ar << mRoot << mLibrary;
    const boost::weak_ptr<Scene> self = const_cast<Scene*>(this)->weak_from_this();
    ar << self;
    ar << mVariables;
    const std::int32_t section = mSection;
    ar << section << mLoaded;
}

template <class Archive>
void Scene::load(Archive& ar, unsigned int)
{
    ar >> mRoot >> mLibrary;
    // Reading the reference to itself makes the scene's shared owner, so
    // look-ups that need a shared pointer to the scene work again.
    boost::weak_ptr<Scene> self;
    ar >> self;
    ar >> mVariables;
    mOwner = GamesBase::GetCurrentGame();
    std::int32_t section = kSectionNone;
    ar >> section >> mLoaded;
    mSection = section;
}

template void Scene::save<SaveOArchive>(SaveOArchive&, unsigned int) const;
template void Scene::load<SaveIArchive>(SaveIArchive&, unsigned int);

}  // namespace Tesmi
