// The main menu and its profile list as a player sees them, read back from the
// drawn frame: the Play button's "New" badge and the typed name stand out from
// their grounds, the creation frame hides the menu behind it and holds its OK
// and cancel buttons, and the profile list takes a click on a name, shows the
// selection, keeps its Yes and No inside its frame and names the player its
// delete question is about.
#include "core/System.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/EditWidget.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TRenderableString.h"
#include "shell/ChooseProfileWidget.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using Tesmi::ChooseProfileWidget;
using Tesmi::TMenuScreen;
using TestSupport::GameHarness;

struct Rect {
    float left, top, right, bottom;
    bool Holds(const Rect& inner) const {
        return inner.left >= left && inner.top >= top && inner.right <= right && inner.bottom <= bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.left << ", " << r.top << ") to (" << r.right << ", " << r.bottom << ")";
}

int ReadabilityLuma(std::uint32_t argb) {
    return (static_cast<int>((argb >> 16) & 0xFF) * 3 + static_cast<int>((argb >> 8) & 0xFF) * 6 +
            static_cast<int>(argb & 0xFF)) / 10;
}

// The frame just drawn, by game point (the harness's window is the game's size).
struct Shot {
    explicit Shot(GameHarness& g) { pixels = g.ReadFrame(width, height); }
    std::uint32_t At(float x, float y) const {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        if (px < 0 || py < 0 || px >= width || py >= height) return 0;
        return pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)] &
               0xFFFFFFu;
    }
    // Pixels of the rectangle that stand out from its most common colour:
    // lighter (or darker) by more than 100 of 255 in brightness.
    int StandingOut(const Rect& r, bool lighter) const {
        std::map<std::uint32_t, int> counts;
        for (float y = r.top; y < r.bottom; ++y)
            for (float x = r.left; x < r.right; ++x) ++counts[At(x, y)];
        std::uint32_t ground = 0;
        int most = 0;
        for (const auto& [colour, count] : counts)
            if (count > most) most = count, ground = colour;
        int standing = 0;
        for (const auto& [colour, count] : counts) {
            const int contrast = ReadabilityLuma(colour) - ReadabilityLuma(ground);
            if ((lighter ? contrast : -contrast) > 100) standing += count;
        }
        return standing;
    }
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
};

// The picture of a clip's image as drawn at the clip's place.
Rect PictureRect(const boost::shared_ptr<Tesmi::Scene>& scene, const std::string& clip, const char* image) {
    const boost::shared_ptr<Tesmi::Clip> found = scene ? scene->FindClip(clip) : nullptr;
    Tesmi::Image* picture = Tesmi::gResourceManager ? Tesmi::gResourceManager->GetImage(image) : nullptr;
    if (!found || !picture) {
        ADD_FAILURE() << "no clip " << clip << " or image " << image;
        return {};
    }
    const Tesmi::TesmiVector2 at = found->GetTranslationAbsolute();
    const float w = static_cast<float>(picture->GetWidth()) / 2, h = static_cast<float>(picture->GetHeight()) / 2;
    return {at.x - w, at.y - h, at.x + w, at.y + h};
}

Rect WidgetRect(GameHarness& g, const Tesmi::Widget& widget) {
    const Tesmi::TesmiVector2 a = g.WidgetPointToGame(widget, 0, 0);
    const Tesmi::TesmiVector2 b =
        g.WidgetPointToGame(widget, static_cast<float>(widget.mWidth), static_cast<float>(widget.mHeight));
    return {a.x, a.y, b.x, b.y};
}

Rect Inset(const Rect& r, float by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

TEST(MenuReadability, TheNewBadgeAndTheCreationFrameReadAndHideTheMenuBehind) {
    GameHarness game;
    game.SetDrawingOnRead();
    // A second player asks for a name with a profile listed, so cancel is offered.
    game.Run([](GameHarness& g) {
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        g.Wait(3);
        g.Redraw();
        {
            const Shot shot(g);
            const Rect badge = Inset(PictureRect(menu->GetMenuScene(), TMenuScreen::kNewGameClip, "IMAGE_MM_NEW_GAME"), 4);
            EXPECT_GT(shot.StandingOut(badge, true), 30) << "the badge's word is light on its red ground " << badge;
        }

        g.ClickWidget(menu->GetChangeProfileButton().get());
        g.Frames(2);
        g.ClickWidget(menu->GetChooser()->GetNewButton().get());
        g.Frames(2);
        ASSERT_TRUE(menu->IsCreateFrameShown());
        g.TypeText(L"Bea");
        g.Frames(2);
        g.Redraw();
        const Rect frame = PictureRect(menu->GetMenuScene(), TMenuScreen::kCreateFrameClip, "IMAGE_MM_CREATE_FRAME");
        for (const auto* button : {menu->GetOkButton().get(), menu->GetCancelButton().get()}) {
            ASSERT_TRUE(button->mVisible);
            EXPECT_TRUE(frame.Holds(WidgetRect(g, *button))) << WidgetRect(g, *button) << " outside " << frame;
        }
        const Shot shot(g);
        // Right of the name field, over the Play button and its glow: the frame's own colour.
        EXPECT_EQ(shot.At(715, 300), 0x302040u) << "the menu shows through the frame";
        const Rect field = PictureRect(menu->GetMenuScene(), "_root.CreateProfileFrame.Field", "IMAGE_MM_NAME_FIELD");
        EXPECT_GT(shot.StandingOut(Inset(field, 4), false), 30) << "the typed name stands out from its field";
        g.PressKey(13);
        g.Frames(2);
        EXPECT_EQ(g.Profile()->GetName(), L"Bea");
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The name field keeps 10 letters: the 10 widest ones fit its box whole, and
// letters typed beyond them are dropped with a sign saying so, which goes
// when the name is shorter again.
TEST(MenuReadability, LettersTypedBeyondTheNamesLengthShowASign) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        g.Wait(3);
        g.ClickWidget(menu->GetChangeProfileButton().get());
        g.Frames(2);
        g.ClickWidget(menu->GetChooser()->GetNewButton().get());
        g.Frames(2);
        ASSERT_TRUE(menu->IsCreateFrameShown());
        const auto signPixels = [&] {
            g.Redraw();
            const Shot shot(g);
            return shot.StandingOut({300, 400, 520, 440}, true);
        };
        const int before = signPixels();

        g.TypeText(L"WWWWWWWWWW");
        g.Frames(2);
        EXPECT_EQ(menu->GetNameField()->GetText(), L"WWWWWWWWWW");
        EXPECT_EQ(menu->GetNameField()->mScrollPos, 0) << "the name's first letters are scrolled away";
        EXPECT_FALSE(menu->IsNameFullShown()) << "nothing was cut yet";

        g.TypeText(L"XY");
        g.Frames(2);
        EXPECT_EQ(menu->GetNameField()->GetText(), L"WWWWWWWWWW");
        EXPECT_TRUE(menu->IsNameFullShown());
        EXPECT_GT(signPixels(), before + 30) << "the sign is not drawn";

        g.PressKey(8);
        g.Frames(2);
        EXPECT_FALSE(menu->IsNameFullShown()) << "a shorter name keeps the sign";
        g.PressKey(13);
        g.Frames(2);
        EXPECT_EQ(g.Profile()->GetName(), L"WWWWWWWWW");
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Play's "New" badge is for a new game: back from a game in progress it is gone.
TEST(MenuReadability, TheNewBadgeLeavesPlayWhileAGameIsInProgress) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Frames(2);
        g.PressKey(27);
        g.Frames(2);
        g.ClickHudButton("_root.exit");
        ASSERT_TRUE(g.AnswerHudQuestion(true));
        for (int i = 0; i < 400 && !dynamic_cast<TMenuScreen*>(g.App().GetTopScreen()); ++i) g.Frames(1);
        TMenuScreen* menu = dynamic_cast<TMenuScreen*>(g.App().GetTopScreen());
        ASSERT_NE(menu, nullptr);
        g.Wait(3);
        g.Redraw();
        const Shot shot(g);
        const Rect badge = Inset(PictureRect(menu->GetMenuScene(), TMenuScreen::kNewGameClip, "IMAGE_MM_NEW_GAME"), 4);
        int red = 0;
        for (float y = badge.top; y < badge.bottom; ++y)
            for (float x = badge.left; x < badge.right; ++x) {
                const std::uint32_t c = shot.At(x, y);
                red += ((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 60;
            }
        EXPECT_LT(red, 30) << "the badge's red ground shows over a game to continue";
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// At a start with a game in progress the "New" badge never shows on Play,
// not even for the moment before the last profile is read.
TEST(MenuReadability, TheNewBadgeNeverShowsAtAStartWithAGameInProgress) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Frames(2);
        g.CloseWindow();
    });
    if (HasFailure()) return;
    game.RunFromLaunch([](GameHarness& g) {
        // From the menu's first frame on, before the last profile is read.
        TMenuScreen* menu = nullptr;
        for (int i = 0; i < 400 && !menu; ++i) {
            g.Frames(1);
            menu = dynamic_cast<TMenuScreen*>(g.App().GetTopScreen());
        }
        ASSERT_NE(menu, nullptr);
        int most = 0;
        for (int step = 0; step < 16; ++step) {
            // Where the badge is drawn now: the menu slides in.
            const Rect badge =
                Inset(PictureRect(menu->GetMenuScene(), TMenuScreen::kNewGameClip, "IMAGE_MM_NEW_GAME"), 4);
            const Shot shot(g);
            int red = 0;
            for (float y = badge.top; y < badge.bottom; ++y)
                for (float x = badge.left; x < badge.right; ++x) {
                    const std::uint32_t c = shot.At(x, y);
                    red += ((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 60;
                }
            most = std::max(most, red);
            g.Seconds(0.2f);
        }
        EXPECT_LT(most, 30) << "the badge's red ground showed over a game to continue";
        EXPECT_TRUE(g.Profile() && !g.Profile()->msCurLocation.empty()) << "a game to continue";
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(MenuReadability, APlayerPicksANameByClickingAndTheDeleteQuestionNamesIt) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        auto& profiles = dynamic_cast<Tesmi::ProfileManager&>(*Tesmi::System::GetConfiguration());
        ASSERT_TRUE(profiles.CreateProfile(L"Bea"));
        g.Wait(3);
        g.ClickWidget(menu->GetChangeProfileButton().get());
        g.Frames(2);
        ChooseProfileWidget& chooser = *menu->GetChooser();
        ASSERT_EQ(chooser.GetNames(), (std::vector<std::wstring>{L"Player", L"Bea"}));

        // The pointer over a name hovers its row; a click on it selects it.
        g.MoveMouse(512, ChooseProfileWidget::kFirstRowY);
        EXPECT_EQ(chooser.GetHoveredRow(), 0);
        g.ClickChooserRow(1);
        EXPECT_EQ(chooser.GetSelectedRow(), 1);
        g.MoveMouse(1000, 20);
        g.Redraw();
        {
            const Shot shot(g);
            // The selected name is drawn red, the other white.
            const auto redPixels = [&](float rowY) {
                int red = 0;
                for (float y = rowY - 14; y < rowY + 14; ++y)
                    for (float x = 440; x < 584; ++x) {
                        const std::uint32_t c = shot.At(x, y);
                        red += ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 110;
                    }
                return red;
            };
            EXPECT_GT(redPixels(ChooseProfileWidget::kFirstRowY + ChooseProfileWidget::kRowPitch), 20)
                << "the selected row shows";
            EXPECT_EQ(redPixels(ChooseProfileWidget::kFirstRowY), 0);
            // The selected row's highlight picture is drawn round it, the other row's not.
            const auto rowEdge = [&](int row) {
                const Rect r = PictureRect(chooser.GetScene(), ChooseProfileWidget::kRowsClip, "IMAGE_MM_PROFILES_BUTT");
                const float top = r.top + static_cast<float>(ChooseProfileWidget::kRowPitch * row);
                int light = 0;
                for (float y = top + 8; y < top + (r.bottom - r.top) - 8; ++y)
                    for (float x = r.left; x < r.left + 6; ++x) light += ReadabilityLuma(shot.At(x, y)) > 200;
                return light;
            };
            EXPECT_GT(rowEdge(1), 20) << "the selected row has no highlight";
            EXPECT_EQ(rowEdge(0), 0);
        }

        // Yes and No lie inside the list's frame.
        const Rect list = PictureRect(chooser.GetScene(), "_root.List", "IMAGE_MM_PROFILES_LIST");
        for (const auto* button : {chooser.GetOkButton().get(), chooser.GetExitButton().get(),
                                   chooser.GetNewButton().get(), chooser.GetDeleteButton().get()})
            EXPECT_TRUE(list.Holds(WidgetRect(g, *button))) << WidgetRect(g, *button) << " outside " << list;

        g.ClickWidget(chooser.GetDeleteButton().get());
        ASSERT_TRUE(chooser.IsQuestionShown());
        const auto name = Tesmi::FindSceneObject<Tesmi::TRenderableString>(chooser.GetScene(),
                                                                           ChooseProfileWidget::kQuestionNameClip);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetText(), L"Bea");
        g.ClickWidget(chooser.GetOkButton().get());
        EXPECT_EQ(chooser.GetNames(), std::vector<std::wstring>{L"Player"}) << "the player meant is deleted";
        EXPECT_EQ(g.Profile()->GetName(), L"Player");
        g.ClickWidget(chooser.GetExitButton().get());
        g.Seconds(1);
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
