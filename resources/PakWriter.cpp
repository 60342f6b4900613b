/*
 * Gathers files under normalized entry names and writes them as one archive. AddFolder passes each
 * regular file to AddFile, which fills a map keyed by normal name. Write walks that map once for
 * sizes, once for the directory and once for the contents, so the three passes agree on order.
 * Everything written goes through ScrambledOut, headers included. A failing step leaves its reason
 * in the error text and returns false.
 */
#include "resources/PakWriter.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "resources/PakFormat.h"
#include "resources/PakPath.h"

namespace fs = std::filesystem;

namespace Tesmi {
namespace {

// PakRecord keeps offsets and sizes in int, so the whole archive must stay within the largest
// signed 32-bit value.
constexpr std::uint64_t kMaxArchiveSize = 0x7FFFFFFF;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Appends bytes to the archive in stored (scrambled) form.
class ScrambledOut {
public:
    explicit ScrambledOut(std::FILE* file) : mFile(file) {}
    bool Write(const void* data, size_t count) {
        // Bytes are scrambled in a local block, which leaves the caller's data untouched and lets
        // any length pass in 64 KiB steps.
        const auto* src = static_cast<const std::uint8_t*>(data);
        std::uint8_t block[64 * 1024];
        while (count > 0) {
            const size_t n = count < sizeof(block) ? count : sizeof(block);
            for (size_t i = 0; i < n; ++i) block[i] = PakFormat::ScrambleByte(src[i]);
            if (std::fwrite(block, 1, n, mFile) != n) return false;
            src += n;
            count -= n;
        }
        return true;
    }
    bool WriteU8(std::uint8_t v) { return Write(&v, 1); }
    bool WriteU32(std::uint32_t v) {
        // Lowest byte first whatever the host's order: 0x01020304 goes out as 04 03 02 01, each
        // then scrambled.
        const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                   std::uint8_t(v >> 24)};
        return Write(b, 4);
    }

private:
    std::FILE* mFile;
};

bool CopyFileBytes(const std::string& source, std::uint64_t expected, ScrambledOut& out) {
    FilePtr in(std::fopen(source.c_str(), "rb"));
    if (!in) return false;
    std::vector<char> block(256 * 1024);
    std::uint64_t copied = 0;
    size_t n;
    while ((n = std::fread(block.data(), 1, block.size(), in.get())) > 0) {
        if (!out.Write(block.data(), n)) return false;
        copied += n;
    }
    // The expected size already stands in the directory, which stores no offsets, so a file of
    // another length would displace those behind it. A read error also ends the loop and shows up
    // here as a short count.
    return copied == expected;
}

}  // namespace

bool PakWriter::Fail(const std::string& text) {
    mErrorText = text;
    return false;
}

bool PakWriter::AddFile(const std::string& entryName, const std::string& sourcePath) {
    const std::string name = NormalizePakPath(entryName.c_str());
    if (name.empty()) return Fail("empty entry name for '" + sourcePath + "'");
    if (name.size() > PakFormat::kMaxNameLength)
        return Fail("entry name longer than 255 bytes: '" + entryName + "'");
    // On a duplicate, emplace keeps the first entry, so it->second names the earlier source. For
    // example, "ui/a.txt" and "UI\A.TXT" share the key UI\A.TXT.
    auto [it, added] = mEntries.emplace(name, sourcePath);
    if (!added)
        return Fail("'" + sourcePath + "' and '" + it->second + "' have the same entry name " + name);
    return true;
}

bool PakWriter::AddFolder(const std::string& folder) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    if (ec) return Fail("cannot read folder '" + folder + "': " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) return Fail("cannot read folder '" + folder + "': " + ec.message());
        if (!it->is_regular_file()) continue;
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        if (!AddFile(relative, it->path().string())) return false;
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops and the error
    // is seen only here.
    if (ec) return Fail("cannot read folder '" + folder + "': " + ec.message());
    return true;
}

bool PakWriter::Write(const std::string& path) {
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = PakFormat::kHeaderSize + 1;
    for (const auto& [name, source] : mEntries) {
        std::error_code ec;
        const std::uint64_t size = fs::file_size(source, ec);
        if (ec) return Fail("cannot read '" + source + "': " + ec.message());
        sizes.push_back(size);
        // Two single bytes, the name, a 4-byte size, the reserved bytes and the contents: a
        // 5-letter name with 100 bytes of data adds 111 plus kReservedBytes. The 1 in the starting
        // total is the end-of-directory byte.
        total += 2 + name.size() + 4 + PakFormat::kReservedBytes + size;
    }
    if (total > kMaxArchiveSize) return Fail("the archive would exceed 2 GiB");

    const std::string temp = path + ".tmp";
    FilePtr file(std::fopen(temp.c_str(), "wb"));
    if (!file) return Fail("cannot create '" + temp + "'");
    ScrambledOut out(file.get());
    bool ok = out.WriteU32(PakFormat::kMagic) && out.WriteU32(PakFormat::kVersion);
    const std::uint8_t reserved[PakFormat::kReservedBytes] = {};
    size_t i = 0;
    for (auto e = mEntries.begin(); ok && e != mEntries.end(); ++e, ++i) {
        // Both casts fit: AddFile limits the name length, and the total checked above bounds each
        // size.
        ok = out.WriteU8(0) && out.WriteU8(static_cast<std::uint8_t>(e->first.size())) &&
             out.Write(e->first.data(), e->first.size()) &&
             out.WriteU32(static_cast<std::uint32_t>(sizes[i])) && out.Write(reserved, sizeof(reserved));
    }
    ok = ok && out.WriteU8(PakFormat::kEndOfDirectory);
    std::string failure = "cannot write '" + path + "'";
    i = 0;
    for (auto e = mEntries.begin(); ok && e != mEntries.end(); ++e, ++i) {
        ok = CopyFileBytes(e->second, sizes[i], out);
        if (!ok) failure = "cannot copy '" + e->second + "' (unreadable or changed size)";
    }
    // The data must reach the disk before the rename, which replaces path in one step; until then
    // a failure leaves any earlier archive as it was.
    ok = ok && std::fflush(file.get()) == 0 && fsync(fileno(file.get())) == 0;
    file.reset();
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        return Fail(failure);
    }
    return true;
}

}  // namespace Tesmi
