#include "resources/PakInterface.h"

#include "core/LookupLog.h"

#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "resources/PakFormat.h"
#include "resources/PakPath.h"

namespace Tesmi {
namespace {

PakInterfaceBase* gPakInterface = nullptr;

// Reads count bytes at an absolute offset of an archive file without moving
// any shared position, so readers on several threads never interfere.
size_t ReadAt(std::FILE* file, long long offset, void* buffer, size_t count) {
    const int fd = fileno(file);
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = pread(fd, out + done, count - done, static_cast<off_t>(offset + done));
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

// Maps a whole archive read-only; null when the system will not.
const std::uint8_t* MapArchive(std::FILE* file, long long size) {
    if (size <= 0) return nullptr;
    void* at = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE, fileno(file), 0);
    return at == MAP_FAILED ? nullptr : static_cast<const std::uint8_t*>(at);
}

// Whether the entry can be read from the mapping: it lies inside the mapping
// and inside the file as it is now. Bytes cut off a mapped file would fault
// instead of reading short, so a handle opened on a cut archive reads through
// the file. The size is checked once per open, not per read, so that reading
// in small chunks makes no call into the system.
bool EntryIsMapped(const PakRecord& entry) {
    const PakArchive& archive = *entry.archive;
    const unsigned long long end =
        static_cast<unsigned long long>(entry.start) + static_cast<unsigned long long>(entry.size);
    struct stat st;
    return archive.mapped != nullptr && end <= archive.mappedSize && fstat(fileno(archive.file), &st) == 0 &&
           static_cast<unsigned long long>(st.st_size) >= end;
}

size_t ReadEntry(PFILE* file, void* buffer, size_t count) {
    const PakRecord& entry = *file->entry;
    const size_t available = file->position < entry.size
                                 ? static_cast<size_t>(entry.size - file->position) : 0;
    const size_t wanted = std::min(count, available);
    auto* out = static_cast<std::uint8_t*>(buffer);
    const long long start = static_cast<long long>(entry.start) + file->position;
    // A read of a page or more (the decoders read in chunks of 4 KiB and up)
    // copies from the mapping, descrambling on the way: no call into the
    // system.
    constexpr size_t kMappedReadMin = 4 * 1024;
    if (wanted >= kMappedReadMin && file->mapped) {
        PakFormat::CopyWithKey(out, entry.archive->mapped + start, wanted);
        file->position += static_cast<int>(wanted);
        return wanted;
    }
    // Otherwise straight into the caller's buffer, a slice at a time, each
    // slice descrambled while it is still in the cache.
    constexpr size_t kSlice = 128 * 1024;
    size_t got = 0;
    while (got < wanted) {
        const size_t asked = std::min(kSlice, wanted - got);
        // Bounded again here so the compiler sees that no more than asked bytes change.
        const size_t read = std::min(asked, ReadAt(entry.archive->file, start + static_cast<long long>(got),
                                                   out + got, asked));
        PakFormat::DescrambleBytes(out + got, read);
        got += read;
        if (read < asked) break;
    }
    file->position += static_cast<int>(got);
    return got;
}

// Sequential, block-buffered reading of an archive's plain bytes, for the
// header and the directory.
class ArchiveScanner {
public:
    explicit ArchiveScanner(std::FILE* file) : mFile(file) {}

    bool Read(void* out, size_t count) {
        auto* dst = static_cast<std::uint8_t*>(out);
        while (count > 0) {
            if (mNext == mBlockSize && !Refill()) return false;
            const size_t n = std::min(count, mBlockSize - mNext);
            std::memcpy(dst, mBlock + mNext, n);
            mNext += n;
            dst += n;
            count -= n;
        }
        return true;
    }
    bool ReadU32(std::uint32_t& value) {
        std::uint8_t b[4];
        if (!Read(b, 4)) return false;
        value = b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24);
        return true;
    }
    long long Position() const { return mBlockStart + static_cast<long long>(mNext); }

private:
    bool Refill() {
        mBlockStart += static_cast<long long>(mBlockSize);
        mBlockSize = ReadAt(mFile, mBlockStart, mBlock, sizeof(mBlock));
        PakFormat::DescrambleBytes(mBlock, mBlockSize);
        mNext = 0;
        return mBlockSize > 0;
    }

    std::FILE* mFile;
    std::uint8_t mBlock[64 * 1024];
    long long mBlockStart = 0;
    size_t mBlockSize = 0;
    size_t mNext = 0;
};

struct PendingEntry {
    std::string name;
    long long offset;  // from the end of the directory
    std::uint32_t size;
};

struct ArchiveDirectory {
    std::vector<PendingEntry> entries;
    long long end = 0;  // offset just after the byte that ends the directory
    long long fileSize = 0;
};

std::string Hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof(buf), "0x%08X", v);
    return buf;
}

std::string ReadHeader(ArchiveScanner& scan) {
    std::uint32_t magic = 0, version = 0;
    if (!scan.ReadU32(magic) || !scan.ReadU32(version)) return "the header is truncated";
    if (magic != PakFormat::kMagic) return "wrong magic " + Hex(magic);
    if (version != PakFormat::kVersion) return "unknown version " + std::to_string(version);
    return "";
}

// Reads and checks the header and the directory; the reason for refusing the
// archive, or "" when every entry lies inside the file.
std::string ReadArchiveDirectory(std::FILE* file, ArchiveDirectory& directory) {
    struct stat st;
    if (fstat(fileno(file), &st) != 0 || st.st_size > INT_MAX)
        return "it is not a readable file below 2 GiB";
    directory.fileSize = st.st_size;

    ArchiveScanner scan(file);
    const std::string why = ReadHeader(scan);
    if (!why.empty()) return why;
    long long dataSize = 0;
    std::uint8_t flags = 0;
    // A directory without its end byte ends at the end of the file.
    while (scan.Read(&flags, 1) && !(flags & PakFormat::kEndOfDirectory)) {
        std::uint8_t nameLength = 0;
        char name[PakFormat::kMaxNameLength];
        std::uint32_t size = 0;
        std::uint8_t reserved[PakFormat::kReservedBytes];
        if (!scan.Read(&nameLength, 1) || !scan.Read(name, nameLength) || !scan.ReadU32(size) ||
            !scan.Read(reserved, sizeof(reserved)))
            return "the directory is truncated";
        if (size > static_cast<std::uint32_t>(INT_MAX)) return "an entry size is out of range";
        directory.entries.push_back({std::string(name, nameLength), dataSize, size});
        dataSize += size;
    }
    directory.end = scan.Position();
    if (directory.end + dataSize > directory.fileSize)
        return "the directory reaches past the end of the file";
    return "";
}

bool IsReadMode(const char* mode) {
    return strcasecmp(mode, "r") == 0 || strcasecmp(mode, "rb") == 0 ||
           strcasecmp(mode, "rt") == 0;
}

std::string UpperCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A handle on an archive entry: it reads its own copy of the entry's record,
// which a later archive or a removal leaves as it is.
struct EntryFile : PFILE {
    explicit EntryFile(const PakRecord& entry) : record(entry) { this->entry = &record; }
    PakRecord record;
};

// Enters an archive's own record, under its path, and its entries, which win
// over it. With `replace` false a key already entered keeps its record.
void RegisterEntries(std::map<std::string, PakRecord>& keys, PakArchive& archive,
                     const ArchiveDirectory& directory, bool replace) {
    std::vector<std::pair<std::string, PakRecord>> records;
    records.emplace_back(NormalizePakPath(archive.path.c_str()),
                         PakRecord{&archive, archive.path, 0, static_cast<int>(directory.fileSize)});
    for (const PendingEntry& e : directory.entries)
        records.emplace_back(archive.prefix + UpperCase(e.name),
                             PakRecord{&archive, e.name, static_cast<int>(directory.end + e.offset),
                                       static_cast<int>(e.size)});
    if (replace) {
        for (const auto& [key, record] : records) keys[key] = record;
    } else {
        for (auto it = records.rbegin(); it != records.rend(); ++it) keys.emplace(it->first, it->second);
    }
}

}  // namespace

PakInterfaceBase* GetPakInterface() { return gPakInterface; }

PakInterface::PakInterface() {
    if (!gPakInterface) gPakInterface = this;
}

PakInterface::~PakInterface() {
    if (gPakInterface == this) gPakInterface = nullptr;
    for (PakArchive& archive : mPakFiles) CloseArchive(archive);
}

void PakInterface::CloseArchive(PakArchive& archive) {
    if (archive.mapped != nullptr)
        munmap(const_cast<std::uint8_t*>(archive.mapped), archive.mappedSize);
    std::fclose(archive.file);
}

bool PakInterface::Refuse(const std::string& path, const std::string& why) {
    mErrorText = "data archive '" + path + "' refused: " + why;
    return false;
}

bool PakInterface::AddPakFile(const std::string& path, const std::string& prefix) {
    errno = 0;
    std::FILE* file = OpenPlainFile(path, "rb");
    mMissing = !file && errno == ENOENT;
    if (!file) return Refuse(path, "it does not open");
    ArchiveDirectory directory;
    const std::string why = ReadArchiveDirectory(file, directory);
    if (!why.empty()) {
        std::fclose(file);
        return Refuse(path, why);
    }

    PakArchive& archive = mPakFiles.emplace_back();
    archive.file = file;
    archive.path = path;
    archive.prefix = UpperCase(prefix);
    archive.mapped = MapArchive(file, directory.fileSize);
    if (archive.mapped != nullptr) archive.mappedSize = static_cast<size_t>(directory.fileSize);
    RegisterEntries(mDirectory, archive, directory, true);
    mErrorText.clear();
    return true;
}

bool PakInterface::RemovePakFile(const std::string& path) {
    const auto registered = std::find_if(mPakFiles.rbegin(), mPakFiles.rend(),
                                         [&](const PakArchive& a) { return a.path == path; });
    if (registered == mPakFiles.rend() || registered->openEntries.load() != 0) return false;
    PakArchive* archive = &*registered;
    for (auto it = mDirectory.begin(); it != mDirectory.end();)
        it = it->second.archive == archive ? mDirectory.erase(it) : std::next(it);
    CloseArchive(*archive);
    mPakFiles.remove_if([archive](const PakArchive& a) { return &a == archive; });
    // What the archive hid of earlier archives shows again: the latest one
    // that holds a key gets it back.
    for (auto it = mPakFiles.rbegin(); it != mPakFiles.rend(); ++it) {
        ArchiveDirectory directory;
        if (ReadArchiveDirectory(it->file, directory).empty()) RegisterEntries(mDirectory, *it, directory, false);
    }
    return true;
}

bool PakInterface::AddSearchPath(const std::string& folder) {
    if (folder.empty()) return false;
    mSearchPaths.push_back(folder);
    mSearchPathFound.push_back(PlainFolderExists(folder));
    return true;
}

bool PakInterface::RemoveSearchPath(const std::string& folder) {
    const auto at = std::find(mSearchPaths.begin(), mSearchPaths.end(), folder);
    if (at == mSearchPaths.end()) return false;
    mSearchPathFound.erase(mSearchPathFound.begin() + (at - mSearchPaths.begin()));
    mSearchPaths.erase(at);
    return true;
}

PFILE* PakInterface::FOpenW(const wchar_t*, const wchar_t*) { return nullptr; }

PFILE* PakInterface::FOpen(const char* path, const char* mode) {
    if (IsReadMode(mode)) {
        auto it = mDirectory.find(NormalizePakPath(path));
        if (it != mDirectory.end()) {
            auto* file = new EntryFile(it->second);
            file->mapped = EntryIsMapped(it->second);
            ++file->record.archive->openEntries;
            return file;
        }
    }
    return OpenPlain(path, mode);
}

PFILE* PakInterface::OpenPlain(const char* path, const char* mode) const {
    std::FILE* file = OpenPlainFile(path, mode);
    for (size_t i = 0; !file && i < mSearchPaths.size(); ++i)
        if (mSearchPathFound[i]) file = OpenPlainFile(mSearchPaths[i] + path, mode);
    if (!file && IsReadMode(mode)) LookupLog::NoteMiss(LookupLog::Kind::File, path);
    return file ? new PFILE{nullptr, 0, file} : nullptr;
}

int PakInterface::FClose(PFILE* file) {
    if (file->entry) {
        --file->entry->archive->openEntries;
        delete static_cast<EntryFile*>(file);
        return 0;
    }
    if (file->file) std::fclose(file->file);
    delete file;
    return 0;
}

int PakInterface::FSeek(PFILE* file, int offset, int origin) {
    if (file->file) return std::fseek(file->file, offset, origin);
    long long position = file->position;
    switch (origin) {
        case SEEK_SET: position = offset; break;
        case SEEK_CUR: position += offset; break;
        // Relative to the end as for plain files (offset 0 is the end).
        case SEEK_END: position = static_cast<long long>(file->entry->size) + offset; break;
        default: break;
    }
    file->position = static_cast<int>(std::clamp<long long>(position, 0, file->entry->size));
    return 0;
}

int PakInterface::FTell(PFILE* file) {
    if (file->file) return static_cast<int>(std::ftell(file->file));
    return file->position;
}

size_t PakInterface::FRead(void* buffer, size_t elementSize, size_t count, PFILE* file) {
    if (file->file) return std::fread(buffer, elementSize, count, file->file);
    if (elementSize == 0 || count == 0) return 0;
    const size_t wanted = count > SIZE_MAX / elementSize ? SIZE_MAX : elementSize * count;
    return ReadEntry(file, buffer, wanted) / elementSize;
}

int PakInterface::FGetC(PFILE* file) {
    if (file->file) return std::fgetc(file->file);
    std::uint8_t byte = 0;
    do {
        if (ReadEntry(file, &byte, 1) != 1) return EOF;
    } while (byte == '\r');
    return byte;
}

int PakInterface::UnGetC(int c, PFILE* file) {
    if (file->file) return std::ungetc(c, file->file);
    if (file->position > 0) --file->position;
    return c;
}

wchar_t* PakInterface::FGetWS(wchar_t* buffer, int, PFILE*) { return buffer; }

char* PakInterface::FGets(char* buffer, int count, PFILE* file) {
    if (file->file) return std::fgets(buffer, count, file->file);
    if (count <= 0) return nullptr;  // no room even for the terminator
    int stored = 0;
    while (stored < count - 1) {
        const int c = FGetC(file);
        if (c == EOF) break;
        buffer[stored++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (stored == 0 && count > 1) return nullptr;
    buffer[stored] = '\0';
    return buffer;
}

int PakInterface::FEof(PFILE* file) {
    if (file->file) return std::feof(file->file);
    return file->position >= file->entry->size ? 1 : 0;
}

// Installs itself as the global file interface before the program starts.
static PakInterface sPakInterface;

}  // namespace Tesmi
