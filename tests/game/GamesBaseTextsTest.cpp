/*
 * Drives a text screen through simulated time and clicks, and checks when description bubbles and
 * message panels open, close and run their callbacks. Callbacks append lines to a shared log, so
 * the log's content shows both how often and in which order they ran. Most timing checks stop
 * shortly before a deadline and then step just past it. Messages add HUD button hiding, pausing,
 * boxes and a highlight that follows the text.
 */
#include <gtest/gtest.h>

#include "game/TextScreenFixture.h"

namespace {

using GameTest::Log;
using Tesmi::GamesBase;

class DescriptionTest : public GameTest::TextScreenTest {
protected:
    void SetUp() override { screen->CompleteSetUp(false); }
    // The returned function captures the fixture and writes to its log when it runs, so it must be
    // called while the test is alive.
    std::function<void()> Note(const std::string& line)
    {
        return [this, line] { log->push_back(line); };
    }
};

TEST_F(DescriptionTest, DisplayTimeFollowsTheTextLength)
{
    struct Case {
        size_t characters;
        float seconds;
    };
    // The rows pin the short end (10 and 25 characters both give 3 s), the step from 5 to 6 s
    // between 50 and 51 characters, and 600 s for a very long text.
    for (const Case& c : {Case{10, 3}, Case{25, 3}, Case{49, 5}, Case{50, 5}, Case{51, 6}, Case{100, 11},
                          Case{5001, 600}}) {
        const std::string id = Text("T" + std::to_string(c.characters), c.characters);
        bool hidden = false;
        EXPECT_EQ(screen->ShowDescriptionWithCallback(id, 0.5f, [&hidden] { hidden = true; }), c.seconds)
            << c.characters;
        // Stops 0.01 s before the end; the next run of 0.02 s goes 0.01 s past it, so the callback
        // has to fire within that narrow window.
        Run(c.seconds - 0.01f);
        EXPECT_FALSE(hidden) << c.characters;
        Run(0.02f);
        EXPECT_TRUE(hidden) << c.characters;
        screen->ShowDescriptionText("", 0);
    }
    // A duration of -1 yields 86400 s, which is 24 * 3600, one whole day, whatever the text
    // length.
    EXPECT_EQ(screen->ShowDescriptionEx(Text("DAY", 10), -1, 0.5f), 86400);
}

TEST_F(DescriptionTest, TheSameTextAgainClosesItAndAnswersZero)
{
    const std::string id = Text("OBJ", 30);
    EXPECT_EQ(screen->ShowDescriptionWithCallback(id, 0.5f, Note("first hidden")), 3);
    // Asking for the text already shown acts as a toggle: the first callback runs at once, the
    // answer is 0, and the new callback is discarded.
    EXPECT_EQ(screen->ShowDescriptionWithCallback(id, 0.5f, Note("second hidden")), 0);
    EXPECT_EQ(*log, (Log{"first hidden"}));
    Run(0.5f);
    EXPECT_FALSE(screen->IsDescriptionShown());
    // Runs well past the original 3 s to show that the closed text's timer does not call anything
    // again.
    Run(10);
    EXPECT_EQ(*log, (Log{"first hidden"})) << "the dropped callback never runs";
}

TEST_F(DescriptionTest, AReplacementRunsTheFirstCallbackOnceBeforeTheSecondIsSetUp)
{
    // The callback reads the bubble's text while it runs. Seeing "A" proves that it is called
    // before the replacement's text is set.
    screen->ShowDescriptionWithCallback(Text("A", 30), 0.5f, [this] {
        log->push_back("A hidden, showing " + screen->DescriptionHint()->GetText());
    });
    screen->ShowDescriptionWithCallback(Text("B", 100), 0.5f, Note("B hidden"));
    EXPECT_EQ(*log, (Log{"A hidden, showing A"}));
    // 5 s is past A's 3 s but short of B's 11 s; the further 7 s make 12 and let B finish.
    Run(5);
    EXPECT_TRUE(screen->IsDescriptionShown()) << "the first timer is gone";
    Run(7);
    EXPECT_EQ(*log, (Log{"A hidden, showing A", "B hidden"}));
}

TEST_F(DescriptionTest, ACallbackThatStartsTheNextTextKeepsItsOwnCallback)
{
    // The callback opens B while A is still being closed. B's callback would be lost if the
    // closing code cleared the stored callback after calling it instead of before.
    screen->ShowDescriptionWithCallback(Text("A", 30), 0.5f, [this] {
        log->push_back("A hidden");
        screen->ShowDescriptionWithCallback(Text("B", 30), 0.5f, Note("B hidden"));
    });
    Run(3.1f);
    EXPECT_EQ(*log, (Log{"A hidden"}));
    EXPECT_EQ(screen->DescriptionHint()->GetText(), "B");
    Run(3.1f);
    EXPECT_EQ(*log, (Log{"A hidden", "B hidden"}));
}

TEST_F(DescriptionTest, AnOverrideAnchorPlacesOneDescriptionOnly)
{
    GamesBase::SetHintBubbleAnchorOverride(0, 350);
    screen->ShowDescriptionText(Text("A", 30), 0.5f);
    EXPECT_EQ(screen->Rect().y, 350);
    // The first override is still in effect here, so this second point is ignored and B also
    // appears at 350. C, shown without an override, returns to the normal anchor at 50.
    GamesBase::SetHintBubbleAnchorOverride(0, 500);
    screen->ShowDescriptionText(Text("B", 30), 0.5f);
    EXPECT_EQ(screen->Rect().y, 350) << "an override during another keeps the first point";
    screen->ShowDescriptionText(Text("C", 30), 0.5f);
    EXPECT_EQ(screen->Rect().y, 50);
    EXPECT_EQ(GamesBase::GetHintBubbleAnchor().y, 50);
}

TEST_F(DescriptionTest, DuringATrophyPopupItIsNotShownAndItsCallbackRunsAfterOneSecond)
{
    screen->Hud()->popupShown = true;
    // 100 characters would normally give 11 s. With the pop-up up the answer is 1 and the callback
    // still comes, so a sequence waiting on it can go on.
    EXPECT_EQ(screen->ShowDescriptionWithCallback(Text("A", 100), 0.5f, Note("hidden")), 1);
    EXPECT_FALSE(screen->IsDescriptionShown());
    Run(0.9f);
    EXPECT_TRUE(log->empty());
    Run(0.2f);
    EXPECT_EQ(*log, (Log{"hidden"}));
}

TEST_F(DescriptionTest, AClickInsideTheRectangleClosesItAndOneOutsideDoesNot)
{
    screen->ShowDescriptionWithCallback(Text("A", 100), 0.5f, Note("hidden"));
    // Kept as a copy because the same rectangle is clicked again for B, whose text has the same
    // length.
    const auto rect = screen->Rect();
    Click(int(rect.x) - 5, int(rect.y + rect.height) + 5);
    EXPECT_TRUE(log->empty());
    Click(int(rect.x) + 5, int(rect.y) + 5);
    EXPECT_EQ(*log, (Log{"hidden"}));

    // Without its catcher the release on the screen closes it.
    screen->ShowDescriptionWithCallback(Text("B", 100), 0.5f, Note("B hidden"));
    // Stops the hidden catcher from taking the click, which leaves the closing to the screen's own
    // handling. The outside click must still do nothing.
    screen->DescriptionCatcher()->SetHitWhenHidden(false);
    Click(int(rect.x) - 5, int(rect.y) + 5);
    Click(int(rect.x) + 5, int(rect.y) + 5);
    EXPECT_EQ(*log, (Log{"hidden", "B hidden"}));
}

// Derives from the description fixture to reuse its set-up and its Note helper.
class MessageTest : public DescriptionTest {};

TEST_F(MessageTest, AShortMessageStaysOneSecond)
{
    // Three characters give a message 1 s, where a description gets at least 3 s in the rows
    // above. The HUD buttons stay hidden until the message closes.
    EXPECT_EQ(screen->ShowMessageWithCallback(Text("M", 3), Note("closed"), 0.2f), 1);
    EXPECT_TRUE(screen->Hud()->buttonsHidden);
    Run(0.9f);
    EXPECT_TRUE(log->empty());
    Run(0.2f);
    EXPECT_EQ(*log, (Log{"closed"}));
    EXPECT_FALSE(screen->Hud()->buttonsHidden);
    EXPECT_EQ(screen->messageClosedCalls, 1);
    Run(0.3f);
    EXPECT_FALSE(screen->IsMessageShown()) << "faded out well before the bubble's own 16 s";
}

TEST_F(MessageTest, RequestedWhilePausedItAppearsAfterUnpausingWithItsTimerStartingThen)
{
    screen->SetPaused(true);
    screen->ShowMessageWithCallback(Text("M", 30), Note("closed"), 0.2f);
    // Longer than the message's whole 3 s, so a timer that ran during the pause would already have
    // closed it.
    Run(10);
    EXPECT_FALSE(screen->IsMessageShown());
    screen->SetPaused(false);
    Run(0.1f);
    EXPECT_TRUE(screen->IsMessageShown());
    // 0.1 + 2.8 = 2.9 s since unpausing, just short of 3 s; the next 0.3 s pass the limit.
    Run(2.8f);
    EXPECT_TRUE(log->empty());
    Run(0.3f);
    EXPECT_EQ(*log, (Log{"closed"}));
}

TEST_F(MessageTest, ABoxWithoutTakesClicksClosesOnlyThroughCloseMessage)
{
    // With the last argument false neither the click nor 100 s closes the box. CloseMessage runs
    // the callback immediately, ahead of the fade.
    screen->ShowMessageBox(Text("BOX", 10), Note("closed"), true, false);
    Click(600, 300);
    Run(100);
    EXPECT_TRUE(screen->IsMessageShown());
    EXPECT_TRUE(log->empty());
    screen->CloseMessage();
    EXPECT_EQ(*log, (Log{"closed"}));
    Run(0.3f);
    EXPECT_FALSE(screen->IsMessageShown());
}

TEST_F(MessageTest, AModalBoxRunsItsCallbackOnAClickButStays)
{
    // With the third argument false a click runs the callback and brings back the HUD buttons, but
    // the box stays up. The later CloseMessage removes it without a second call.
    screen->ShowMessageBox(Text("BOX", 10), Note("closed"), false, true);
    Click(600, 300);
    EXPECT_EQ(*log, (Log{"closed"}));
    EXPECT_FALSE(screen->Hud()->buttonsHidden);
    Run(1);
    EXPECT_TRUE(screen->IsMessageShown());
    screen->CloseMessage();
    Run(0.3f);
    EXPECT_FALSE(screen->IsMessageShown());
    EXPECT_EQ(*log, (Log{"closed"}));
}

TEST_F(MessageTest, ShowMessageAtLeavesAHighlightThatAClickAnywhereEnds)
{
    screen->ShowMessageAt(300, 200, Text("M", 3), 0.2f);
    Run(1.1f);
    // Asserted rather than expected, because the next line reads the first spot.
    ASSERT_EQ(screen->Highlight().GetSpots().size(), 1u);
    const auto spot = screen->Highlight().GetSpots()[0];
    EXPECT_EQ(std::vector<int>({spot.x, spot.y, spot.radius}), std::vector<int>({300, 200, 250}));
    EXPECT_TRUE(screen->HintActive());
    EXPECT_EQ(screen->Hud()->holes, (Log{"300,200 on"}));
    Click(900, 700);
    EXPECT_FALSE(screen->HintActive());
    EXPECT_EQ(screen->endHintCalls, 1);

    screen->ShowMessageAt(300, 200, Text("M", 3), 0.2f);
    Run(1.1f);
    // The two checks place the highlight's end between 3.05 and 3.15 s after ShowMessageAt: about
    // 1 s of message, then 2 s of highlight.
    Run(1.95f);
    EXPECT_TRUE(screen->HintActive());
    Run(0.1f);
    EXPECT_FALSE(screen->HintActive()) << "the highlight ends after 2 s";
}

TEST_F(MessageTest, OnMessageClosedThatClosesOrOpensAMessageRunsEachCallbackOnce)
{
    // Runs inside the closing of FIRST. The nested CloseMessage must not report the same panel
    // again, and the panel opened here must survive the rest of that closing.
    screen->onMessageClosed = [this] {
        screen->CloseMessage();
        screen->ShowMessageWithCallback(Text("NEXT", 30), Note("next closed"), 0.2f);
    };
    screen->ShowMessageWithCallback(Text("FIRST", 3), Note("first closed"), 0.2f);
    Run(1.1f);
    EXPECT_EQ(*log, (Log{"first closed"}));
    EXPECT_EQ(screen->messageClosedCalls, 1);
    // Removed before NEXT closes, since the hook would otherwise open another panel then.
    screen->onMessageClosed = nullptr;
    EXPECT_EQ(screen->MessageHint()->GetText(), "NEXT");
    // 1.1 + 2.8 = 3.9 s in total, while NEXT opened at about 1 s and lasts until about 4 s.
    Run(2.8f);
    EXPECT_EQ(*log, (Log{"first closed"}));
    Run(0.3f);
    EXPECT_EQ(*log, (Log{"first closed", "next closed"})) << "the second panel keeps its timer";

    // A panel replaced by another counts as closed.
    screen->ShowMessageWithCallback(Text("A", 30), Note("A closed"), 0.2f);
    screen->ShowMessageWithCallback(Text("B", 30), Note("B closed"), 0.2f);
    Run(3.1f);
    EXPECT_EQ(*log, (Log{"first closed", "next closed", "A closed", "B closed"}));
}

}  // namespace
