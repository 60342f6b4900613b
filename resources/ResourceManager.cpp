/*
 * Looks up images, sounds, fonts, music and particle systems by id, and loads image, sound and
 * font data on request or a group at a time. Each type has a table that owns its records, plus an
 * id index and a path index pointing into it, which AddRecord fills together. Releasing drops a
 * record's data but keeps the record, so it can be loaded again. StartLoadGroup resets a cursor
 * that LoadOneResource then advances. mMutex guards the lookups and the section fields, while a
 * group's files are read outside it. Unknown ids give null or -1 from the Find methods and an
 * exception from the Require methods.
 */
#include "resources/ResourceManager.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>

#include "core/DebugLog.h"
#include "core/LookupLog.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "core/System.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/ImageLib.h"
#include "graphics/ImageTexture.h"
#include "graphics/Renderer.h"
#include "resources/SoundManager.h"
#include "resources/XMLParser.h"

namespace Tesmi {

// Null until a manager is installed; the resource groups test it before each use.
ResourceManager* gResourceManager = nullptr;

using Lock = std::lock_guard<std::recursive_mutex>;

void ResourceManager::ImageRes::ReleaseData() {
    // An image that outlives its place here must not point back at the record.
    if (mImage && mImage->GetResourceRecord() == this) mImage->SetResourceRecord(nullptr);
    mImage.reset();
    mAtlasInfo.reset();
}

void ResourceManager::SoundRes::ReleaseData() {
    // A negative id means no slot is held, so a second release does nothing.
    if (mSoundId < 0) return;
    if (auto sounds = mOwner.Sounds()) sounds->ReleaseSound(mSoundId);
    // Reset even when no sound manager is left, so the record reads as not loaded and a later
    // request loads it anew.
    mSoundId = -1;
}

ResourceManager::ResourceManager() = default;

// An installed factory takes precedence over the renderer. With neither the result is null, which
// LoadImageFile reports as a failed load.
std::shared_ptr<Image> ResourceManager::CreateImage() {
    if (mImageFactory) return mImageFactory();
    std::shared_ptr<Renderer> renderer = System::GetRenderer();
    return renderer ? renderer->CreateImage() : nullptr;
}

std::shared_ptr<SoundManager> ResourceManager::Sounds() {
    return mSoundManager ? mSoundManager : System::GetSoundManager();
}

ResourceManager::~ResourceManager() {
    // All data is released while every record still exists; the indexes hold bare pointers into
    // the tables, so they are emptied before their table.
    for (ResMap& table : mTables) {
        for (auto& entry : table) entry.second->ReleaseData();
    }
    for (int type = 0; type < 5; ++type) {
        mIdIndex[type].clear();
        mPathIndex[type].clear();
        mTables[type].clear();
    }
}

// The cast is unchecked, so T must be the record class stored under that type, or BaseRes. Called
// with mMutex held.
template <typename T>
T* ResourceManager::Find(ResType type, const std::string& id) {
    const auto& index = mIdIndex[type];
    auto it = index.find(id);
    return it == index.end() ? nullptr : static_cast<T*>(it->second);
}

// Drops separators and case, so "Images\UI/Button" and "images/ui/button" both become
// "imagesuibutton". Different spellings can meet under one key, so a caller that needs the exact
// path compares mPath as well, as FindFontByPath does.
std::string ResourceManager::PathKey(const std::string& path) {
    std::string key;
    key.reserve(path.size());
    for (char c : path)
        if (c != '/' && c != '\\') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The list belongs to the index, so the caller keeps mMutex for as long as it reads it.
const std::vector<ResourceManager::BaseRes*>* ResourceManager::RecordsAtPath(ResType type, const std::string& path) {
    const auto& index = mPathIndex[type];
    auto it = index.find(PathKey(path));
    return it == index.end() ? nullptr : &it->second;
}

// The id must be new to the table, which owns the record while both indexes keep only a pointer to
// it.
void ResourceManager::AddRecord(ResMap& table, std::unique_ptr<BaseRes> res) {
    const ResType type = TypeOf(table);
    BaseRes* record = res.get();
    table.emplace(record->mId, std::move(res));
    mIdIndex[type].emplace(record->mId, record);
    std::vector<BaseRes*>& sharing = mPathIndex[type][PathKey(record->mPath)];
    // Keeps records sharing a path in id order whatever order they were declared in: adding "b"
    // and then "a" gives a, b. FindImageRes relies on this for its choice.
    const auto at = std::lower_bound(sharing.begin(), sharing.end(), record,
                                     [](const BaseRes* a, const BaseRes* b) { return a->mId < b->mId; });
    sharing.insert(at, record);
}

// ---- Errors ---------------------------------------------------------------

std::string ResourceManager::ErrorMessage() {
    Lock lock(mMutex);
    return mError;
}

// The answer is always false, so a failing step can record its error and return in one statement.
// A later error replaces the earlier text.
bool ResourceManager::RecordLoadError(const std::string& message, BaseRes*) {
    Lock lock(mMutex);
    // Errors are kept as text only: a missing file must not end a group load.
    mHasFailed = false;
    mError = message;
    if (mParser) {
        const int line = mParser->GetCurrentLineNum();
        if (line > 0) mError += " on Line " + std::to_string(line);
        if (!mParser->GetFileName().empty()) mError += " in File '" + mParser->GetFileName() + "'";
    }
    DebugPrintf("%s\n", mError.c_str());
    return false;
}

// The format must hold exactly one %s, which takes the text.
bool ResourceManager::RecordFormatted(const char* format, const std::string& text) {
    return RecordLoadError(StrFormat(format, text.c_str()));
}

// ---- Images ---------------------------------------------------------------

ResourceManager::ImageRes* ResourceManager::FindImageRes(const std::string& id) {
    // The exact id wins; only when no record has it is the text tried as a path. The record may
    // come back without an image, and loading it is up to the caller.
    if (id.empty()) return nullptr;
    Lock lock(mMutex);
    if (ImageRes* res = Find<ImageRes>(kImage, id)) return res;
    // Among the records of that path, the first in id order that holds its
    // image, else the first. A record declared with its file's extension is
    // found by its path as written (a saved game names an image so).
    const auto* sharing = RecordsAtPath(kImage, ImageLib::RemoveImageExtension(id));
    if (!sharing) sharing = RecordsAtPath(kImage, id);
    if (!sharing) return nullptr;
    for (BaseRes* res : *sharing)
        if (static_cast<ImageRes*>(res)->mImage) return static_cast<ImageRes*>(res);
    return static_cast<ImageRes*>(sharing->front());
}

// Tests declared ids only: it neither searches by path nor loads, and is true for a record whose
// image is not loaded.
bool ResourceManager::HasImage(const std::string& id) {
    Lock lock(mMutex);
    return Find<ImageRes>(kImage, id) != nullptr;
}

std::shared_ptr<Image> ResourceManager::GetImageShared(const std::string& id, int flags) {
    if (id.empty()) return nullptr;
    ImageRes* res = FindImageRes(id);
    if (!res) {
        // No record matches by id or path, so the id is taken as a file path and a record is made
        // for it. The miss is logged only if that gives no image either.
        res = LoadImageFromPath(id, flags);
        if (!res || !res->mImage) LookupLog::NoteMiss(LookupLog::Kind::Resource, id);
        return res ? res->mImage : nullptr;
    }
    if (!res->mImage || !res->mImage->IsReady()) LoadImageRes(res, flags);
    return res->mImage;
}

// The shared pointer ends with this call, so the raw pointer is good only while the record or
// another holder keeps the image. DeleteGroup can end that.
Image* ResourceManager::GetImage(const std::string& id) { return GetImageShared(id, 0).get(); }

// For callers that cannot go on without the image: throws, with the recorded error as its text,
// where GetImage would return null.
Image* ResourceManager::RequireImage(const std::string& id) {
    Image* image = GetImage(id);
    if (!image) {
        RecordFormatted("Image resource not found: %s", id);
        throw ResourceManagerException(ErrorMessage());
    }
    return image;
}

// An image held under exactly this id stays with its record and is shared. One reached by path is
// handed over: the record lets go and the caller's pointer keeps it alive.
std::shared_ptr<Image> ResourceManager::GetImageUnmanaged(const std::string& id) {
    ImageRes* exact;
    {
        Lock lock(mMutex);
        exact = Find<ImageRes>(kImage, id);
    }
    if (exact && exact->mImage) return exact->mImage;

    ImageRes* res = FindImageRes(id);
    if (!res) res = LoadImageFromPath(id, 0);
    if (!res) return nullptr;
    // Copied before the release below, which may drop the record's own hold on the image.
    std::shared_ptr<Image> image = res->mImage;
    if (res != exact) {  // found by path or made here: the caller owns it
        Lock lock(mMutex);
        res->ReleaseData();
    }
    return image;
}

// Cheap to repeat, since a ready image is returned untouched. Null means no image object could be
// made; a file that failed to load still gives the image with its fallback.
std::shared_ptr<Image> ResourceManager::LoadImageRes(ImageRes* res, int flags) {
    if (res->mImage && res->mImage->IsReady()) return res->mImage;
    if (!LoadImageNow(res, flags)) return nullptr;
    return res->mImage;
}

bool ResourceManager::LoadImageFile(ImageRes* res, int flags) {
    if (!res->mImage) {
        // Made outside the lock, which is then held only for the pointer's change.
        std::shared_ptr<Image> made = CreateImage();
        Lock lock(mMutex);  // other records' images are read under the lock
        res->mImage = std::move(made);
    }
    Image* holder = res->mImage.get();
    if (!holder) return false;
    const std::string& path = res->mPath;
    std::string alphaName = path;
    if (!(flags & kNoAlphaFile)) {
        const std::size_t dot = ImageLib::ImageExtensionDot(path);
        // The companion alpha file has an underscore before the extension: "ui/foo.png" gives
        // "ui/foo_.png", and "ui/foo" gives "ui/foo_". With kNoAlphaFile both names stay equal.
        alphaName.insert(dot == std::string::npos ? path.size() : dot, "_");
    }
    holder->SetMayShareTexture(true);
    // Records naming the same files show one decoded picture: the files are read once.
    for (const std::shared_ptr<Image>& loaded : ImagesAtPath(res))
        if (holder->SharePictureOf(*loaded, path, alphaName)) return true;
    return holder->LoadFromFiles(path, alphaName);
}

// Returns shared copies so that the caller can work on the images after the lock is gone, even if
// their records are released meanwhile.
std::vector<std::shared_ptr<Image>> ResourceManager::ImagesAtPath(const ImageRes* res) {
    std::vector<std::shared_ptr<Image>> images;
    Lock lock(mMutex);
    if (const auto* sharing = RecordsAtPath(kImage, res->mPath))
        for (BaseRes* other : *sharing) {
            const std::shared_ptr<Image>& image = static_cast<ImageRes*>(other)->mImage;
            // Leaves out the record itself and any record already holding the same image object,
            // as sharing with itself would gain nothing.
            if (other != res && image && image != res->mImage) images.push_back(image);
        }
    return images;
}

void ResourceManager::PlaceInAtlas(ImageRes* res) {
    const AtlasInfo& info = *res->mAtlasInfo;
    Image& image = *res->mImage;
    image.SetAtlasPlacement(info.mX, info.mY, info.mRotated);
    // Without an atlas the placement alone is set and the image gets no shared texture here.
    if (!info.mAtlas) return;
    AtlasDesc& atlas = *info.mAtlas;
    // The atlas does not keep its texture alive: the first image placed creates it, later ones
    // join it, and once all holders are gone the next image creates it again.
    std::shared_ptr<ImageTexture> texture = atlas.mTexture.lock();
    if (texture) {
        image.SetTexture(texture);
    } else {
        texture = image.CreateTexture(atlas.mWidth, atlas.mHeight);
        atlas.mTexture = texture;
    }
    if (texture) texture->SetExpectedImageCount(atlas.mImageCount);
    res->mAtlasInfo->mAtlas.reset();
}

bool ResourceManager::LoadImageNow(ImageRes* res, int flags) {
    // This is a global, so it is put back before each load lest a value set for an earlier image
    // carry over.
    ImageLib::gAlphaOnlyColor = ImageLib::kAlphaOnlyColorDefault;
    // Has to come before the files are read, as it applies only to an image that is not ready yet.
    if (res->mImage && !res->mImage->IsReady() && res->mAtlasInfo) PlaceInAtlas(res);
    // A missing or broken file still leaves the image's own fallback.
    LoadImageFile(res, flags);
    if (!res->mImage) return false;
    // The placement has served its purpose; dropping it keeps a later reload from applying it
    // again.
    res->mAtlasInfo.reset();
    res->mImage->SetResourceRecord(res);
    res->mImage->SetResourceSize(res->mWidthOverride, res->mHeightOverride);
    // Divided as floats, so cells may be fractional: 100 pixels over 3 columns give 33.33. mCols
    // and mRows must not be zero.
    res->mCellWidth = float(res->mImage->GetWidth()) / float(res->mCols);
    res->mCellHeight = float(res->mImage->GetHeight()) / float(res->mRows);
    return true;
}

// Makes a record for an undeclared file by parsing an element built in memory, with the
// extension-free path as both id and path. Null when the parse adds no such record.
ResourceManager::ImageRes* ResourceManager::CreateImageFromPath(const std::string& path) {
    const std::string id = ImageLib::RemoveImageExtension(path);
    Lock lock(mMutex);
    if (ImageRes* res = Find<ImageRes>(kImage, id)) return res;

    const std::string section = mCurrentSection, folder = mDefaultPath, prefix = mIdPrefix;
    // Blanked so that the section being read lends this record no group, folder or id prefix; the
    // final Find needs the id unchanged. The lock spans the swap, so other threads that take it do
    // not see the blank fields.
    mCurrentSection.clear(), mDefaultPath.clear(), mIdPrefix.clear();
    XMLElement element;
    element.SetAttribute("path", id.c_str());
    element.SetAttribute("id", id.c_str());
    ParseImageResource(element);
    mCurrentSection = section, mDefaultPath = folder, mIdPrefix = prefix;
    return Find<ImageRes>(kImage, id);
}

ResourceManager::ImageRes* ResourceManager::LoadImageFromPath(const std::string& path, int flags) {
    ImageRes* res = CreateImageFromPath(path);
    if (!res) return nullptr;
    LoadImageRes(res, flags);
    return res->mImage ? res : nullptr;
}

// Unlike GetImageShared, logs no miss when nothing is found.
std::shared_ptr<Image> ResourceManager::GetImageByPath(const std::string& path) {
    if (path.empty()) return nullptr;
    if (ImageRes* res = FindImageRes(path)) return LoadImageRes(res, 0);
    ImageRes* res = LoadImageFromPath(path, 0);
    return res ? res->mImage : nullptr;
}

// ---- Sounds ---------------------------------------------------------------

int ResourceManager::FindSoundId(const std::string& id) {
    if (id.empty()) return -1;
    {
        Lock lock(mMutex);
        // A known id answers with its slot as it stands, -1 while unloaded; only an unknown id is
        // tried as a file path and loaded.
        if (SoundRes* res = Find<SoundRes>(kSound, id)) return res->mSoundId;
    }
    const int slot = LoadSoundFromPath(id);
    if (slot < 0) LookupLog::NoteMiss(LookupLog::Kind::Resource, id);
    return slot;
}

// Works like CreateImageFromPath, except that the path keeps its extension in the id, so the same
// file asked for twice finds the same record.
ResourceManager::SoundRes* ResourceManager::FindOrMakeSound(const std::string& path) {
    Lock lock(mMutex);
    if (SoundRes* res = Find<SoundRes>(kSound, path)) return res;
    const std::string section = mCurrentSection, folder = mDefaultPath, prefix = mIdPrefix;
    mCurrentSection.clear(), mDefaultPath.clear(), mIdPrefix.clear();
    XMLElement element;
    element.SetAttribute("path", path.c_str());
    element.SetAttribute("id", path.c_str());
    ParseSoundResource(element);
    mCurrentSection = section, mDefaultPath = folder, mIdPrefix = prefix;
    return Find<SoundRes>(kSound, path);
}

int ResourceManager::LoadSoundFromPath(const std::string& path) {
    SoundRes* res = FindOrMakeSound(path);
    if (!res) return -1;
    // A record without a slot is tried again on each request, so an earlier failure is not final.
    if (res->mSoundId == -1) LoadSoundNow(res);
    return res->mSoundId;
}

// Accepts declared ids only, with no attempt to load by path. It throws for an unknown id, while a
// known one that is not loaded gives -1.
int ResourceManager::RequireSoundId(const std::string& id) {
    {
        Lock lock(mMutex);
        if (SoundRes* res = Find<SoundRes>(kSound, id)) return res->mSoundId;
    }
    LookupLog::NoteMiss(LookupLog::Kind::Resource, id);
    RecordFormatted("Sound resource not found: %s", id);
    throw ResourceManagerException(ErrorMessage());
}

// False means no sound manager or no free slot. A file that fails to load is recorded but still
// gives true, so LoadGroup carries on with the next resource; the slot then stays -1.
bool ResourceManager::LoadSoundNow(SoundRes* res) {
    std::shared_ptr<SoundManager> sounds = Sounds();
    if (!sounds) return false;
    const int slot = sounds->FindFreeSoundId();
    if (slot < 0) return false;
    if (sounds->LoadSound(slot, res->mPath))
        res->mSoundId = slot;
    else
        RecordFormatted("Failed to load sound: %s", res->mPath);
    return true;
}

// ---- Fonts, music, particles ------------------------------------------------

Font* ResourceManager::FindFont(const std::string& id) {
    Lock lock(mMutex);
    FontRes* res = Find<FontRes>(kFont, id);
    if (!res) LookupLog::NoteMiss(LookupLog::Kind::Resource, id);
    // Null covers both an unknown id and a font not loaded yet; only the unknown id is logged.
    return res ? res->mFont.get() : nullptr;
}

Font* ResourceManager::FindFontByPath(const std::string& path) {
    Lock lock(mMutex);
    if (const auto* sharing = RecordsAtPath(kFont, path))
        for (BaseRes* res : *sharing)
            if (res->mPath == path) return static_cast<FontRes*>(res)->mFont.get();
    return nullptr;
}

Font* ResourceManager::RequireFont(const std::string& id) {
    {
        Lock lock(mMutex);
        if (FontRes* res = Find<FontRes>(kFont, id)) return res->mFont.get();
    }
    LookupLog::NoteMiss(LookupLog::Kind::Resource, id);
    RecordFormatted("Font resource not found: %s", id);
    throw ResourceManagerException(ErrorMessage());
}

bool ResourceManager::LoadFontNow(FontRes* res) {
    auto font = std::make_shared<SimpleFont>();
    font->SetScale(res->mScaleX, res->mScaleY);
    font->SetUpperCase(res->mUpper);
    font->SetFiltering(res->mFiltering);
    if (!font->Load(res->mPath)) return RecordFormatted("Failed to load font: %s", res->mPath);
    font->SetName(res->mPath);
    // Stored only after a successful load, so lookups do not meet a half-built font and a failed
    // one is tried again with the next group load.
    res->mFont = font;
    return true;
}

std::string ResourceManager::GetMusicPath(const std::string& id) {
    {
        Lock lock(mMutex);
        // Only the path is needed from a music record, so the base class will do; no music is
        // loaded here.
        if (BaseRes* res = Find<BaseRes>(kMusic, id)) return res->mPath;
    }
    LookupLog::NoteMiss(LookupLog::Kind::Resource, id);
    RecordFormatted("Music resource not found: %s", id);
    throw ResourceManagerException(ErrorMessage());
}

FLARN::flarnParticleSystem* ResourceManager::FindParticle(const std::string& id) {
    Lock lock(mMutex);
    ParticleRes* res = Find<ParticleRes>(kParticle, id);
    if (!res) LookupLog::NoteMiss(LookupLog::Kind::Resource, id);
    return res ? res->mParticleSystem.get() : nullptr;
}

FLARN::flarnParticleSystem* ResourceManager::RequireParticle(const std::string& id) {
    {
        Lock lock(mMutex);
        if (ParticleRes* res = Find<ParticleRes>(kParticle, id)) return res->mParticleSystem.get();
    }
    LookupLog::NoteMiss(LookupLog::Kind::Resource, id);
    RecordFormatted("Particle resource not found: %s", id);
    throw ResourceManagerException(ErrorMessage());
}

// ---- Groups -----------------------------------------------------------------

ResourceManager::ResList& ResourceManager::GroupList(const std::string& group) { return mGroups[group]; }

// Must precede LoadOneResource. An unknown name gets an empty list from GroupList, so loading it
// simply ends at once.
void ResourceManager::StartLoadGroup(const std::string& group) {
    Lock lock(mMutex);
    mError.clear();
    mHasFailed = false;
    mCurrentSection = group;
    mCurrentGroup = &GroupList(group);
    mCursorStarted = false;
}

// Loads the next resource that needs it and returns true if the caller should go on. Sounds and
// fonts already loaded, and types with no load step, are passed over within the same call, while
// each image counts as a step.
bool ResourceManager::LoadOneResource() {
    for (;;) {
        BaseRes* res;
        {
            // The lock covers only the choice of record, so other threads can look things up while
            // its file is read.
            Lock lock(mMutex);
            if (mHasFailed || !mCurrentGroup) return false;
            // The cursor rests on the last record taken, so the flag is needed to tell "before the
            // first" from "on the first".
            const auto next = mCursorStarted ? std::next(mLoadCursor) : mCurrentGroup->begin();
            if (next == mCurrentGroup->end()) return false;
            mLoadCursor = next;
            mCursorStarted = true;
            res = *next;
        }
        switch (res->mType) {
        case kImage: {
            auto* image = static_cast<ImageRes*>(res);
            LoadImageRes(image, 0);
            return image->mImage != nullptr;
        }
        case kSound: {
            auto* sound = static_cast<SoundRes*>(res);
            if (sound->mSoundId == -1) return LoadSoundNow(sound);
            break;
        }
        case kFont: {
            auto* font = static_cast<FontRes*>(res);
            // A font that fails is recorded and counts as a step, so the
            // rest of the group still loads.
            if (!font->mFont) {
                LoadFontNow(font);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
}

bool ResourceManager::LoadGroup(const std::string& group) {
    StartLoadGroup(group);
    const ImageLib::PixelBufferReuse reuse;
    while (LoadOneResource()) {
    }
    // RecordLoadError leaves mHasFailed false, so files that could not be loaded do not by
    // themselves make this false; ErrorMessage holds the last such error.
    return !mHasFailed;
}

// An empty group name releases every record of the table. The records and their index entries
// stay, so the group can be loaded again.
void ResourceManager::DeleteGroupResources(ResMap& table, const std::string& group) {
    for (auto& entry : table)
        if (group.empty() || entry.second->mGroup == group) entry.second->ReleaseData();
}

void ResourceManager::DeleteGroup(const std::string& group) {
    Lock lock(mMutex);
    for (ResMap& table : mTables) DeleteGroupResources(table, group);
}

// Counts declared records, loaded or not; an empty name counts the whole table.
int ResourceManager::CountGroup(const ResMap& table, const std::string& group) {
    Lock lock(mMutex);
    if (group.empty()) return int(table.size());
    int count = 0;
    for (const auto& entry : table) count += entry.second->mGroup == group;
    return count;
}

int ResourceManager::CountGroupImages(const std::string& group) { return CountGroup(Table(kImage), group); }
int ResourceManager::CountGroupSounds(const std::string& group) { return CountGroup(Table(kSound), group); }
int ResourceManager::CountGroupFonts(const std::string& group) { return CountGroup(Table(kFont), group); }
// Counts just the types LoadOneResource loads, leaving out music and particles: 3 images, 2 sounds
// and 1 font give 6. ResourceGroup::Queue adds this to the progress total.
int ResourceManager::CountGroupResources(const std::string& group) {
    return CountGroupImages(group) + CountGroupSounds(group) + CountGroupFonts(group);
}

// Shows the record as it is, by exact id, without starting a load.
const ResourceManager::ImageRes* ResourceManager::GetImageRes(const std::string& id) {
    Lock lock(mMutex);
    return Find<ImageRes>(kImage, id);
}

const ResourceManager::BaseRes* ResourceManager::GetRes(ResType type, const std::string& id) {
    Lock lock(mMutex);
    return Find<BaseRes>(type, id);
}

std::vector<std::string> ResourceManager::GetGroupIds(const std::string& group) {
    Lock lock(mMutex);
    std::vector<std::string> ids;
    // Uses find rather than GroupList, so asking about an unknown group does not create an empty
    // one. The ids come in the group's list order.
    auto it = mGroups.find(group);
    if (it != mGroups.end())
        for (BaseRes* res : it->second) ids.push_back(res->mId);
    return ids;
}

}  // namespace Tesmi
