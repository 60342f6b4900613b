// Loading a particle system: its description, image and sounds, and the
// small tagged record stream.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "animation/flarnParticleSystem.h"
#include "core/DebugLog.h"
#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "core/System.h"
#include "resources/PakFileApi.h"
#include "resources/ResourceManager.h"
#include "scenegraph/ResourceRefs.h"

namespace FLARN {

using namespace Tesmi;

namespace {

// Stored sound paths may still carry the authoring machine's content folder.
const std::string kContentFolder = "\\data\\Game\\";
constexpr std::size_t kMaxConvertedPath = 1000;

// Keeps what follows the first content folder in the path, at most kMaxConvertedPath characters,
// so "C:\work\data\Game\sfx\hit" becomes "sfx\hit". A path without that folder stays as it is.
void ConvertSoundPath(std::string& path)
{
    const std::size_t at = path.find(kContentFolder);
    if (at != std::string::npos)
        path = path.substr(at + kContentFolder.size(), kMaxConvertedPath);
}

int FindSoundId(const std::string& path)
{
    const std::shared_ptr<ResourceManager> resources = System::GetResourceManager();
    // Without a manager the answer is -1, a value that makes StepSounds and StartEndSound skip the
    // sound.
    return resources ? resources->FindSoundId(path) : -1;
}

// The path's folder and file name without extension, relative to the
// program's folder.
std::string MakeSoundPath(const std::string& path)
{
    const std::string full = GetFullPath(path);
    const std::string rebuilt = GetFolderPart(full, false) + "\\" + GetFileNamePart(full, true);
    return MakeRelativePath(GetProgramFolder(), rebuilt);
}

// Reads the tagged stream with every count checked against the bytes left.
class TaggedReader {
public:
    explicit TaggedReader(PFILE* file) : mFile(file)
    {
        // Measures from the current position to the end, then seeks back. If the size cannot be
        // found, mLeft stays 0 and each read that asks for bytes fails.
        const int start = p_ftell(file);
        if (start >= 0 && p_fseek(file, 0, SEEK_END) == 0) {
            const int end = p_ftell(file);
            if (end >= start)
                mLeft = static_cast<std::size_t>(end - start);
            p_fseek(file, start, SEEK_SET);
        }
    }

    std::size_t Left() const { return mLeft; }

    // Copies raw bytes into the value, so T must be a plain type whose layout and byte order match
    // the stream.
    template <class T>
    bool Read(T& value)
    {
        return ReadBytes(&value, sizeof value);
    }

    bool ReadBytes(void* buffer, std::size_t size)
    {
        if (size == 0)
            return true;
        if (size > mLeft || p_fread(buffer, size, 1, mFile) != 1) {
            // Zeroing the count makes a failure final: later reads fail too, so the tag loop ends
            // instead of reading on from an unknown position.
            mLeft = 0;
            return false;
        }
        mLeft -= size;
        return true;
    }

    bool Skip(std::size_t size)
    {
        if (size > mLeft || p_fseek(mFile, static_cast<int>(size), SEEK_CUR) != 0) {
            mLeft = 0;
            return false;
        }
        mLeft -= size;
        return true;
    }

    // A count that is negative or would need more bytes than are left is
    // limited to what the stream can still hold.
    std::size_t Count(std::int32_t n, std::size_t itemSize) const
    {
        // With 80 bytes left and items of 8 bytes, a count of 1000 is cut to 10, and -5 gives 0.
        if (n <= 0)
            return 0;
        return std::min(static_cast<std::size_t>(n), mLeft / itemSize);
    }

private:
    PFILE* mFile;
    std::size_t mLeft = 0;
};

// Points are appended, so several records of one kind add up and points already in the description
// stay.
void ReadPoints(TaggedReader& in, PointList& points)
{
    std::int32_t n = 0;
    if (!in.Read(n))
        return;
    const std::size_t count = in.Count(n, 2 * sizeof(std::int32_t));
    for (std::size_t i = 0; i < count; ++i) {
        std::int32_t xy[2];
        if (!in.ReadBytes(xy, sizeof xy))
            return;
        points.emplace_back(xy[0], xy[1]);
    }
}

// The values are the bytes stored in the stream, so renumbering a tag would misread existing data.
enum Tag : std::uint8_t {
    kTagAdditive = 0,
    kTagLocation = 1,
    kTagTexture = 2,
    kTagClipPoints = 3,
    kTagWayPoints = 4,
    kTagPlay = 5,
};

// The longest texture name a tagged record holds.
constexpr std::int32_t kMaxTaggedText = 259;

}  // namespace

// The manager holds the prototype, so the pointer is not the caller's to delete and must not
// outlast the manager.
const flarnParticleSystem* FindParticlePrototype(const std::string& id)
{
    const std::shared_ptr<ResourceManager> resources = System::GetResourceManager();
    return resources ? resources->FindParticle(id) : nullptr;
}

const flarnParticleSystem* RequireParticlePrototype(const std::string& id)
{
    const std::shared_ptr<ResourceManager> resources = System::GetResourceManager();
    if (!resources)
        return nullptr;
    try {
        return resources->RequireParticle(id);
    } catch (...) {
        return nullptr;
    }
}

bool flarnParticleSystem::Load(const std::string& path, int, int)
{
    // Set first, because LoadTexture builds its paths from this folder and relies on the closing
    // backslash.
    mFolder = GetFolderPart(path, false) + "\\";
    std::string error;
    if (ReadDescription(mInfo, path, &error)) {
        LoadTexture();
        // Otherwise the first step after loading could strew its births between the old location
        // and the new one.
        mPrevLocation = mInfo.vecLocation;
    } else {
        // The effect keeps an empty description: it shows nothing and plays nothing.
        const std::string line = "The particle description " + path + " could not be read (" + error +
                                 "); the effect" + (GetName().empty() ? "" : " " + GetName()) + " is left out";
        WriteLogLine(kLogWarning, line.c_str());
    }
    PrepareSounds();
    return true;
}

bool flarnParticleSystem::LoadTexture()
{
    std::string path = mFolder + mInfo.mTextureName;
    CollapsePath(path);
    mImage = FindResourceImage(path);
    if (mImage)
        return true;
    // The second attempt takes the name's full path, expresses it relative to the description's
    // folder and looks there.
    const std::string folder = GetFullPath(mFolder);
    const std::string relative = MakeRelativePath(folder, GetFullPath(mInfo.mTextureName));
    mImage = FindResourceImage(folder + relative);
    // The name that led to the image is kept, so SaveDescription writes that one. After a failure
    // the name is unchanged and the null image makes Render draw nothing.
    if (mImage)
        mInfo.mTextureName = relative;
    return mImage != nullptr;
}

// The instances are dropped because StepSounds and StartEndSound skip while one is held;
// afterwards both can fetch new ones. An empty path leaves its id at -1, which means no sound.
void flarnParticleSystem::PrepareSounds()
{
    mStartSound.reset();
    mEndSound.reset();
    mStartSoundId = -1;
    mEndSoundId = -1;
    if (!mInfo.m_soundStartPath.empty()) {
        ConvertSoundPath(mInfo.m_soundStartPath);
        mStartSoundId = FindSoundId(mInfo.m_soundStartPath);
    }
    if (!mInfo.m_soundEndPath.empty()) {
        ConvertSoundPath(mInfo.m_soundEndPath);
        mEndSoundId = FindSoundId(mInfo.m_soundEndPath);
    }
}

// Changes the path alone; the sound id in use stays the same until PrepareSounds runs.
void flarnParticleSystem::SetSoundStartPath(const std::string& path)
{
    mInfo.m_soundStartPath = MakeSoundPath(path);
}

void flarnParticleSystem::SetSoundEndPath(const std::string& path) { mInfo.m_soundEndPath = MakeSoundPath(path); }

void flarnParticleSystem::SaveDescription(const std::string& path, bool binary) const
{
    WriteDescription(mInfo, path, binary);
}

// Takes records of a tag byte and its payload until no further tag can be read. Values go into the
// description as they arrive, so a stream that breaks off keeps what came before. The file is not
// closed here.
void flarnParticleSystem::ReadTaggedData(PFILE* file)
{
    if (!file)
        return;
    TaggedReader in(file);
    std::uint8_t tag = 0;
    while (in.Read(tag)) {
        switch (tag) {
        case kTagAdditive: {
            std::uint8_t additive = 0;
            if (in.Read(additive))
                mInfo.mbAdditiveBlend = additive != 0;
            break;
        }
        case kTagLocation: {
            float xy[2];
            if (in.ReadBytes(xy, sizeof xy))
                mPrevLocation = mInfo.vecLocation = flarnVector(xy[0], xy[1]);
            break;
        }
        case kTagTexture: {
            std::int32_t n = 0;
            if (!in.Read(n) || n < 0)
                break;
            // A longer name is dropped with its bytes, so the records after it still line up.
            if (n > kMaxTaggedText) {
                in.Skip(static_cast<std::size_t>(n));
                break;
            }
            // One byte longer than the longest name and filled with zeros, so even a name of 259
            // bytes is terminated.
            char text[kMaxTaggedText + 1] = {};
            if (!in.ReadBytes(text, static_cast<std::size_t>(n)))
                break;
            mInfo.mTextureName = text;
            if (!mInfo.mTextureName.empty())
                LoadTexture();
            break;
        }
        case kTagClipPoints:
            ReadPoints(in, mInfo.mPolygonClipPoints);
            break;
        case kTagWayPoints:
            ReadPoints(in, mInfo.mWayPoints);
            break;
        case kTagPlay: {
            float time = 0;
            std::int32_t mode = 0;
            // Each value is stored as soon as it is read; a stream that ends after the time leaves
            // the old mode in place.
            if (in.Read(time))
                mInfo.mPlayTime = time;
            if (in.Read(mode))
                mInfo.mPlayMode = mode;
            break;
        }
        // An unknown tag has no length to skip by, so only its own byte is passed over and the
        // next byte is taken as a tag.
        default:
            break;
        }
    }
}

}  // namespace FLARN
