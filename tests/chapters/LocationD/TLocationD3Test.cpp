// D3: the cubby starts the button search; the list keeps its order, a press
// moves the button toward the centre and lights it, leaving D3 suspends the
// search, and the tenth press opens the cubby over a wheel the first click takes.
#include "D23Fixture.h"

#include "chapters/LocationD/LocationDRules.h"
#include "game/HiddenObjectsList.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/ObjectsContainer.h"
#include "shell/TMenuIntereface.h"
#include "support/chapters/ListContrast.h"

#include <vector>

using namespace LocationD23Test;

namespace {

boost::shared_ptr<Tesmi::Item> LyingWheel(TLocationD& d) {
    for (const auto& object : d.GetD3().mContainer->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Tesmi::Item>(object))
            if (item->GetName() == "Wheel") return item;
    return nullptr;
}

void Press(TLocationD& d, int n) {
    const auto button = Object(d.GetD3(), "Button" + std::to_string(n));
    ASSERT_TRUE(button && button->mClickHandler);
    EXPECT_TRUE(button->mActive);
    button->mClickHandler(*button);
    EXPECT_FALSE(button->mActive);
}

}  // namespace

TEST(TLocationD, ButtonSearchKeepsItsOrderSuspendsOutsideD3AndOpensTheCubbyAtTheTenthPress) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        d->SwitchSubLocation(&d->GetD3());
        g.Seconds(0.5f);
        auto& d3 = d->GetD3();
        const auto cubby = Object(d3, "Cubby");
        ASSERT_TRUE(cubby && cubby->mClickHandler);
        cubby->mClickHandler(*cubby);
        EXPECT_FALSE(cubby->mActive);
        for (const auto& painting : d->GetPaintings()) EXPECT_FALSE(painting->mActive);
        const auto list = d->GetButtonList();
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->IsRunning());
        std::vector<std::string> keys;
        for (const auto& entry : list->GetEntries()) keys.push_back(entry.mKey);
        EXPECT_EQ(keys, (std::vector<std::string>{"Button1", "Button8", "Button5", "Button9", "Button3", "Button7",
                                                  "Button2", "Button4", "Button6", "Button10"}));
        EXPECT_EQ(Description(*d), "D3_HO_ACTIVATE");
        // Each button reads as the list names it.
        for (const auto& entry : list->GetEntries()) {
            std::string context = Object(d3, entry.mKey)->mContext;
            if (context.rfind("L#", 0) == 0) context.erase(0, 2);
            EXPECT_EQ(g.App().GetText(context), entry.mName) << entry.mKey;
        }
        // The HUD's change to its list takes a while.
        g.Seconds(3);
        EXPECT_FALSE(d->GetInventory()->mActive);
        EXPECT_TRUE(list->IsActive());
        EXPECT_EQ(d->GetHud()->GetMode(), 1);

        // Presses out of the list's order move each button 4 and 2 px toward the centre.
        for (int n : {10, 6, 5, 1}) {
            SCOPED_TRACE(n);
            const std::string path = "_root.Button" + std::to_string(n);
            const Tesmi::TesmiVector2 before = ClipAt(d3, path);
            Press(*d, n);
            g.Seconds(0.7f);
            const Tesmi::TesmiVector2 after = ClipAt(d3, path);
            const auto dir = Tesmi::LocationDRules::PressDirectionAt(before.x, before.y);
            EXPECT_NEAR(after.x - before.x, 4.0f * dir.x, 0.5f);
            EXPECT_NEAR(after.y - before.y, 2.0f * dir.y, 0.5f);
        }
        keys.clear();
        for (const auto& entry : list->GetEntries()) keys.push_back(entry.mKey);
        EXPECT_EQ(keys.front(), "Button1") << "the order stays";
        EXPECT_EQ(d->GetButtonsPressed(), 4);

        // Leaving D3 gives the inventory back; coming back hides it and shows the list.
        d->SwitchSubLocation(&d->GetD1());
        g.Seconds(3);
        EXPECT_TRUE(d->GetInventory()->mActive);
        EXPECT_FALSE(list->IsActive());
        d->SwitchSubLocation(&d->GetD3());
        g.Seconds(3);
        EXPECT_FALSE(d->GetInventory()->mActive);
        EXPECT_TRUE(list->IsActive());

        const Tesmi::TesmiVector2 doors = ClipAt(d3, "_root.Doors");
        for (int n : {2, 3, 4, 7, 8}) Press(*d, n);
        EXPECT_FALSE(LyingWheel(*d));
        Press(*d, 9);
        // The search's trophy would hold the chapter still under its pop-up.
        Tesmi::GamesBase::ClearTrophyQueue();
        EXPECT_EQ(d->GetButtonsPressed(), 10);
        EXPECT_FALSE(d->GetButtonList()) << "the search has ended";
        EXPECT_TRUE(list->IsFinished());
        const auto wheel = LyingWheel(*d);
        ASSERT_TRUE(wheel);
        // Its hover text says it is there, so a click where it is drawn takes it at once.
        g.Seconds(0.3f);
        const int carried = Carried(*d, "Wheel");
        const auto button = wheel->GetButton();
        ASSERT_TRUE(button);
        const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
        g.ClickAt(float(at.mX) + float(button->mWidth) / 2, float(at.mY) + float(button->mHeight) / 2);
        g.Seconds(3);
        EXPECT_EQ(Carried(*d, "Wheel"), carried + 1) << "the first click takes the wheel";
        EXPECT_NEAR(ClipAt(d3, "_root.Doors").y - doors.y, -65.0f, 1.0f);
        EXPECT_TRUE(d->GetInventory()->mActive);
        EXPECT_EQ(d->GetHud()->GetMode(), 0);
        EXPECT_EQ(g.SoundCount("SOUND_D_HO_BUTTON_PRESS"), 10);
        EXPECT_EQ(g.SoundCount("SOUND_D_CUBBY_OPEN"), 1);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The button list reads on the HUD's bar: its lines' ink reaches a contrast
// of 4.5 to 1 on the bar under them.
TEST(TLocationD, TheButtonListReadsOnTheBar) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        TLocationD* d = OpenChapter(g);
        ASSERT_NE(d, nullptr);
        d->SwitchSubLocation(&d->GetD3());
        g.Seconds(0.5f);
        g.ClickObject("Cubby");
        g.Seconds(3);
        const auto list = d->GetButtonList();
        ASSERT_TRUE(list && list->IsActive());
        const TestSupport::ListReading reading = TestSupport::ReadListLines(g, *list);
        EXPECT_GE(reading.contrast, 4.5) << reading.where;
        EXPECT_GT(reading.inkPixels, 100) << reading.where;
        g.CloseWindow();
    });
}
