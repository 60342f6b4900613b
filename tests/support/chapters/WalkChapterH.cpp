#include "support/chapters/WalkChapterH.h"
#include "support/chapters/TrophyPopups.h"

#include "chapters/LocationH/TLocationH.h"
#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "game/HiddenObjectsList.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Melody/TH1OrderGame.h"
#include "minigames/Rotate/RotatePlayer.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersPlayer.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "minigames/rules/HiddenMatchingRules.h"
#include "minigames/rules/TrapOracle.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "core/System.h"
#include "resources/ResourceManager.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

namespace TestSupport {

namespace {

using Tesmi::TLocationH;

TLocationH* Chapter(const GameHarness& g) { return dynamic_cast<TLocationH*>(g.TopScreen()); }

// A click at the middle of the object's button, where it is drawn.
bool ClickOn(GameHarness& g, const boost::shared_ptr<Tesmi::BaseObject>& object, float seconds) {
    const auto button = object ? object->GetButton() : nullptr;
    if (!button) {
        ADD_FAILURE() << "nothing to click";
        return false;
    }
    const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
    g.ClickAt(float(at.mX) + float(button->mWidth) / 2, float(at.mY) + float(button->mHeight) / 2);
    g.Wait(seconds);
    return true;
}

boost::shared_ptr<Tesmi::BaseObject> Lying(Tesmi::TakeUseGamesBase::sSubGame& sub, const std::string& name) {
    std::vector<Tesmi::ObjectsContainer::ObjectPtr> objects;
    sub.mContainer->CopyObjectsTo(objects);
    for (const auto& object : objects)
        if (object && object->GetName() == name) return object;
    return nullptr;
}

boost::shared_ptr<Tesmi::BaseObject> Exit(Tesmi::TakeUseGamesBase::sSubGame& sub, const std::string& name) {
    for (const auto& object : sub.mObjects)
        if (object && object->GetName() == name) return object;
    return nullptr;
}

bool MajorHintShown(TLocationH& chapter) {
    const auto screen = std::dynamic_pointer_cast<Tesmi::cFadingSceneScreen>(
        chapter.GetScreens() ? chapter.GetScreens()->FindScreen("MajorHint") : nullptr);
    return screen && screen->IsVisible() && screen->GetScene() == chapter.GetCriticalScene();
}

bool ArrowShown(const boost::shared_ptr<Tesmi::ChangeLocationPtr>& arrow) {
    // An enabled arrow follows the pointer over its object.
    return arrow && arrow->mObject && !arrow->mObject->mLeaveHandler.empty();
}

// The notes of the stalactites that sounded from entry `from` of the run's
// sounds on. A sound is known by its id, or by the slot the note's sound
// plays from now: a resource of another group may claim the same slot (one
// loaded earlier whose slot was given again), and the harness names it by
// the last group it finds.
std::vector<int> NotesHeard(const GameHarness& g, std::size_t from) {
    static const std::string kNote = "SND_ORDER_SOUND";
    std::map<int, int> noteOfSlot;
    if (const auto resources = Tesmi::System::GetResourceManager())
        for (int note = 1; note <= 8; ++note)
            if (const auto* res = resources->GetRes(Tesmi::ResourceManager::kSound, kNote + std::to_string(note)))
                if (const int slot = static_cast<const Tesmi::ResourceManager::SoundRes*>(res)->mSoundId; slot >= 0)
                    noteOfSlot[slot] = note - 1;
    std::vector<int> notes;
    for (std::size_t i = from; i < g.Sounds().size(); ++i) {
        const GameHarness::SoundStart& sound = g.Sounds()[i];
        if (sound.id.compare(0, kNote.size(), kNote) == 0)
            notes.push_back(std::stoi(sound.id.substr(kNote.size())) - 1);
        else if (noteOfSlot.count(sound.slot))
            notes.push_back(noteOfSlot[sound.slot]);
    }
    return notes;
}

// The hall under the trap game has taken its win.
bool HallTrapWon(const GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (const auto* hall = dynamic_cast<const TLocationH*>(screen.get())) return hall->IsTrapWon();
    return false;
}

Tesmi::TrapMiniGame* Trap(const GameHarness& g) { return dynamic_cast<Tesmi::TrapMiniGame*>(g.TopScreen()); }

// The board set up with its arrows, the HUD's panel changed.
Tesmi::TrapMiniGame* WaitForBoard(GameHarness& g) {
    g.Seconds(Tesmi::TMenuWidget::kModeChangeTime + 0.5f);
    for (int i = 0; i < 80; ++i) {
        Tesmi::TrapMiniGame* trap = Trap(g);
        if (trap && trap->GetArrowButtons().size() == 4 && !trap->Board().busy) return trap;
        g.Seconds(0.1f);
    }
    return Trap(g);
}

bool Floor(ChapterDriver& driver, GameHarness& g) {
    if (!driver.WaitForTopScreen(TLocationH::kClassName)) return false;
    TLocationH* c = Chapter(g);
    if (!c) return false;
    g.Wait(1);
    for (const char* name : {"Key", "Stone1", "Stone2"})
        if (!ClickOn(g, Lying(c->GetH1(), name), 1.5f)) return false;
    EXPECT_FALSE(Lying(c->GetH1(), "Key") || Lying(c->GetH1(), "Stone1") || Lying(c->GetH1(), "Stone2"));
    return true;
}

bool Machete(ChapterDriver& driver, GameHarness& g) {
    const bool played = driver.Walkthrough({Drop("Machete", "ThinStal", 0.5f)});
    TLocationH* c = Chapter(g);
    EXPECT_TRUE(c && c->GetStalactitesLeft() == 3) << "the stalactites are cut";
    return played && c;
}

bool OrderGame(ChapterDriver& driver, GameHarness& g) {
    const bool played =
        driver.Walkthrough({FinishMinigame("TH1OrderGame", [](GameHarness& h) { PlayOrderMelodies(h, -1); }, 2)});
    TLocationH* c = Chapter(g);
    EXPECT_TRUE(c && c->AreStalactitesCleared() && c->GetStalactitesLeft() == 0) << "the stalactites are down";
    EXPECT_TRUE(c && ArrowShown(c->GetArrowH2()));
    return played && c;
}

bool VisitH2(ChapterDriver& driver, GameHarness& g) {
    TLocationH* c = Chapter(g);
    if (!c || !driver.Walkthrough({Walk("ThickStal", 1.5f)})) return false;
    EXPECT_EQ(c->GetCurrentSubGame(), &c->GetH2());
    if (!ClickOn(g, Exit(c->GetH2(), "Entrance"), 1.5f)) return false;
    EXPECT_EQ(c->GetCurrentSubGame(), &c->GetH1());
    return c->GetCurrentSubGame() == &c->GetH1();
}

bool Figures(ChapterDriver& driver, GameHarness& g) {
    TLocationH* c = Chapter(g);
    if (!c) return false;
    for (int i = 0; i < 3; ++i) {
        boost::shared_ptr<Tesmi::Item> figure;
        EXPECT_TRUE(c->GiveItemByNameOut(TLocationH::kStatute, figure));
    }
    g.Seconds(1);
    const bool played = driver.Walkthrough({Drop("Statute", "Pedestal1"), Drop("Statute", "Pedestal2"),
                                            Drop("Statute", "Pedestal4", 0.5f)});
    EXPECT_EQ(c->GetFiguresPlaced(), 4);
    EXPECT_TRUE(c->IsCorridorOpen());
    EXPECT_TRUE(MajorHintShown(*c));
    for (int i = 0; i < 100 && MajorHintShown(*c); ++i) g.Wait(0.1f);
    EXPECT_FALSE(MajorHintShown(*c)) << "the major-hint screen goes";
    g.Wait(3);
    return played;
}

bool Corridor(ChapterDriver& driver, GameHarness& g) {
    const bool played = driver.Walkthrough(
        {Click("Corridor", 0.5f), FinishMinigame("TrapMiniGame", [](GameHarness& h) { PlayTrapBoards(h); }, 3)});
    TLocationH* c = Chapter(g);
    if (!c) return false;
    EXPECT_TRUE(c->IsTrapWon());
    EXPECT_TRUE(ArrowShown(c->GetArrowH3()));
    const bool walked = driver.Walkthrough({Walk("Corridor", 1.5f)});
    EXPECT_EQ(c->GetCurrentSubGame(), &c->GetH3());
    return played && walked;
}

// --- The whole chapter: the chests, the gate hall and the hand-over ---

// The chapter's screen on top and set up (after a Continue too).
TLocationH* OnTop(ChapterDriver& driver, GameHarness& g) {
    if (!driver.WaitForTopScreen(TLocationH::kClassName)) return nullptr;
    return Chapter(g);
}

// The chapter wherever it is on the stack (under a minigame too).
TLocationH* OnStack(const GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (auto* hall = dynamic_cast<TLocationH*>(screen.get())) return hall;
    return nullptr;
}

int HallOf(TLocationH& c) {
    const auto* current = c.GetCurrentSubGame();
    return current == &c.GetH1() ? 1 : current == &c.GetH2() ? 2 : current == &c.GetH3() ? 3 : 0;
}

// A bubble on the hall closed by clicks in a corner, where no object lies.
void CloseBubble(GameHarness& g) {
    for (int i = 0; i < 5; ++i) {
        Tesmi::GamesBase* top = g.TopScreen();
        if (!top || !(top->IsMessageShown() || top->IsDescriptionShown())) return;
        g.ClickAt(8, 8);
        g.Seconds(1);
    }
}

// Walks by the exits to hall `hall` (1 to 3): H2 and H3 lead back to H1 by
// their entrance, H1 to H2 by the thick stalactites and to H3 by the corridor.
// A trophy's pop-up the play before earned (the tenth item used in a row may
// come with the stairs) takes the next click: it is closed first.
bool GoTo(ChapterDriver& driver, GameHarness& g, int hall) {
    TLocationH* c = OnTop(driver, g);
    if (!c || !CloseQueuedTrophyPopups(g)) return false;
    CloseBubble(g);
    for (int step = 0; step < 3 && HallOf(*c) != hall; ++step) {
        const int at = HallOf(*c);
        const char* exit = at != 1 ? "Entrance" : hall == 2 ? "ThickStal" : "Corridor";
        if (!driver.Walkthrough({Walk(exit, 1.5f)})) return false;
        CloseBubble(g);
    }
    EXPECT_EQ(HallOf(*c), hall) << "the walk to H" << hall;
    return HallOf(*c) == hall;
}

// The items of that type in the bar, on the cursor or flying into the bar.
int Carried(TLocationH& c, const std::string& type) {
    int n = c.GetHeldItem() && c.GetHeldItem()->GetType() == type ? 1 : 0;
    const auto& bar = c.GetInventory();
    if (!bar) return n;
    for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
        for (const auto& item : bar->GetGroup(stack).mItems)
            if (item && item->GetType() == type) ++n;
    for (const auto& flying : bar->GetFloating())
        if (flying.mItem && flying.mItem->GetType() == type) ++n;
    return n;
}

// An item of that name lying in the hall, still to be taken.
boost::shared_ptr<Tesmi::Item> Takeable(Tesmi::TakeUseGamesBase::sSubGame& sub, const std::string& name) {
    const auto item = boost::dynamic_pointer_cast<Tesmi::Item>(Lying(sub, name));
    return item && item->GetState() == Tesmi::Item::kInScene && item->mPickable ? item : nullptr;
}

// The key and two stones of H2 taken, the four stones onto the stairs: the
// high chest comes in reach.
bool Stairs(ChapterDriver& driver, GameHarness& g) {
    if (!GoTo(driver, g, 2)) return false;
    TLocationH* c = Chapter(g);
    for (const char* name : {"Key", "Stone3", "Stone4"})
        if (!ClickOn(g, Lying(c->GetH2(), name), 1.5f)) return false;
    const bool built = driver.Walkthrough(
        {Drop("Stone", "Stairs"), Drop("Stone", "Stairs"), Drop("Stone", "Stairs"), Drop("Stone", "Stairs", 1.5f)});
    EXPECT_EQ(c->GetStairsBuilt(), 4);
    CloseBubble(g);
    return built && c->GetStairsBuilt() == 4;
}

// A player of the hidden-matching chest who remembers every symbol a plate
// showed: a remembered pair is opened at once, else an unseen plate, then
// its remembered partner or another unseen plate.
class MatchingPlayer {
public:
    explicit MatchingPlayer(GameHarness& g) : g(g) {}

    Tesmi::HiddenMatchingElements* Screen() const {
        return dynamic_cast<Tesmi::HiddenMatchingElements*>(g.TopScreen());
    }

    // Plays the board on top until every pair is found; false when the screen went.
    bool PlayStage() {
        seen.clear();
        for (int turns = 0; turns < 200; ++turns) {
            Tesmi::HiddenMatchingElements* screen = Screen();
            if (!screen) return false;
            if (screen->GetRemainingPairs() <= 0) return true;
            for (int i = 0; i < 50 && screen->IsBusy(); ++i) g.Wait(0.1f);
            if (!Turn(*screen)) return true;
        }
        return true;
    }

private:
    void Open(Tesmi::HiddenMatchingElements& screen, int index) {
        g.ClickButton(Tesmi::HiddenMatching::kFirstButtonId + index);
        g.Frames(1);
        seen[index] = screen.GetElements()[static_cast<std::size_t>(index)]->symbol;
    }

    bool Turn(Tesmi::HiddenMatchingElements& screen) {
        const auto& elements = screen.GetElements();
        int first = -1, second = -1;
        for (const auto& [a, symbol] : seen)
            for (const auto& [b, other] : seen)
                if (first < 0 && a < b && symbol == other && !Matched(screen, a) && !Matched(screen, b)) {
                    first = a;
                    second = b;
                }
        if (first < 0) {
            first = Unseen(screen, -1);
            if (first < 0) return false;
            Open(screen, first);
            for (const auto& [other, symbol] : seen)
                if (second < 0 && other != first && symbol == seen[first] && !Matched(screen, other)) second = other;
            if (second < 0) second = Unseen(screen, first);
            if (second < 0) return false;
        } else {
            Open(screen, first);
        }
        Open(screen, second);
        const bool equal = elements[static_cast<std::size_t>(first)]->symbol ==
                           elements[static_cast<std::size_t>(second)]->symbol;
        // Input comes back 1.5 s after an equal pair's second click, 2.0 s after a different one's.
        g.Wait(equal ? 1.8f : 2.3f);
        return true;
    }

    static bool Matched(Tesmi::HiddenMatchingElements& screen, int index) {
        return screen.GetElements()[static_cast<std::size_t>(index)]->matched;
    }

    int Unseen(Tesmi::HiddenMatchingElements& screen, int except) const {
        const int n = static_cast<int>(screen.GetElements().size());
        for (int i = 0; i < n; ++i)
            if (i != except && !seen.count(i) && !Matched(screen, i)) return i;
        return -1;
    }

    GameHarness& g;
    std::map<int, int> seen;
};

// The hidden matching won stage by stage by memory; its win leaves the game.
void PlayMatching(GameHarness& g) {
    MatchingPlayer player(g);
    for (int stage = 0; stage < 4; ++stage) {
        Tesmi::HiddenMatchingElements* screen = player.Screen();
        for (int i = 0; i < 600 && screen && !screen->IsReady(); ++i) g.Frames(1);
        if (!screen || !player.PlayStage()) return;
        // The stage end (2.0 s), then the next board's fall (2.5 s), or the win.
        g.Wait(4.6f);
    }
}

// Every stage of the sliding blocks by the oracle's moves.
void PlaySliders(GameHarness& g) {
    for (int stage = 0; stage < 8 && SlidersTest::Sliders(g); ++stage) {
        SlidersTest::SolveStage(g);
        if (::testing::Test::HasFatalFailure()) return;
        g.Seconds(4);
    }
}

// Chest k (1 or 2 here) won by its game's moves; its figure carried.
bool ChestWon(ChapterDriver& driver, GameHarness& g, int k, const char* screen,
              const std::function<void(GameHarness&)>& moves) {
    if (!GoTo(driver, g, 2)) return false;
    TLocationH* c = Chapter(g);
    const int figures = Carried(*c, "Statute");
    const std::string chest = "Chest" + std::to_string(k + 1);
    if (!driver.Walkthrough({Click(chest, 0.5f), FinishMinigame(screen, moves, 1)})) return false;
    c = OnTop(driver, g);
    if (!c || !CloseQueuedTrophyPopups(g)) return false;
    for (int i = 0; i < 50 && Carried(*c, "Statute") <= figures; ++i) g.Wait(0.1f);
    EXPECT_TRUE(c->IsH2ChestOpened(k)) << chest;
    EXPECT_EQ(Carried(*c, "Statute"), figures + 1) << chest << "'s figure";
    CloseBubble(g);
    return c->IsH2ChestOpened(k) && Carried(*c, "Statute") == figures + 1;
}

bool Chest1(ChapterDriver& driver, GameHarness& g) {
    return ChestWon(driver, g, 0, Tesmi::HiddenMatchingElements::kClassName, PlayMatching);
}
bool Chest2(ChapterDriver& driver, GameHarness& g) { return ChestWon(driver, g, 1, "SlidersMinigame", PlaySliders); }

// Chest 3's pipes turned stage by stage until the win's report opens the
// chest; the game is left on top, showing its last stage's effects.
bool Chest3Won(ChapterDriver& driver, GameHarness& g) {
    if (!GoTo(driver, g, 2) || !driver.Walkthrough({Click("Chest3", 0.5f)})) return false;
    if (!driver.WaitForTopScreen(Tesmi::TRotateGame::kClassName, 10)) return false;
    const auto opened = [&g] { return OnStack(g) && OnStack(g)->IsH2ChestOpened(2); };
    for (int stage = 0; stage < 8 && !opened(); ++stage) {
        Tesmi::TRotateGame* game = RotateTest::WaitForUnsolvedBoard(g);
        if (!game || RotateTest::SolveByClicks(g, *game) == 0) break;
        for (int i = 0; i < 20 && !game->IsSolvedHere(); ++i) g.Seconds(0.1f);
        if (!opened()) g.Seconds(4);
    }
    TLocationH* c = OnStack(g);
    EXPECT_TRUE(opened()) << "chest 3 is won";
    EXPECT_TRUE(RotateTest::Rotate(g)) << "its game is still on top";
    return c && opened() && RotateTest::Rotate(g);
}

// Back in H2 after the pipes: chest 3 open and the third figure carried.
bool Chest3Figure(ChapterDriver& driver, GameHarness& g) {
    TLocationH* c = OnTop(driver, g);
    if (!c || !CloseQueuedTrophyPopups(g)) return false;
    for (int i = 0; i < 50 && Carried(*c, "Statute") < 3; ++i) g.Wait(0.1f);
    EXPECT_TRUE(c->IsH2ChestOpened(2));
    EXPECT_EQ(Carried(*c, "Statute"), 3) << "the third chest's figure";
    CloseBubble(g);
    return c->IsH2ChestOpened(2) && Carried(*c, "Statute") == 3;
}

// The three figures the chests gave, onto pedestals 1, 2 and 4.
bool ChestFigures(ChapterDriver& driver, GameHarness& g) {
    if (!GoTo(driver, g, 1)) return false;
    TLocationH* c = Chapter(g);
    const bool played = driver.Walkthrough(
        {Drop("Statute", "Pedestal1"), Drop("Statute", "Pedestal2"), Drop("Statute", "Pedestal4", 0.5f)});
    EXPECT_EQ(c->GetFiguresPlaced(), 4);
    EXPECT_TRUE(c->IsCorridorOpen());
    for (int i = 0; i < 100 && MajorHintShown(*c); ++i) g.Wait(0.1f);
    EXPECT_FALSE(MajorHintShown(*c)) << "the major-hint screen goes";
    g.Wait(3);
    return played && c->IsCorridorOpen();
}

bool ToCorridor(ChapterDriver& driver, GameHarness& g) { return GoTo(driver, g, 1) && Corridor(driver, g); }

// The gems clicked where they lie, [from, to) of the chapter's sixteen, the
// ones already found passed over.
bool FindGems(GameHarness& g, TLocationH& c, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const auto gem = Takeable(c.GetH3(), TLocationH::kGemItems[i].name);
        if (!gem) continue;
        if (!ClickOn(g, gem, 1.2f)) return false;
        EXPECT_FALSE(Takeable(c.GetH3(), TLocationH::kGemItems[i].name)) << TLocationH::kGemItems[i].name;
    }
    return true;
}

// The gate's first click starts the search; half the gems found.
bool GemSearchBegins(ChapterDriver& driver, GameHarness& g) {
    if (!GoTo(driver, g, 3) || !driver.Walkthrough({Click("GateAct", 2)})) return false;
    TLocationH* c = Chapter(g);
    EXPECT_TRUE(c->IsGemSearchStarted());
    EXPECT_TRUE(c->GetGemList() && c->GetGemList()->IsRunning()) << "the gems' list runs";
    return c->IsGemSearchStarted() && FindGems(g, *c, 0, TLocationH::kGemCount / 2);
}

// The rest of the gems: the pouch flies in and the small key may be taken.
bool GemSearchEnds(ChapterDriver& driver, GameHarness& g) {
    if (!GoTo(driver, g, 3)) return false;
    TLocationH* c = Chapter(g);
    // Into H3 during the search the list comes back once the HUD has changed.
    g.Seconds(Tesmi::TMenuWidget::kModeChangeTime + 0.5f);
    if (!FindGems(g, *c, 0, TLocationH::kGemCount)) return false;
    for (int i = 0; i < 60 && Carried(*c, "Gems") < 1; ++i) g.Wait(0.1f);
    EXPECT_TRUE(c->IsGemSearchDone());
    EXPECT_EQ(Carried(*c, "Gems"), 1) << "the pouch";
    if (!CloseQueuedTrophyPopups(g)) return false;
    CloseBubble(g);
    const bool taken = ClickOn(g, Takeable(c->GetH3(), "SmallKey"), 1.5f);
    EXPECT_EQ(Carried(*c, "SmallKey"), 1);
    return taken && c->IsGemSearchDone() && Carried(*c, "SmallKey") == 1;
}

// The small key opens H1's chest, which gives the third key.
bool SmallKey(ChapterDriver& driver, GameHarness& g) {
    if (!GoTo(driver, g, 1)) return false;
    TLocationH* c = Chapter(g);
    const bool played = driver.Walkthrough({Drop("SmallKey", "Chest", 2)});
    EXPECT_TRUE(c->IsH1ChestOpened());
    EXPECT_EQ(Carried(*c, "Key"), 3) << "the keys of H1, H2 and the chest";
    CloseBubble(g);
    return played && c->IsH1ChestOpened();
}

// The pouch onto the gate, a key into the first hole, two onto the gate.
bool Keys(ChapterDriver& driver, GameHarness& g) {
    if (!GoTo(driver, g, 3)) return false;
    TLocationH* c = Chapter(g);
    // The gem search's trophies may be announced once the pouch is in: a
    // player closes their pop-up before taking a key from the bar.
    const bool played = driver.Walkthrough({Drop("Gems", "GateAct", 1.5f)}) && CloseQueuedTrophyPopups(g) &&
                        driver.Walkthrough({Drop("Key", "GateKeyAct1"), Drop("Key", "GateAct"), Drop("Key", "GateAct", 6)});
    EXPECT_EQ(c->GetGatePhase(), 2) << "unlocked";
    EXPECT_EQ(c->GetKeysLeft(), 0);
    EXPECT_TRUE(ArrowShown(c->GetArrowI()));
    CloseBubble(g);
    // The gem search's trophies are announced once the HUD is quiet.
    return CloseQueuedTrophyPopups(g) && played && c->GetGatePhase() == 2;
}

bool Painting(ChapterDriver& driver, GameHarness& g) {
    if (!GoTo(driver, g, 3) || !driver.Walkthrough({Click("Painting1", 2)})) return false;
    CloseBubble(g);
    return true;
}

// The gate clicked without the trace found: the trace comes without points,
// and its text closed begins the end, until cutscene 6 is on top.
bool Gate(ChapterDriver& driver, GameHarness& g) {
    if (!GoTo(driver, g, 3) || !driver.Walkthrough({Click("GateAct", 1)})) return false;
    TLocationH* c = Chapter(g);
    EXPECT_TRUE(c && c->IsTraceFound());
    for (int i = 0; i < 40 && Chapter(g) == c && c->IsDescriptionShown(); ++i) {
        g.ClickAt(8, 8);
        g.Seconds(0.5f);
    }
    return driver.WaitForCutscene();
}

// Cutscene 6 waited out until chapter I is on top; a game continued after a
// close during the cutscene runs the transition to it again.
bool Cutscene6(ChapterDriver& driver, GameHarness& g) {
    if (Chapter(g) && !driver.WaitForCutscene()) return false;
    return driver.Walkthrough({WaitOutCutscene(), WaitForScreen("TLocationI")});
}

}  // namespace

void PlayOrderMelodies(GameHarness& g, int melodies) {
    auto* order = dynamic_cast<Tesmi::TH1OrderGame*>(g.TopScreen());
    for (int i = 0; i < 200 && order && !order->IsReady(); ++i) g.Frames(1);
    ASSERT_TRUE(order && order->IsReady()) << "the order game does not set up";
    // A player striking back what was heard needs one try a melody; more
    // than a few dozen means the notes are not heard right.
    for (int played = 0; melodies < 0 || played < melodies; ++played) {
        if (order->GetMelodiesLeft() <= 0 || order->IsClosing()) return;
        ASSERT_LT(played, 40) << "the melodies are not struck back: " << order->GetMelodiesLeft() << " left";
        // The melody heard, then struck back stalactite by stalactite.
        const std::size_t from = g.Sounds().size();
        g.Seconds(0.5f);
        for (int i = 0; i < 400 && (order->IsMelodyPlaying() || !order->IsMelodyStarted()); ++i) g.Wait(0.1f);
        ASSERT_FALSE(order->IsMelodyPlaying())
            << "the playback does not end: " << order->GetMelodiesLeft() << " left, started "
            << order->IsMelodyStarted() << ", closing " << order->IsClosing() << ", queue "
            << order->GetPlaybackQueue().size() << ", top " << (g.TopScreen() == order);
        const std::vector<int> heard = NotesHeard(g, from);
        if (heard.empty()) {
            std::ostringstream sounds;
            for (std::size_t i = from; i < g.Sounds().size(); ++i) sounds << " " << g.Sounds()[i].id;
            FAIL() << "no note heard; sounds:" << sounds.str();
        }
        for (int note : heard) {
            g.ClickObject("Stal" + std::to_string(note + 1));
            g.Frames(2);
        }
        // A melody struck without a mistake may earn a trophy: its pop-up closed.
        ASSERT_TRUE(CloseTrophyPopup(g, 1));
    }
}

void PlayTrapBoards(GameHarness& g) {
    for (int stage = 0; stage < 5; ++stage) {
        ASSERT_TRUE(CloseTrophyPopup(g, 1));
        Tesmi::TrapMiniGame* trap = WaitForBoard(g);
        if (!trap || HallTrapWon(g)) return;
        // A text the game shows first is closed by a click, as a player closes it.
        for (int i = 0; i < 5 && (trap->IsDescriptionShown() || trap->IsMessageShown()); ++i) {
            g.ClickAt(512, 150);
            g.Seconds(1);
        }
        Tesmi::TrapBoard copy = trap->Board();
        copy.SetView(nullptr);
        Tesmi::TrapSolution solution;
        ASSERT_TRUE(Tesmi::SolveTrapBoard(copy, solution));
        const int before = trap->GetStage();
        for (int step : solution.steps) {
            const bool figure = !Tesmi::TrapStepAndWait(copy, step).empty();
            g.ClickButton(Tesmi::TrapMiniGame::kFirstArrowId + step);
            g.Seconds(figure ? 2.5f : 0.6f);
        }
        for (int i = 0; i < 100 && Trap(g) == trap && trap->GetStage() == before; ++i) g.Wait(0.1f);
        if (Trap(g) != trap) return;
        const auto hint = trap->GetDescriptionHint();
        ASSERT_NE(trap->GetStage(), before)
            << "the board is not crossed: the heroine at " << trap->Board().HeroineX() << ", "
            << trap->Board().HeroineY() << ", " << solution.steps.size() << " steps, text "
            << (hint && hint->IsShowing() ? hint->GetText() : std::string("none")) << ", tutorial "
            << trap->IsTutorialRun();
    }
}

std::vector<WalkStage> ChapterHWalk() {
    return {{"H floor", Floor},
            {"H machete", Machete},
            {"H order game", OrderGame},
            {"H stairs", Stairs},
            {"H chest 1", Chest1},
            {"H chest 2", Chest2},
            {"H chest 3", Chest3Won},
            {"H chest 3 figure", Chest3Figure},
            {"H figures", ChestFigures},
            {"H corridor", ToCorridor},
            {"H gem search begins", GemSearchBegins},
            {"H gem search ends", GemSearchEnds},
            {"H small key", SmallKey},
            {"H keys", Keys},
            {"H painting", Painting},
            {"H gate", Gate},
            {"H cutscene 6", Cutscene6}};
}

std::string ChapterHSavedFields(Tesmi::GamesBase& screen) {
    auto* c = dynamic_cast<TLocationH*>(&screen);
    if (!c) return {};
    std::ostringstream out;
    out << "stalactites=" << c->GetStalactitesLeft() << " figures=" << c->GetFiguresPlaced()
        << " corridor=" << c->IsCorridorOpen() << " trap=" << c->IsTrapWon() << " chests=" << c->IsH2ChestOpened(0)
        << c->IsH2ChestOpened(1) << c->IsH2ChestOpened(2) << " stairs=" << c->GetStairsBuilt()
        << " search=" << c->IsGemSearchStarted() << c->IsGemSearchDone() << " small chest=" << c->IsH1ChestOpened()
        << " gate=" << c->GetGatePhase() << " keys=" << c->GetKeysLeft() << " trace=" << c->IsTraceFound();
    return out.str();
}

std::vector<WalkStage> ChapterHHallWalk() {
    return {{"H floor", Floor},    {"H machete", Machete}, {"H order game", OrderGame},
            {"H to H2", VisitH2}, {"H figures", Figures}, {"H corridor", Corridor}};
}

}  // namespace TestSupport
