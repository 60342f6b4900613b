/*
 * Exercises the archive layer from the spelling of paths up to the C-style file calls and the
 * stream buffer. Archives are built in a temporary folder, packed from real files or put together
 * byte by byte when they have to be malformed, then registered with a PakInterface and read back
 * through PFILE handles. A handle whose entry is null is on a plain file, otherwise it reads from
 * an archive. Each handle must be closed on the interface, since an open one keeps its archive
 * from being removed.
 */
#include "resources/PakInterface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "resources/PakFileApi.h"
#include "resources/PakFormat.h"
#include "resources/PakPath.h"
#include "resources/PakWriter.h"
#include "resources/ipakstream.h"
#include "support/TestSupport.h"

using namespace Tesmi;
using TestSupport::TempDir;
using TestSupport::WriteFile;

namespace {

// Contains the zero byte, carriage return and line feed, so handling the data as a C string or in
// text mode would change it and be noticed.
std::string AllByteValues() {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
}

// Packs files (relative name -> bytes) into an archive via a source folder.
std::string Pack(const TempDir& dir, const std::string& archive,
                 const std::map<std::string, std::string>& files) {
    // The folder takes its name from the archive, so several archives packed in one temporary
    // folder do not pick up each other's files.
    const std::string source = dir.File(archive + ".src");
    for (const auto& [name, bytes] : files) WriteFile(source + "/" + name, bytes);
    PakWriter writer;
    EXPECT_TRUE(writer.AddFolder(source)) << writer.ErrorText();
    const std::string path = dir.File(archive);
    EXPECT_TRUE(writer.Write(path)) << writer.ErrorText();
    return path;
}

// Writes an archive file from its plain bytes, scrambled as stored.
std::string WriteRawArchive(const TempDir& dir, const std::string& name, std::string plain) {
    // Scrambling works in place, which is why `plain` is taken by value.
    PakFormat::ScrambleBytes(plain.data(), plain.size());
    WriteFile(dir.File(name), plain);
    return dir.File(name);
}

// Lowest byte first: 0x12345678 becomes 78 56 34 12.
std::string U32(std::uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// One directory record: a zero byte, the name's length in one byte, the name, the size in four
// bytes and eight zero bytes. Record("A.TXT", 3) is 1 + 1 + 5 + 4 + 8 = 19 bytes long. The zero
// bytes are built with a count because the literal "\0" would convert to an empty string.
std::string Record(const std::string& name, std::uint32_t size) {
    return std::string(1, '\0') + char(name.size()) + name + U32(size) + std::string(8, '\0');
}

// Eight bytes that are valid by default, so a malformed case changes just the field it is about.
std::string Header(std::uint32_t magic = PakFormat::kMagic, std::uint32_t version = 0) {
    return U32(magic) + U32(version);
}

// A name that does not open gives "<missing>", which keeps it apart from an empty entry, which
// gives "".
std::string ReadAll(PakInterface& pak, const std::string& path, const char* mode = "rb") {
    PFILE* f = pak.FOpen(path.c_str(), mode);
    if (!f) return "<missing>";
    std::string out;
    char buf[7];  // odd size to cross block boundaries
    size_t n;
    while ((n = pak.FRead(buf, 1, sizeof(buf), f)) > 0) out.append(buf, n);
    pak.FClose(f);
    return out;
}

}  // namespace

TEST(PakPath, NormalizesSeparatorsCaseAndParentSegments) {
    // A leading ".\" is dropped but a leading "./" stays as ".\", so these two spellings give
    // different keys. A ".." removes the segment before it, and stays where there is none to
    // remove. A single dot in the middle of a path is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"images\\a.png", "IMAGES\\A.PNG"},
        {"IMAGES/A.PNG", "IMAGES\\A.PNG"},
        {".\\images\\a.png", "IMAGES\\A.PNG"},
        {"images//a.png", "IMAGES\\A.PNG"},
        {"./images/a.png", ".\\IMAGES\\A.PNG"},
        {"A\\B\\..\\C", "A\\C"},
        {"A\\..\\C", "C"},
        {"..\\a", "..\\A"},
        {"..\\..\\a", "..\\..\\A"},
        {"a\\.\\b", "A\\.\\B"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(NormalizePakPath(in), out) << in;
}

// A plain file is found as written or in other letter case when read, and a
// mode that writes goes to the file the resolution finds.
TEST(PakPath, PlainFilesOpenAsWrittenOrInOtherLetterCase) {
    TempDir dir;
    WriteFile(dir.File("Sub/File.txt"), "x");
    const auto read = [](const std::string& path, const char* mode) {
        std::FILE* f = OpenPlainFile(path, mode);
        if (!f) return std::string("<missing>");
        std::string out;
        // The result is kept in an int so that a byte of value 0xFF is not taken for EOF.
        for (int c; (c = std::fgetc(f)) != EOF;) out += static_cast<char>(c);
        std::fclose(f);
        return out;
    };
    const struct { std::string path; const char* mode; const char* expected; } cases[] = {
        {dir.File("Sub/File.txt"), "rb", "x"},
        {dir.File("sub/file.TXT"), "rb", "x"},
        {dir.File("Sub") + "\\File.txt", "RB", "x"},
        {dir.File("Sub/Missing.txt"), "rb", "<missing>"},
        {dir.File("Missing/File.txt"), "r", "<missing>"},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.path, c.mode), c.expected) << c.path << " " << c.mode;

    // Opening under another letter case must overwrite the existing file. The read under the old
    // name then gives "y", and the last check shows that no second folder was made; it presumes a
    // file system that tells letter case apart.
    std::FILE* out = OpenPlainFile(dir.File("SUB/FILE.TXT"), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("y", out);
    std::fclose(out);
    EXPECT_EQ(read(dir.File("Sub/File.txt"), "rb"), "y");
    EXPECT_FALSE(std::filesystem::exists(dir.File("SUB")));
}

// Reads find files from their folder's listing: a file written after a miss
// in its folder, or removed after it was found, reads as it now is.
TEST(PakPath, AFolderChangedAfterItWasListedReadsAsItNowIs) {
    TempDir dir;
    WriteFile(dir.File("Sub/Old.txt"), "o");
    const auto opens = [](const std::string& path) {
        std::FILE* f = OpenPlainFile(path, "rb");
        if (f) std::fclose(f);
        return f != nullptr;
    };
    // After these two lookups Sub has been searched with Old.txt present and New.txt absent. Each
    // later step changes the disk, so an answer from an outdated listing would be wrong.
    EXPECT_TRUE(opens(dir.File("Sub/old.txt")));
    EXPECT_FALSE(opens(dir.File("Sub/New.txt")));
    WriteFile(dir.File("Sub/New.txt"), "n");
    EXPECT_TRUE(opens(dir.File("sub/NEW.TXT")));
    std::filesystem::remove(dir.File("Sub/Old.txt"));
    EXPECT_FALSE(opens(dir.File("Sub/Old.txt")));
    // The same for a whole folder that appears after lookups have already gone through its parent.
    std::filesystem::create_directories(dir.File("Later"));
    WriteFile(dir.File("Later/File.txt"), "l");
    EXPECT_TRUE(opens(dir.File("later/file.txt")));
}

TEST(PakArchive, RoundTripsATreeByteForByte) {
    TempDir dir;
    const std::map<std::string, std::string> files = {
        {"empty.txt", ""},
        {"bytes.bin", AllByteValues()},
        {"Images/Sub/Deep/pic.png", std::string(200000, 'x') + AllByteValues()},
        {"images/other.PNG", "crlf\r\nline\n"},
    };
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(Pack(dir, "Game.pak", files), "")) << pak.ErrorText();
    for (const auto& [name, bytes] : files) EXPECT_EQ(ReadAll(pak, name), bytes) << name;

    // Other spellings of the same entry.
    for (const char* alias : {"IMAGES\\SUB\\DEEP\\PIC.PNG", ".\\images\\sub\\deep\\pic.png",
                              "images//sub/x/../deep/Pic.png"})
        EXPECT_EQ(ReadAll(pak, alias), files.at("Images/Sub/Deep/pic.png")) << alias;
    // Neither spelling normalizes to IMAGES\OTHER.PNG: the first keeps its leading ".\" and the
    // second its leading "..\", so no entry matches.
    EXPECT_EQ(ReadAll(pak, "./images/other.png"), "<missing>");
    EXPECT_EQ(ReadAll(pak, "..\\images/other.png"), "<missing>");
}

TEST(PakArchive, LargeReadsAtAnyOffsetAndAlignmentGiveThePlainBytes) {
    TempDir dir;
    std::string big(400009, '\0');
    // The pattern repeats every 251 bytes, a prime, so data taken from a wrong block of a
    // power-of-two size would not match.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 251);
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(Pack(dir, "Big.pak", {{"a.txt", "abc"}, {"big.bin", big}}), ""));
    struct Case {
        int offset;
        std::size_t count, expected;
        std::size_t bufferShift;  // reads into a buffer that starts off a word boundary
    };
    // The third case starts one byte before 131072 (128 KiB) and ends one byte past 262144, so it
    // crosses both multiples. In the last one 400009 - 399000 leaves 1009 bytes of the 5000 asked
    // for.
    const Case cases[] = {{0, big.size(), big.size(), 0},
                          {5, 300001, 300001, 3},
                          {131071, 131074, 131074, 1},
                          {399000, 5000, 1009, 7}};  // runs into the end of the entry
    for (const Case& c : cases) {
        PFILE* f = pak.FOpen("big.bin", "rb");
        ASSERT_NE(f, nullptr);
        pak.FSeek(f, c.offset, SEEK_SET);
        // Eight spare bytes: with a shift of up to 7 there is still at least one filler byte
        // behind the requested count, which the check on out[c.expected] reads.
        std::vector<char> buffer(c.count + 8, '\x55');
        char* out = buffer.data() + c.bufferShift;
        ASSERT_EQ(pak.FRead(out, 1, c.count, f), c.expected) << c.offset;
        EXPECT_EQ(std::string(out, c.expected), big.substr(std::size_t(c.offset), c.expected)) << c.offset;
        EXPECT_EQ(pak.FTell(f), c.offset + int(c.expected));
        // Nothing after what was read is touched.
        EXPECT_EQ(out[c.expected], '\x55');
        pak.FClose(f);
    }
}

TEST(PakArchive, ArchiveCutShortWhileOpenReadsShortInsteadOfFaulting) {
    TempDir dir;
    const std::string big(300000, 'b');
    const std::string path = Pack(dir, "Cut.pak", {{"big.bin", big}});
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(path, ""));
    // Cut after registering, so the interface still has the entry with its full size of 300000 and
    // meets the end of the file only while reading.
    std::filesystem::resize_file(path, 100000);
    PFILE* f = pak.FOpen("big.bin", "rb");
    ASSERT_NE(f, nullptr);
    std::vector<char> buffer(big.size());
    const size_t got = pak.FRead(buffer.data(), 1, buffer.size(), f);
    // Strictly less, because the header and directory in front of the data use up some of the
    // 100000 bytes that remain.
    EXPECT_LT(got, 100000u);
    EXPECT_EQ(std::string(buffer.data(), got), big.substr(0, got));
    pak.FClose(f);
}

TEST(PakArchive, WriterRefusesNamesThatCollideInNormalForm) {
    TempDir dir;
    // Both names become A\FILE.TXT, so a lookup could not tell them apart. The file system has to
    // keep them as two files for the writer to meet both.
    WriteFile(dir.File("src/a/File.txt"), "1");
    WriteFile(dir.File("src/A/file.TXT"), "2");
    PakWriter writer;
    EXPECT_FALSE(writer.AddFolder(dir.File("src")));
    EXPECT_NE(writer.ErrorText().find("same entry name"), std::string::npos) << writer.ErrorText();
}

TEST(PakArchive, LaterArchiveOverridesEarlierAndPrefixesKeys) {
    TempDir dir;
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(Pack(dir, "one.pak", {{"a.txt", "first"}, {"b.txt", "only"}}), ""));
    ASSERT_TRUE(pak.AddPakFile(Pack(dir, "two.pak", {{"a.txt", "second"}}), ""));
    // The prefix makes this key MOD\A.TXT, so the third archive leaves the plain "a.txt" to the
    // second one.
    ASSERT_TRUE(pak.AddPakFile(Pack(dir, "three.pak", {{"a.txt", "third"}}), "mod\\"));
    EXPECT_EQ(ReadAll(pak, "a.txt"), "second");
    EXPECT_EQ(ReadAll(pak, "b.txt"), "only");
    EXPECT_EQ(ReadAll(pak, "MOD/A.TXT"), "third");
}

// A removed archive's entries go and what it hid of earlier archives shows
// again; an archive with an open handle stays until the handle closes, and a
// handle reads the entry it opened whatever is added or removed meanwhile.
TEST(PakArchive, RemovedArchiveGivesBackWhatItHidAndWaitsForItsOpenHandles) {
    TempDir dir;
    PakInterface pak;
    const std::string one = Pack(dir, "one.pak", {{"a.txt", "first"}, {"b.txt", "only"}});
    const std::string two = Pack(dir, "two.pak", {{"a.txt", "second"}, {"c.txt", "new"}});
    ASSERT_TRUE(pak.AddPakFile(one, ""));
    // Opened while only the first archive is registered and kept open through all that follows,
    // until the read further down.
    PFILE* held = pak.FOpen("a.txt", "rb");
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(pak.AddPakFile(two, ""));
    EXPECT_EQ(ReadAll(pak, "a.txt"), "second");

    EXPECT_TRUE(pak.RemovePakFile(two));
    EXPECT_FALSE(pak.RemovePakFile(two)) << "removed already";
    EXPECT_FALSE(pak.RemovePakFile(dir.File("none.pak")));
    EXPECT_EQ(ReadAll(pak, "a.txt"), "first");
    EXPECT_EQ(ReadAll(pak, "b.txt"), "only");
    EXPECT_EQ(ReadAll(pak, "c.txt"), "<missing>");
    PFILE* archiveFile = pak.FOpen(two.c_str(), "rb");
    ASSERT_NE(archiveFile, nullptr);
    EXPECT_EQ(archiveFile->entry, nullptr) << "the archive's own record goes too: the plain file opens";
    pak.FClose(archiveFile);

    // A refused removal must leave the archive fully usable, which the read of b.txt after it
    // checks.
    EXPECT_FALSE(pak.RemovePakFile(one)) << "a handle is open on it";
    EXPECT_EQ(ReadAll(pak, "b.txt"), "only");
    char bytes[8] = {};
    // Asks for 8 bytes and gets the 5 of "first". The buffer starts zeroed, so the text is
    // terminated for the comparison that follows.
    EXPECT_EQ(pak.FRead(bytes, 1, sizeof(bytes), held), 5u);
    EXPECT_STREQ(bytes, "first");
    pak.FClose(held);
    EXPECT_TRUE(pak.RemovePakFile(one));
    EXPECT_EQ(ReadAll(pak, "a.txt"), "<missing>");
    EXPECT_EQ(ReadAll(pak, "b.txt"), "<missing>");
    ASSERT_TRUE(pak.AddPakFile(two, "")) << "added again";
    EXPECT_EQ(ReadAll(pak, "c.txt"), "new");
}

TEST(PakArchive, RefusesMalformedArchivesWithoutRegisteringEntries) {
    const std::string goodRecord = Record("A.TXT", 3);
    // Most cases differ from a good archive in one respect. The cut at 4 leaves two of the five
    // letters of the name, and the cut at 9 leaves two of the four size bytes. In the overflow
    // case each size fits a signed 32-bit integer but their sum does not. "\x80" stands apart from
    // "abc" because a, b and c are hex digits and would otherwise be read as part of the escape.
    const struct {
        const char* what;
        std::string plain;
    } cases[] = {
        {"empty file", ""},
        {"truncated header", Header().substr(0, 6)},
        {"wrong magic", Header(0x12345678) + goodRecord + "\x80" + "abc"},
        {"wrong version", Header(PakFormat::kMagic, 1) + goodRecord + "\x80" + "abc"},
        {"record cut in its name", Header() + Record("A.TXT", 3).substr(0, 4)},
        {"record cut in its size", Header() + Record("A.TXT", 3).substr(0, 9)},
        {"size past the end", Header() + goodRecord + "\x80" + "ab"},
        {"huge size", Header() + Record("A.TXT", 0xFFFFFFF0u) + "\x80" + "abc"},
        {"offsets overflow", Header() + Record("A.TXT", 0x7FFFFFFF) + Record("B", 0x7FFFFFFF) + "\x80"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        PakInterface pak;
        const std::string path = WriteRawArchive(dir, "bad.pak", c.plain);
        EXPECT_FALSE(pak.AddPakFile(path, "")) << c.what;
        EXPECT_NE(pak.ErrorText().find("refused"), std::string::npos) << c.what;
        // A record that was read correctly before the fault was met must not stay behind as an
        // entry.
        EXPECT_EQ(pak.FOpen("A.TXT", "rb"), nullptr) << c.what;
    }
    PakInterface pak;
    EXPECT_FALSE(pak.AddPakFile("/nonexistent/Game.pak", ""));
}

TEST(PakArchive, DirectoryWithoutEndMarkerEndsAtEndOfFile) {
    TempDir dir;
    PakInterface pak;
    // The directory stops after its one record, without the \x80 that the cases above put before
    // the data. The entry is empty, so no data has to follow, and it must read as "" and not as
    // missing.
    ASSERT_TRUE(pak.AddPakFile(WriteRawArchive(dir, "g.pak", Header() + Record("E", 0)), ""));
    EXPECT_EQ(ReadAll(pak, "e"), "");
}

class PakFileInterface : public ::testing::Test {
protected:
    void SetUp() override {
        // Entries keyed under the temporary folder, so plain files of the
        // same path can sit beside them.
        std::string prefix = mDir.Path() + "\\";
        // Names passed to FOpen get backslashes when they are normalized, so the prefix is given
        // in that form too.
        for (char& c : prefix)
            if (c == '/') c = '\\';
        ASSERT_TRUE(mPak.AddPakFile(Pack(mDir, "Game.pak", {{"data.bin", "0123456789"},
                                                            {"text.txt", "ab\r\ncd\r\n\r\n"}}),
                                    prefix));
    }
    PFILE* Open(const std::string& name, const char* mode = "rb") {
        return mPak.FOpen(mDir.File(name).c_str(), mode);
    }

    // Declared before mPak and therefore destroyed after it, so the folder outlives the interface
    // that has an archive from it registered.
    TempDir mDir;
    PakInterface mPak;
};

TEST_F(PakFileInterface, ArchiveEntriesComeBeforePlainFilesForReadModesOnly) {
    // Puts a plain file at the very path the entry is keyed under, so each open below has both to
    // choose from.
    WriteFile(mDir.File("data.bin"), "plain");
    for (const char* mode : {"r", "rb", "RB", "rt"}) {
        PFILE* f = Open("data.bin", mode);
        ASSERT_NE(f, nullptr) << mode;
        EXPECT_NE(f->entry, nullptr) << mode;
        mPak.FClose(f);
    }
    PFILE* w = Open("data.bin", "wb");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->entry, nullptr);
    EXPECT_EQ(p_fwrite("new", 1, 3, w), 3u);
    mPak.FClose(w);
    EXPECT_EQ(TestSupport::ReadFile(mDir.File("data.bin")), "new");
    // The plain file now holds "new", yet reading by the same path still gives the entry's bytes.
    EXPECT_EQ(ReadAll(mPak, mDir.File("data.bin")), "0123456789");
}

TEST_F(PakFileInterface, ReadsCountWholeElementsAndSeeksClamp) {
    PFILE* f = Open("data.bin");
    ASSERT_NE(f, nullptr);
    char buf[12] = {};
    EXPECT_EQ(mPak.FRead(buf, 4, 3, f), 2u);  // 10 bytes: two whole elements
    EXPECT_EQ(std::string(buf, 10), "0123456789");
    EXPECT_EQ(mPak.FTell(f), 10);
    // For an entry the end flag is set as soon as the position reaches the end, without a further
    // read.
    EXPECT_NE(mPak.FEof(f), 0);
    EXPECT_EQ(mPak.FRead(buf, 1, 1, f), 0u);
    // An element size of zero reads nothing and gives 0.
    EXPECT_EQ(mPak.FRead(buf, 0, 5, f), 0u);
    EXPECT_EQ(p_fwrite("x", 1, 1, f), 0u);

    // The rows run in order on one handle, so those with SEEK_CUR start where the row before
    // ended: 4 + 3 = 7, then 7 - 20 is clamped to 0. The last row leaves the position at 6, which
    // the character reads after the loop rely on.
    const struct { int offset, origin, expected; } seeks[] = {
        {-5, SEEK_SET, 0}, {50, SEEK_SET, 10}, {4, SEEK_SET, 4}, {3, SEEK_CUR, 7},
        {-20, SEEK_CUR, 0}, {0, SEEK_END, 10}, {5, SEEK_END, 10}, {-4, SEEK_END, 6},
    };
    for (const auto& s : seeks) {
        EXPECT_EQ(mPak.FSeek(f, s.offset, s.origin), 0);
        EXPECT_EQ(mPak.FTell(f), s.expected) << s.offset << "/" << s.origin;
    }
    EXPECT_EQ(mPak.FEof(f), 0);
    EXPECT_EQ(mPak.FGetC(f), '6');
    // On an entry this only steps back by one. The character passed in is returned but not stored,
    // so the next read gives '6' again.
    EXPECT_EQ(mPak.UnGetC('z', f), 'z');
    EXPECT_EQ(mPak.FGetC(f), '6');
    mPak.FClose(f);
}

TEST_F(PakFileInterface, CharacterAndLineReadsDropCarriageReturns) {
    PFILE* f = Open("text.txt", "r");
    ASSERT_NE(f, nullptr);
    char line[8];
    ASSERT_NE(mPak.FGets(line, sizeof(line), f), nullptr);
    EXPECT_STREQ(line, "ab\n");
    // A size of 2 leaves room for one character and the terminator, so the line is split after "c"
    // and the next read goes on with 'd'.
    ASSERT_NE(mPak.FGets(line, 2, f), nullptr);
    EXPECT_STREQ(line, "c");
    EXPECT_EQ(mPak.FGetC(f), 'd');
    EXPECT_EQ(mPak.FGetC(f), '\n');
    std::strcpy(line, "keep");
    EXPECT_EQ(mPak.FGets(line, 0, f), nullptr);
    ASSERT_NE(mPak.FGets(line, sizeof(line), f), nullptr);
    EXPECT_STREQ(line, "\n");
    // At the end the result is null and the buffer keeps the line from the call before.
    EXPECT_EQ(mPak.FGets(line, sizeof(line), f), nullptr);
    EXPECT_STREQ(line, "\n");
    EXPECT_EQ(mPak.FGetC(f), EOF);
    mPak.FClose(f);
    // Block reads keep the carriage returns even in mode "r"; only the character and line calls
    // drop them.
    EXPECT_EQ(ReadAll(mPak, mDir.File("text.txt"), "r"), "ab\r\ncd\r\n\r\n");
}

TEST_F(PakFileInterface, PlainFilesResolveCaseAndSeparatorsAndSearchPaths) {
    WriteFile(mDir.File("Plain/Images/Pic.PNG"), "png");
    EXPECT_EQ(ReadAll(mPak, mDir.File("plain\\images\\pic.png")), "png");
    EXPECT_EQ(ReadAll(mPak, "images/PIC.png"), "<missing>");
    EXPECT_FALSE(mPak.AddSearchPath(""));
    // A folder that does not exist is accepted, and the search must go on past it to the next one.
    ASSERT_TRUE(mPak.AddSearchPath(mDir.File("nowhere/")));
    ASSERT_TRUE(mPak.AddSearchPath(mDir.File("PLAIN/")));
    EXPECT_EQ(ReadAll(mPak, "images/PIC.png"), "png");

    PFILE* f = mPak.FOpen("IMAGES\\pic.png", "rb");
    ASSERT_NE(f, nullptr);
    char buf[8];
    EXPECT_EQ(mPak.FRead(buf, 1, 3, f), 3u);
    EXPECT_EQ(mPak.FEof(f), 0);  // a plain file's end flag needs a read that hits the end
    EXPECT_EQ(mPak.FRead(buf, 1, 1, f), 0u);
    EXPECT_NE(mPak.FEof(f), 0);
    mPak.FClose(f);
}

TEST(PakArchive, ConcurrentReadersOfOneArchiveGetTheirOwnBytes) {
    TempDir dir;
    std::map<std::string, std::string> files;
    for (int i = 0; i < 4; ++i) files["f" + std::to_string(i)] = std::string(30000, char('a' + i));
    PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(Pack(dir, "Game.pak", files), ""));
    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread writes only its own element, so no lock is
    // needed.
    std::vector<int> bad(files.size(), 0);
    for (int t = 0; t < 4; ++t) {
        // `t` is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            const char expected = char('a' + t);
            for (int round = 0; round < 20; ++round) {
                // Opening and closing in every round puts these calls under concurrent use as
                // well, not just the reads.
                PFILE* f = pak.FOpen(("f" + std::to_string(t)).c_str(), "rb");
                char c;
                while (pak.FRead(&c, 1, 1, f) == 1) bad[t] += c != expected;
                pak.FClose(f);
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(bad[t], 0) << t;
}

TEST(PakFileApi, GoesThroughTheInstalledInterface) {
    PakInterface* global = dynamic_cast<PakInterface*>(GetPakInterface());
    ASSERT_NE(global, nullptr);
    TempDir dir;
    // This interface is shared by the whole process, so the entries go under a prefix that the
    // other tests here do not use.
    ASSERT_TRUE(global->AddPakFile(Pack(dir, "api.pak", {{"x.txt", "hello"}, {"e.txt", ""}}),
                                   "PAKFILEAPITEST\\"));
    PFILE* f = p_fopen("PakFileApiTest/X.TXT", "rb");
    ASSERT_NE(f, nullptr);
    // Seeking to the end and asking for the position gives the entry's size, 5 for "hello".
    EXPECT_EQ(p_fseek(f, 0, SEEK_END), 0);
    EXPECT_EQ(p_ftell(f), 5);
    EXPECT_EQ(p_fclose(f), 0);

    ipakstream stream;
    ASSERT_TRUE(stream.Open("PakFileApiTest\\x.txt"));
    std::istream in(&stream);
    EXPECT_EQ(in.sync(), 0);  // nothing to flush is success
    EXPECT_TRUE(in.good());
    std::string word;
    in >> word;
    EXPECT_EQ(word, "hello");

    ipakstream empty;
    // An empty entry opens successfully and gives EOF on the first read, while a missing one
    // already fails to open.
    EXPECT_TRUE(empty.Open("pakfileapitest/e.txt"));
    EXPECT_EQ(std::istream(&empty).get(), EOF);
    EXPECT_FALSE(empty.Open("PakFileApiTest/missing.txt"));
}
