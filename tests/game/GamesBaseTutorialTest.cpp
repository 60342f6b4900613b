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
    std::shared_ptr<Tesmi::ButtonEx> Target(int x, int y, const std::string& name = "target")
    {
        auto button = std::make_shared<Tesmi::ButtonEx>(7, &listener);
        button->SetGuiLayer(true);
        button->ResizeWithHitRect(x - 10, y - 10, 20, 20);
        button->SetMouseDownCallback([this, name] { log->push_back(name + " pressed"); });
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

// Texts that close on a click lie over buttons: the scene's objects, an
// exit, an item in the bar. A press on the text's own box only closes it; one
// off the box closes it and goes on only to what the text points at or
// frames, never to another button that happens to lie there; a modal box
// keeps its press, and a passing text (the idle help) hands on every press.
TEST_F(TutorialTest, AClickOverAButtonClosesTheTextAndPressesTheButton)
{
    const auto aimed = Target(800, 600, "aimed");
    const auto other = Target(300, 600, "other");
    // The catchers lie over the buttons, as over a scene's objects.
    screen->CreateClickCatchersOnce();
    auto note = [this](const std::string& line) { return [this, line] { log->push_back(line); }; };
    auto shown = [this] { return screen->IsMessageShown() || screen->IsDescriptionShown() || screen->HintActive(); };
    struct Case {
        const char* name;
        std::function<void()> show;
        Log onAimed;  // after a press on the aimed button
        Log onOther;  // after a press on the other button
        bool staysAimed, staysOther;  // a text or highlight is still up after the press
    };
    const Case cases[] = {
        {"message", [&] { screen->ShowMessageWithCallback(Text("M", 30), note("closed"), 0.2f); },
         Log{"closed"}, Log{"closed"}, false, false},
        {"message pointing at the button",
         [&] {
             screen->PointAtWidget(aimed, note("pointed"), 0, 0);
             screen->ShowMessageBox(Text("MP", 30), note("closed"), true, true);
         },
         Log{"closed", "aimed pressed", "pointed"}, Log{"closed"}, false, false},
        {"tutorial text", [&] { screen->ShowTutorialText(Text("T", 30), note("closed"), true); },
         Log{"closed"}, Log{"closed"}, false, false},
        {"tutorial text pointing at the button",
         [&] { screen->ShowTutorialTextAt(Text("TP", 30), 800, 600, note("closed"), true, true); },
         Log{"closed", "aimed pressed"}, Log{"closed"}, false, false},
        {"highlight framing the button",
         [&] { screen->ShowHighlightAt(800, 600, 10, 170, 100, 0.2f); screen->SetHintCatcherActive(true); },
         Log{"aimed pressed"}, Log{}, false, false},
        {"highlight elsewhere",
         [&] { screen->ShowHighlightAt(500, 300, 10, 170, 100, 0.2f); screen->SetHintCatcherActive(true); },
         Log{}, Log{}, false, false},
        // The highlight the message leaves frames the button: it hands the
        // press on in turn. A press anywhere else leaves the highlight up.
        {"message with a highlight on the button", [&] { screen->ShowMessageAt(800, 600, Text("MA", 30), 0.2f); },
         Log{"aimed pressed"}, Log{}, false, true},
        {"message with a highlight elsewhere", [&] { screen->ShowMessageAt(500, 300, Text("ME", 30), 0.2f); },
         Log{}, Log{}, true, true},
        {"modal box", [&] { screen->ShowMessageBox(Text("BOX", 30), note("closed"), false, true); },
         Log{"closed"}, Log{"closed"}, true, true},
        {"passing text", [&] { screen->ShowPassingTutorialTextAt(Text("PASS", 30), 800, 600); },
         Log{"aimed pressed"}, Log{"other pressed"}, false, false},
    };
    auto reset = [&] {
        screen->CloseMessage();
        screen->OnTutorialOk();
        screen->EndHint();
        if (manager().mMouseRestricted)
            screen->OnPointedWidgetClicked(aimed.get());
        Run(0.5f);
        log->clear();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [button, expected] : {std::pair(aimed, c.onAimed), std::pair(other, c.onOther)}) {
            reset();
            c.show();
            Click(button == aimed ? 800 : 300, 600);
            EXPECT_EQ(*log, expected) << (button == aimed ? "on the aimed button" : "on the other button");
            Run(0.5f);
            EXPECT_EQ(shown(), button == aimed ? c.staysAimed : c.staysOther)
                << (button == aimed ? "on the aimed button" : "on the other button");
        }

        // A button under the text's own box, even one the text points at:
        // the press only closes the text.
        reset();
        c.show();
        Run(0.1f);
        Tesmi::GamesBase::DescriptionRect box;
        // (The passing text hands on every press, on its words too.)
        if (!screen->ShownTextBox(box) || std::string(c.name) == "passing text")
            continue;
        const int x = int(box.x + box.width / 2), y = int(box.y + box.height / 2);
        const auto underBox = Target(x, y, "under the box");
        screen->CreateClickCatchersOnce();
        // (A tutorial text pointing near the top centre moves down, clear of
        // what it points at: only the message stays over its pointed button.)
        if (std::string(c.name) == "message pointing at the button") {
            reset();
            screen->PointAtWidget(underBox, note("pointed"), 0, 0);
            screen->ShowMessageBox(Text("MP", 30), note("closed"), true, true);
        }
        Click(x, y);
        EXPECT_EQ(std::count(log->begin(), log->end(), "under the box pressed"), 0) << "a press on the box";
        Run(0.5f);
        if (std::string(c.name) != "modal box") {
            EXPECT_FALSE(screen->IsMessageShown() || screen->IsDescriptionShown()) << "the press on the box closes it";
        }
        if (manager().mMouseRestricted)
            screen->OnPointedWidgetClicked(underBox.get());
        Drop(underBox);
    }
    reset();

    // A close that brings up the next text: that text takes the press, and
    // stays; the next click closes it and presses the button it points at.
    screen->ShowTutorialTextAt(
        Text("FIRST", 30), 800, 600,
        [&] { screen->ShowTutorialTextAt(Text("NEXT", 30), 800, 600, note("next closed"), true, true); }, true, true);
    Click(800, 600);
    EXPECT_TRUE(log->empty());
    ASSERT_TRUE(screen->IsDescriptionShown());
    EXPECT_EQ(screen->DescriptionHint()->GetText(), "NEXT");
    Click(800, 600);
    EXPECT_EQ(*log, (Log{"next closed", "aimed pressed"}));
    Drop(aimed);
    Drop(other);
}

}  // namespace
