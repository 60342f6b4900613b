/*
 * Feeds hand-made byte streams to ReadTaggedData and checks which fields of the description
 * change. A record is a tag byte followed by its payload, without a common length field, so a
 * reader that misjudges one payload misreads what follows. Stream builds the bytes, Read writes
 * them to a file and passes it through the pak file functions, and the fixture's system collects
 * the result.
 */
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ParticleTestSupport.h"
#include "animation/flarnParticleSystem.h"
#include "resources/PakFileApi.h"
#include "support/TestSupport.h"

namespace {

using FLARN::flarnParticleSystem;
using Tesmi::TPoint;

// Builds a tagged stream byte by byte.
struct Stream {
    std::string bytes;

    Stream& Tag(std::uint8_t tag) { return Raw(&tag, 1); }
    Stream& Int(std::int32_t v) { return Raw(&v, 4); }
    Stream& Float(float v) { return Raw(&v, 4); }
    Stream& Text(const std::string& s) { return Raw(s.data(), s.size()); }
    // Copies the value's bytes as they lie in memory, so numbers have the byte order of the
    // machine.
    Stream& Raw(const void* p, std::size_t n)
    {
        bytes.append(static_cast<const char*>(p), n);
        return *this;
    }
};

class ParticleTaggedData : public ::testing::Test {
protected:
    void Read(const Stream& s)
    {
        const std::string path = dir.File("tagged.bin");
        TestSupport::WriteFile(path, s.bytes);
        Tesmi::PFILE* file = Tesmi::p_fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        ps.ReadTaggedData(file);
        Tesmi::p_fclose(file);
    }

    ParticleTest::ServicesScope services;
    TestSupport::TempDir dir;
    flarnParticleSystem ps;
};

TEST_F(ParticleTaggedData, EveryRecordKind)
{
    TestSupport::WriteFile(dir.File("spark.png"), "x");
    const std::string texture = dir.Path() + "/spark.png";
    Stream s;
    s.Tag(0).Tag(1);
    s.Tag(1).Float(3).Float(4);
    // The count covers 4 more bytes, a zero, two letters and the literal's closing zero; the name
    // must end at the first zero.
    s.Tag(2).Int(static_cast<std::int32_t>(texture.size() + 4)).Text(texture).Raw("\0zz", 4);
    s.Tag(3).Int(2).Int(1).Int(2).Int(3).Int(4);
    s.Tag(9);  // unknown: skipped as a lone byte
    s.Tag(4).Int(1).Int(5).Int(6);
    s.Tag(5).Float(2.5f).Int(2);
    Read(s);

    const auto& d = ps.GetInfo();
    EXPECT_TRUE(d.mbAdditiveBlend);
    EXPECT_EQ(d.vecLocation.x, 3);
    EXPECT_EQ(d.vecLocation.y, 4);
    EXPECT_EQ(d.mTextureName, texture);
    EXPECT_NE(ps.GetImage(), nullptr);
    EXPECT_EQ(d.mPolygonClipPoints, (FLARN::PointList{TPoint<int>(1, 2), TPoint<int>(3, 4)}));
    EXPECT_EQ(d.mWayPoints, (FLARN::PointList{TPoint<int>(5, 6)}));
    EXPECT_EQ(d.mPlayTime, 2.5f);
    EXPECT_EQ(d.mPlayMode, 2);
}

TEST_F(ParticleTaggedData, CountsAreCheckedAgainstTheBytesLeft)
{
    // A trailing Tag(0).Tag(1) turns additive on only if the reader is still in step after the bad
    // record. In the first case three integers hold one whole point and half of another, so 1
    // point is kept. In the cut-short cases a partly present value leaves its field untouched.
    struct Case {
        const char* name;
        Stream stream;
        std::size_t clipPoints;
        bool additive;
    } cases[] = {
        {"huge point count: only the points present", Stream().Tag(3).Int(1 << 30).Int(1).Int(2).Int(3), 1, false},
        {"negative point count", Stream().Tag(3).Int(-5).Tag(0).Tag(1), 0, true},
        {"text longer than its buffer is skipped whole",
         Stream().Tag(2).Int(300).Text(std::string(300, 'a')).Tag(0).Tag(1), 0, true},
        {"text count past the end", Stream().Tag(2).Int(200).Text("abc"), 0, false},
        {"negative text count", Stream().Tag(2).Int(-1).Tag(0).Tag(1), 0, true},
        {"location cut short", Stream().Tag(1).Float(1), 0, false},
        {"count cut short", Stream().Tag(4).Raw("\1\0", 2), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts fresh, or fields from the previous case would remain.
        ps = flarnParticleSystem();
        Read(c.stream);
        EXPECT_EQ(ps.GetInfo().mPolygonClipPoints.size(), c.clipPoints);
        EXPECT_EQ(ps.GetInfo().mbAdditiveBlend, c.additive);
        EXPECT_TRUE(ps.GetInfo().mTextureName.empty());
        EXPECT_EQ(ps.GetInfo().vecLocation.x, 0);
    }
}

}  // namespace
