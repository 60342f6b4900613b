#include "support/chapters/WalkChapterE.h"
#include "support/chapters/PairsBoard.h"
#include "support/chapters/TrophyPopups.h"

#include "chapters/LocationE/TLocationE.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "scene/ActiveObject.h"
#include "scene/BaseObject.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "graphics/widgets/WidgetManager.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"
#include "graphics/widgets/ButtonWidget.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Sliders/SlidersPlayer.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "minigames/rules/HiddenMatchingRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace TestSupport {

namespace {

using Tesmi::TLocationE;

TLocationE* ChapterE(GameHarness& g) {
    auto* chapter = dynamic_cast<TLocationE*>(g.TopScreen());
    if (!chapter) ADD_FAILURE() << "chapter E is not on top";
    return chapter;
}

// An item left on the cursor after a use that keeps it (the machete, the
// hammer before its last blow) goes back to the bar by a click on the bar's
// last cell: a click elsewhere would drop it on whatever lies there.
void ReturnHeldItem(GameHarness& g) {
    TLocationE* e = ChapterE(g);
    if (!e || !e->GetHeldItem() || !e->GetInventory() || !e->GetInventory()->mActive) return;
    const Tesmi::TesmiVector2 cell = e->GetInventory()->CellCentre(Tesmi::Inventory::kStackCount - 1);
    g.ClickAt(cell.x, cell.y);
    g.Seconds(0.5f);
}

// The major hint's screen (one of the chapter's critical moments) is up:
// it covers the whole game, and a click on it only closes it.
bool MajorHintShown(TLocationE& e) {
    const auto screen = std::dynamic_pointer_cast<Tesmi::cFadingSceneScreen>(
        e.GetScreens() ? e.GetScreens()->FindScreen("MajorHint") : nullptr);
    return screen && screen->IsVisible();
}

// Waits the major hint's screen out, as it hides by itself.
bool WaitOutMajorHint(GameHarness& g) {
    for (int i = 0; i < 100; ++i) {
        TLocationE* e = ChapterE(g);
        if (!e) return false;
        if (!MajorHintShown(*e)) return true;
        g.Seconds(0.1f);
    }
    ADD_FAILURE() << "the major hint's screen stays";
    return false;
}

// The bubble is in its fade-out: closed, its catcher gone.
bool FadingOut(const std::shared_ptr<Tesmi::Hint>& text) {
    return text && text->IsShowing() && text->mTimed && text->mElapsed >= text->mEnd - text->mFadeTime;
}

// Closes the text up as a player does: a description by a click on its
// bubble (centred, hanging from the bubbles' anchor, which a running list
// moves to the top), a message by a click in the middle; the major hint's
// screen waited out first.
bool CloseText(GameHarness& g) {
    if (!WaitOutMajorHint(g)) return false;
    ReturnHeldItem(g);
    for (int i = 0; i < 40; ++i) {
        TLocationE* e = ChapterE(g);
        if (!e) return false;
        if (!e->IsDescriptionShown() && !e->IsMessageShown()) return true;
        // A text already closed fades out a moment; a click then would land
        // on the scene under it.
        if (FadingOut(e->GetDescriptionHint()) || FadingOut(e->GetMessageHint())) {
            g.Seconds(0.1f);
            continue;
        }
        const float bubble = std::fabs(Tesmi::GamesBase::GetHintBubbleAnchor().y) + 15;
        g.ClickAt(512, e->IsDescriptionShown() ? bubble : 300);
        g.Seconds(0.5f);
    }
    TLocationE* e = ChapterE(g);
    ADD_FAILURE() << "the text stays: " << (e && e->IsDescriptionShown() ? "a description" : "a message")
                  << ", the bubble hanging at y " << Tesmi::GamesBase::GetHintBubbleAnchor().y;
    return false;
}

// Steps with every text closed after each.
bool Steps(ChapterDriver& driver, GameHarness& g, const std::vector<ChapterStep>& steps) {
    for (const ChapterStep& step : steps)
        if (!driver.Walkthrough({step}) || !CloseText(g)) return false;
    return true;
}

// Walks to sub-scene n of chapter E from wherever the chapter is: back to
// E1 by the way back, then by the path, gate or lianas that lead to n.
bool WalkTo(ChapterDriver& driver, GameHarness& g, int n) {
    // A trophy won on the way is announced first; one held back while a
    // list hid the HUD's buttons shows once the way leads out of the list.
    if (!CloseQueuedTrophyPopups(g)) return false;
    TLocationE* e = ChapterE(g);
    if (!e) return false;
    const int here = e->CurrentSubNumber();
    if (here == n) return true;
    const std::string back = "E" + std::to_string(here) + "GotoE1";
    if (here != 1 && !(Steps(driver, g, {Walk(back, 2.5f)}) && CloseQueuedTrophyPopups(g))) return false;
    static const char* const kWays[] = {"", "", "E1GotoE2", "E1Gate1", "E1Gate3", "E1Lianas"};
    if (n != 1 && !Steps(driver, g, {Walk(kWays[n], 2.5f)})) return false;
    e = ChapterE(g);
    if (!e || e->CurrentSubNumber() != n) {
        std::string inside;
        float x = 0, y = 0;
        const std::string way = n != 1 ? kWays[n] : back;
        const int from = n != 1 ? 1 : here;
        if (e && g.ObjectCentre(way, x, y))
            for (const auto& object : e->GetSub(from).mObjects)
                if (object && object->ContainsPoint(x, y)) inside += " " + object->GetName();
        ADD_FAILURE() << "not in E" << n << " but in E" << (e ? e->CurrentSubNumber() : 0) << "; text "
                      << (e && e->IsDescriptionShown()) << (e && e->IsMessageShown()) << "; held "
                      << (e && e->GetHeldItem() ? e->GetHeldItem()->GetName() : "") << "; major hint "
                      << (e && MajorHintShown(*e)) << "; under the click:" << inside
                      << "; trophy pop-up " << (g.Hud() && g.Hud()->IsTrophyPopupShown()) << ", clicks held "
                      << (g.App().GetWidgetManager() && g.App().GetWidgetManager()->mMouseRestricted) << ", queued "
                      << Tesmi::GamesBase::GetTrophyQueue().size();
        return false;
    }
    return true;
}

// Picks an item lying partly under the bar by a click on its part above
// the bar: a click on the bar lands on whatever the bar holds there.
bool PickAboveBar(GameHarness& g, const std::string& name) {
    TLocationE* e = ChapterE(g);
    Tesmi::BaseObject* item = Tesmi::FindBaseObject(name.c_str()).Get();
    const auto button = item ? item->GetButton() : nullptr;
    if (!e || !button || !e->GetInventory()) {
        ADD_FAILURE() << "no " << name << " to pick";
        return false;
    }
    const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
    const float top = static_cast<float>(at.mY);
    const float bottom = std::min(top + static_cast<float>(button->mHeight), e->GetInventory()->mPosition.y);
    if (bottom <= top) {
        ADD_FAILURE() << name << " lies wholly under the bar";
        return false;
    }
    g.ClickAt(static_cast<float>(at.mX) + static_cast<float>(button->mWidth) / 2, (top + bottom) / 2);
    g.Seconds(1.5f);
    return CloseText(g);
}

bool Expect(bool condition, const char* what) {
    if (!condition) ADD_FAILURE() << what;
    return condition;
}

bool Table(ChapterDriver& driver, GameHarness& g) {
    return CloseText(g) && WalkTo(driver, g, 1) &&
           Steps(driver, g,
                 {Drop("Machete", "E1Table"), Click("E1Stones", 1.5f), Pick("Scale"), Pick("Statute")}) &&
           Expect(!ChapterE(g)->HasLianasOnTable(), "the lianas stay");
}

bool Root(ChapterDriver& driver, GameHarness& g) {
    return CloseText(g) && WalkTo(driver, g, 2) && Steps(driver, g, {Drop("Machete", "E2Root", 1.5f)}) &&
           Expect(ChapterE(g)->IsE2RootCut(), "the root stays");
}

bool Balance(ChapterDriver& driver, GameHarness& g) {
    if (!CloseText(g) || !WalkTo(driver, g, 2)) return false;
    // The hat lies across the bar's top edge, over its last cell.
    if (!Steps(driver, g, {Drop("Scale", "E2Balance"), Drop("Rock", "E2Balance"), Pick("Hammer")}) ||
        !PickAboveBar(g, "Hat"))
        return false;
    for (int blow = 1; blow <= 5; ++blow)
        if (!Steps(driver, g, {Drop("Hammer", "E2Balance", 1)})) return false;
    return Steps(driver, g, {Pick("BetterRock")}) && Expect(ChapterE(g)->GetHammerHitsLeft() == 0, "blows left");
}

bool Button(ChapterDriver& driver, GameHarness& g) {
    if (!CloseText(g) || !WalkTo(driver, g, 1)) return false;
    // The better rock activates the gates and shows the major hint's screen.
    if (!driver.Walkthrough({Drop("BetterRock", "E1Button", 4)}) || !CloseText(g)) return false;
    TLocationE* e = ChapterE(g);
    return e && Expect(e->IsButtonPressed() && e->GetButtonSlot()->mLocked, "the button is not held down") &&
           Expect(static_cast<bool>(e->GetGate(0)->mClickHandler), "gate 1 takes no clicks");
}

// Gate 1's pairs: each stage's pair, as the board's own search finds it,
// pressed until the board is won and the screen goes; the tutorial, the
// first time, points at the same pair and its boxes close on a click.
void SolvePairs(GameHarness& g) {
    using Board = Tesmi::TwoMatchingMinigame;
    for (int i = 0; i < 120; ++i) {
        auto* screen = dynamic_cast<Board*>(g.TopScreen());
        if (!screen) return;
        // The tutorial's boxes close on a click.
        if (screen->IsMessageShown()) {
            g.ClickAt(512, 300);
            g.Seconds(0.5f);
            continue;
        }
        PressOnePair(g, *screen);
    }
    ADD_FAILURE() << "the pairs board is not won";
}

// The hidden pairs' tutorial, the first time: it points at plate 0, whose
// partner is opened second; its last two texts close on a click.
bool PlayHiddenPairsTutorial(GameHarness& g, Tesmi::HiddenMatchingElements& screen) {
    for (int i = 0; i < 600 && (!screen.IsReady() || screen.GetElements().empty()); ++i) g.Frames(1);
    g.Seconds(2.2f);  // the pointer comes 2 s after the set-up
    const auto& elements = screen.GetElements();
    std::size_t partner = 1;
    while (partner + 1 < elements.size() && elements[partner]->symbol != elements[0]->symbol) ++partner;
    g.ClickButton(Tesmi::HiddenMatching::kFirstButtonId);
    g.Frames(1);
    g.ClickButton(Tesmi::HiddenMatching::kFirstButtonId + static_cast<int>(partner));
    g.Wait(1.5f);
    for (int text = 0; text < 2; ++text) {
        g.ClickAt(512, 300);
        g.Seconds(0.5f);
    }
    if (Tesmi::GamesBase::IsGameCompleted(Tesmi::HiddenMatchingElements::kTutorialName)) return true;
    ADD_FAILURE() << "the hidden pairs' tutorial does not end";
    return false;
}

// Gate 3's hidden pairs: the pair the rules' hint names, opened by its two
// plates, stage after stage until the win closes the screen.
void SolveHiddenPairs(GameHarness& g) {
    int next = 0;
    const auto draw = [&next](float n) { return static_cast<float>(next++ % (static_cast<int>(n) + 1)); };
    for (int turn = 0; turn < 200; ++turn) {
        auto* screen = dynamic_cast<Tesmi::HiddenMatchingElements*>(g.TopScreen());
        if (!screen) return;
        if (!Tesmi::GamesBase::IsGameCompleted(Tesmi::HiddenMatchingElements::kTutorialName)) {
            if (!PlayHiddenPairsTutorial(g, *screen)) return;
            continue;
        }
        std::vector<Tesmi::HiddenMatchingPiece> pieces;
        for (const auto& element : screen->GetElements()) pieces.push_back({element->symbol, element->matched});
        int first = -1, second = -1;
        if (!screen->IsReady() || screen->IsBusy() || screen->GetRemainingPairs() <= 0 ||
            !Tesmi::PickHiddenMatchingHint(pieces, draw, first, second)) {
            g.Seconds(0.25f);
            continue;
        }
        g.ClickButton(Tesmi::HiddenMatching::kFirstButtonId + first);
        g.Frames(1);
        g.ClickButton(Tesmi::HiddenMatching::kFirstButtonId + second);
        // Input comes back 1.5 s after an equal pair's second click.
        g.Seconds(1.8f);
    }
    ADD_FAILURE() << "the hidden pairs are not won";
}

// Gate 2's sliding blocks, the tutorial the first time, then every stage by
// the oracle's moves.
void SolveSliders(GameHarness& g) {
    if (SlidersTest::Sliders(g) && !g.Profile()->HasCompletedGame(Tesmi::SlidersMinigame::kTutorialName)) {
        for (int i = 0; i < 100 && !SlidersTest::Sliders(g)->IsMessageShown(); ++i) g.Seconds(0.1f);
        SlidersTest::PlayTutorial(g);
        if (::testing::Test::HasFatalFailure()) return;
    }
    for (int stage = 0; stage < 8 && SlidersTest::Sliders(g); ++stage) {
        SlidersTest::SolveStage(g);
        if (::testing::Test::HasFatalFailure()) return;
        g.Seconds(4);
    }
}

// Gate g (0 or 2) won and entered, and back to E1.
bool Gate(ChapterDriver& driver, GameHarness& g, int gate, const char* minigame,
          const std::function<void(GameHarness&)>& moves) {
    if (!CloseText(g) || !WalkTo(driver, g, 1)) return false;
    const std::string name = "E1Gate" + std::to_string(gate + 1);
    if (!driver.Walkthrough({Click(name, 0.5f), FinishMinigame(minigame, moves, 2)})) return false;
    if (!driver.WaitForTopScreen(TLocationE::kClassName) || !CloseText(g)) return false;
    g.Seconds(3.5f);  // the gate rises
    if (!Expect(ChapterE(g)->IsGateSolved(gate), "the gate is not solved")) return false;
    return WalkTo(driver, g, gate == 0 ? 3 : 4) && WalkTo(driver, g, 1);
}

bool Branch(ChapterDriver& driver, GameHarness& g) {
    if (!CloseText(g) || !WalkTo(driver, g, 1)) return false;
    if (!Steps(driver, g, {Drop("RootStick", "E1Branch")})) return false;
    TLocationE* e = ChapterE(g);
    return e && Expect(e->GetLianas() && e->GetLianas()->mClickHandler, "the lianas lead nowhere") &&
           WalkTo(driver, g, 5);
}

// Things of a hidden-object list found by clicks where they lie, `from` to
// `to` of the list's records in laying-out order.
bool Find(ChapterDriver& driver, GameHarness& g, int sub, const std::vector<Tesmi::sItemDef>& records,
          std::size_t from, std::size_t to) {
    if (!CloseText(g) || !WalkTo(driver, g, sub) || !CloseText(g)) return false;
    g.Seconds(2.5f);  // the HUD shows the list
    for (std::size_t i = from; i < to; ++i)
        if (!driver.Walkthrough({Pick(records[i].name, 0.5f)})) return false;
    g.Seconds(3);  // the last finds fly to the list
    return CloseText(g);
}

bool E5ListBegins(ChapterDriver& driver, GameHarness& g) { return Find(driver, g, 5, TLocationE::E5Things(), 0, 8); }

bool E5ListEnds(ChapterDriver& driver, GameHarness& g) {
    return Find(driver, g, 5, TLocationE::E5Things(), 8, 16) && Expect(ChapterE(g)->IsE5Finished(), "E5 unfinished") &&
           WalkTo(driver, g, 1);
}

// The bowl of E3 filled at the stream of E2.
bool Water(ChapterDriver& driver, GameHarness& g) {
    if (!CloseText(g) || !WalkTo(driver, g, 3) || !Steps(driver, g, {Pick("Bowl")})) return false;
    return WalkTo(driver, g, 2) && Steps(driver, g, {Drop("Bowl", "E2Stream", 1.5f)});
}

// The four gifts, the table opening in two pairs, and the figure taken.
bool Statues(ChapterDriver& driver, GameHarness& g) {
    if (!CloseText(g) || !WalkTo(driver, g, 3)) return false;
    if (!Steps(driver, g,
               {Drop("Statute", "E3Statute1"), Drop("Hat", "E3Statute2", 5), Drop("BowlWater", "E3Statute1"),
                Drop("Fruits", "E3Statute2", 9), Pick("Figure")}))
        return false;
    return Expect(ChapterE(g)->GetStatuesDone() == 2, "the statues are not done");
}

bool E4ListBegins(ChapterDriver& driver, GameHarness& g) {
    if (!CloseText(g) || !WalkTo(driver, g, 4) || !Steps(driver, g, {Drop("Figure", "E4StoneShelf1", 2.5f)}))
        return false;
    return Expect(ChapterE(g)->IsE4ListActive(), "the animal list does not run") &&
           Find(driver, g, 4, TLocationE::E4Animals(), 0, 6);
}

// The last animals found, the postument opens and the axe is taken, which
// shows the axe's major hint screen once.
bool E4ListEnds(ChapterDriver& driver, GameHarness& g) {
    if (!Find(driver, g, 4, TLocationE::E4Animals(), 6, 12)) return false;
    g.Seconds(2);
    if (!driver.Walkthrough({Pick("Axe")})) return false;
    TLocationE* e = ChapterE(g);
    return e && Expect(MajorHintShown(*e) && e->IsAxeHintShown(), "no axe screen") && CloseText(g);
}

bool Axe(ChapterDriver& driver, GameHarness& g) {
    if (!CloseText(g) || !WalkTo(driver, g, 1)) return false;
    for (int blow = 1; blow <= 3; ++blow)
        if (!Steps(driver, g, {Drop("Axe", "E1Root", 1)})) return false;
    g.Seconds(1);
    return Expect(ChapterE(g)->GetRootCuts() == 3, "three blows") &&
           Expect(static_cast<bool>(ChapterE(g)->GetGate(1)->mClickHandler), "gate 2 takes no clicks");
}

// Gate 2 won; the footprints' text, then the leave once it is closed; a
// second click changes nothing.
bool WayOut(ChapterDriver& driver, GameHarness& g) {
    if (!CloseText(g) || !WalkTo(driver, g, 1)) return false;
    if (!driver.Walkthrough({Click("E1Gate2", 0.5f), FinishMinigame("SlidersMinigame", SolveSliders, 2)})) return false;
    if (!driver.WaitForTopScreen(TLocationE::kClassName) || !CloseText(g)) return false;
    g.Seconds(3.5f);
    if (!driver.Walkthrough({Click("E1Gate2", 0.5f)})) return false;
    TLocationE* e = ChapterE(g);
    if (!e || !Expect(e->IsFootprintsSeen() && e->IsDescriptionShown(), "no footprints text")) return false;
    g.ClickAt(512, 300);
    g.Seconds(0.5f);
    // A second click on the gate while the closed text fades out: wherever
    // it lands (its catcher still shows), the leave starts once.
    float x = 0, y = 0;
    if (g.ObjectCentre("E1Gate2", x, y)) g.ClickAt(x, y);
    return driver.WaitForCutscene(10);
}

// Cutscene 4 waited out: chapter F on top. A game closed during the
// cutscene continues in E1 with the gate open and the footprints seen: the
// gate leads on again.
bool Cutscene4(ChapterDriver& driver, GameHarness& g) {
    if (dynamic_cast<TLocationE*>(g.App().GetTopScreen()) &&
        !(CloseText(g) && WalkTo(driver, g, 1) && driver.Walkthrough({Click("E1Gate2", 0.5f)}) &&
          driver.WaitForCutscene(10)))
        return false;
    return driver.Walkthrough({WaitOutCutscene(1), WaitForScreen(TLocationE::kNextLocation, 1)});
}

}  // namespace

std::vector<WalkStage> ChapterEWalk(bool rootFirst) {
    std::vector<WalkStage> stages;
    if (rootFirst) stages.push_back({"E root", Root});
    stages.push_back({"E table", Table});
    stages.push_back({"E balance", Balance});
    if (!rootFirst) stages.push_back({"E root", Root});
    stages.push_back({"E button", Button});
    stages.push_back({"E gate 1", [](ChapterDriver& d, GameHarness& g) { return Gate(d, g, 0, "TwoMatchingMinigame", SolvePairs); }});
    stages.push_back(
        {"E gate 3", [](ChapterDriver& d, GameHarness& g) { return Gate(d, g, 2, "HiddenMatchingElements", SolveHiddenPairs); }});
    stages.push_back({"E branch", Branch});
    stages.push_back({"E5 list begins", E5ListBegins});
    stages.push_back({"E5 list ends", E5ListEnds});
    stages.push_back({"E water", Water});
    stages.push_back({"E statues", Statues});
    stages.push_back({"E4 list begins", E4ListBegins});
    stages.push_back({"E4 list ends", E4ListEnds});
    stages.push_back({"E axe", Axe});
    stages.push_back({"E way out", WayOut});
    stages.push_back({"E cutscene 4", Cutscene4});
    return stages;
}

}  // namespace TestSupport
