// The main menu's profile chooser played through the menu: its rows drawn
// 45 pixels apart in their colours, deleting with the question (never the
// last profile), New refused at ten profiles, Exit choosing the first listed
// profile when none is current and Ok on an empty row taking the last one.
#include "core/System.h"
#include "graphics/Font.h"
#include "graphics/GuiGraphics.h"
#include "graphics/widgets/ButtonEx.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "resources/ResourceManager.h"
#include "scenegraph/Clip.h"
#include "shell/ChooseProfileWidget.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Tesmi::ChooseProfileWidget;
using Tesmi::TMenuScreen;
using TestSupport::GameHarness;

constexpr const char* kClick = "SND_COMMON_MENUCLICK";

Tesmi::ProfileManager& Profiles() {
    return dynamic_cast<Tesmi::ProfileManager&>(*Tesmi::System::GetConfiguration());
}

void OpenChooser(GameHarness& g) {
    TMenuScreen* menu = g.Menu();
    g.ClickWidget(menu->GetChangeProfileButton().get());
    g.Frames(1);
    ASSERT_TRUE(menu->GetChooser()->mVisible);
}

// The names drawn by the chooser: text, position and colour, shadows left out.
struct DrawnName {
    std::wstring text;
    float x, y;
    Tesmi::Color color;
};

std::vector<DrawnName> DrawnNames(ChooseProfileWidget& chooser, std::vector<DrawnName>* shadows) {
    Tesmi::GuiGraphics g;
    chooser.Draw(g);
    std::vector<DrawnName> names;
    const std::vector<std::wstring>& listed = chooser.GetNames();
    for (const Tesmi::GuiCommand& command : g.GetCommands()) {
        if (command.mKind != Tesmi::GuiCommand::kString) continue;
        // The scene's own texts are left out too.
        if (std::find(listed.begin(), listed.end(), command.mText) == listed.end()) continue;
        const DrawnName name{command.mText, command.mX, command.mY, command.mState.mColor};
        (name.color == Tesmi::Color(128, 128, 128, 255) ? *shadows : names).push_back(name);
    }
    g.ClearCommands();
    return names;
}

TEST(ChooseProfileWidget, RowsDeletingNewExitAndOkFollowTheList) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TMenuScreen* menu = g.Menu();
        ASSERT_NE(menu, nullptr);
        g.Wait(3);
        OpenChooser(g);
        ChooseProfileWidget& chooser = *menu->GetChooser();
        ASSERT_EQ(chooser.GetNames().size(), 1u);

        // The last profile cannot be deleted: a click sound, no question.
        g.ClickChooserRow(0);
        long clicks = g.SoundCount(kClick);
        g.ClickWidget(chooser.GetDeleteButton().get());
        EXPECT_EQ(g.SoundCount(kClick), clicks + 1);
        EXPECT_FALSE(chooser.IsQuestionShown());

        // Ten profiles: New does nothing, not even a sound.
        for (int i = 1; i < 10; ++i) ASSERT_TRUE(Profiles().CreateProfile(L"P" + std::to_wstring(i)));
        g.ClickWidget(chooser.GetExitButton().get());
        OpenChooser(g);
        ASSERT_EQ(chooser.GetNames().size(), 10u);
        clicks = g.SoundCount(kClick);
        g.ClickWidget(chooser.GetNewButton().get());
        EXPECT_EQ(g.SoundCount(kClick), clicks);
        EXPECT_TRUE(chooser.mVisible);
        EXPECT_FALSE(menu->IsCreateFrameShown());

        // Rows at y 165 + 45 i, centred, with their colours.
        g.ClickChooserRow(2);
        g.MoveMouse(0, 0);
        {
            const auto button = chooser.GetRowButton(3);
            const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
            g.MoveMouse(static_cast<float>(at.mX + button->mWidth / 2), static_cast<float>(at.mY + button->mHeight / 2));
        }
        EXPECT_EQ(chooser.GetHoveredRow(), 3);
        EXPECT_EQ(chooser.GetSelectedRow(), 2);
        const float descent = g.App().GetResourceManager()->FindFont(ChooseProfileWidget::kNameFont)->GetDescent();
        std::vector<DrawnName> shadows;
        const std::vector<DrawnName> names = DrawnNames(chooser, &shadows);
        ASSERT_EQ(names.size(), 10u);
        ASSERT_EQ(shadows.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(names[i].text, chooser.GetNames()[i]);
            EXPECT_FLOAT_EQ(names[i].x, 512);
            EXPECT_FLOAT_EQ(names[i].y, 165 + 45 * i + descent);
            EXPECT_FLOAT_EQ(shadows[i].x, 511);
            EXPECT_FLOAT_EQ(shadows[i].y, 164 + 45 * i + descent);
            const Tesmi::Color expected = i == 2   ? Tesmi::Color(255, 64, 64, 255)
                                          : i == 3 ? Tesmi::Color(192, 192, 255, 255)
                                                   : Tesmi::Color(255, 255, 255, 255);
            EXPECT_EQ(names[i].color, expected);
            // The highlight is the selected row's clip.
            EXPECT_EQ(chooser.GetRowClip(i)->IsVisible(), i == 2);
        }

        // Deleting the current profile leaves none current until Exit picks the first.
        const std::wstring current = g.Profile()->GetName();
        const auto row = std::find(chooser.GetNames().begin(), chooser.GetNames().end(), current);
        ASSERT_NE(row, chooser.GetNames().end());
        g.ClickChooserRow(static_cast<int>(row - chooser.GetNames().begin()));
        g.ClickWidget(chooser.GetDeleteButton().get());
        ASSERT_TRUE(chooser.IsQuestionShown());
        g.ClickClip(TMenuScreen::kPlayClip);
        EXPECT_EQ(g.App().GetScreenStack().size(), 1u) << "the question takes every other click";
        g.ClickWidget(chooser.GetOkButton().get());
        EXPECT_FALSE(chooser.IsQuestionShown());
        EXPECT_EQ(chooser.GetNames().size(), 9u);
        EXPECT_EQ(chooser.GetSelectedRow(), -1);
        EXPECT_EQ(g.Profile(), nullptr);
        g.ClickWidget(chooser.GetExitButton().get());
        ASSERT_NE(g.Profile(), nullptr);
        EXPECT_EQ(g.Profile()->GetName(), chooser.GetNames().front());
        EXPECT_FALSE(chooser.mVisible);
        g.Seconds(0.6f);
        EXPECT_TRUE(menu->IsNameFrameShown());

        // An empty row, then Ok: the last listed profile.
        OpenChooser(g);
        g.ClickChooserRow(9);
        EXPECT_FALSE(chooser.GetRowClip(9)->IsVisible());
        g.ClickWidget(chooser.GetOkButton().get());
        ASSERT_NE(g.Profile(), nullptr);
        EXPECT_EQ(g.Profile()->GetName(), chooser.GetNames().back());
        EXPECT_FALSE(chooser.mVisible);
        g.Wait(2);
        g.CloseWindow();
        g.ClickWidget(menu->GetYesButton().get());
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
