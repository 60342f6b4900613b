/*
 * Checks a PlayerProfile in memory, with no profile file read or written. Each test builds its own
 * profile and looks at public members as well as getters, so that hidden side effects such as an
 * added key or a changed list show. Named values go in through one setter and come out through the
 * getters of other types. The trophy and location tests send level events through the profile's
 * stats collector, which passes them on to its listeners. The list of location names belongs to
 * the class and not to one profile.
 */
#include "profile/PlayerProfile.h"

#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

using namespace Tesmi;

TEST(PlayerProfileTest, NewProfileDefaults) {
    PlayerProfile profile;
    EXPECT_EQ("None", profile.msCurLocation);
    EXPECT_EQ(L"Player", profile.GetName());
    EXPECT_EQ(1.0f, profile.GetSoundVolume());
    EXPECT_EQ(1.0f, profile.GetMusicVolume());
    EXPECT_TRUE(profile.mbFullscreen);
    EXPECT_TRUE(profile.HasCustomCursor());
    EXPECT_EQ(-1, profile.miLastTrophyId);
}

TEST(PlayerProfileTest, NamedValuesAreWideTextWhicheverSetterStoredThem) {
    PlayerProfile profile;
    profile.SetInt("n", -42);
    EXPECT_EQ(L"-42", profile.GetWString("n", L""));
    // The same key is set three times with three types. Each setter replaces the text left by the
    // one before, which is why the size at the end is still 1.
    profile.SetBool("n", true);
    EXPECT_EQ(1, profile.GetInt("n", 0));
    // Each byte widens to the one character with the same number, with no UTF-8 decoding: 0xFF
    // becomes U+00FF and 0x80 becomes U+0080. Narrowing then gives the same two bytes back.
    profile.SetString("n", "\xFF\x80");
    EXPECT_EQ(std::wstring(L"\u00FF\u0080"), profile.GetWString("n", L""));
    EXPECT_EQ("\xFF\x80", profile.GetString("n", ""));
    EXPECT_EQ("dflt", profile.GetString("absent", "dflt"));
    EXPECT_EQ(1u, profile.m_Vars.size()) << "getters add no key";
}

// A number converts only if the whole text is a number that fits an int, so a leading blank, a
// trailing letter or eleven nines give the default. A bool needs a text worth exactly 0 or 1.
// Narrow text is empty if a character does not fit a byte.
TEST(PlayerProfileTest, EverySetterAgainstEveryGetter) {
    struct Case {
        const char* what;
        void (*set)(PlayerProfile&);
        const char* asString;
        const wchar_t* asWString;
        int asInt;        // 77: the default, the text does not convert
        int asBool;       // 2: the default in both directions
    };
    const Case cases[] = {
        {"int -42", [](PlayerProfile& p) { p.SetInt("k", -42); }, "-42", L"-42", -42, 2},
        {"int 1", [](PlayerProfile& p) { p.SetInt("k", 1); }, "1", L"1", 1, 1},
        {"int 2", [](PlayerProfile& p) { p.SetInt("k", 2); }, "2", L"2", 2, 2},
        {"bool true", [](PlayerProfile& p) { p.SetBool("k", true); }, "1", L"1", 1, 1},
        {"bool false", [](PlayerProfile& p) { p.SetBool("k", false); }, "0", L"0", 0, 0},
        {"text 12", [](PlayerProfile& p) { p.SetString("k", "12"); }, "12", L"12", 12, 2},
        {"text with blank", [](PlayerProfile& p) { p.SetString("k", " 0"); }, " 0", L" 0", 77, 2},
        {"text trailing", [](PlayerProfile& p) { p.SetString("k", "0x"); }, "0x", L"0x", 77, 2},
        {"empty text", [](PlayerProfile& p) { p.SetString("k", ""); }, "", L"", 77, 2},
        {"too large", [](PlayerProfile& p) { p.SetString("k", "99999999999"); }, "99999999999", L"99999999999", 77, 2},
        {"wide beyond bytes", [](PlayerProfile& p) { p.SetWString("k", L"\u4E2D1"); }, "", L"\u4E2D1", 77, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerProfile profile;
        // The key already holds a text that no row expects, so a setter that kept the old value
        // would be noticed.
        profile.SetWString("k", L"earlier value");
        c.set(profile);
        EXPECT_EQ(c.asString, profile.GetString("k", "dflt"));
        EXPECT_EQ(c.asWString, profile.GetWString("k", L"dflt"));
        EXPECT_EQ(c.asInt, profile.GetInt("k", 77));
        // Asking with both defaults tells a stored bool from a default. Stored "1" answers true
        // twice and gives 1, while stored "2" answers true and then false and gives 2.
        const bool t = profile.GetBool("k", true);
        const bool f = profile.GetBool("k", false);
        EXPECT_EQ(c.asBool, t == f ? (t ? 1 : 0) : 2);
        EXPECT_EQ(1u, profile.m_Vars.size());
    }
}

TEST(PlayerProfileTest, AllHighBytesRoundTripAndAbsentKeysGiveDefaultsWithoutAddingKeys) {
    std::string bytes;
    for (int c = 128; c < 256; ++c) bytes += static_cast<char>(c);
    PlayerProfile profile;
    profile.SetString("high", bytes);
    const std::wstring wide = profile.GetWString("high", L"");
    ASSERT_EQ(128u, wide.size());
    // Where char is signed, byte 128 is the value -128. It has to widen as an unsigned byte to
    // arrive here as 128 and not as a huge or negative character.
    for (int i = 0; i < 128; ++i) EXPECT_EQ(static_cast<wchar_t>(128 + i), wide[i]);
    EXPECT_EQ(bytes, profile.GetString("high", ""));

    EXPECT_EQ("d", profile.GetString("absent", "d"));
    EXPECT_EQ(L"d", profile.GetWString("absent", L"d"));
    EXPECT_EQ(-5, profile.GetInt("absent", -5));
    EXPECT_TRUE(profile.GetBool("absent", true));
    EXPECT_EQ(1u, profile.m_Vars.size());
}

TEST(PlayerProfileTest, CompletedGamesKeepDuplicates) {
    PlayerProfile profile;
    EXPECT_FALSE(profile.HasCompletedGame("Trophy"));
    profile.AppendCompletedGame("Trophy");
    profile.AppendCompletedGame("Trophy");
    EXPECT_TRUE(profile.HasCompletedGame("Trophy"));
    EXPECT_EQ(2u, profile.m_completedGames.size());
}

TEST(PlayerProfileTest, TrophiesAreFoundFromTheEndAndAddedOnlyWhenMissing) {
    PlayerProfile profile;
    auto first = std::make_shared<ProfileTest::CountingTrophy>(4);
    auto second = std::make_shared<ProfileTest::CountingTrophy>(4);
    EXPECT_EQ(-1, profile.FindTrophy(4));
    profile.AddTrophy(first);
    profile.AddTrophy(second);
    EXPECT_EQ(1, profile.FindTrophy(4)) << "the later of two with the same id";
    // FindTrophy answers a position in the list, not an id. Id 4 is already there, so this call
    // adds nothing, and the trophy with id 5 lands at index 2.
    profile.AddTrophyIfMissing(std::make_shared<ProfileTest::CountingTrophy>(4));
    auto other = std::make_shared<ProfileTest::CountingTrophy>(5);
    profile.AddTrophyIfMissing(other);
    ASSERT_EQ(3u, profile.mTrophies.size());
    EXPECT_EQ(2, profile.FindTrophy(5));

    // Added trophies hear events at once, in list order.
    profile.GetStatsCollector()->BeginLevel(nullptr, "TLocationA", 1);
    EXPECT_EQ(1, first->mBegun);
    EXPECT_EQ(1, second->mBegun);
    EXPECT_EQ(1, other->mBegun);
}

TEST(PlayerProfileTest, OnlyListedLocationsBecomeTheLocationToContinueIn) {
    static const char* const names[] = {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD",
                                        "TLocationE", "TLocationF", "TLocationG", "TLocationH",
                                        "TLocationI", "TLocationJ", "TLocationK", "TLocationL", nullptr};
    PlayerProfile profile;
    // Set at the start and again at the end, because the list outlives the profile and would
    // otherwise reach into other tests.
    PlayerProfile::SetLocationNames(nullptr);
    profile.SetCurrentLocation("TLocationA");
    EXPECT_EQ("None", profile.msCurLocation) << "no list, no location";

    PlayerProfile::SetLocationNames(names);
    // These are near misses as well as unknown names: another case, a trailing blank, a mere
    // prefix. Only an exact match of the whole name counts.
    for (const char* name : {"TRotateGame", "tlocationb", "TLocationB ", "TLocation", "TTrophyRoom"}) {
        profile.SetCurrentLocation(name);
        EXPECT_EQ("None", profile.msCurLocation) << name;
    }
    for (const char* const* name = names; *name; ++name) {
        profile.SetCurrentLocation(*name);
        EXPECT_EQ(*name, profile.msCurLocation);
    }
    // A begun level reaches the profile as the collector's main listener.
    profile.GetStatsCollector()->SetMainListener(&profile);
    profile.GetStatsCollector()->BeginLevel(nullptr, "TMemoBoard", 1);
    EXPECT_EQ("TMemoBoard", profile.msCurLocation);
    // The pointer only stands for a game that is not null. It really points at a profile, so no
    // listener reached from here may read through it as a GamesBase.
    profile.GetStatsCollector()->BeginLevel(reinterpret_cast<GamesBase*>(&profile), "SlidersMinigame", 2);
    EXPECT_EQ("TMemoBoard", profile.msCurLocation);
    PlayerProfile::SetLocationNames(nullptr);
}
