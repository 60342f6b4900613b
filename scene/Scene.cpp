// The scene: its load frame, look-ups by dotted path, update and draw.
#include "scenegraph/SaveArchive.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <boost/make_shared.hpp>

#include "core/DebugLog.h"
#include "core/LookupLog.h"
#include "core/PathUtils.h"
#include "resources/XMLElement.h"
#include "resources/XMLParser.h"
#include "scene/SceneFileChain.h"

// Reads a scene file into two clip trees and answers dotted-path look-ups into them. Load makes
// fresh trees and the reader that the parsing methods share, and catches what RaiseError throws
// below it, so that a malformed file ends as false and a message. Look-ups go through SplitPath,
// which cuts a copy of the path, and FindByParts, which picks the tree by the first part and
// descends by the rest. The editing methods find their target or its parent this way and change
// nothing on a miss.
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::Scene)

namespace Tesmi {

namespace {

// Room the message is formatted into before it is cut for the exception.
constexpr int kFormatBufferSize = 1024;

}  // namespace

Scene::xSceneException::xSceneException(const char* message)
{
    // One byte is kept for the terminator: a message of 300 characters keeps its first 254, and
    // the zero goes to index 254.
    const std::size_t length = std::min(std::strlen(message), static_cast<std::size_t>(kMessageSize - 1));
    std::memcpy(mMessage, message, length);
    mMessage[length] = '\0';
}

boost::shared_ptr<Scene> CreateScene()
{
    // The constructor is private and this function is a friend, which make_shared is not. The
    // shared owner also sets the weak reference that NewClip hands to clips.
    return boost::shared_ptr<Scene>(new Scene);
}

Scene::~Scene() = default;

void Scene::RaiseError(const char* format, ...)
{
    char buffer[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // The exception copies the text into its own array, so it outlives this local buffer.
    throw xSceneException(buffer);
}

const char* Scene::ItemName(const XMLElement& item)
{
    // A null name must not reach the "%s" of the error messages.
    return item.GetName() ? item.GetName() : "";
}

bool Scene::Load(const std::string& path)
{
    mRoot = NewClip("_root");
    mLibrary = NewClip("_library");
    mLoaded = false;
    mLastError.clear();
    mUnreadable = false;
    bool loaded = false;
    try {
        mReader = boost::make_shared<XMLParser>();
        std::string collapsed = path;
        CollapsePath(collapsed);
        // The collapsed path opens the file; the path as given is kept for the error message.
        loaded = ReadFile(collapsed, path);
    } catch (const xSceneException& error) {
        mLastError = error.what();
        DebugPrintf("Scene %s: %s\n", path.c_str(), error.what());
        mRoot = NewClip("_root");
    } catch (...) {
        mLastError = "unexpected error";
        mLibrary = NewClip("_library");
    }
    mSection = kSectionNone;
    // The reader exists only during a load, so GetReader must not be called after this.
    mReader.reset();
    mLoaded = loaded;
    return loaded;
}

void Scene::RaiseIfReaderFailed()
{
    if (!mReader || !mReader->HasError())
        return;
    // Set before the throw, since nothing after RaiseError runs.
    mUnreadable = true;
    RaiseError("%s on Line %d in File '%s'", mReader->GetErrorText().c_str(), mReader->GetCurrentLineNum(),
               mReader->GetFileName().c_str());
}

bool Scene::ReadFile(const std::string& collapsedPath, const std::string& path)
{
    // Lives until the function returns, so it also spans the files that ParseScene reads from
    // within this one.
    const SceneFileChain chain(collapsedPath);
    if (!chain.Entered() || !mReader->OpenFile(collapsedPath, 1, true))
        RaiseError("Cannot open the file %s", path.c_str());
    if (mReader->HasError())
        return false;
    XMLElement item;
    // The body runs at most once: the first item must be the start tag "scene", and each path
    // through it throws or returns.
    while (mReader->NextElement(item)) {
        if (item.GetType() != XMLElement::TYPE_START)
            RaiseError("Unexpected section '%s'", ItemName(item));
        if (!item.IsNamed("scene"))
            RaiseError("Expected the section 'scene', found '%s'", ItemName(item));
        ParseScene();
        return true;
    }
    return false;
}

void Scene::Clear()
{
    // The owner, the layer mask and the last error stay; look-ups miss until the next load.
    mRoot.reset();
    mLibrary.reset();
    mVariables.clear();
    mLoaded = false;
}

// The root is held for the walk: a clip's update or draw may load the scene
// again or clear it, which replaces the root while the old one is walked.
void Scene::Update(float seconds)
{
    if (const boost::shared_ptr<Clip> root = mRoot)
        root->UpdateTree(seconds);
}

void Scene::Draw(Graphics* g)
{
    if (const boost::shared_ptr<Clip> root = mRoot)
        root->DrawAt(g, 0, 0);
}

void Scene::SplitPath(std::string& path, const char** parts, int& count)
{
    count = 0;
    if (path.empty())
        return;
    parts[count++] = path.data();
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '.')
            continue;
        path[i] = '\0';
        // For "_root.Door." the last dot is already a terminator, so the parts are "_root" and
        // "Door".
        if (i + 1 == path.size())
            break;
        // The 100th part still fits; a dot that would begin a 101st empties the result instead of
        // writing past the array.
        if (count == kMaxPathParts) {
            count = 0;
            return;
        }
        parts[count++] = path.data() + i + 1;
    }
}

const char** Scene::SplitBuffer()
{
    static const char* parts[kMaxPathParts];
    return parts;
}

boost::shared_ptr<Clip> Scene::FindByParts(const char** parts, int count) const
{
    // Dropping the last part of a one-part path such as "_root" gives count 0 and ends here.
    if (count <= 0 || !parts || !parts[0])
        return {};
    // The empty pointer in the last arm makes the whole expression a temporary copy, which the
    // reference keeps alive to the end of the function.
    const boost::shared_ptr<Clip>& root = std::strcmp(parts[0], "_root") == 0      ? mRoot
                                          : std::strcmp(parts[0], "_library") == 0 ? mLibrary
                                                                                   : boost::shared_ptr<Clip>();
    if (!root || count == 1)
        return root;
    return boost::dynamic_pointer_cast<Clip>(root->FindChild(parts + 1, count - 1));
}

boost::shared_ptr<Clip> Scene::FindByPath(const std::string& path, int dropLast) const
{
    // The parts point into this copy, so it must outlive the FindByParts call.
    std::string copy = path;
    const char** parts = SplitBuffer();
    int count = 0;
    SplitPath(copy, parts, count);
    boost::shared_ptr<Clip> found = count == 0 ? boost::shared_ptr<Clip>() : FindByParts(parts, count - dropLast);
    if (!found)
        LookupLog::NoteMiss(LookupLog::Kind::ScenePath, path);
    return found;
}

boost::shared_ptr<TTransform> Scene::GetTransform(const std::string& path) const
{
    if (const boost::shared_ptr<Clip> clip = FindClip(path))
        return clip->GetTransform();
    // A new transform for each miss, so changes made to it reach no clip and no later caller.
    return boost::make_shared<TTransform>();
}

boost::shared_ptr<Clip> Scene::AddChildClip(const std::string& path, const boost::shared_ptr<Clip>& clip) const
{
    const boost::shared_ptr<Clip> target = FindClip(path);
    return target ? target->AddChild(clip) : boost::shared_ptr<Clip>();
}

bool Scene::SetClipContent(const std::string& path, const boost::shared_ptr<TClipContent>& content) const
{
    const boost::shared_ptr<Clip> target = FindClip(path);
    if (!target)
        return false;
    target->SetContent(content);
    return true;
}

bool Scene::RemoveClip(const std::string& path) const
{
    std::string copy = path;
    const char** parts = SplitBuffer();
    int count = 0;
    SplitPath(copy, parts, count);
    // A single part names a tree itself, which has no parent to be removed from.
    if (count < 2)
        return false;
    // Copied out because the parts array is shared, and a look-up made during the removal would
    // overwrite it.
    const std::string name = parts[count - 1];
    const boost::shared_ptr<Clip> parent = FindByParts(parts, count - 1);
    return parent && parent->RemoveChildByName(name);
}

boost::shared_ptr<Clip> Scene::ReplaceClipWithContent(const std::string& path,
                                                      const boost::shared_ptr<TRenderable>& content,
                                                      const std::string& name, bool keepTransform) const
{
    // The last part of the path serves only to reach the parent, which is given `name` instead.
    const boost::shared_ptr<Clip> parent = FindByPath(path, 1);
    return parent ? parent->ReplaceChild(content, name, keepTransform) : boost::shared_ptr<Clip>();
}

boost::shared_ptr<Clip> Scene::ReplaceClipWithCopy(const std::string& path, const boost::shared_ptr<Clip>& templ,
                                                   const std::string& name, bool keepTransform) const
{
    const boost::shared_ptr<Clip> parent = FindByPath(path, 1);
    return parent ? parent->ReplaceChildWithCopy(templ, name, keepTransform) : boost::shared_ptr<Clip>();
}

boost::shared_ptr<TClipContent> FindClipContent(const Scene* scene, const std::string& path)
{
    if (!scene)
        return {};
    const boost::shared_ptr<Clip> clip = scene->FindClip(path);
    // An empty result can mean no scene, no clip or a clip without content; the caller cannot tell
    // which.
    return clip ? clip->GetContent() : boost::shared_ptr<TClipContent>();
}

}  // namespace Tesmi
