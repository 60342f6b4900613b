/*
 * Checks the decoders that turn WAVE, Sun audio and Ogg Vorbis files, held in memory, into plain
 * samples with their format. Most inputs are built byte by byte from chunk and header helpers, so
 * that each case departs from a good file in one place; only the Ogg tests read recorded tones.
 * Each format is tested both for the exact result of good files and for the refusal of damaged
 * ones. A decoder reports refusal by returning false, and the samples are looked at only after a
 * success.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "resources/SoundDecoders.h"
#include "resources/sound/SoundFileBuilders.h"
#include "support/TestSupport.h"

using namespace SoundFiles;
using Tesmi::DecodedSound;

namespace {

bool Wav(const std::string& file, DecodedSound& out) {
    return Tesmi::DecodeWavSound(reinterpret_cast<const uint8_t*>(file.data()), file.size(), out);
}
bool AuFile(const std::string& file, DecodedSound& out) {
    return Tesmi::DecodeAuSound(reinterpret_cast<const uint8_t*>(file.data()), file.size(), out);
}
std::string Bytes(const DecodedSound& s) { return std::string(s.samples.begin(), s.samples.end()); }

// Converts the file's modification time to the Windows count of 100 ns steps since 1601, which
// lies 11644473600 s before 1970. One second after the start of 1970 gives 116444736010000000. 0
// means that the file could not be examined, and the caller checks for it.
uint64_t WindowsFileTime(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return 0;
    return (uint64_t(info.st_mtim.tv_sec) + 11644473600ull) * 10000000ull + uint64_t(info.st_mtim.tv_nsec) / 100;
}

TEST(WavDecoder, DataOnlyUsesTheDefaultFormat) {
    // Without a "fmt " chunk the sound counts as 16-bit mono at 22050 Hz.
    DecodedSound s;
    ASSERT_TRUE(Wav(Wave(Chunk("data", "abcd")), s));
    EXPECT_EQ(16, s.bitsPerSample);
    EXPECT_EQ(1, s.channels);
    EXPECT_EQ(22050, s.sampleRate);
    EXPECT_EQ("abcd", Bytes(s));
}

TEST(WavDecoder, ReadsFormatSkipsUnknownChunksAndUnscrambles) {
    // The "xor " chunk holds a key byte that is applied to every sample byte: 0x20 turns 'a'
    // (0x61) into 'A' (0x41), and 0 changes nothing. It may stand before or after the format.
    struct Case {
        std::string chunks;
        std::string samples;
    } cases[] = {
        // Odd-sized chunks are followed by their pad byte.
        {Fmt(1, 2, 44100, 8) + Chunk("LIST", "xyz") + Chunk("data", "abcd"), "abcd"},
        {Chunk("xor ", std::string(1, '\0')) + Fmt(1, 2, 44100, 8) + Chunk("data", "abcd"), "abcd"},
        {Fmt(1, 2, 44100, 8) + Chunk("xor ", "\x20") + Chunk("data", "abcd"), "ABCD"},
    };
    for (const Case& c : cases) {
        DecodedSound s;
        ASSERT_TRUE(Wav(Wave(c.chunks), s));
        EXPECT_EQ(8, s.bitsPerSample);
        EXPECT_EQ(2, s.channels);
        EXPECT_EQ(44100, s.sampleRate);
        EXPECT_EQ(c.samples, Bytes(s));
    }
}

TEST(WavDecoder, DependencyMustKeepItsTimeStamp) {
    TestSupport::TempDir dir;
    std::string source = dir.File("source.psd");
    TestSupport::WriteFile(source, "x");
    uint64_t time = WindowsFileTime(source);
    ASSERT_NE(0u, time);
    DecodedSound s;
    EXPECT_TRUE(Wav(Wave(Dep(source, time) + Chunk("data", "ab")), s));
    // The times must be equal, not merely close; a difference of 100 ns is enough to refuse the
    // sound.
    EXPECT_FALSE(Wav(Wave(Dep(source, time + 1) + Chunk("data", "ab")), s));
    EXPECT_FALSE(Wav(Wave(Dep(dir.File("missing.psd"), time) + Chunk("data", "ab")), s));
    // Of a longer name only 255 bytes count, and the time follows them.
    std::string longName = source + std::string(300, 'z');
    // The length field gives the full length, over 300, while only 255 bytes of the name are
    // stored. The time follows in two halves, the low one first.
    std::string body = U16LE(uint16_t(longName.size())) + longName.substr(0, 255) + U32LE(uint32_t(time)) +
                       U32LE(uint32_t(time >> 32));
    std::string chunk = "dep " + U32LE(uint32_t(body.size())) + body;
    EXPECT_FALSE(Wav(Wave(chunk + Chunk("data", "ab")), s));  // the cut name does not exist
}

TEST(WavDecoder, MalformedFilesAreRefused) {
    const std::string data = Chunk("data", "abcd");
    std::string cases[] = {
        "",
        "RIFF",
        "RIFX" + U32LE(12) + "WAVE" + data,
        "RIFF" + U32LE(12) + "AVI " + data,
        Wave(Fmt(3, 1, 44100, 32) + data),             // not PCM
        Wave(Chunk("LIST", "xyz")),                     // no data chunk
        Wave("data" + U32LE(100) + "abcd"),             // data longer than the file
        Wave("data" + U32LE(0xFFFFFFFF) + "abcd"),
        Wave("LIST" + U32LE(0xFFFFFFF0) + "x" + data),  // chunk size points past the end
        Wave("fmt " + U32LE(16) + "\x01\x00"),          // cut-off format
        Wave(data.substr(0, 6)),                        // cut-off chunk header
        Wave(Chunk("data", "")),
        Wave("dep " + U32LE(10) + U16LE(40) + "abc"),   // cut-off dependency
    };
    // The huge sizes test for overflow. The LIST content starts at offset 20, and adding
    // 0xFFFFFFF0 to that in 32 bits would wrap round to 4, back inside the file. A size therefore
    // has to be compared with the bytes that are left.
    for (const std::string& file : cases) {
        DecodedSound s;
        EXPECT_FALSE(Wav(file, s)) << testing::PrintToString(file);
    }
}

TEST(AuDecoder, MuLawExpandsByItsSegments) {
    struct Case {
        uint8_t code;
        int16_t sample;
    } cases[] = {
        {255, 0},          {254, 8},         {240, 120},       {239, 128},      {224, 368},
        {208, 864},        {192, 1856},      {176, 3840},      {160, 7808},     {144, 15744},
        {129, 30592},      {128, 31616},     {127, 0},         {0, -31616},     {112, -120},
    };
    // The code is inverted and split into sign, segment and step; the size is (step * 8 + 128)
    // shifted left by the segment, minus 128. For 208 the inverse is 0x2F, segment 2 and step 15:
    // 248 * 4 - 128 = 864.
    for (const Case& c : cases) EXPECT_EQ(c.sample, Tesmi::MuLawToLinear(c.code)) << int(c.code);
}

TEST(AuDecoder, ReadsMuLawAndEightBitData) {
    DecodedSound s;
    ASSERT_TRUE(AuFile(Au(1, 8000, 1, std::string("\xFF\x80\x00", 3)), s));
    EXPECT_EQ(16, s.bitsPerSample);
    EXPECT_EQ(8000, s.sampleRate);
    // Each mu-law byte becomes one 16-bit sample, so three bytes give six.
    ASSERT_EQ(6u, s.samples.size());
    int16_t expected[] = {0, 31616, -31616};
    EXPECT_EQ(0, std::memcmp(expected, s.samples.data(), 6));

    // Decodes into the same object again, so the earlier samples must be replaced and not added
    // to. The length is passed because the data contains a zero byte.
    ASSERT_TRUE(AuFile(Au(2, 11025, 2, std::string("\x00\x7F\x80\xFF", 4)), s));
    EXPECT_EQ(8, s.bitsPerSample);
    EXPECT_EQ(2, s.channels);
    // Signed samples become the buffer's unsigned ones: silence is 0x80.
    EXPECT_EQ(std::string("\x80\xFF\x00\x7F", 4), Bytes(s));
}

TEST(AuDecoder, MalformedFilesAreRefused) {
    std::string good = Au(1, 8000, 1, "abcd");
    std::string cases[] = {
        "",
        ".sn",
        "snd." + good.substr(4),
        Au(3, 8000, 1, "abcd"),                                  // 16-bit linear is not read
        good.substr(0, 20),                                      // cut-off header
        ".snd" + U32BE(24) + U32BE(5) + good.substr(12),         // data longer than the file
        ".snd" + U32BE(24) + U32BE(0xFFFFFFFF) + good.substr(12),
        ".snd" + U32BE(1000) + good.substr(8),                   // data offset past the end
        Au(1, 8000, 1, ""),
    };
    // A data size of 0xFFFFFFFF, which the format uses for an unknown length, is refused like any
    // other size beyond the end of the file.
    for (const std::string& file : cases) {
        DecodedSound s;
        EXPECT_FALSE(AuFile(file, s)) << testing::PrintToString(file);
    }
}

TEST(OggDecoder, DecodesWholeStreams) {
    struct Case {
        const char* file;
        int channels, rate;
        size_t frames;
    } cases[] = {{"tone-mono-44100.ogg", 1, 44100, 11025}, {"tone-stereo-22050.ogg", 2, 22050, 22050}};
    for (const Case& c : cases) {
        std::string file = TestSupport::ReadFile(TestData(c.file));
        ASSERT_FALSE(file.empty()) << c.file;
        DecodedSound s;
        ASSERT_TRUE(Tesmi::DecodeOggSound(reinterpret_cast<const uint8_t*>(file.data()), file.size(), s)) << c.file;
        EXPECT_EQ(c.channels, s.channels);
        EXPECT_EQ(c.rate, s.sampleRate);
        EXPECT_EQ(16, s.bitsPerSample);
        // Two bytes per sample and channel: 22050 frames in stereo make 88200 bytes.
        EXPECT_EQ(c.frames * c.channels * 2, s.samples.size());
        int16_t peak = 0;
        for (size_t i = 0; i + 1 < s.samples.size(); i += 2) {
            int16_t v;
            // Copied out, because the byte buffer promises no alignment for 16-bit access.
            std::memcpy(&v, &s.samples[i], 2);
            peak = std::max<int16_t>(peak, v);
        }
        // Vorbis is lossy, so the peak can only be near the original value.
        EXPECT_NEAR(16384, peak, 1500) << c.file;  // the tone's half amplitude
    }
}

TEST(OggDecoder, DamagedStreamsAreRefused) {
    std::string file = TestSupport::ReadFile(TestData("tone-mono-44100.ogg"));
    // The half file still holds whole audio packets, but it must be refused and not returned as a
    // shorter sound.
    std::string cases[] = {"", "OggS", file.substr(0, 200), file.substr(0, file.size() / 2)};
    for (const std::string& bytes : cases) {
        DecodedSound s;
        EXPECT_FALSE(Tesmi::DecodeOggSound(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), s))
            << bytes.size();
    }
}

}  // namespace
