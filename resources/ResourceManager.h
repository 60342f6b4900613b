#pragma once
// Finds images, sounds, fonts, music and particle effects by their string
// identifiers. Records come from resource lists and atlas sets; their data is
// loaded group by group (on the loader thread) or on first request, and
// released group by group. The tables and group lists are guarded by one
// lock, since the loader thread may add records while the main thread looks
// records up.
#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "resources/AnimDesc.h"

namespace FLARN {
class flarnParticleSystem;
}

namespace Tesmi {

class Font;
class Image;
class ImageTexture;
class SoundManager;
class XMLElement;
class XMLParser;

class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(std::string text) : mText(std::move(text)) {}
    const char* what() const noexcept override { return mText.c_str(); }

private:
    std::string mText;
};

class ResourceManager {
public:
    enum ResType { kImage = 0, kSound = 1, kFont = 2, kMusic = 3, kParticle = 4 };

    struct BaseRes {
        virtual ~BaseRes() = default;
        virtual void ReleaseData() {}
        int mType = kImage;
        std::string mId;
        std::string mGroup;
        std::string mPath;
    };

    struct AtlasDesc {
        std::weak_ptr<ImageTexture> mTexture;
        int mWidth = 1;
        int mHeight = 1;
        int mImageCount = 0;
    };

    struct AtlasInfo {
        int mX = 0;
        int mY = 0;
        bool mRotated = false;
        std::shared_ptr<AtlasDesc> mAtlas;
    };

    struct ImageRes : BaseRes {
        void ReleaseData() override;
        std::shared_ptr<Image> mImage;
        int mRows = 1;
        int mCols = 1;
        float mCellWidth = 1.0f;
        float mCellHeight = 1.0f;
        AnimDesc mAnim;
        std::shared_ptr<AtlasInfo> mAtlasInfo;
        int mWidthOverride = -1;
        int mHeightOverride = -1;
    };

    struct SoundRes : BaseRes {
        explicit SoundRes(ResourceManager& owner) : mOwner(owner) {}
        void ReleaseData() override;
        ResourceManager& mOwner;
        int mSoundId = -1;
    };

    struct FontRes : BaseRes {
        void ReleaseData() override { mFont.reset(); }
        std::shared_ptr<Font> mFont;
        float mScaleX = 1.0f;
        float mScaleY = 1.0f;
        bool mUpper = false;
        bool mFiltering = false;
    };

    // Holds its particle description until the manager goes.
    struct ParticleRes : BaseRes {
        std::shared_ptr<FLARN::flarnParticleSystem> mParticleSystem;
    };

    using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;
    using ResList = std::list<BaseRes*>;
    using ImageFactory = std::function<std::shared_ptr<Image>()>;

    ResourceManager();
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Where new empty images come from and the sound manager that holds
    // loaded sounds; by default the registry's renderer and sound manager.
    void SetImageFactory(ImageFactory factory) { mImageFactory = std::move(factory); }
    void SetSoundManager(std::shared_ptr<SoundManager> soundManager) { mSoundManager = std::move(soundManager); }

    // Resource lists and atlas sets.
    bool LoadResourceManifest(const std::string& path);
    bool LoadAtlasSet(const std::string& path);

    // Images.
    ImageRes* FindImageRes(const std::string& id);
    bool HasImage(const std::string& id);
    std::shared_ptr<Image> GetImageShared(const std::string& id, int flags);
    Image* GetImage(const std::string& id);
    Image* RequireImage(const std::string& id);
    std::shared_ptr<Image> GetImageUnmanaged(const std::string& id);
    std::shared_ptr<Image> LoadImageRes(ImageRes* res, int flags);
    ImageRes* CreateImageFromPath(const std::string& path);
    ImageRes* LoadImageFromPath(const std::string& path, int flags);
    // The image whose id is the path, else one made from the file at that path
    // and loaded at once; empty when neither can be had.
    std::shared_ptr<Image> GetImageByPath(const std::string& path);
    // Bit 0 of image flags: the picture has no separate alpha file.
    static constexpr int kNoAlphaFile = 1;

    // Sounds.
    int FindSoundId(const std::string& id);
    int LoadSoundFromPath(const std::string& path);
    virtual int RequireSoundId(const std::string& id);

    // Fonts.
    Font* FindFont(const std::string& id);
    Font* FindFontByPath(const std::string& path);
    virtual Font* RequireFont(const std::string& id);

    // Music and particles.
    virtual std::string GetMusicPath(const std::string& id);
    FLARN::flarnParticleSystem* FindParticle(const std::string& id);
    virtual FLARN::flarnParticleSystem* RequireParticle(const std::string& id);

    // Groups.
    virtual void StartLoadGroup(const std::string& group);
    virtual bool LoadOneResource();
    virtual bool LoadGroup(const std::string& group);
    virtual void DeleteGroup(const std::string& group);
    int CountGroupImages(const std::string& group);
    int CountGroupSounds(const std::string& group);
    int CountGroupFonts(const std::string& group);
    int CountGroupResources(const std::string& group);

    // Errors.
    bool HasError() const { return mHasFailed; }
    std::string ErrorMessage();
    // Keeps the message (with the open list's line and file) as the error
    // text; the failure flag stays clear, so loading goes on; answers false.
    bool RecordLoadError(const std::string& message, BaseRes* res = nullptr);

    // Read access for tests and reports.
    const ImageRes* GetImageRes(const std::string& id);
    const BaseRes* GetRes(ResType type, const std::string& id);
    std::vector<std::string> GetGroupIds(const std::string& group);

    // Reports (ResourceManagerReports.cpp). The memory report is the texture
    // report when the file is not null; the dump writes every distinct texture
    // as "<folder>Texture%03d.bmp".
    void WriteMemoryReport(FILE* file);
    void WriteTextureReport(FILE* file);
    void WriteResourceReport(FILE* file);
    void DumpTextures(const std::string& folder);

protected:
    // Reading resource lists.
    virtual bool ParseCommonResData(const XMLElement& element, std::unique_ptr<BaseRes>& res, ResMap& table);
    virtual bool ParseSoundResource(const XMLElement& element);
    virtual bool ParseMusicResource(const XMLElement& element);
    virtual bool ParseImageResource(const XMLElement& element);
    virtual bool ParseFontResource(const XMLElement& element);
    virtual bool ParseParticleResource(const XMLElement& element);
    virtual bool ParseSetDefaults(const XMLElement& element);
    virtual bool ParseResources();

    virtual void DeleteGroupResources(ResMap& table, const std::string& group);
    virtual bool LoadImageNow(ImageRes* res, int flags);
    virtual bool LoadFontNow(FontRes* res);
    virtual bool LoadSoundNow(SoundRes* res);

private:
    bool ParseResourcesSection();
    bool ParseAtlasSet(XMLParser& parser);
    bool ParseAtlasElement(XMLParser& parser, const XMLElement& element);
    bool ParseAtlasImage(XMLParser& parser, const XMLElement& element, const std::shared_ptr<AtlasDesc>& atlas);
    ImageRes* FindAtlasRecord(const std::string& path, const std::string& id);
    bool RecordFormatted(const char* format, const std::string& text);
    void FailIfStructural();
    bool LoadImageFile(ImageRes* res, int flags);
    // The images other records of the same path hold.
    std::vector<std::shared_ptr<Image>> ImagesAtPath(const ImageRes* res);
    void PlaceInAtlas(ImageRes* res);
    SoundRes* FindOrMakeSound(const std::string& path);
    std::shared_ptr<Image> CreateImage();
    std::shared_ptr<SoundManager> Sounds();
    ResList& GroupList(const std::string& group);
    int CountGroup(const ResMap& table, const std::string& group);
    ResMap& Table(ResType type) { return mTables[type]; }
    ResType TypeOf(const ResMap& table) const { return ResType(&table - mTables); }
    template <typename T>
    T* Find(ResType type, const std::string& id);
    // The folded form of a path: letter case and separators dropped, so two
    // paths have one key exactly when PathsEqual holds for them.
    static std::string PathKey(const std::string& path);
    // The records of a table whose paths fold to path's key, in id order.
    const std::vector<BaseRes*>* RecordsAtPath(ResType type, const std::string& path);
    // Stores a new record in its table and in the indexes of its id and path.
    void AddRecord(ResMap& table, std::unique_ptr<BaseRes> res);

    // Guards the tables, the group lists and the reading state below.
    std::recursive_mutex mMutex;
    ResMap mTables[5];
    // Every record of each table by its id and by its path's key, so that a
    // look-up costs one hash; records are never taken out of their tables.
    std::unordered_map<std::string, BaseRes*> mIdIndex[5];
    std::unordered_map<std::string, std::vector<BaseRes*>> mPathIndex[5];
    std::map<std::string, ResList> mGroups;
    XMLParser* mParser = nullptr;
    std::string mError;
    std::atomic<bool> mHasFailed{false};  // read by the main thread after a load
    std::string mCurrentSection;
    std::string mDefaultPath;
    std::string mIdPrefix;
    ResList* mCurrentGroup = nullptr;
    // The last record LoadOneResource took; records appended behind it are
    // still reached.
    ResList::iterator mLoadCursor;
    bool mCursorStarted = false;

    ImageFactory mImageFactory;
    std::shared_ptr<SoundManager> mSoundManager;
};

// The manager the fonts ask for their glyph images; set by the application.
extern ResourceManager* gResourceManager;

void ParseIntList(std::vector<int>& out, const std::string& text);

}  // namespace Tesmi
