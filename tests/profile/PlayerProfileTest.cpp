#include "profile/PlayerProfile.h"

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
    profile.SetBool("n", true);
    EXPECT_EQ(1, profile.GetInt("n", 0));
    profile.SetString("n", "\xFF\x80");
    EXPECT_EQ(std::wstring(L"\u00FF\u0080"), profile.GetWString("n", L""));
    EXPECT_EQ("\xFF\x80", profile.GetString("n", ""));
    EXPECT_EQ("dflt", profile.GetString("absent", "dflt"));
    EXPECT_EQ(1u, profile.m_Vars.size()) << "getters add no key";
}
