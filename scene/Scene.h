#pragma once
// The scene as clips see it: the two root clips "_root" and "_library", the
// layer mask that decides which clips draw and update, and dotted-path
// look-up.
#include <string>

#include <boost/enable_shared_from_this.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include "scenegraph/Clip.h"

namespace Tesmi {

class Graphics;

class Scene : public boost::enable_shared_from_this<Scene> {
public:
    // Room of the shared split buffer.
    static constexpr int kMaxPathParts = 100;

    virtual ~Scene();

    // A scene with its two root clips, which hold it weakly.
    static boost::shared_ptr<Scene> Create();

    // Cuts `path` in place at every "." into at most kMaxPathParts parts that
    // point into it; a trailing "." adds no part. A path of more parts gives
    // count 0, so that it finds nothing.
    static void SplitPath(std::string& path, const char** parts, int& count);
    // The buffer all look-ups share (main thread only).
    static const char** SplitBuffer();

    // "_root" or "_library" first, then the path below that root; empty when
    // any component is missing.
    boost::shared_ptr<Clip> FindClip(const std::string& path) const;

    const boost::shared_ptr<Clip>& GetRoot() const { return mRoot; }
    const boost::shared_ptr<Clip>& GetLibrary() const { return mLibrary; }
    int GetLayerMask() const { return mLayerMask; }
    void SetLayerMask(int mask) { mLayerMask = mask; }

    void Update(float seconds);
    void Draw(Graphics* g);

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("mRoot", mRoot) & make_nvp("mLibrary", mLibrary);
        ar& make_nvp("mLayerMask", mLayerMask);
    }

private:
    boost::shared_ptr<Clip> mRoot;
    boost::shared_ptr<Clip> mLibrary;
    int mLayerMask = -1;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::Scene, "Scene")
