#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/TextScreenFixture.h"

namespace {

using GameTest::Log;
using Tesmi::GamesBase;

class TutorialTest : public GameTest::TextScreenTest {
protected:
    void SetUp() override { screen->CompleteSetUp(false); }
    // A GUI-layer button of 20 x 20 centred at (x, y), owned by the test.
    std::shared_ptr<Tesmi::ButtonEx> Target(int x, int y)
    {
        auto button = std::make_shared<Tesmi::ButtonEx>(7, &listener);
        button->SetGuiLayer(true);
        button->ResizeWithHitRect(x - 10, y - 10, 20, 20);
        button->SetMouseDownCallback([this] { log->push_back("target pressed"); });
        manager().AddWidget(button.get());
        return button;
    }
    void Drop(const std::shared_ptr<Tesmi::ButtonEx>& button) { manager().RemoveWidget(button.get()); }

    struct QuietListener : Tesmi::ButtonListener {
        void ButtonClicked(int, int) override {}
    } listener;
};

TEST_F(TutorialTest, PointerBubblesLieTowardTheCentre)
{
    struct Case {
        int x, y;
        float bubbleX, bubbleY;
    };
    for (const Case& c : {Case{800, 600, 680, 480}, Case{100, 100, 220, 220}, Case{512, 384, 392, 264}}) {
        const auto target = Target(c.x, c.y);
        screen->PointAtWidget(target, {}, 1, 0);
        EXPECT_EQ(screen->TutorialPointer().mPosX, c.bubbleX) << c.x;
        EXPECT_EQ(screen->TutorialPointer().mPosY, c.bubbleY) << c.y;
        EXPECT_EQ(screen->TutorialPointer().mTargetX, float(c.x));
        Click(c.x, c.y);
        Drop(target);
    }
}

TEST_F(TutorialTest, WhileAWidgetIsPointedOnlyItAndTheCatchersTakeClicks)
{
    const auto other = Target(100, 100);
    const auto target = Target(800, 600);
    int calls = 0;
    screen->PointAtWidget(target, [&calls] { ++calls; }, 0, 0.5f);
    EXPECT_TRUE(zoom->IsLocked());
    EXPECT_TRUE(screen->Hud()->buttonsHidden);
    Click(100, 100);
    EXPECT_TRUE(log->empty()) << "the other widget takes no click";
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(manager().mMouseRestricted);

    screen->ShowHighlightFor(10, 170, 0.2f);
    screen->SetHintCatcherActive(true);
    Click(100, 100);
    EXPECT_EQ(screen->endHintCalls, 1) << "catchers still take clicks";

    Click(800, 600);
    EXPECT_EQ(*log, (Log{"target pressed"}));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(manager().mMouseRestricted);
    EXPECT_FALSE(zoom->IsLocked());
    EXPECT_FALSE(screen->Hud()->buttonsHidden);
    Click(800, 600);
    EXPECT_EQ(calls, 1) << "the callback runs once";
    Click(100, 100);
    EXPECT_EQ(*log, (Log{"target pressed", "target pressed", "target pressed"}));
    Drop(other);
    Drop(target);
}

TEST_F(TutorialTest, APointedWidgetThatLeavesTheTreeEndsTheRestrictedClicks)
{
    const auto other = Target(100, 100);
    auto target = Target(800, 600);
    int calls = 0;
    screen->PointAtWidget(target, [&calls] { ++calls; }, 0, 0);
    Drop(target);
    Run(0.1f);
    EXPECT_FALSE(manager().mMouseRestricted);
    EXPECT_FALSE(zoom->IsLocked());
    Click(100, 100);
    EXPECT_EQ(*log, (Log{"target pressed"}));

    target = Target(800, 600);
    screen->PointAtWidget(target, [&calls] { ++calls; }, 0, 0);
    target.reset();
    Run(0.1f);
    EXPECT_FALSE(manager().mMouseRestricted) << "nor when it is destroyed";
    EXPECT_EQ(calls, 0);
    Drop(other);
}

TEST_F(TutorialTest, DestructionUndoesTheZoomLockAndTheRestrictedClicks)
{
    const auto target = Target(800, 600);
    screen->PointAtWidget(target, {}, 0, 0);
    // Taken out of the tree without being told, as when the screen is torn down.
    manager().mChildren.remove(screen.get());
    screen->mManager = nullptr;
    screen->mParent = nullptr;
    screen.reset();
    EXPECT_FALSE(zoom->IsLocked());
    EXPECT_FALSE(manager().mMouseRestricted);
    Click(800, 600);
    EXPECT_EQ(*log, (Log{"target pressed"})) << "the press no longer reaches the gone screen";
    Drop(target);
}

TEST_F(TutorialTest, ATextThatDoesNotCloseOnClickWaitsForTheGame)
{
    int calls = 0;
    screen->ShowTutorialText(Text("TUT", 30), [&calls] { ++calls; }, false);
    Click(512, 60);
    Click(10, 700);
    Run(100);
    EXPECT_TRUE(screen->IsDescriptionShown());
    EXPECT_EQ(calls, 0);
    screen->OnTutorialOk();
    EXPECT_EQ(calls, 1);

    screen->ShowTutorialText(Text("TUT2", 30), [&calls] { ++calls; }, true);
    Click(10, 700);
    EXPECT_EQ(calls, 2) << "a text that closes on click goes at any click";
}

TEST_F(TutorialTest, ATextNearTheTopCentreMovesDownForThatTextOnly)
{
    screen->ShowTutorialTextAt(Text("TUT", 30), 500, 100, {}, true, true);
    EXPECT_EQ(screen->Rect().y, 350);
    EXPECT_EQ(GamesBase::GetHintBubbleAnchor().x, 0);
    EXPECT_EQ(screen->TextPointer().mPosX, 620);
    EXPECT_EQ(screen->TextPointer().mPosY, 220);
    screen->OnTutorialOk();
    screen->ShowDescriptionText(Text("NEXT", 30), 0.5f);
    EXPECT_EQ(screen->Rect().y, 50);

    screen->ShowTutorialTextAt(Text("LOW", 30), 500, 600, {}, true, true);
    EXPECT_EQ(screen->Rect().y, 50) << "a point lower down moves nothing";
}

TEST_F(TutorialTest, ASecondHighlightKeepsOnlyTheSecondTimer)
{
    screen->ShowHighlightFor(1, 170, 0.2f);
    Run(0.5f);
    screen->ShowHighlightFor(2, 170, 0.2f);
    Run(1);
    EXPECT_TRUE(screen->HintActive()) << "the first timer is gone";
    EXPECT_EQ(screen->endHintCalls, 0);
    Run(1.1f);
    EXPECT_FALSE(screen->HintActive());
    EXPECT_EQ(screen->endHintCalls, 1);
}

// A text that closes on a click lies over a button (an object of the scene):
// the one click closes it and presses the button; a modal box keeps the
// press, and a click off every button only closes the text.
TEST_F(TutorialTest, AClickOverAButtonClosesTheTextAndPressesTheButton)
{
    const auto target = Target(800, 600);
    // The catchers lie over the button, as over a scene's objects.
    screen->CreateClickCatchersOnce();
    auto note = [this](const std::string& line) { return [this, line] { log->push_back(line); }; };
    struct Case {
        const char* name;
        std::function<void()> show;
        Log pressed;
        bool stays;
        bool staysOffTheButton;  // a text or highlight still up after a click off the button
    };
    const Case cases[] = {
        {"message", [&] { screen->ShowMessageWithCallback(Text("M", 30), note("closed"), 0.2f); },
         Log{"closed", "target pressed"}, false, false},
        {"tutorial text", [&] { screen->ShowTutorialText(Text("T", 30), note("closed"), true); },
         Log{"closed", "target pressed"}, false, false},
        {"hint", [&] { screen->ShowHighlightFor(10, 170, 0.2f); screen->SetHintCatcherActive(true); },
         Log{"target pressed"}, false, false},
        // The highlight its close leaves hands the press on too; off the
        // button the click closes the message and leaves the highlight.
        {"message with a highlight", [&] { screen->ShowMessageAt(300, 200, Text("MA", 30), 0.2f); },
         Log{"target pressed"}, false, true},
        {"modal box", [&] { screen->ShowMessageBox(Text("BOX", 30), note("closed"), false, true); },
         Log{"closed"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        const int endHints = screen->endHintCalls;
        c.show();
        Click(800, 600);
        EXPECT_EQ(*log, c.pressed);
        Run(0.5f);
        EXPECT_EQ(screen->IsMessageShown() || screen->IsDescriptionShown() || screen->HintActive(), c.stays);
        if (std::string(c.name).find("hint") != std::string::npos ||
            std::string(c.name).find("highlight") != std::string::npos)
            EXPECT_GE(screen->endHintCalls, endHints + 1);
        screen->CloseMessage();
        Run(0.5f);

        log->clear();
        c.show();
        Click(300, 300);
        Run(0.5f);
        EXPECT_EQ(screen->IsMessageShown() || screen->IsDescriptionShown() || screen->HintActive(),
                  c.staysOffTheButton)
            << "off the button";
        EXPECT_EQ(std::count(log->begin(), log->end(), "target pressed"), 0);
        screen->CloseMessage();
        screen->EndHint();
        Run(0.5f);
    }

    // A close that brings up the next text: that text takes the press, and
    // stays; the next click closes it and presses the button.
    log->clear();
    screen->ShowTutorialText(Text("FIRST", 30), [&] { screen->ShowTutorialText(Text("NEXT", 30), note("next closed"), true); },
                             true);
    Click(800, 600);
    EXPECT_TRUE(log->empty());
    ASSERT_TRUE(screen->IsDescriptionShown());
    EXPECT_EQ(screen->DescriptionHint()->GetText(), "NEXT");
    Click(800, 600);
    EXPECT_EQ(*log, (Log{"next closed", "target pressed"}));
    Drop(target);
}

}  // namespace
