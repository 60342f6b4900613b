// The demo content of the trophy room: every id the trophies and the room
// name is there, the texts and points come from their files, and the cabinet
// shows the pictures of the finished trophies.
#include "animation/ParticleTestSupport.h"
#include "core/LookupLog.h"
#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "profile/PlayerProfile.h"
#include "profile/TrophyBase.h"
#include "profile/TrophyCatalogue.h"
#include "profile/TrophyKinds.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TRenderableString.h"
#include "scenegraph/TImageRenderable.h"
#include "graphics/Image.h"
#include "graphics/ImageLib.h"
#include "graphics/Font.h"
#include "shell/TTrophyRoom.h"
#include "support/ResourceManagerScope.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

using namespace Tesmi;

namespace {

class TrophyRoomContent : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::current_path(TestSupport::DemoDataFolder());
        ASSERT_TRUE(services.Resources().LoadResourceManifest("properties/TrophiesResources.xml"));
        // The common font of game screens comes with the game's own lists.
        TestSupport::WriteFile(mDir.File("common.xml"),
                               "<ResourceManifest><Resources id=\"Common\"><Font id=\"FONT_DEFAULT\" "
                               "path=\"fonts/TrophyList18.txt\"/></Resources></ResourceManifest>");
        ASSERT_TRUE(services.Resources().LoadResourceManifest(mDir.File("common.xml")));
        ASSERT_TRUE(app.LoadTextTable("properties/localized/Trophies.xml", true));
        app.LoadPropertiesScene("PointsMap");
        GamesBase::SetCurrentProfile(profile);
        CreateTrophies(profile);
    }
    void TearDown() override {
        GamesBase::ReleaseStatics();
        std::filesystem::current_path(mSaved);
    }

    // Destroyed last: the row fonts forget the fonts of the manager that is gone.
    struct FontReset {
        ~FontReset() {
            TrophyBase::LoadTrophyListFont();
            TrophyBase::LoadTrophyLargeFont();
        }
    } mFontReset;
    TestSupport::TempDir mDir;
    std::filesystem::path mSaved = std::filesystem::current_path();
    ParticleTest::ServicesScope services;
    TestSupport::ResourceManagerScope scope{&services.Resources()};
    TesmiAppBase app;
    std::shared_ptr<PlayerProfile> profile = std::make_shared<PlayerProfile>();
};

TEST_F(TrophyRoomContent, EveryTrophyHasTextsPointsAndIcon) {
    ASSERT_EQ(profile->mTrophies.size(), 19u);
    for (const auto& entry : profile->mTrophies) {
        const auto trophy = std::dynamic_pointer_cast<TrophyBase>(entry);
        const int id = trophy->GetId();
        EXPECT_NE(trophy->GetLocalizedName().rfind(L"NO TEXT:", 0), 0u) << id;
        EXPECT_NE(trophy->GetLocalizedDescription().rfind(L"NO DESC:", 0), 0u) << id;
        EXPECT_GT(trophy->GetPoints(), 1) << id;
        EXPECT_TRUE(services.Resources().HasImage(trophy->GetIconImage())) << id;
    }
    for (const char* id : {"IMAGE_TROP_OK_SIGN", "IMAGE_TROP_FAIL_SIGN", "IMAGE_TROP_BAR", "IMAGE_TROP_BAR_BKG",
                           "IMAGE_TROP_LIST_LINE", "IMAGE_TROP_LIST_SLID", "IMAGE_TROP_CVBUTT",
                           "IMAGE_TROP_CVBUTT_H", "IMAGE_TROP_CVBUTT_O"})
        EXPECT_TRUE(services.Resources().HasImage(id)) << id;
    EXPECT_EQ(std::dynamic_pointer_cast<ProgressTrophy>(profile->mTrophies[2])->GetRequired(), 30);
}

TEST_F(TrophyRoomContent, CabinetShowsTheFinishedTrophiesOnly) {
    const auto crystals = std::dynamic_pointer_cast<ProgressTrophy>(profile->mTrophies[9]);
    ASSERT_TRUE(crystals);
    crystals->Award();
    TTrophyRoom room(&app);
    room.SetUpScenes();
    Scene* cabinet = room.GetCabinetScene();
    ASSERT_TRUE(cabinet->IsLoaded());
    ASSERT_TRUE(room.GetListScene()->IsLoaded());
    for (int id = 0; id < 19; ++id) {
        const auto picture = cabinet->FindClip(std::string("_root.") + GetTrophyObjectName(id));
        ASSERT_TRUE(picture) << id;
        EXPECT_EQ(picture->IsVisible(), id == 9) << id;
    }
    EXPECT_EQ(profile->miLastTrophyId, -1) << "the room placed the new trophy";

    const auto glow = cabinet->FindClip("_root.glow");
    ASSERT_TRUE(glow);
    const auto glowDrawn = [&] {
        const auto picture = boost::dynamic_pointer_cast<TImageRenderable>(glow->GetContent());
        return glow->IsVisible() && (!picture || picture->IsVisible());
    };
    EXPECT_FALSE(glowDrawn()) << "no glow before the pointer is on a trophy";
    room.ToggleView();
    room.ToggleView();
    EXPECT_FALSE(glowDrawn());
    room.ShowGlow(true, TesmiVector2(300, 200));
    EXPECT_TRUE(glow->IsVisible());
    EXPECT_EQ(glow->GetTranslationAbsolute().x, 300);
    room.ShowGlow(false, TesmiVector2(300, 200));
    EXPECT_FALSE(glow->IsVisible());
}

// The view button's sound is one of the room's resources: a change of view
// looks up nothing that is missing.
TEST_F(TrophyRoomContent, TheViewButtonsSoundIsDeclared) {
    TTrophyRoom room(&app);
    room.SetUpScenes();
    std::vector<std::string> misses;
    LookupLog::SetListener([&](LookupLog::Kind, const std::string& name) { misses.push_back(name); });
    room.ToggleView();
    room.ToggleView();
    LookupLog::SetListener({});
    EXPECT_EQ(std::count(misses.begin(), misses.end(), "SND_COMMON_CHANGE_VIEW"), 0);
}

// The exit and view buttons share one plain picture: each scene writes its
// word over them, in a font that fits the button, the view button naming the
// view it turns to.
TEST_F(TrophyRoomContent, BothButtonsCarryAWordThatFitsThem) {
    for (const char* group : {"Common", "Trophies"}) ASSERT_TRUE(services.Resources().LoadGroup(group)) << group;
    TTrophyRoom room(&app);
    room.SetUpScenes();
    const auto button = ImageLib::LoadImageByExtension("images/trophies/Button.png", false);
    ASSERT_NE(button, nullptr);
    struct Case {
        Scene* scene;
        const char* button;
        const char* label;
        const wchar_t* word;
    } cases[] = {{room.GetCabinetScene(), "_root.ExitButton", "_root.ExitLabel", L"Back"},
                 {room.GetCabinetScene(), "_root.ShowButton", "_root.ShowLabel", L"List"},
                 {room.GetListScene(), "_root.ExitButton", "_root.ExitLabel", L"Back"},
                 {room.GetListScene(), "_root.ShowButton", "_root.ShowLabel", L"Cabinet"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const boost::shared_ptr<Clip> under = c.scene->FindClip(c.button);
        const boost::shared_ptr<Clip> label = c.scene->FindClip(c.label);
        ASSERT_TRUE(under);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->GetTranslationAbsolute().x, under->GetTranslationAbsolute().x);
        EXPECT_EQ(label->GetTranslationAbsolute().y, under->GetTranslationAbsolute().y);
        const auto text = boost::dynamic_pointer_cast<TRenderableString>(label->GetContent());
        ASSERT_TRUE(text);
        EXPECT_EQ(app.GetText(text->GetTextId()), c.word);
        EXPECT_LT(text->GetFont()->StringWidth(c.word), static_cast<float>(button->mWidth - 16));
    }
}

// A progress row draws its fill 6 px left of and 5 px above its background:
// the fill's visible part lies inside the background's frame, not across it.
TEST_F(TrophyRoomContent, TheProgressFillLiesInsideItsBar) {
    const auto fill = ImageLib::LoadImageByExtension("images/trophies/Bar.png", false);
    const auto ground = ImageLib::LoadImageByExtension("images/trophies/BarBkg.png", false);
    ASSERT_TRUE(fill && ground);
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    for (int y = 0; y < fill->mHeight; ++y)
        for (int x = 0; x < fill->mWidth; ++x)
            if ((fill->mBits[y * fill->mWidth + x] >> 24) != 0) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "the fill shows";
    // In the background's own pixels, its frame 4 px wide left alone.
    EXPECT_GE(279 + left, 285 + 4);
    EXPECT_GE(155 + top, 160 + 4);
    EXPECT_LE(279 + right, 285 + ground->mWidth - 1 - 4);
    EXPECT_LE(155 + bottom, 160 + ground->mHeight - 1 - 4);
}

}  // namespace
