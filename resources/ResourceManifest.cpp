// Reading resource lists and atlas sets into the resource manager's tables.
#include <boost/lexical_cast/try_lexical_convert.hpp>

#include <cstdlib>
#include <cstring>

#include "animation/flarnParticleSystem.h"
#include "core/DebugLog.h"
#include "core/MathHelpers.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "resources/ResourceManager.h"
#include "resources/XMLParser.h"

namespace Tesmi {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Turns XML lists into records and ties image records to places in atlases. LoadResourceManifest
// goes down through ParseResourcesSection and ParseResources to one handler per element, which
// makes a record, has ParseCommonResData name and store it, and then fills in its own attributes.
// LoadAtlasSet goes down through the atlases to their images, looks up records already stored and
// asks CreateImageFromPath for those it can't find. Both hold the manager's lock from start to
// end, and a failure travels up as false with its text left in mError.
const char* NameOf(const XMLElement& element) { return element.GetName() ? element.GetName() : ""; }

bool IsStart(const XMLElement& element, const char* name) {
    // Names must match exactly, letter case included.
    return element.GetType() == XMLElement::TYPE_START && std::strcmp(NameOf(element), name) == 0;
}

// The default stands in only for a missing attribute. Text that is there goes through atoi, so
// "12px" gives 12 and "abc" gives 0 whatever the default.
int AttributeInt(const XMLElement& element, const char* name, int defaultValue) {
    const char* text;
    return element.GetAttribute(name, text) ? std::atoi(text) : defaultValue;
}

}  // namespace

// The result has one entry more than the text has commas, so it is never empty: "3,,5" gives 3, 0,
// 5 and an empty text gives a single 0.
void ParseIntList(std::vector<int>& out, const std::string& text) {
    out.clear();
    std::size_t position = 0;
    for (;;) {
        out.push_back(std::atoi(text.c_str() + position));
        const std::size_t comma = text.find(',', position);
        if (comma == std::string::npos) return;
        // After a trailing comma this equals the text's length, where c_str() still has its
        // closing zero, so the last entry becomes 0.
        position = comma + 1;
    }
}

// ---- Resource lists ---------------------------------------------------------

bool ResourceManager::LoadResourceManifest(const std::string& path) {
    Lock lock(mMutex);
    XMLParser parser;
    // The parser lives on this stack, so mParser must be cleared on each way out.
    mParser = &parser;
    // RecordLoadError doesn't raise this flag, so the outcome is kept in the local variable and
    // stored by hand before returning.
    mHasFailed = false;
    bool failed = false;
    if (!parser.OpenFile(path, 0, false)) {
        // Stop here, so that the message names the missing file.
        RecordLoadError("Resource file not found: " + path);
        mParser = nullptr;
        mHasFailed = true;
        return false;
    }

    XMLElement element;
    bool sawStart = false;
    // Anything before the first start tag is passed over; that tag must then be ResourceManifest.
    while (!parser.HasError() && !sawStart) {
        if (!parser.NextElement(element)) {
            // RecordLoadError answers false, so negating it stores the text and marks the failure
            // in one step.
            if (parser.HasError()) failed = !RecordLoadError(parser.GetErrorText());
            break;
        }
        sawStart = element.GetType() == XMLElement::TYPE_START;
    }
    if (!failed && (!sawStart || !IsStart(element, "ResourceManifest")))
        failed = !RecordLoadError("Expecting ResourceManifest tag");
    // Every error ends the list; the records read before it stay.
    if (!ParseResourcesSection()) failed = true;
    mParser = nullptr;
    // A list that cannot be read whole is named in the log too.
    if (failed) WriteLogLine(kLogError, mError.c_str());
    mHasFailed = failed;
    return !mHasFailed;
}

// Reads sections until the input ends; a false from NextElement without a parser error is the
// normal end. The breaks leave only the switch, and it is ok in the loop condition that stops the
// reading.
bool ResourceManager::ParseResourcesSection() {
    XMLParser& parser = *mParser;
    XMLElement element;
    bool ok = true;
    while (ok && !parser.HasError() && parser.NextElement(element)) {
        switch (element.GetType()) {
        case XMLElement::TYPE_START:
            if (!IsStart(element, "Resources")) {
                ok = RecordLoadError(std::string("Invalid Section '") + NameOf(element) + "'");
                break;
            }
            // A section without an id goes on under the name set last, and fails only while that
            // name is empty. Name and list change together, since a record takes its mGroup from
            // one and is queued in the other.
            if (const char* id; element.GetAttribute("id", id)) {
                mCurrentSection = id;
                mCurrentGroup = &GroupList(mCurrentSection);
            }
            if (mCurrentSection.empty())
                ok = RecordLoadError("No id specified in section Resources.");
            else
                ok = ParseResources();
            break;
        case XMLElement::TYPE_TEXT:
            ok = RecordLoadError(std::string("Element Not Expected '") + NameOf(element) + "'");
            break;
        // ParseResources has already taken the section's end tag, so the manifest's own end tag
        // arrives here and needs no action.
        default:
            break;
        }
    }
    if (parser.HasError()) ok = RecordLoadError(parser.GetErrorText());
    return ok;
}

bool ResourceManager::ParseResources() {
    struct Handler {
        const char* name;
        bool (ResourceManager::*parse)(const XMLElement&);
    };
    // A new kind of element needs a row here. The pointers name virtual methods, so the call
    // reaches a derived class's override.
    static const Handler kHandlers[] = {
        {"Image", &ResourceManager::ParseImageResource},   {"Sound", &ResourceManager::ParseSoundResource},
        {"Font", &ResourceManager::ParseFontResource},     {"SetDefaults", &ResourceManager::ParseSetDefaults},
        {"Music", &ResourceManager::ParseMusicResource}, {"Particle", &ResourceManager::ParseParticleResource}};

    XMLElement element;
    while (mParser->NextElement(element)) {
        switch (element.GetType()) {
        case XMLElement::TYPE_START: {
            const Handler* handler = nullptr;
            for (const Handler& h : kHandlers)
                if (std::strcmp(NameOf(element), h.name) == 0) handler = &h;
            if (!handler) return RecordLoadError(std::string("Invalid Section '") + NameOf(element) + "'");
            if (!(this->*handler->parse)(element)) return false;
            // Handlers must have finished with the attribute texts by now, as this read replaces
            // the element. It also demands an empty element: a child or text inside ends the list.
            if (!mParser->NextElement(element) || element.GetType() != XMLElement::TYPE_END)
                return RecordLoadError("Unexpected element found.");
            break;
        }
        case XMLElement::TYPE_TEXT:
            return RecordLoadError(std::string("Element Not Expected '") + NameOf(element) + "'");
        case XMLElement::TYPE_END:
            return true;
        default:
            break;
        }
    }
    // Reached only when the input stops before the section's end tag.
    return RecordLoadError(mParser->HasError() ? mParser->GetErrorText() : "Unexpected end of file");
}

// Takes the record over only on success. res is then empty, so handlers that fill in more keep a
// plain pointer taken before the call; after a failure the handler still owns the record and
// destroys it on return.
bool ResourceManager::ParseCommonResData(const XMLElement& element, std::unique_ptr<BaseRes>& res, ResMap& table) {
    const char* path;
    if (!element.GetAttribute("path", path)) return RecordLoadError("No path specified.");
    res->mPath = mDefaultPath + path;
    const char* id;
    // The prefix goes before a given id and before one made from the file name. Default path
    // "art/" and prefix "UI_" turn path "a/ok.png" with id "OK" into art/a/ok.png and UI_OK.
    res->mId = mIdPrefix + (element.GetAttribute("id", id) ? std::string(id) : GetFileNamePart(res->mPath, true));
    res->mGroup = mCurrentSection;
    // Ids are unique within one table, so an image and a sound may share one. Testing before
    // AddRecord keeps the first record and leaves the indexes untouched by the second.
    if (table.count(res->mId)) return RecordLoadError("Resource already defined.");

    BaseRes* record = res.get();
    AddRecord(table, std::move(res));
    if (mCurrentGroup) {
        // Fonts come before the group's other records, the latest first: font A, image I, font B
        // end up as B, A, I.
        if (record->mType == kFont)
            mCurrentGroup->push_front(record);
        else
            mCurrentGroup->push_back(record);
    }
    return true;
}

bool ResourceManager::ParseSoundResource(const XMLElement& element) {
    std::unique_ptr<BaseRes> res = std::make_unique<SoundRes>(*this);
    // BaseRes starts out as kImage, so other kinds must set their type before being stored; the
    // font ordering and the casts made by type rely on it.
    res->mType = kSound;
    return ParseCommonResData(element, res, Table(kSound));
}

bool ResourceManager::ParseMusicResource(const XMLElement& element) {
    // A plain BaseRes is enough: music keeps only its id, group and path, and its ReleaseData does
    // nothing.
    auto res = std::make_unique<BaseRes>();
    res->mType = kMusic;
    return ParseCommonResData(element, res, Table(kMusic));
}

bool ResourceManager::ParseFontResource(const XMLElement& element) {
    auto font = std::make_unique<FontRes>();
    FontRes* record = font.get();
    record->mType = kFont;
    std::unique_ptr<BaseRes> res = std::move(font);
    if (!ParseCommonResData(element, res, Table(kFont))) return false;
    const char* text = nullptr;
    // The record is stored by now and nothing below ends the list. A missing attribute is passed
    // on as null together with its default.
    ParseFloat(element.GetAttribute("corScaleX", text) ? text : nullptr, record->mScaleX, 1.0f);
    text = nullptr;
    ParseFloat(element.GetAttribute("corScaleY", text) ? text : nullptr, record->mScaleY, 1.0f);
    text = nullptr;
    ParseBool(element.GetAttribute("upper", text) ? text : nullptr, record->mUpper, false);
    text = nullptr;
    ParseBool(element.GetAttribute("filtering", text) ? text : nullptr, record->mFiltering, false);
    return true;
}

bool ResourceManager::ParseParticleResource(const XMLElement& element) {
    auto particle = std::make_unique<ParticleRes>();
    ParticleRes* record = particle.get();
    std::unique_ptr<BaseRes> res = std::move(particle);
    res->mType = kParticle;
    if (!ParseCommonResData(element, res, Table(kParticle))) return false;
    // The prototype every effect of this id is copied from, named after it.
    record->mParticleSystem = std::make_shared<FLARN::flarnParticleSystem>();
    record->mParticleSystem->SetName(record->mId);
    // The description is loaded while the list is being read, not later with the group as image
    // data is.
    record->mParticleSystem->Load(record->mPath, 0, 1);
    return true;
}

bool ResourceManager::ParseImageResource(const XMLElement& element) {
    auto image = std::make_unique<ImageRes>();
    ImageRes* record = image.get();
    std::unique_ptr<BaseRes> res = std::move(image);
    if (!ParseCommonResData(element, res, Table(kImage))) return false;

    // A count below 1 would give infinite or negative cell sizes.
    record->mRows = std::max(1, AttributeInt(element, "rows", 1));
    record->mCols = std::max(1, AttributeInt(element, "cols", 1));
    // -1 is also the field's starting value, so a missing attribute changes nothing.
    record->mWidthOverride = AttributeInt(element, "W", -1);
    record->mHeightOverride = AttributeInt(element, "H", -1);

    const char* anim;
    if (!element.GetAttribute("anim", anim)) return true;
    static const std::pair<const char*, int> kTypes[] = {
        {"none", AnimDesc::kNone}, {"once", AnimDesc::kOnce}, {"loop", AnimDesc::kLoop},
        {"pingpong", AnimDesc::kPingPong}};
    // -1 marks an unknown word, so no AnimDesc type constant may be negative.
    int type = -1;
    for (const auto& [name, value] : kTypes)
        if (std::strcmp(anim, name) == 0) type = value;
    // The record is already in its table, so an image with a bad type stays there without an
    // animation although the list ends.
    if (type < 0) return RecordLoadError("Invalid animation type.");
    if (type == AnimDesc::kNone) return true;

    AnimDesc& desc = record->mAnim;
    desc.mType = type;
    desc.mFrameDelay = AttributeInt(element, "framedelay", 1);
    const char* list;
    if (element.GetAttribute("perframedelay", list)) ParseIntList(desc.mPerFrameDelays, list);
    if (element.GetAttribute("framemap", list)) ParseIntList(desc.mFrameMap, list);
    // Setup gets the number of cells, so 2 rows of 4 columns make 8 frames; the lists are filled
    // in before it runs.
    desc.Setup(record->mRows * record->mCols, AttributeInt(element, "begindelay", 0),
               AttributeInt(element, "enddelay", 0), AttributeInt(element, "pongdelay", 0));
    return true;
}

// An absent attribute keeps its former value, and the values hold for the elements that follow, in
// later sections too.
bool ResourceManager::ParseSetDefaults(const XMLElement& element) {
    const char* text;
    if (element.GetAttribute("path", text)) {
        mDefaultPath = RemoveTrailingSeparator(text);
        // Paths are joined by plain concatenation, so the slash is added here. An empty default
        // stays empty, or relative paths would turn into absolute ones.
        if (!mDefaultPath.empty()) mDefaultPath += "/";
    }
    if (element.GetAttribute("idprefix", text)) mIdPrefix = RemoveTrailingSeparator(text);
    return true;
}

// ---- Atlas sets -------------------------------------------------------------

bool ResourceManager::LoadAtlasSet(const std::string& path) {
    Lock lock(mMutex);
    XMLParser parser;
    if (!parser.OpenFile(path, 0, false)) {
        RecordLoadError("Atlas set not found: " + path);
        WriteLogLine(kLogError, mError.c_str());
        return false;
    }
    XMLElement element;
    const char* problem = nullptr;
    // Stricter than a resource list: the very first element the parser gives must be AtlasSet.
    if (!parser.NextElement(element) || !IsStart(element, "AtlasSet"))
        problem = "Expecting AtlasSet tag";
    else if (!ParseAtlasSet(parser) || parser.HasError())
        problem = "Invalid atlas set";
    if (!problem) return true;
    // The reason, where the reading stopped and the file, in the message and the log.
    XMLParser* const kept = mParser;
    // RecordLoadError takes line and file from mParser, so this parser is lent to it for one call.
    // The former pointer is put back because this parser ends with the method. mHasFailed is left
    // alone; a bad set shows in the returned value.
    mParser = &parser;
    RecordLoadError(parser.HasError() ? parser.GetErrorText() : problem);
    mParser = kept;
    WriteLogLine(kLogError, mError.c_str());
    return false;
}

bool ResourceManager::ParseAtlasSet(XMLParser& parser) {
    XMLElement element;
    // A parser error ends the loop and still answers true, so the caller has to test HasError as
    // well.
    while (!parser.HasError()) {
        // Input that stops before the set's end tag is a failure.
        if (!parser.NextElement(element)) return false;
        if (element.GetType() == XMLElement::TYPE_END) return true;
        if (element.GetType() != XMLElement::TYPE_START) continue;
        if (!IsStart(element, "Atlas") || !ParseAtlasElement(parser, element)) return false;
    }
    return true;
}

bool ResourceManager::ParseAtlasElement(XMLParser& parser, const XMLElement& atlasElement) {
    // Only the placements of its images own the atlas, so one that no record uses is gone when
    // this method returns.
    auto atlas = std::make_shared<AtlasDesc>();
    const char* text = nullptr;
    int width = 0, height = 0;
    if (atlasElement.GetAttribute("width", text)) ParseInt(text, width, 1024);
    if (atlasElement.GetAttribute("height", text)) ParseInt(text, height, 1024);
    atlas->mWidth = RoundUpToPowerOfTwo(width);
    atlas->mHeight = RoundUpToPowerOfTwo(height);

    XMLElement element;
    while (!parser.HasError()) {
        if (!parser.NextElement(element)) return false;
        switch (element.GetType()) {
        case XMLElement::TYPE_START:
            // ParseAtlasImage reads through the image's own end tag, which would otherwise be
            // taken here for the end of the atlas.
            if (IsStart(element, "Image") && !ParseAtlasImage(parser, element, atlas)) return false;
            break;
        case XMLElement::TYPE_TEXT:
            return false;
        case XMLElement::TYPE_END:
            return true;
        default:
            break;
        }
    }
    return true;
}

// A given id must exist and its record must have the same path, or nothing is found. It is
// compared as stored, with any prefix already in it. Without an id the first record of that path
// in id order is taken: of "a_btn" and "b_btn", "a_btn".
ResourceManager::ImageRes* ResourceManager::FindAtlasRecord(const std::string& path, const std::string& id) {
    if (!id.empty()) {
        const auto it = mIdIndex[kImage].find(id);
        if (it == mIdIndex[kImage].end() || !PathsEqual(it->second->mPath, path)) return nullptr;
        return static_cast<ImageRes*>(it->second);
    }
    const auto* sharing = RecordsAtPath(kImage, path);
    return sharing ? static_cast<ImageRes*>(sharing->front()) : nullptr;
}

bool ResourceManager::ParseAtlasImage(XMLParser& parser, const XMLElement& imageElement,
                                      const std::shared_ptr<AtlasDesc>& atlas) {
    const char *path, *xText, *yText;
    if (!imageElement.GetAttribute("path", path) || !imageElement.GetAttribute("X", xText) ||
        !imageElement.GetAttribute("Y", yText))
        return false;
    // Strict decimal: anything else fails the atlas set.
    int x = 0, y = 0;
    if (!boost::conversion::try_lexical_convert(xText, x) || !boost::conversion::try_lexical_convert(yText, y))
        return false;
    const char* rotText = nullptr;
    bool rotated = false;
    ParseBool(imageElement.GetAttribute("rot", rotText) ? rotText : nullptr, rotated, false);
    const std::string imagePath = path;  // the element's texts live in the parser's buffer

    // All ids are gathered before a record is touched, so an image element that fails in here
    // leaves the records as they were.
    std::vector<std::string> ids;
    XMLElement element;
    for (bool done = false; !done;) {
        if (!parser.NextElement(element)) return false;
        switch (element.GetType()) {
        case XMLElement::TYPE_START:
            if (IsStart(element, "ID")) {
                if (const char* id; element.GetAttribute("id", id)) ids.push_back(id);
                // Takes the ID's own end tag, so that the case below sees the one that closes the
                // image.
                if (!parser.NextElement(element) || element.GetType() != XMLElement::TYPE_END) return false;
            }
            break;
        case XMLElement::TYPE_TEXT:
            return false;
        case XMLElement::TYPE_END:
            done = true;
            break;
        default:
            break;
        }
    }
    // One empty id makes the loop below run once, and FindAtlasRecord then searches by path.
    if (ids.empty()) ids.emplace_back();

    // All ids of the element get this same image, so they share one picture; it replaces whatever
    // image a record held.
    std::shared_ptr<Image> shared = CreateImage();
    bool counted = false;
    for (const std::string& id : ids) {
        ImageRes* res = FindAtlasRecord(imagePath, id);
        if (!res) res = CreateImageFromPath(imagePath);
        // An id for which no record can be found or made is skipped without failing the set.
        if (!res) continue;
        if (res->mAtlasInfo && res->mAtlasInfo->mAtlas) --res->mAtlasInfo->mAtlas->mImageCount;
        // One picture counts once however many ids share it, and not at all when none of them has
        // a record.
        if (!counted) ++atlas->mImageCount, counted = true;
        auto info = std::make_shared<AtlasInfo>();
        info->mX = x, info->mY = y, info->mRotated = rotated, info->mAtlas = atlas;
        // Each record gets its own placement with the same values, and each placement helps keep
        // the atlas alive.
        res->mAtlasInfo = info;
        res->mImage = shared;
    }
    return true;
}

}  // namespace Tesmi
