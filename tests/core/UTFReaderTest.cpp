/*
 * Checks a reader that decodes text as bytes, UTF-8 or UTF-16, from an open file or from memory
 * after LoadAll. Opening looks for a byte order prefix, which can override the encoding asked for,
 * and reading then starts behind it. ReadChar and ReadByte deliver single units; the skip and scan
 * calls move the same position forward and consume what they stop on. A false result means either
 * the end or malformed input, and the error flag tells which.
 */
#include "core/UTFReader.h"

#include "resources/PakFileApi.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tesmi;

namespace {

class UTFReaderTest : public ::testing::Test {
protected:
    // Opens the reader on a file of these bytes with the encoding (forced to
    // another one after opening when asked) and loads it into memory; the
    // file is closed before anything is read.
    void Load(const std::string& bytes, int encoding, int forced = -1) {
        const std::string path = mDir.File("text.txt");
        TestSupport::WriteFile(path, bytes);
        PFILE* file = p_fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        mReader.Open(file, encoding);
        // Taken before SetEncoding, which replaces the detected value.
        mDetected = mReader.GetEncoding();
        if (forced >= 0) mReader.SetEncoding(forced);
        mReader.LoadAll();
        p_fclose(file);
    }

    // Every character up to the end or the first failure.
    std::wstring ReadAllChars() {
        std::wstring text;
        wchar_t ch = 0;
        bool error = false;
        while (mReader.ReadChar(ch, error)) text += ch;
        // ReadChar also returns false on malformed input, so a clear flag proves that the loop ran
        // to the real end.
        EXPECT_FALSE(error);
        return text;
    }

    TestSupport::TempDir mDir;
    UTFReader mReader;
    int mDetected = -1;
};

TEST_F(UTFReaderTest, DetectsByteOrderPrefixAndDecodes) {
    struct Case {
        const char* name;
        std::string bytes;
        int encoding;
        int detected;
        std::wstring chars;
    };
    // Texts with zero bytes need an explicit length, or the string would end at the first zero.
    // Encoding 5 reads big-endian after its prefix but little-endian without one, so the number
    // alone does not settle the byte order. U+1F600 does not fit 16 bits and comes out as F600.
    const std::vector<Case> cases = {
        {"utf8 prefix", "\xEF\xBB\xBF" "A\xC3\xA9", 0, 2, L"A\xE9"},
        {"utf8 plain", "A\xE2\x82\xAC", 0, 0, L"A\x20AC"},
        {"utf8 beyond 16 bits keeps low bits", "\xF0\x9F\x98\x80", 0, 0, L"\xF600"},
        {"utf16 little-endian prefix", std::string("\xFF\xFE" "A\0\xE9\0", 6), 0, 3, L"A\xE9"},
        {"utf16 big-endian prefix", std::string("\xFE\xFF\0A\x20\xAC", 6), 0, 5, L"A\x20AC"},
        {"utf16 without prefix is little-endian", std::string("A\0B\0", 4), 5, 5, L"AB"},
        {"surrogates pass alone", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), 0, 3, L"\xD83D\xDE00"},
        {"bytes widen as Latin-1", "a\xE9\xFF", 1, 1, L"a\xE9\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.bytes, c.encoding);
        EXPECT_EQ(mDetected, c.detected);
        EXPECT_EQ(ReadAllChars(), c.chars);
    }
}

TEST_F(UTFReaderTest, TwoBytePrefixIsStillSkippedByUtf16Reading) {
    // The prefix holds no characters, so the first read reports a plain end. The flag starts true
    // to show that the call clears it.
    Load("\xFF\xFE", 3);
    EXPECT_EQ(mDetected, 3);
    wchar_t ch = 1;
    bool error = true;
    EXPECT_FALSE(mReader.ReadChar(ch, error));
    EXPECT_FALSE(error);
}

TEST_F(UTFReaderTest, ForcedByteModeSkipsPrefixOnFirstByte) {
    // The prefix wins over the requested encoding 1, which is why the test has to force it again
    // after opening.
    Load("\xEF\xBB\xBFxy", 1, 1);
    EXPECT_EQ(mDetected, 2);
    EXPECT_EQ(mReader.GetEncoding(), 1);
    unsigned char byte = 0;
    bool error = true;
    ASSERT_TRUE(mReader.ReadByte(byte, error));
    EXPECT_EQ(byte, 'x');
    EXPECT_FALSE(error);
    // A UTF-16 prefix skips two bytes only.
    Load("\xFF\xFExy", 1, 1);
    ASSERT_TRUE(mReader.ReadByte(byte, error));
    EXPECT_EQ(byte, 'x');
}

TEST_F(UTFReaderTest, RejectsMalformedUtf8AndReadsOn) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"overlong two bytes", "\xC0\x80"},
        {"overlong three bytes", "\xE0\x80\x80"},
        {"overlong four bytes", "\xF0\x80\x80\x80"},
        {"surrogate", "\xED\xA0\x80"},
        {"non-character FFFE", "\xEF\xBF\xBE"},
        {"non-character FFFF", "\xEF\xBF\xBF"},
        {"lone continuation", "\x80"},
        {"lead FE", "\xFE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Z shows where the failure stopped: a leftover byte would be read in its place, and
        // one byte too many would swallow it.
        Load(c.bytes + "Z", 0);
        wchar_t ch = 0;
        bool error = false;
        EXPECT_FALSE(mReader.ReadChar(ch, error));
        EXPECT_TRUE(error);
        // Reading continues after the bytes the failure consumed.
        ASSERT_TRUE(mReader.ReadChar(ch, error));
        EXPECT_EQ(ch, L'Z');
    }
    // A sequence cut by the end of the text is malformed, not the end.
    Load("\xE2\x82", 0);
    wchar_t ch = 0;
    bool error = false;
    EXPECT_FALSE(mReader.ReadChar(ch, error));
    EXPECT_TRUE(error);
    // An unknown encoding reads no characters but still reads bytes.
    Load("ab", 9);
    // The failed ReadChar consumes nothing, so ReadByte still gets the first byte.
    EXPECT_FALSE(mReader.ReadChar(ch, error));
    unsigned char byte = 0;
    EXPECT_TRUE(mReader.ReadByte(byte, error));
    EXPECT_EQ(byte, 'a');
}

TEST_F(UTFReaderTest, MemoryBufferSeekReadAndWrite) {
    Load("0123456789abcdefghij", 1);
    ASSERT_EQ(mReader.GetSize(), 20);
    // The buffer holds a terminator behind the last byte, outside GetSize, so the data can be used
    // as a C string.
    EXPECT_EQ(mReader.GetData()[20], '\0');
    struct Case {
        int offset, origin, position;
    };
    // Origin 0 counts from the start, 1 from the current position and 2 backwards from the end: 20
    // - 5 = 15. Results are clamped to 0..20, and an unknown origin leaves the position alone. The
    // rows build on each other: -3 gives 17 only because the row before ended at 20.
    const Case seeks[] = {{5, 2, 15}, {30, 0, 20}, {-3, 1, 17}, {-40, 1, 0}, {4, 0, 4}, {7, 9, 4}, {-5, 2, 20}};
    for (const Case& s : seeks) {
        EXPECT_EQ(mReader.Seek(s.offset, s.origin), 0);
        EXPECT_EQ(mReader.GetPosition(), s.position) << s.offset << "," << s.origin;
    }
    char bytes[8] = {};
    mReader.Seek(4, 0);
    // Read returns bytes, not items as fread does: 2 * 3 = 6.
    EXPECT_EQ(mReader.Read(bytes, 2, 3), 6);
    EXPECT_EQ(std::string(bytes, 6), "456789");
    mReader.Seek(18, 0);
    // Eight bytes are asked for but only two are left, so the read is cut short at the end.
    EXPECT_EQ(mReader.Read(bytes, 4, 2), 2);
    EXPECT_EQ(mReader.GetPosition(), 20);

    EXPECT_EQ(mReader.SetByte(3, 0), 3);
    // An index outside the text is returned as usual but nothing is written; 20 would hit the
    // terminator.
    EXPECT_EQ(mReader.SetByte(20, 'X'), 20);
    EXPECT_EQ(mReader.SetByte(-1, 'X'), -1);
    EXPECT_STREQ(mReader.GetData(), "012");
    EXPECT_EQ(mReader.GetData()[20], '\0');
}

TEST_F(UTFReaderTest, EmptyFileLoadsAsEmptyText) {
    Load("", 0);
    // An empty file still gets a buffer, so null data means not loaded or closed, not empty.
    EXPECT_NE(mReader.GetData(), nullptr);
    EXPECT_EQ(mReader.GetSize(), 0);
    unsigned char byte = 1;
    bool error = true;
    EXPECT_FALSE(mReader.ReadByte(byte, error));
    EXPECT_EQ(byte, 0);
    EXPECT_FALSE(error);
    mReader.Close();
    EXPECT_EQ(mReader.GetData(), nullptr);
}

TEST_F(UTFReaderTest, SkipPastFindsTextEvenAfterABrokenPartialMatch) {
    struct Case {
        std::string bytes;
        bool found;
        int position;
    };
    // In "--->" the third dash breaks the match, yet the last two dashes must still count towards
    // a new one. A hit leaves the position just behind the text; a miss leaves it at the end.
    const Case cases[] = {
        {"a-->b", true, 4},
        {"--->", true, 4},
        {"x--y-->", true, 7},
        {"aab-->", true, 6},
        {"--", false, 2},
        {"-- >", false, 4},
    };
    for (const Case& c : cases) {
        Load(c.bytes, 1, 1);
        EXPECT_EQ(mReader.SkipPast("-->"), c.found) << c.bytes;
        EXPECT_EQ(mReader.GetPosition(), c.position) << c.bytes;
    }
    // The third \xE9 breaks the match in the same way, now on decoded characters. The hit consumes
    // the "!", so the second search finds none.
    Load("\xEF\xBB\xBF\xC3\xA9\xC3\xA9\xC3\xA9!", 0);
    EXPECT_TRUE(mReader.SkipPastW(L"\xE9\xE9!"));
    EXPECT_FALSE(mReader.SkipPastW(L"!"));
}

TEST_F(UTFReaderTest, ScansStopOnSetsAndConsumeWhatStopped) {
    Load("<tag  name='v'/>", 1, 1);
    ASSERT_TRUE(mReader.SkipToByte('<'));
    unsigned char found = 0;
    // The stopping character is consumed and handed back in found: the space at index 4 leaves the
    // position at 5.
    ASSERT_TRUE(mReader.SkipToAnyOf("/> \t\r\n", found));
    EXPECT_EQ(found, ' ');
    EXPECT_EQ(mReader.GetPosition(), 5);
    // The first character outside the set is consumed too. The n at index 6 is now only in found,
    // so a caller must take it from there.
    mReader.SkipWhileAnyOf(" \t\r\n", found);
    EXPECT_EQ(found, 'n');
    EXPECT_EQ(mReader.GetPosition(), 7);
    EXPECT_TRUE(mReader.SkipToChar(L'\''));
    std::wstring text = L"pre:";
    wchar_t stop = 0;
    // The text is appended to what the string already holds, without the stopping quote.
    ASSERT_TRUE(mReader.ReadToAnyOfW(text, stop, L"'\""));
    EXPECT_EQ(text, L"pre:v");
    EXPECT_EQ(stop, L'\'');
    EXPECT_FALSE(mReader.SkipToAnyOf("#", found));
    // The failed search ran to the end, and there found is set to 0.
    mReader.SkipWhileAnyOf(" ", found);
    EXPECT_EQ(found, 0);

    Load("  \xC3\xA9x", 0);
    wchar_t ch = 0;
    mReader.SkipWhileAnyOfW(L" ", ch);
    // The two UTF-8 bytes count as one character for the wide calls.
    EXPECT_EQ(ch, 0xE9);
    EXPECT_TRUE(mReader.SkipToAnyOfW(L"xy", ch));
    EXPECT_EQ(ch, L'x');
    text.clear();
    EXPECT_FALSE(mReader.ReadToAnyOfW(text, ch, L"<"));
    EXPECT_EQ(text, L"");
}

TEST_F(UTFReaderTest, ReadsFromTheFileBeforeLoading) {
    const std::string path = mDir.File("direct.txt");
    TestSupport::WriteFile(path, "\xEF\xBB\xBFhi");
    PFILE* file = p_fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    UTFReader reader(file, 0);
    EXPECT_EQ(reader.GetEncoding(), 2);
    // Without LoadAll there is no buffer and reads go to the file, which must stay open until the
    // last one.
    EXPECT_EQ(reader.GetData(), nullptr);
    wchar_t ch = 0;
    bool error = false;
    ASSERT_TRUE(reader.ReadChar(ch, error));
    EXPECT_EQ(ch, L'h');
    ASSERT_TRUE(reader.ReadChar(ch, error));
    EXPECT_EQ(ch, L'i');
    EXPECT_FALSE(reader.ReadChar(ch, error));
    // Closing the reader does not replace p_fclose; the file stays the caller's to close.
    reader.Close();
    p_fclose(file);
}

}  // namespace
