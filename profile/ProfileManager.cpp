#include "profile/ProfileManager.h"

#include "core/DebugLog.h"
#include "core/FileUtils.h"
#include "game/GamesBase.h"
#include "platform/WinFiles.h"
#include "profile/AtomicFileWriter.h"
#include "profile/Trophy.h"
#include "scenegraph/ArchiveInput.h"
#include "scenegraph/SaveArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/detail/utf8_codecvt_facet.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/type_info_implementation.hpp>
#include <boost/serialization/singleton.hpp>
#include <boost/serialization/void_cast.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <locale>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <utility>

namespace Tesmi {

const std::string gGlobalConfigName = "globalcfg";

namespace {

const char* const kExtension = ".xml";

// Per-user files are addressed by their full path in the data folder rather
// than by making that folder current, so other threads' relative paths stay valid.
std::string DataPath(const std::string& fileName) {
    return Platform::NativePath((GetDataFolder() + fileName).c_str());
}

// The archive's own UTF-8 conversion, as its file streams would apply it.
const std::codecvt<wchar_t, char, std::mbstate_t>& Utf8() {
    static const std::locale utf8(std::locale::classic(), new boost::archive::detail::utf8_codecvt_facet);
    return std::use_facet<std::codecvt<wchar_t, char, std::mbstate_t>>(utf8);
}

bool EncodeUtf8(const std::wstring& text, std::string* out) {
    // Converted a block at a time: an output sized for the longest encoding
    // of every character is several times the text, cleared and paged in
    // for every save.
    std::mbstate_t state{};
    out->clear();
    out->reserve(text.size() + text.size() / 8);
    char block[4096];
    const wchar_t* from = text.data();
    const wchar_t* const end = from + text.size();
    while (from != end) {
        const wchar_t* fromNext = from;
        char* toNext = block;
        const auto result = Utf8().out(state, from, end, fromNext, block, block + sizeof block, toNext);
        if (result != std::codecvt_base::ok && result != std::codecvt_base::partial) return false;
        if (fromNext == from) return false;  // a character that converts to nothing
        out->append(block, static_cast<std::size_t>(toNext - block));
        from = fromNext;
    }
    return true;
}

bool DecodeUtf8(const std::string& bytes, std::wstring* out) {
    std::mbstate_t state{};
    out->assign(bytes.size(), L'\0');
    const char* fromNext = bytes.data();
    wchar_t* toNext = out->data();
    const auto result = Utf8().in(state, bytes.data(), bytes.data() + bytes.size(), fromNext, out->data(),
                                  out->data() + out->size(), toNext);
    if (result != std::codecvt_base::ok || fromNext != bytes.data() + bytes.size()) return false;
    out->resize(static_cast<std::size_t>(toNext - out->data()));
    return true;
}

// Longest profile or settings file read; real ones hold a few kilobytes.
constexpr std::streamsize kMaxFileSize = 16 << 20;

// Reads the number of an id attribute at `at` (after its opening quote): an
// optional sign and decimal digits, or "_" and digits for object ids, then the
// closing quote. False when the text is anything else.
bool ReadIdNumber(const std::string& xml, std::size_t at, bool objectId, long long* out) {
    bool negative = false;
    if (objectId) {
        if (at >= xml.size() || xml[at] != '_') return false;
        ++at;
    } else if (at < xml.size() && (xml[at] == '-' || xml[at] == '+')) {
        negative = xml[at] == '-';
        ++at;
    }
    long long value = 0;
    const std::size_t first = at;
    for (; at < xml.size() && xml[at] >= '0' && xml[at] <= '9'; ++at)
        value = std::min<long long>(value * 10 + (xml[at] - '0'), 1LL << 40);
    if (at == first || at >= xml.size() || xml[at] != '"') return false;
    *out = negative ? -value : value;
    return true;
}

// Where the quoted value of an attribute begins when `at` is just past its
// name: past blanks, "=", blanks and the opening quote; npos when the text
// there is no attribute value.
std::size_t AttributeValue(const std::string& xml, std::size_t at) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (at < xml.size() && isBlank(xml[at])) ++at;
    if (at >= xml.size() || xml[at] != '=') return std::string::npos;
    ++at;
    while (at < xml.size() && isBlank(xml[at])) ++at;
    if (at >= xml.size() || xml[at] != '"') return std::string::npos;
    return at + 1;
}

// The archive library trusts the class and object numbers in an XML file and
// indexes its tables with them unchecked. A file it wrote numbers classes and
// tracked objects in the order they first appear, so each new number must be
// the next one and each reference an earlier one (class -1 is an empty
// pointer). Anything else is a damaged file.
bool IdsAreInOrder(const std::string& xml) {
    long long classes = 0;
    long long objects = 0;
    for (std::size_t at = xml.find("_id"); at != std::string::npos; at = xml.find("_id", at + 1)) {
        bool objectId = false;
        if (at >= 6 && xml.compare(at - 6, 6, "object") == 0)
            objectId = true;
        else if (at < 5 || xml.compare(at - 5, 5, "class") != 0)
            continue;
        std::size_t p = at + 3;
        const bool reference = xml.compare(p, 10, "_reference") == 0;
        if (reference) p += 10;
        p = AttributeValue(xml, p);
        if (p == std::string::npos) continue;
        long long value = 0;
        if (!ReadIdNumber(xml, p, objectId, &value)) return false;
        if (!objectId && !reference && value == -1) continue;
        long long& count = objectId ? objects : classes;
        if (value < 0 || value > count || (reference && value == count)) return false;
        if (value == count) ++count;
    }
    return true;
}

// A profile stores pointers to trophies only. The archive library makes an
// object of whatever exported class a pointer's class name gives and reads
// it with this archive before it finds that the class is no trophy; the
// program's other classes (paths, clips) cannot be read from a profile and
// crash doing so. Every class name must therefore name a trophy kind: a
// registered class that derives from Trophy. Unknown names the library
// refuses by itself.
bool ClassNamesAreTrophies(const std::string& xml) {
    using boost::serialization::extended_type_info;
    const extended_type_info& trophy =
        boost::serialization::singleton<
        boost::serialization::type_info_implementation<Trophy>::type>::get_const_instance();
    static const char kAttribute[] = "class_name";
    for (std::size_t at = xml.find(kAttribute); at != std::string::npos; at = xml.find(kAttribute, at + 1)) {
        const std::size_t p = AttributeValue(xml, at + sizeof kAttribute - 1);
        if (p == std::string::npos) continue;
        const std::size_t end = xml.find('"', p);
        if (end == std::string::npos) return false;
        const std::string key = xml.substr(p, end - p);
        const extended_type_info* named = extended_type_info::find(key.c_str());
        if (!named) continue;
        // Only the registered base links are followed; an address that is no
        // object serves, since the casts between trophy classes only add offsets.
        static char probe[64];
        if (named == &trophy || !boost::serialization::void_upcast(*named, trophy, probe)) return false;
    }
    return true;
}

// Reads a whole file of the data folder; false when it does not open, cannot
// be read or is larger than any profile.
bool ReadBytes(const std::string& fileName, std::string* out) {
    std::ifstream in(DataPath(fileName), std::ios::binary);
    if (!in) return false;
    out->clear();
    char block[4096];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        out->append(block, static_cast<std::size_t>(in.gcount()));
        if (static_cast<std::streamsize>(out->size()) > kMaxFileSize) return false;
    }
    return in.eof();
}

// Opens the input archive, runs `read` on it and reports whether every read
// succeeded. Any failure of the archive or the text counts as unreadable; the
// reason goes to `error` when one is given.
template <class Read>
bool ReadArchive(const std::string& fileName, Read read, std::string* error = nullptr) {
    std::string bytes;
    std::wstring text;
    const char* reason = nullptr;
    if (!ReadBytes(fileName, &bytes))
        reason = "it cannot be read whole or is too large";
    else if (!IdsAreInOrder(bytes))
        reason = "its class or object numbers are out of order";
    else if (!ClassNamesAreTrophies(bytes))
        reason = "it stores an object of a class that is no trophy";
    else if (!DecodeUtf8(bytes, &text))
        reason = "it is not UTF-8 text";
    if (reason) {
        if (error) *error = reason;
        return false;
    }
    std::wistringstream in(text);
    try {
        // What was needed is read when `read` returns; a truncated or damaged
        // closing element after it is no failure.
        ReadFromArchive<boost::archive::xml_wiarchive>(in, boost::archive::no_codecvt, read);
    } catch (const boost::archive::archive_exception& e) {
        // The archive adds the text of errno to a stream error, but the
        // stream reads text in memory and sets no errno: what failed is the
        // text itself.
        if (error)
            *error = e.code == boost::archive::archive_exception::input_stream_error
                         ? "its text breaks off or an element is not where the archive expects it"
                         : e.what();
        return false;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

bool FileExists(const std::string& fileName) {
    struct stat info;
    return ::stat(DataPath(fileName).c_str(), &info) == 0;
}

// Moves a file of the data folder that cannot be read out of the way (see
// KeepFileAside) and logs why.
void KeepAside(const std::string& fileName, const std::string& error) {
    const std::string kept = KeepFileAside(DataPath(fileName));
    const std::string where = kept.empty() ? "it could not be moved aside" : "it is kept as " + kept;
    const std::string line = "The profile file " + fileName + " could not be read (" + error + "); " + where;
    WriteLogLine(kLogWarning, line.c_str());
    // The player is told by the next screen that can show a message.
    if (!kept.empty())
        NoteKeptAsideFile(fileName == gGlobalConfigName + kExtension ? kDamagedSettingsText : kDamagedProfileText, kept);
}

bool ReadName(const std::string& fileName, std::wstring* out, std::string* error) {
    std::wstring name;
    if (!ReadArchive(
            fileName, [&](auto& archive) { archive >> boost::serialization::make_nvp("name", name); }, error))
        return false;
    *out = name;
    return true;
}

}  // namespace

std::string FormatProfileStem(int slot) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "Profile_%02d", slot + 1);
    return stem;
}

ProfileManager::ProfileManager() {
    // Writes cut short by a dead game leave their temporary files; a running
    // game sharing the folder keeps its own.
    RemoveStaleTemporariesIn(DataPath(""));
    ScanProfiles();
    // A damaged settings file, which the next save would replace, is kept aside.
    if (!LoadProfile(&mGlobalConfig, gGlobalConfigName)) {
        mGlobalConfig = std::make_shared<PlayerProfile>();
        mGlobalConfig->SetName(L"Global Configuration Profile");
        mGlobalConfig->SetFileName(gGlobalConfigName);
    }
}

bool ProfileManager::Save() {
    return StoreProfile(mGlobalConfig);
}

std::string ProfileManager::GetString(const char* key, std::string* out, const std::string& def) {
    // The out value is optional: the result is also returned.
    const std::string value = mGlobalConfig->GetString(key, def);
    if (out) *out = value;
    return value;
}

int ProfileManager::GetInt(const char* key, int* out, int def) {
    const int value = mGlobalConfig->GetInt(key, def);
    if (out) *out = value;
    return value;
}

bool ProfileManager::GetBool(const char* key, bool* out, bool def) {
    const bool value = mGlobalConfig->GetBool(key, def);
    if (out) *out = value;
    return value;
}

void ProfileManager::SetString(const char* key, const std::string& value) {
    mGlobalConfig->SetString(key, value);
}

void ProfileManager::SetInt(const char* key, int value) {
    mGlobalConfig->SetInt(key, value);
}

void ProfileManager::SetBool(const char* key, bool value) {
    mGlobalConfig->SetBool(key, value);
}

bool ProfileManager::GetProfileName(int index, std::wstring* out) const {
    if (index < 0 || index >= GetProfileCount()) return false;
    *out = mProfiles[index].mProfileName;
    return true;
}

bool ProfileManager::HasProfileNamed(const std::wstring& name) const {
    sProfileEntry entry;
    return FindProfile(name, &entry);
}

bool ProfileManager::FindProfile(const std::wstring& name, sProfileEntry* out) const {
    for (const sProfileEntry& entry : mProfiles) {
        if (entry.mProfileName == name) {
            *out = entry;
            return true;
        }
    }
    return false;
}

bool ProfileManager::FindFreeSlot(int* out) const {
    for (int slot = 0; slot < kMaxProfiles; ++slot) {
        // An unlisted file may still be a player's profile (a repeated name).
        bool used = FileExists(GetProfileFileName(slot));
        for (const sProfileEntry& entry : mProfiles) used = used || entry.miSlot == slot;
        if (!used) {
            *out = slot;
            return true;
        }
    }
    return false;
}

std::string ProfileManager::GetProfileFileName(int slot) {
    return FormatProfileStem(slot) + kExtension;
}

void ProfileManager::ScanProfiles() {
    mProfiles.clear();
    for (int slot = 0; slot < kMaxProfiles; ++slot) {
        const std::string fileName = GetProfileFileName(slot);
        if (!FileExists(fileName)) continue;
        sProfileEntry entry;
        entry.miSlot = slot;
        std::string error;
        if (!ReadName(fileName, &entry.mProfileName, &error)) {
            KeepAside(fileName, error);
        } else if (!HasProfileNamed(entry.mProfileName)) {
            mProfiles.push_back(entry);
        }
    }
}

bool ProfileManager::ReadLastProfileName(std::wstring* out) const {
    const std::string stem = mGlobalConfig->GetString(kCurrentProfileKey, "");
    // The path comes from a file: only a profile stem of this folder is read.
    for (int slot = 0; slot < kMaxProfiles; ++slot)
        if (stem == FormatProfileStem(slot)) return ReadProfileName(stem + kExtension, out);
    return false;
}

bool ProfileManager::ReadProfileName(const std::string& fileName, std::wstring* out) const {
    return ReadName(fileName, out, nullptr);
}

bool ProfileManager::LoadProfile(std::shared_ptr<PlayerProfile>* out, const std::string& stem) const {
    auto profile = std::make_shared<PlayerProfile>();
    Trophy::LoadScope trophies;
    const std::string fileName = stem + kExtension;
    std::string error;
    const bool read = ReadArchive(
        fileName,
        [&](auto& archive) {
            std::wstring name;
            archive >> boost::serialization::make_nvp("name", name);
            archive >> boost::serialization::make_nvp("profile", *profile);
        },
        &error);
    if (!read) {
        profile.reset();
        trophies.DeleteUnowned();
        // A file that is there but cannot be read would be replaced by the
        // next save of a new profile or the settings.
        if (FileExists(fileName)) KeepAside(fileName, error);
        return false;
    }
    profile->SetFileName(stem);
    *out = profile;
    return true;
}

bool ProfileManager::LoadProfileByName(std::shared_ptr<PlayerProfile>* out, const std::wstring& name) {
    sProfileEntry entry;
    if (!FindProfile(name, &entry)) return false;
    if (LoadProfile(out, FormatProfileStem(entry.miSlot))) return true;
    // The file was kept aside: the list no longer holds it.
    ScanProfiles();
    return false;
}

namespace {

const char kActiveTimeOpen[] = "<mfActiveTime>";
const char kActiveTimeClose[] = "</mfActiveTime>";

// The profile text without its active time element's value: the parts
// before and after it (all of it and nothing when there is none).
std::pair<std::string_view, std::string_view> AroundActiveTime(std::string_view text) {
    const std::size_t open = text.find(kActiveTimeOpen);
    const std::size_t close = open == std::string_view::npos ? open : text.find(kActiveTimeClose, open);
    if (close == std::string_view::npos) return {text, {}};
    return {text.substr(0, open), text.substr(close)};
}

bool SameFile(const struct stat& info, dev_t device, ino_t inode, off_t size, const timespec& changed) {
    return info.st_dev == device && info.st_ino == inode && info.st_size == size &&
           info.st_mtim.tv_sec == changed.tv_sec && info.st_mtim.tv_nsec == changed.tv_nsec;
}

// The profile in the saved game's binary form: every stored field, floats to
// the bit, so equal images make equal texts; built in a small part of the
// text's time.
bool BuildImage(const PlayerProfile& profile, std::string* image) {
    image->clear();
    try {
        SaveBytes out(*image);
        SaveOArchive archive(out, boost::archive::no_header);
        archive << profile.GetName();
        archive << profile;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

ProfileManager::ActiveTimeMayLag::ActiveTimeMayLag(const ProfileManager* manager, float seconds) : mManager(manager) {
    if (!mManager) return;
    std::lock_guard<std::mutex> lock(mManager->mWrittenMutex);
    mBefore = std::exchange(mManager->mActiveTimeSlack, seconds);
}

ProfileManager::ActiveTimeMayLag::~ActiveTimeMayLag() {
    if (!mManager) return;
    std::lock_guard<std::mutex> lock(mManager->mWrittenMutex);
    mManager->mActiveTimeSlack = mBefore;
}

bool ProfileManager::HoldsAlready(const std::string& path, const std::string& bytes, float activeTime) const {
    std::lock_guard<std::mutex> lock(mWrittenMutex);
    const auto it = mWritten.find(path);
    if (it == mWritten.end()) return false;
    const WrittenFile& written = it->second;
    if (bytes != written.bytes) {
        if (!(mActiveTimeSlack > 0.0f) || !(std::fabs(activeTime - written.activeTime) < mActiveTimeSlack))
            return false;
        if (AroundActiveTime(bytes) != AroundActiveTime(written.bytes)) return false;
    }
    // A file removed, replaced or changed by anyone else is written again.
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 &&
           SameFile(info, written.device, written.inode, written.size, written.changed);
}

bool ProfileManager::HoldsImageAlready(const std::string& path, PlayerProfile& profile) const {
    float writtenTime = 0.0f;
    float slack = 0.0f;
    {
        std::lock_guard<std::mutex> lock(mWrittenMutex);
        const auto it = mWritten.find(path);
        if (it == mWritten.end() || it->second.image.empty()) return false;
        writtenTime = it->second.activeTime;
        slack = mActiveTimeSlack;
    }
    const float activeTime = profile.mfActiveTime;
    if (activeTime != writtenTime && !(slack > 0.0f && std::fabs(activeTime - writtenTime) < slack)) return false;
    // The image as it would be with the active time written last.
    std::string image;
    profile.mfActiveTime = writtenTime;
    const bool built = BuildImage(profile, &image);
    profile.mfActiveTime = activeTime;
    if (!built) return false;
    std::lock_guard<std::mutex> lock(mWrittenMutex);
    const auto it = mWritten.find(path);
    if (it == mWritten.end() || it->second.image != image) return false;
    // A file removed, replaced or changed by anyone else is written again.
    const WrittenFile& written = it->second;
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 &&
           SameFile(info, written.device, written.inode, written.size, written.changed);
}

void ProfileManager::NoteWritten(const std::string& path, std::string bytes, std::string image, float activeTime,
                                 const struct stat& info) const {
    std::lock_guard<std::mutex> lock(mWrittenMutex);
    WrittenFile& written = mWritten[path];
    written.bytes = std::move(bytes);
    written.image = std::move(image);
    written.activeTime = activeTime;
    written.device = info.st_dev;
    written.inode = info.st_ino;
    written.size = info.st_size;
    written.changed = info.st_mtim;
}

bool ProfileManager::SaveProfile(const std::shared_ptr<PlayerProfile>& profile, const std::string& stem) const {
    const std::string path = DataPath(stem + kExtension);
    if (HoldsImageAlready(path, *profile)) return true;
    std::wostringstream text;
    try {
        boost::archive::xml_woarchive archive(text);
        const std::wstring name = profile->GetName();
        archive << boost::serialization::make_nvp("name", name);
        archive << boost::serialization::make_nvp("profile", static_cast<const PlayerProfile&>(*profile));
    } catch (const std::exception&) {
        return false;
    }  // the archive writes its closing element as it goes away
    std::string bytes;
    if (!text || !EncodeUtf8(text.str(), &bytes)) return false;
    if (HoldsAlready(path, bytes, profile->mfActiveTime)) return true;
    // Without an image, later saves check the text.
    std::string image;
    if (!BuildImage(*profile, &image)) image.clear();
    struct stat info;
    if (!WriteFileAtomically(path, bytes, &info)) {
        std::lock_guard<std::mutex> lock(mWrittenMutex);
        mWritten.erase(path);
        return false;
    }
    NoteWritten(path, std::move(bytes), std::move(image), profile->mfActiveTime, info);
    return true;
}

bool ProfileManager::StoreProfile(const std::shared_ptr<PlayerProfile>& profile) const {
    return SaveProfile(profile, profile->GetFileName());
}

bool ProfileManager::CreateProfile(const std::wstring& name,
                                   const std::function<void(const std::shared_ptr<PlayerProfile>&)>& prepare) {
    // An empty name cannot be chosen in the list, and a repeated one would
    // select the older profile.
    int slot = 0;
    if (name.empty() || HasProfileNamed(name) || !FindFreeSlot(&slot)) return false;
    auto profile = std::make_shared<PlayerProfile>();
    profile->SetName(name);
    profile->SetFileName(FormatProfileStem(slot));
    if (prepare) prepare(profile);
    if (!StoreProfile(profile)) {
        WriteLogLine(kLogWarning, ("Saving new profile failed. Filename: " + profile->GetFileName()).c_str());
        return false;
    }
    ScanProfiles();
    return true;
}

bool ProfileManager::DeleteProfile(const std::wstring& name, const std::string& extension) {
    sProfileEntry entry;
    if (!FindProfile(name, &entry)) return false;
    const std::string stem = FormatProfileStem(entry.miSlot);
    DeleteProfileFile(stem + kExtension);
    DeleteProfileFile(stem + extension);
    ScanProfiles();
    return true;
}

bool ProfileManager::DeleteProfileFile(const std::string& fileName) const {
    return std::remove(DataPath(fileName).c_str()) == 0;
}

bool ProfileManager::StoreCurrentProfilePath() {
    const std::shared_ptr<PlayerProfile> current = GamesBase::GetCurrentProfile();
    if (!current || current->GetFileName().empty()) return true;
    if (GetString(kCurrentProfileKey, nullptr, "") == current->GetFileName()) return true;
    SetString(kCurrentProfileKey, current->GetFileName());
    return Save();
}

}  // namespace Tesmi
