#pragma once
// One loaded scene file: the root tree "_root" that its owner updates and
// draws, the library tree "_library" of templates, the named variables, and
// look-up of clips and their contents by dotted path ("_root.Door.Handle").
// The file reader lives in SceneReader.cpp, the clip elements in
// SceneClipElements.cpp and SceneEffectElements.cpp, the attribute readers in
// SceneAttribs.cpp, the variable look-ups in SceneVariables.cpp, the walk
// graphs in SceneGraphReader.cpp and the timelines in SceneTimelines.cpp.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>

#include "core/TesmiVector2.h"
#include "scene/ObjectDescs.h"
#include "scene/SceneVar.h"
#include "scene/TGraph.h"
#include "scenegraph/Clip.h"

namespace Tesmi {

class GamesBase;
class Graphics;
class TClipContent;
class TRenderable;
class XMLElement;
class XMLParser;
struct sSceneNodeAttribs;
struct sTimeline;
struct sTimelineKey;

class Scene : public boost::enable_shared_from_this<Scene> {
public:
    // Room of the shared split buffer.
    static constexpr int kMaxPathParts = 100;
    // Files read inside one another (includes and merges) at most.
    static constexpr int kMaxFileDepth = 16;
    // Container elements nested inside one another at most.
    static constexpr int kMaxElementDepth = 256;

    enum Section { kSectionRoot = 0, kSectionLibrary = 1, kSectionVariables = 2, kSectionNone = 3 };

    // A malformed or missing file; the message is cut to fit and always ends.
    class xSceneException {
    public:
        static constexpr int kMessageSize = 255;
        explicit xSceneException(const char* message);
        const char* what() const { return mMessage; }

    private:
        char mMessage[kMessageSize];
    };

    using VarMap = std::map<std::string, sVar>;

    virtual ~Scene();

    // Reads the file into fresh trees; false, with an empty "_root", for a
    // missing or malformed file. Variables of an earlier load stay and win.
    bool Load(const std::string& path);
    // Drops both trees and every variable.
    void Clear();
    boost::shared_ptr<Scene> GetSharedPtr() { return weak_from_this().lock(); }
    bool IsLoaded() const { return mLoaded; }
    // The message of the last error met while reading, also one that an
    // include caught; empty after a load without errors.
    const std::string& GetLastError() const { return mLastError; }

    // Formats the message (printf-style) and throws xSceneException.
    [[noreturn]] static void RaiseError(const char* format, ...) __attribute__((format(printf, 1, 2)));

    void Update(float seconds);
    void Draw(Graphics* g);

    // Look-ups by dotted path; none throws, a miss gives an empty pointer.
    // Cuts `path` in place at every "." into at most kMaxPathParts parts that
    // point into it; a trailing "." adds no part. A path of more parts gives
    // count 0, so that it finds nothing.
    static void SplitPath(std::string& path, const char** parts, int& count);
    // The buffer all look-ups share (main thread only).
    static const char** SplitBuffer();
    boost::shared_ptr<Clip> FindByParts(const char** parts, int count) const;
    // The clip of the path without its last dropLast parts.
    boost::shared_ptr<Clip> FindByPath(const std::string& path, int dropLast) const;
    boost::shared_ptr<Clip> FindClip(const std::string& path) const { return FindByPath(path, 0); }
    // Never empty: a transform that belongs to nothing when the clip is missing.
    boost::shared_ptr<TTransform> GetTransform(const std::string& path) const;
    // A copy of `clip` appended to the clip at the path.
    boost::shared_ptr<Clip> AddChildClip(const std::string& path, const boost::shared_ptr<Clip>& clip) const;
    bool SetClipContent(const std::string& path, const boost::shared_ptr<TClipContent>& content) const;
    bool AssignClipContent(std::string path, boost::shared_ptr<TClipContent> content) const {
        return SetClipContent(path, content);
    }
    bool RemoveClip(const std::string& path) const;
    // A new clip holding the content in the place of the clip at the path.
    boost::shared_ptr<Clip> ReplaceClipWithContent(const std::string& path,
                                                   const boost::shared_ptr<TRenderable>& content,
                                                   const std::string& name, bool keepTransform) const;
    // A copy of the template in the place of the clip at the path.
    boost::shared_ptr<Clip> ReplaceClipWithCopy(const std::string& path, const boost::shared_ptr<Clip>& templ,
                                                const std::string& name, bool keepTransform) const;

    // Variables. A leading "L#" is removed by the text look-ups; the plain
    // ones read the text only, so a struct gives the empty text.
    bool GetVariable(const char* name, std::string& out, const std::string& defaultValue) const;
    std::string GetVarString(const char* name, const std::string& defaultValue) const;
    // True only for exactly "1" or "true".
    bool GetVarBool(const char* name, bool& out, bool defaultValue) const;
    // Decimal only; text that does not read gives 0.
    bool GetVarInt(const char* name, int& out, int defaultValue) const;
    bool GetVarFloat(const char* name, float& out, float defaultValue) const;
    float GetVarFloat(const char* name, float defaultValue) const;
    // The "x" and "y" sub-values of a struct variable.
    bool GetVarPoint(const char* name, TesmiVector2& out, const TesmiVector2& defaultValue) const;
    const sVar* FindVariable(const char* name) const;
    const VarMap& GetVariables() const { return mVariables; }
    // Puts the variable under the name, replacing one of that name.
    void SetVariable(const std::string& name, const sVar& value) { mVariables[name] = value; }
    // Object descriptions from the struct variable of that name: the record
    // starts as the defaults; false for a missing or plain variable
    // (ObjectDescs.cpp).
    bool GetObjectDesc(const char* name, sActiveObjectDesc& out, const sActiveObjectDesc& defaults) const;
    bool GetItemDesc(const char* name, sItemSlotDesc& out, const sItemSlotDesc& defaults) const;
    bool GetInventoryItemDesc(const char* name, sHoItemInfo& out, const sHoItemInfo& defaults) const;
    bool GetButtonDesc(const char* name, sSceneButtonDesc& out, const sSceneButtonDesc& defaults) const;
    // The walk graphs read, in file order; loading adds to them and Clear
    // keeps them.
    const std::vector<TGraph>& GetGraphs() const { return mGraphs; }

    const boost::shared_ptr<Clip>& GetRoot() const { return mRoot; }
    const boost::shared_ptr<Clip>& GetLibrary() const { return mLibrary; }
    int GetLayerMask() const { return mLayerMask; }
    void SetLayerMask(int mask) { mLayerMask = mask; }
    GamesBase* GetOwner() const { return mOwner; }
    void SetOwner(GamesBase* owner) { mOwner = owner; }
    int GetSection() const { return mSection; }

    // Reading a file; used by the element readers while Load runs.
    XMLParser& GetReader() const { return *mReader; }
    void ParseScene();
    void ParseVariables();
    // Reads clip elements into `parent` up to and including the next end tag.
    void ParseChildren(const boost::shared_ptr<Clip>& parent);
    // Reads one item; anything but an end tag fails the load.
    void SkipElement();
    bool IncludeLibrary(const std::string& path);
    // Raises the reader's syntax error (a file cut short among them) with
    // its line and file, marking the scene unreadable; nothing without one.
    void RaiseIfReaderFailed();
    // The "clip" element, and the "root" section with isRoot.
    boost::shared_ptr<Clip> CreateClip(const XMLElement& element, const boost::shared_ptr<Clip>& parent,
                                       bool isRoot);
    // Offered every item of a clip list; each acts only on its own element.
    void ParseGraph(const XMLElement& item);
    void ParseTimelines(const XMLElement& item, const boost::shared_ptr<Clip>& parent);
    // Parts of those two, each reading up to its own end tag or the end of
    // the file.
    void ParseGraphNode(const XMLElement& item, TGraphNode& node);
    void ParseTimeline(const XMLElement& item, sTimeline& timeline);
    void ParseKeyFrame(const XMLElement& item, sTimelineKey& key);
    void ParseNamedFrames(const XMLElement& item, const boost::shared_ptr<Clip>& clip);
    // The name of an item for a message; empty for a text.
    static const char* ItemName(const XMLElement& item);
    // A new clip of this scene.
    boost::shared_ptr<Clip> NewClip(std::string_view name) { return MakeClip(name, weak_from_this()); }

    // Attribute readers: true when the attribute is present, not empty and
    // read; otherwise `out` takes the default. The ...Text readers take the
    // attribute's text itself, null when it is absent or empty.
    static bool ReadBoolText(const char* text, bool& out, bool defaultValue);
    static bool ReadIntText(const char* text, int& out, int defaultValue);
    static bool ReadFloatText(const char* text, float& out, float defaultValue);
    static bool ReadStringText(const char* text, std::string& out);
    static bool ReadBoolAttrib(const XMLElement& element, const char* name, bool& out, bool defaultValue);
    static bool ReadIntAttrib(const XMLElement& element, const char* name, int& out, int defaultValue);
    static bool ReadFloatAttrib(const XMLElement& element, const char* name, float& out, float defaultValue);
    // `out` stays as it was when the attribute is absent or empty.
    static bool ReadStringAttrib(const XMLElement& element, const char* name, std::string& out);
    // Up to 32 characters read from the right, the rightmost being bit 0;
    // each "1" sets its bit.
    static bool ReadMaskAttrib(const XMLElement& element, const char* name, int& out, int defaultValue);
    static void ReadCommonAttribs(const XMLElement& element, sSceneNodeAttribs& out);
    static void ReadImageAttribs(const XMLElement& element, sSceneNodeAttribs& out);
    static void ReadRectAttribs(const XMLElement& element, sSceneNodeAttribs& out);
    static void ReadFrameAttribs(const XMLElement& element, sSceneNodeAttribs& out);
    static void ReadTextAttribs(const XMLElement& element, sSceneNodeAttribs& out);

    // The saved form (SceneArchive.cpp): both trees, the weak reference to
    // itself, the variables, the section and the loaded flag. A scene read
    // back has no walk graphs and belongs to the game screen being read.
    template <class Archive>
    void save(Archive& ar, unsigned int) const;
    template <class Archive>
    void load(Archive& ar, unsigned int);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    friend class boost::serialization::access;
    friend boost::shared_ptr<Scene> CreateScene();
    friend class SceneFileChain;

    Scene() = default;

    // Opens the file in the reader and reads its "scene" element.
    bool ReadFile(const std::string& collapsedPath, const std::string& path);
    void ParseStruct(const XMLElement& element);
    void MergeVariables(const std::string& path);
    // Hands the parent's colours to its children from `first` on, all but
    // the one that took them as it was made, each with what lies below it.
    void HandColoursToNewChildren(Clip& parent, int first);

    std::vector<TGraph> mGraphs;
    boost::shared_ptr<Clip> mRoot;
    boost::shared_ptr<Clip> mLibrary;
    VarMap mVariables;
    boost::shared_ptr<XMLParser> mReader;
    int mLayerMask = -1;
    GamesBase* mOwner = nullptr;
    int mSection = kSectionNone;
    // While the root is read: the clip last made by a clip element, which
    // took its colours as it was made.
    const ClipBase* mColouredAsMade = nullptr;
    bool mLoaded = false;
    std::string mLastError;
    // The last load met a file that is there but cannot be read.
    bool mUnreadable = false;
};

// A new empty scene; it loads nothing.
boost::shared_ptr<Scene> CreateScene();

// The content of the clip at the path; empty when the clip is missing.
boost::shared_ptr<TClipContent> FindClipContent(const Scene* scene, const std::string& path);
inline boost::shared_ptr<TClipContent> FindClipContent(const boost::shared_ptr<Scene>& scene,
                                                       const std::string& path) {
    return FindClipContent(scene.get(), path);
}

// The content of the clip at the path as a T; empty when the clip is
// missing, has no content or holds another kind.
template <class T>
boost::shared_ptr<T> FindSceneObject(const Scene* scene, const std::string& path)
{
    return boost::dynamic_pointer_cast<T>(FindClipContent(scene, path));
}
template <class T>
boost::shared_ptr<T> FindSceneObject(const boost::shared_ptr<Scene>& scene, const std::string& path)
{
    return FindSceneObject<T>(scene.get(), path);
}

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::Scene, "Scene")
