// The records of the catalogue's trophies: every class through the profile
// file and the saved-game archive, the order and nesting of their items, and
// the files that must not load.
#include "core/StringUtils.h"
#include "game/GamesBase.h"
#include "profile/CatalogueTrophies.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "profile/TrophyCatalogue.h"
#include "scenegraph/SaveArchive.h"

#include "ProfileTestSupport.h"

#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/vector.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace Tesmi;

namespace {

using Trophies = std::vector<std::shared_ptr<Trophy>>;

// The trophies as the XML archive writes them, for comparing whole records.
std::wstring AsXml(const Trophies& trophies) {
    // Serves as a whole-record equality check: two lists are equal when their texts are, so any
    // written item that differs shows up without the trophy classes needing a comparison of their
    // own.
    std::wostringstream stream;
    {
        // The archive writes its closing root tag in its destructor, so it has a block of its own
        // and the text is taken only after that block has ended.
        boost::archive::xml_woarchive out(stream);
        out << boost::serialization::make_nvp("mTrophies", trophies);
    }
    return stream.str();
}

// The element names one level inside the first element called `outer` at
// or after `from`: "Trophy iTotal iRequired ...".
std::string ChildNames(const std::string& xml, const std::string& outer, std::size_t from = 0) {
    std::size_t at = from;
    // The search text has no closing delimiter, so "<Trophy" would also hit "<TrophyBase". A hit
    // counts only when a space or '>' follows the name; otherwise the search moves on by one
    // character.
    while ((at = xml.find("<" + outer, at)) != std::string::npos) {
        const char next = xml[at + 1 + outer.size()];
        if (next == ' ' || next == '>') break;
        ++at;
    }
    if (at == std::string::npos) return "";
    std::string names;
    // Counts the elements open inside `outer`. For <P><A><B>1</B></A><C>2</C></P> the names are
    // taken at A and C, where depth is 0, while B is met at depth 1 and skipped, which gives "A
    // C".
    int depth = 0;
    for (at = xml.find('<', xml.find('>', at)); at != std::string::npos; at = xml.find('<', at + 1)) {
        const std::size_t close = xml.find('>', at);
        if (xml[at + 1] == '/') {
            // A closing tag met at depth 0 belongs to `outer` itself, so the list is complete. Any
            // other closing tag only takes the depth down by one.
            if (depth-- == 0) break;
            continue;
        }
        if (depth == 0) {
            const std::size_t nameEnd = xml.find_first_of(" />", at + 1);
            names += (names.empty() ? "" : " ") + xml.substr(at + 1, nameEnd - at - 1);
        }
        // An element closed in its own tag, such as <A/>, has no closing tag to come, so it must
        // not raise the depth.
        if (xml[close - 1] != '/') ++depth;
    }
    return names;
}

// Each test starts with a profile of its own that is the current one and already holds the created
// trophies. Tests that damage files save this profile first and then work on Profile_01.xml in the
// data folder.
class TrophyRecords : public ProfileTest::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        GamesBase::SetCurrentProfile(profile);
        CreateTrophies(profile);
    }
    void TearDown() override {
        // The current profile is global to the process, so it is cleared here and the next test
        // does not begin with this one's.
        GamesBase::SetCurrentProfile(nullptr);
        DataFolderTest::TearDown();
    }
    // Saves the profile and reads it back; false when either fails.
    bool Reload(std::shared_ptr<PlayerProfile>* loaded) {
        // The load runs only after a successful save, so a file left from earlier cannot pass for
        // the result.
        return manager.SaveProfile(profile, "Profile_01") && manager.LoadProfile(loaded, "Profile_01");
    }
    // Rewrites the saved profile file and tries to load it.
    bool LoadEdited(const std::string& from, const std::string& to, bool all = false) {
        // Works on the file as it is now and leaves the edited text behind, so a caller making
        // several edits has to write the good text back before each one.
        std::string xml = Read("Profile_01.xml");
        std::size_t at = xml.find(from);
        // The function returns a value, which rules out ASSERT here. If the text is missing the
        // test is marked as failed, and the unedited file is still loaded.
        EXPECT_NE(at, std::string::npos) << from;
        while (at != std::string::npos) {
            xml.replace(at, from.size(), to);
            // The search resumes after the inserted text, so a replacement that contains `from` is
            // not replaced again and the loop ends.
            at = all ? xml.find(from, at + to.size()) : std::string::npos;
        }
        Write("Profile_01.xml", xml);
        std::shared_ptr<PlayerProfile> loaded;
        return manager.LoadProfile(&loaded, "Profile_01");
    }

    std::shared_ptr<PlayerProfile> profile = std::make_shared<PlayerProfile>();
    ProfileManager manager;
};

TEST_F(TrophyRecords, EveryClassRoundTripsThroughBothArchives) {
    // Progress, a finish and a failure away from the fresh values.
    auto stats = profile->GetStatsCollector();
    stats->BeginLevel(nullptr, "TwoMatchingMinigame", 1);
    stats->ReportStageStart();
    stats->ReportStageEnd(true);
    stats->ReportTrace();
    stats->ReportItemAction(true);
    stats->ReportHoSceneEnd(true, 12.5f);
    stats->ReportMove(false);
    // Stops the test here if the list has another length, because the index 12 used further down
    // relies on the number and order of the trophies.
    ASSERT_EQ(profile->mTrophies.size(), 19u);

    std::shared_ptr<PlayerProfile> loaded;
    ASSERT_TRUE(Reload(&loaded));
    EXPECT_EQ(AsXml(loaded->mTrophies), AsXml(profile->mTrophies));

    // Each archive gets its own block, so the output archive is finished before the same stream is
    // read from the start.
    std::stringstream bytes;
    {
        SaveOArchive out(bytes);
        out << profile->mTrophies;
    }
    Trophies fromBinary;
    {
        SaveIArchive in(bytes);
        in >> fromBinary;
    }
    EXPECT_EQ(AsXml(fromBinary), AsXml(profile->mTrophies));

    for (const Trophies* list : {&loaded->mTrophies, &fromBinary}) {
        for (const auto& trophy : *list) {
            const auto base = std::dynamic_pointer_cast<TrophyBase>(trophy);
            ASSERT_TRUE(base);
            // The image is not among the items of a record, so the XML comparison cannot notice it
            // missing. Both ways of loading have to set it again, equal to the icon name.
            EXPECT_EQ(base->GetIconImage(), base->GetIconName()) << base->GetId();
            EXPECT_FALSE(base->GetIconImage().empty());
        }
    }
    // Equal texts alone would also come from reports that changed nothing. A finished trophy in
    // the loaded list shows that the saved values had moved away from the fresh ones.
    const auto hunter = std::dynamic_pointer_cast<HoUnderTimeTrophy>(loaded->mTrophies[12]);
    ASSERT_TRUE(hunter);
    EXPECT_TRUE(hunter->IsFinished());
}

TEST_F(TrophyRecords, ItemsComeInArchiveOrderWithTwoNestedTrophyElements) {
    ASSERT_TRUE(manager.SaveProfile(profile, "Profile_01"));
    const std::string xml = Read("Profile_01.xml");
    const std::string trophyBase = "Trophy sDesc sName bFinished bFailed iPoints iID sIcoName";
    struct Case {
        const char* className;
        const char* base;
        const char* items;
    } cases[] = {
        {"ArchTrophy", "ProgressTrophy", "Trophy iTotal iRequired"},
        {"FishTrophy", "ProgressTrophy", "Trophy iTotal iRequired"},
        {"SpeedTrophy", "TimeSumTrophy", "Trophy iTotal iRequired fTotal fRequired"},
        {"ELUTTrophy", "TimeEachTrophy", "Trophy iTotal iRequired fRequired"},
    };
    for (const Case& c : cases) {
        const std::size_t at = xml.find("class_name=\"" + std::string(c.className) + "\"");
        ASSERT_NE(at, std::string::npos) << c.className;
        // Goes back from the attribute to the start of the px element that carries it, so the
        // searches below begin at this trophy and not at an earlier one.
        const std::size_t item = xml.rfind("<px ", at);
        EXPECT_EQ(ChildNames(xml, c.base, item), c.items) << c.className;
        const std::size_t base = xml.find("<" + std::string(c.base), item);
        // The first Trophy inside the base element holds the descriptive items, and its own first
        // child is a second Trophy.
        EXPECT_EQ(ChildNames(xml, "Trophy", base), trophyBase) << c.className;
        // The added 1 steps past the '<' of the outer Trophy, so the next hit is the inner one.
        // ChildNames also returns "" when it finds nothing, but the check before has shown that
        // the inner element exists.
        EXPECT_EQ(ChildNames(xml, "Trophy", xml.find("<Trophy", base) + 1), "") << "the empty innermost part";
    }
    // Seen from the px element, the items of the class itself follow the element of its base
    // class.
    EXPECT_EQ(ChildNames(xml, "px", xml.rfind("<px ", xml.find("class_name=\"FishTrophy\""))),
              "ProgressTrophy m_occurs m_stageFailed");
    EXPECT_EQ(ChildNames(xml, "px", xml.rfind("<px ", xml.find("class_name=\"EMUTTrophy\""))),
              "TimeEachTrophy sMinigame m_occurs");
}

TEST_F(TrophyRecords, FilesOutOfOrderOrNamingBaseClassesDoNotLoad) {
    ASSERT_TRUE(manager.SaveProfile(profile, "Profile_01"));
    const std::string saved = Read("Profile_01.xml");
    // The first SpeedTrophy's sum and count swapped.
    const std::size_t speed = saved.find("class_name=\"SpeedTrophy\"");
    const std::size_t fTotal = saved.find("<fTotal>", speed);
    // The 9 is the length of "</fTotal>", and "</iTotal>" is as long, so each range covers its
    // element with both tags.
    const std::size_t fEnd = saved.find("</fTotal>", fTotal) + 9;
    const std::size_t iTotal = saved.find("<iTotal>", speed);
    const std::size_t iEnd = saved.find("</iTotal>", iTotal) + 9;
    ASSERT_LT(iEnd, fTotal);
    std::string swapped = saved;
    // The later element is replaced first. The two texts can differ in length, and changing the
    // earlier one first would shift the offset of the later one.
    swapped.replace(fTotal, fEnd - fTotal, saved.substr(iTotal, iEnd - iTotal));
    swapped.replace(iTotal, iEnd - iTotal, saved.substr(fTotal, fEnd - fTotal));
    Write("Profile_01.xml", swapped);
    std::shared_ptr<PlayerProfile> loaded;
    EXPECT_FALSE(manager.LoadProfile(&loaded, "Profile_01")) << "fTotal before iTotal";

    for (const char* name : {"TrophyBase", "ProgressTrophy", "Trophy"}) {
        // LoadEdited leaves its change in the file, so the good text is put back before each name
        // is tried.
        Write("Profile_01.xml", saved);
        EXPECT_FALSE(LoadEdited("class_name=\"ArchTrophy\"", "class_name=\"" + std::string(name) + "\""))
            << name;
    }
    Write("Profile_01.xml", saved);
    EXPECT_FALSE(LoadEdited("sDesc>", "sDescription>", true)) << "an item named differently";
    Write("Profile_01.xml", saved);
    // Replaces a text with itself, which shows that rewriting the file does no harm and that the
    // refusals above come from the edits.
    EXPECT_TRUE(LoadEdited("<sDesc>", "<sDesc>")) << "the file itself loads";
}

// The installed library writes a float with nine significant digits in
// exponent form; plain decimal text reads as well.
TEST_F(TrophyRecords, FloatLimitsAreWrittenAsTheLibraryWritesThemAndReadExactly) {
    auto wheel = std::make_shared<AMUTTrophy>(3, 300.5f, 1);
    wheel->SetId(11);
    auto runner = std::make_shared<SpeedTrophy>(3, "TROPHIES_RUNNER", 120.0f, 2);
    runner->SetId(17);
    // Takes the place of the list made in SetUp, so the file holds just these two trophies and
    // their limits are easy to find.
    profile->mTrophies = {wheel, runner};
    ASSERT_TRUE(manager.SaveProfile(profile, "Profile_01"));
    const std::string xml = Read("Profile_01.xml");
    const std::string written[] = {"<fRequired>3.005000000e+02</fRequired>", "<fRequired>1.200000000e+02</fRequired>"};
    // The positions are used for replacing below, and replace throws when given npos, so a missing
    // text ends the test here.
    for (const std::string& item : written) ASSERT_NE(xml.find(item), std::string::npos) << item;

    // Handwritten values in the same places.
    std::string edited = xml;
    edited.replace(edited.find(written[0]), written[0].size(), "<fRequired>300.5</fRequired>");
    edited.replace(edited.find(written[1]), written[1].size(), "<fRequired>120</fRequired>");
    Write("Profile_01.xml", edited);
    std::shared_ptr<PlayerProfile> loaded;
    ASSERT_TRUE(manager.LoadProfile(&loaded, "Profile_01"));
    // 300.5 and 120 have exact float values, so comparing without a tolerance is right.
    EXPECT_EQ(std::dynamic_pointer_cast<AMUTTrophy>(loaded->mTrophies.at(0))->GetTimeLimit(), 300.5f);
    EXPECT_EQ(std::dynamic_pointer_cast<SpeedTrophy>(loaded->mTrophies.at(1))->GetTimeLimit(), 120.0f);
}

}  // namespace
