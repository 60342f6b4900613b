#pragma once
// A location-like game screen for tests of saved games: its saved game is its
// class name, its identity as a raw and a shared pointer, its scene and its
// record. Header only, so that the fuzz targets can use it without the test
// framework. Derived screens serialize GamesBase as their base directly; this
// class adds nothing to the archive's class list.
#include <string>

#include <boost/archive/archive_exception.hpp>
#include <boost/shared_ptr.hpp>

#include "game/GamesBase.h"
#include "scene/Scene.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/StoredPointers.h"

namespace TestSupport {

class ArchivedRoomScreen : public Tesmi::GamesBase {
public:
    ArchivedRoomScreen() : GamesBase(nullptr) {}

    void SaveToArchive(Tesmi::SaveOArchive& ar) override
    {
        const std::string name = GetClassName();
        GamesBase* self = this;
        const boost::shared_ptr<GamesBase> shared(this, [](GamesBase*) {});
        ar << name << self << shared << mRoomScene;
        SaveFields(ar);
    }
    void LoadFromArchive(Tesmi::SaveIArchive& ar) override
    {
        Tesmi::StoredPointerScope pending;
        std::string name;
        ar >> name;
        if (name != GetClassName())
            return;
        mReset();
        GamesBase* old = nullptr;
        boost::shared_ptr<GamesBase> oldShared;
        ar >> old;
        try {
            ar >> oldShared;
        } catch (...) {
            delete old;  // nothing owns the copy yet
            throw;
        }
        if (oldShared.get() != old) {
            // A damaged file: only the shared form would own the copy.
            delete old;
            throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
        }
        ar >> mRoomScene;
        mScene = mRoomScene.get();
        LoadFields(ar);
        Tesmi::ResolveStoredPtrs(old, this);
        Tesmi::ClearStoredPointers();
        OnRead();
    }

    boost::shared_ptr<Tesmi::Scene> mRoomScene;

protected:
    // Called after a whole record of the screen's own class was read.
    virtual void OnRead() {}
};

}  // namespace TestSupport
