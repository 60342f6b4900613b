/*
 * Tests reading and writing particle descriptions through files in a temporary folder. FullInfo
 * supplies a filled description, which is written as XML or binary and read back for comparison.
 * WriteLegacy produces the layouts of older class versions, to show which fields then take
 * defaults. Other tests damage a good file in one place and expect the read to fail without
 * touching its target.
 */
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "animation/TFlarnParticleSystemInfo.h"
#include "support/TestSupport.h"

namespace {

using FLARN::TFlarnParticleSystemInfo;

// Writes a description in the layout of an older class version, as the old
// tools did (binary only: those element names are no XML tags).
template <unsigned Version>
struct LegacyInfo {
    TFlarnParticleSystemInfo info;
    template <class Archive>
    void serialize(Archive& ar, unsigned)
    {
        info.serialize(ar, Version);
    }
};

}  // namespace

// The macro specialises a Boost template and so has to stand outside the unnamed namespace, which
// is closed and reopened around it. The number must equal the template argument, because the
// reader chooses the layout by the stored version.
BOOST_CLASS_VERSION(LegacyInfo<0>, 0)
BOOST_CLASS_VERSION(LegacyInfo<1>, 1)
BOOST_CLASS_VERSION(LegacyInfo<2>, 2)
BOOST_CLASS_VERSION(LegacyInfo<4>, 4)

namespace {

// Binary archives don't store the element name given here. The archive is declared after the file
// and so is finished before the file closes.
template <unsigned Version>
void WriteLegacy(const TFlarnParticleSystemInfo& info, const std::string& path)
{
    std::ofstream file(path, std::ios::binary);
    Tesmi::SaveOArchive ar(file);
    const LegacyInfo<Version> legacy{info};
    ar << boost::serialization::make_nvp("thePSinfo", legacy);
}

// Each minimum differs from its maximum and each start from its end, so swapped fields show up in
// a comparison. Fields that older versions lack are set to something other than their defaults.
TFlarnParticleSystemInfo FullInfo()
{
    TFlarnParticleSystemInfo d;
    d.mTextureName = "spark.png";
    d.nEmission = 25;
    d.fLifetime = 1.5f;
    d.fParticleLifeMin = 0.25f;
    d.fParticleLifeMax = 0.75f;
    d.fDirection = 0.1f;
    d.fSpread = 0.2f;
    d.bRelative = true;
    d.fSpeedMin = 1;
    d.fSpeedMax = 2;
    d.fGravityMin = 3;
    d.fGravityMax = 4;
    d.fRadialAccelMin = 5;
    d.fRadialAccelMax = 6;
    d.fTangentialAccelMin = 7;
    d.fTangentialAccelMax = 8;
    d.fSizeStart = 0.5f;
    d.fSizeEnd = 1.5f;
    d.fSizeVar = 0.3f;
    d.fSpinStart = 0.4f;
    d.fSpinEnd = 0.6f;
    d.fSpinVar = 0.7f;
    // The keys differ in their first and last components: key 3 gets 0.3 and 0.7, key 0 gets 0 and
    // 1.
    for (int i = 0; i < 4; ++i)
        d.m_colors[i] = {0.1f * i, 0.2f, 0.3f, 1.0f - 0.1f * i};
    d.m_colTimePeriods[0] = 0.25f;
    d.m_colTimePeriods[1] = 0.75f;
    // Lies within the range of 2 to 4 that a read allows, so it comes back unchanged, and differs
    // from the 2 that version 1 files give.
    d.m_colorsActive = 3;
    d.fColorVar = 0.05f;
    d.fAlphaVar = 0.06f;
    d.m_soundStartPath = "sounds\\start";
    d.m_soundEndPath = "sounds\\end";
    d.m_loopedSound = true;
    d.m_delaySoundStart = 0.5f;
    d.mbAdditiveBlend = true;
    d.vecLocation = {12, -34};
    d.mPolygonClipPoints = {{1, 2}, {3, 4}};
    d.mWayPoints = {{-5, 6}};
    d.mPlayMode = 2;
    d.mPlayTime = 3.5f;
    d.m_emiterShape = 1;
    d.m_shapeSizeA = 10;
    d.m_shapeSizeB = 20;
    return d;
}

TEST(ParticleDescription, CurrentVersionRoundTripsInBothForms)
{
    TestSupport::TempDir dir;
    const TFlarnParticleSystemInfo original = FullInfo();
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "xml");
        const std::string path = dir.File(binary ? "fx.bin" : "fx.xml");
        ASSERT_TRUE(FLARN::WriteDescription(original, path, binary));
        TFlarnParticleSystemInfo xmlRead, read;
        // The XML reader must refuse the binary file, while ReadDescription accepts both forms.
        EXPECT_EQ(FLARN::ReadDescriptionXml(xmlRead, path), !binary);
        ASSERT_TRUE(FLARN::ReadDescription(read, path));
        EXPECT_TRUE(read == original);
    }
    // The emission of 25 is written as a floating-point number in scientific form, which starts
    // with 2.5 and not with 25.
    EXPECT_NE(TestSupport::ReadFile(dir.File("fx.xml")).find("<nEmission>2.5"), std::string::npos);
}

TEST(ParticleDescription, OlderVersionsReadWithTheirDefaults)
{
    TestSupport::TempDir dir;
    TFlarnParticleSystemInfo info = FullInfo();

    // Version 4 already holds all that is compared, so nothing falls back to a default.
    WriteLegacy<4>(info, dir.File("v4"));
    TFlarnParticleSystemInfo v4;
    ASSERT_TRUE(FLARN::ReadDescription(v4, dir.File("v4")));
    EXPECT_TRUE(v4 == info);

    WriteLegacy<2>(info, dir.File("v2"));
    TFlarnParticleSystemInfo v2;
    ASSERT_TRUE(FLARN::ReadDescription(v2, dir.File("v2")));
    // The emission was an integer in this layout, and 25 has no fraction to lose. The sound fields
    // didn't exist yet and come back empty, although info has them set.
    EXPECT_EQ(v2.nEmission, 25.0f) << "integer emission";
    EXPECT_EQ(v2.m_colorsActive, 3);
    EXPECT_TRUE(v2.m_colors[3] == info.m_colors[3]);
    EXPECT_EQ(v2.m_colTimePeriods[1], 0.75f);
    EXPECT_TRUE(v2.m_soundStartPath.empty() && v2.m_soundEndPath.empty());
    EXPECT_FALSE(v2.m_loopedSound);
    EXPECT_EQ(v2.m_delaySoundStart, 0.0f);

    WriteLegacy<1>(info, dir.File("v1"));
    TFlarnParticleSystemInfo v1;
    ASSERT_TRUE(FLARN::ReadDescription(v1, dir.File("v1")));
    // Version 1 knows two colours, so the 3 in info becomes 2 and the time periods take fixed
    // values instead of the 0.25 and 0.75 set there.
    EXPECT_EQ(v1.m_colorsActive, 2);
    EXPECT_EQ(v1.m_colTimePeriods[0], 0.33333334f);
    EXPECT_EQ(v1.m_colTimePeriods[1], 0.5f);
    EXPECT_TRUE(v1.m_colors[1] == info.m_colors[1]);
    EXPECT_EQ(v1.m_emiterShape, 1);

    WriteLegacy<0>(info, dir.File("v0"));
    TFlarnParticleSystemInfo v0;
    ASSERT_TRUE(FLARN::ReadDescription(v0, dir.File("v0")));
    EXPECT_EQ(v0.m_emiterShape, 0) << "no shape before version 1";
    EXPECT_EQ(v0.m_shapeSizeA, 0.0f);
    EXPECT_TRUE(v0.mWayPoints == info.mWayPoints);
}

TEST(ParticleDescription, DamagedFilesFailAndLeaveTheDescriptionAsItWas)
{
    TestSupport::TempDir dir;
    const TFlarnParticleSystemInfo info = FullInfo();
    ASSERT_TRUE(FLARN::WriteDescription(info, dir.File("good.bin"), true));
    ASSERT_TRUE(FLARN::WriteDescription(info, dir.File("good.xml"), false));
    const std::string bin = TestSupport::ReadFile(dir.File("good.bin"));
    std::string xml = TestSupport::ReadFile(dir.File("good.xml"));

    std::string bigCount = bin;
    // The count of mPolygonClipPoints (2) followed by its item version (0).
    const std::size_t at = bigCount.find(std::string("\x02\0\0\0\0\0\0\0", 8));
    ASSERT_NE(at, std::string::npos);
    // Little-endian 0x7fffffff, over two billion points, replaces the count of 2. The length is
    // passed along with the literals because the zero bytes in the search text would otherwise end
    // it early.
    bigCount.replace(at, 4, std::string("\xff\xff\xff\x7f", 4));

    std::string tooManyColours = xml;
    const std::size_t countAt = tooManyColours.find("<count>4</count>");
    ASSERT_NE(countAt, std::string::npos);
    // The 16 is the length of the replaced element. Nine entries are more than the four that the
    // array can hold.
    tooManyColours.replace(countAt, 16, "<count>9</count>");

    // Works on a copy of the good XML and changes the first match only. A text that isn't found is
    // reported, since the case would otherwise test an undamaged file.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = xml;
        const std::size_t where = text.find(from);
        EXPECT_NE(where, std::string::npos) << from;
        return where == std::string::npos ? text : text.replace(where, from.size(), to);
    };

    // A file found damaged only in its closing element: the archive's own
    // check of that element would throw where nothing can take it.
    const std::string damagedClosing = TestSupport::ReadFile(
        std::string(std::getenv("TESMI_TEST_DATA")) + "/particles/particle-description-damaged-closing-tag.xml");
    // Empty bytes would be refused as well, so the case would prove nothing if the file hadn't
    // been read. TESMI_TEST_DATA must be set, as getenv otherwise gives null, from which no string
    // can be built.
    ASSERT_FALSE(damagedClosing.empty());

    // Each entry pairs a label for the failure message with the full contents of one bad file.
    const std::pair<const char*, std::string> cases[] = {
        {"damaged closing element", damagedClosing},
        {"closing element cut off", replaced("</boost_serialization>", "")},
        {"closing element renamed", replaced("</boost_serialization>", "</boost_serialisation>")},
        {"end tag longer than its name", replaced("</fSpeedMin>", "</fSpeedMinimumOfAllParticles>")},
        {"renamed element", replaced("<fSpread>", "<xSpread>")},
        {"renamed end tag", replaced("</r>", "</g>")},
        {"truncated binary", bin.substr(0, bin.size() / 2)},
        {"truncated xml", xml.substr(0, xml.size() / 2)},
        {"huge point count", bigCount},
        {"fixed array overflow", tooManyColours},
        {"not an archive", "hello"},
        {"empty", ""},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TestSupport::WriteFile(dir.File("bad"), bytes);
        TFlarnParticleSystemInfo target;
        // The good files hold spark.png here, so a read that filled the target before failing
        // would overwrite this name.
        target.mTextureName = "kept";
        EXPECT_FALSE(FLARN::ReadDescription(target, dir.File("bad")));
        EXPECT_EQ(target.mTextureName, "kept");
    }
    TFlarnParticleSystemInfo target;
    EXPECT_FALSE(FLARN::ReadDescription(target, dir.File("missing")));
}

TEST(ParticleDescription, ColourKeyCountFromAFileIsClamped)
{
    TestSupport::TempDir dir;
    // Counts below 2 become 2 and counts above 4 become 4, so a stored 9 can't lead past the four
    // colour keys.
    for (const auto& [stored, expected] : {std::pair{0, 2}, std::pair{9, 4}, std::pair{-3, 2}}) {
        TFlarnParticleSystemInfo info = FullInfo();
        info.m_colorsActive = stored;
        ASSERT_TRUE(FLARN::WriteDescription(info, dir.File("c.xml"), false));
        TFlarnParticleSystemInfo read;
        ASSERT_TRUE(FLARN::ReadDescription(read, dir.File("c.xml")));
        EXPECT_EQ(read.m_colorsActive, expected);
    }
}

}  // namespace

// The element names a description must have are those its point lists'
// lengths give: each length reads back, short or long, also after a
// description of other lengths, and a renamed element fails at every length.
TEST(ParticleDescription, ElementNamesAreCheckedForEachLengthOfThePointLists)
{
    TestSupport::TempDir dir;
    // Covers both lists empty, either one empty, and counts of two digits. The pair 2 and 1 comes
    // twice, the second time after other lengths, so anything kept from an earlier read would
    // show.
    const std::pair<std::size_t, std::size_t> lengths[] = {{2, 1}, {0, 0}, {3, 0}, {0, 5}, {2, 1}, {17, 40}};
    for (const auto& [clip, way] : lengths) {
        SCOPED_TRACE(std::to_string(clip) + " clip points, " + std::to_string(way) + " way points");
        TFlarnParticleSystemInfo info = FullInfo();
        info.mPolygonClipPoints.assign(clip, {7, -8});
        info.mWayPoints.assign(way, {9, 10});
        const std::string path = dir.File("fx.xml");
        ASSERT_TRUE(FLARN::WriteDescription(info, path, false));
        TFlarnParticleSystemInfo read;
        // Calls the XML reader directly, so that it has to accept these lengths itself.
        ASSERT_TRUE(FLARN::ReadDescriptionXml(read, path));
        EXPECT_TRUE(read == info);

        std::string renamed = TestSupport::ReadFile(path);
        // Only the end tag changes, so it no longer matches its start tag. The 12 is the length of
        // the old tag; the new one is a character longer.
        const std::size_t at = renamed.rfind("</mPlayMode>");
        ASSERT_NE(at, std::string::npos);
        renamed.replace(at, 12, "</mPlayModes>");
        TestSupport::WriteFile(path, renamed);
        // The target still holds the good description from above, so only the return value says
        // anything here.
        EXPECT_FALSE(FLARN::ReadDescription(read, path));
    }
}
