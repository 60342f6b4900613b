#include "support/chapters/WalkChapterE.h"

#include "chapters/LocationE/TLocationE.h"
#include "game/Item.h"
#include "game/ItemSlot.h"

#include <gtest/gtest.h>

namespace TestSupport {

namespace {

using Tesmi::TLocationE;

TLocationE* ChapterE(GameHarness& g) {
    auto* chapter = dynamic_cast<TLocationE*>(g.TopScreen());
    if (!chapter) ADD_FAILURE() << "chapter E is not on top";
    return chapter;
}

// Closes the description or message up with a click in the middle, which
// the click catchers take while a text shows.
bool CloseText(GameHarness& g) {
    for (int i = 0; i < 8; ++i) {
        TLocationE* e = ChapterE(g);
        if (!e) return false;
        if (!e->IsDescriptionShown() && !e->IsMessageShown()) return true;
        g.ClickAt(512, 300);
        g.Seconds(0.5f);
    }
    ADD_FAILURE() << "the text stays";
    return false;
}

// Steps with every text closed after each.
bool Steps(ChapterDriver& driver, GameHarness& g, const std::vector<ChapterStep>& steps) {
    for (const ChapterStep& step : steps)
        if (!driver.Walkthrough({step}) || !CloseText(g)) return false;
    return true;
}

// Walks to sub-scene n of chapter E from wherever the chapter is.
bool WalkTo(ChapterDriver& driver, GameHarness& g, int n) {
    TLocationE* e = ChapterE(g);
    if (!e) return false;
    const int here = e->CurrentSubNumber();
    if (here == n) return true;
    if (here != 1 && !Steps(driver, g, {Walk("E" + std::to_string(here) + "GotoE1", 2.5f)})) return false;
    if (n == 2 && !Steps(driver, g, {Walk("E1GotoE2", 1.5f)})) return false;
    e = ChapterE(g);
    if (!e || e->CurrentSubNumber() != n) {
        ADD_FAILURE() << "not in E" << n;
        return false;
    }
    return true;
}

bool Expect(bool condition, const char* what) {
    if (!condition) ADD_FAILURE() << what;
    return condition;
}

bool Table(ChapterDriver& driver, GameHarness& g) {
    return CloseText(g) && WalkTo(driver, g, 1) &&
           Steps(driver, g, {Drop("Machete", "E1Table"), Click("E1Stones", 1.5f), Pick("Scale")}) &&
           Expect(!ChapterE(g)->HasLianasOnTable(), "the lianas stay");
}

bool Root(ChapterDriver& driver, GameHarness& g) {
    return CloseText(g) && WalkTo(driver, g, 2) && Steps(driver, g, {Drop("Machete", "E2Root", 1.5f)}) &&
           Expect(ChapterE(g)->IsE2RootCut(), "the root stays");
}

bool Balance(ChapterDriver& driver, GameHarness& g) {
    if (!CloseText(g) || !WalkTo(driver, g, 2)) return false;
    if (!Steps(driver, g, {Drop("Scale", "E2Balance"), Drop("Rock", "E2Balance"), Pick("Hammer")})) return false;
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

// Gate g (0 or 2) won and entered, and back to E1.
bool Gate(ChapterDriver& driver, GameHarness& g, int gate, const char* minigame) {
    if (!CloseText(g) || !WalkTo(driver, g, 1)) return false;
    const std::string name = "E1Gate" + std::to_string(gate + 1);
    if (!driver.Walkthrough({Click(name, 0.5f), FinishMinigame(minigame, {}, 1)})) return false;
    if (!driver.WaitForTopScreen(TLocationE::kClassName) || !CloseText(g)) return false;
    g.Seconds(3.5f);  // the gate rises
    if (!Expect(ChapterE(g)->IsGateSolved(gate), "the gate is not solved")) return false;
    if (!Steps(driver, g, {Click(name, 2.5f)})) return false;
    const int behind = gate == 0 ? 3 : 4;
    return Expect(ChapterE(g)->CurrentSubNumber() == behind, "not behind the gate") && WalkTo(driver, g, 1);
}

bool Branch(ChapterDriver& driver, GameHarness& g) {
    if (!CloseText(g) || !WalkTo(driver, g, 1)) return false;
    if (!Steps(driver, g, {Drop("RootStick", "E1Branch"), Click("E1Lianas", 2.5f)})) return false;
    if (!Expect(ChapterE(g)->CurrentSubNumber() == 5, "E5 not entered")) return false;
    return WalkTo(driver, g, 1);
}

bool Axe(ChapterDriver& driver, GameHarness& g) {
    if (!CloseText(g) || !WalkTo(driver, g, 1)) return false;
    // The axe of E4 is not part of these stages: the test gives it.
    TLocationE* e = ChapterE(g);
    boost::shared_ptr<Tesmi::Item> axe;
    if (!e || !Expect(e->GiveItemByNameOut(TLocationE::kAxe, axe) && axe, "no axe")) return false;
    for (int blow = 1; blow <= 3; ++blow)
        if (!Steps(driver, g, {Drop("Axe", "E1Root", 1)})) return false;
    g.Seconds(1);
    return Expect(ChapterE(g)->GetRootCuts() == 3, "three blows") &&
           Expect(static_cast<bool>(ChapterE(g)->GetGate(1)->mClickHandler), "gate 2 takes no clicks");
}

bool WayOut(ChapterDriver& driver, GameHarness& g) {
    if (!CloseText(g) || !WalkTo(driver, g, 1)) return false;
    if (!driver.Walkthrough({Click("E1Gate2", 0.5f), FinishMinigame("SlidersMinigame", {}, 1)})) return false;
    if (!driver.WaitForTopScreen(TLocationE::kClassName) || !CloseText(g)) return false;
    g.Seconds(3.5f);
    // The footprints' text, then the leave once it is closed; a second click changes nothing.
    if (!driver.Walkthrough({Click("E1Gate2", 0.5f)})) return false;
    TLocationE* e = ChapterE(g);
    if (!e || !Expect(e->IsFootprintsSeen() && e->IsDescriptionShown(), "no footprints text")) return false;
    g.ClickAt(512, 300);
    g.Seconds(0.5f);
    g.ClickObject("E1Gate2");
    return driver.WaitForCutscene(10) && driver.Walkthrough({WaitOutCutscene(1), WaitForScreen("TLocationF", 1)});
}

}  // namespace

std::vector<WalkStage> ChapterEWalk(bool rootFirst) {
    std::vector<WalkStage> stages;
    if (rootFirst) stages.push_back({"E root", Root});
    stages.push_back({"E table", Table});
    stages.push_back({"E balance", Balance});
    if (!rootFirst) stages.push_back({"E root", Root});
    stages.push_back({"E button", Button});
    stages.push_back({"E gate 1", [](ChapterDriver& d, GameHarness& g) { return Gate(d, g, 0, "TwoMatchingMinigame"); }});
    stages.push_back(
        {"E gate 3", [](ChapterDriver& d, GameHarness& g) { return Gate(d, g, 2, "HiddenMatchingElements"); }});
    stages.push_back({"E branch", Branch});
    stages.push_back({"E axe", Axe});
    stages.push_back({"E way out", WayOut});
    return stages;
}

}  // namespace TestSupport
