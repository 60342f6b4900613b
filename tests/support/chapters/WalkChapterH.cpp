#include "support/chapters/WalkChapterH.h"
#include "support/chapters/TrophyPopups.h"

#include "chapters/LocationH/TLocationH.h"
#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "minigames/Melody/TH1OrderGame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "minigames/rules/TrapOracle.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"

#include <gtest/gtest.h>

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

// The notes of the stalactites that sounded from entry `from` of the run's sounds on.
std::vector<int> NotesHeard(const GameHarness& g, std::size_t from) {
    static const std::string kNote = "SND_ORDER_SOUND";
    std::vector<int> notes;
    for (std::size_t i = from; i < g.Sounds().size(); ++i)
        if (g.Sounds()[i].id.compare(0, kNote.size(), kNote) == 0)
            notes.push_back(std::stoi(g.Sounds()[i].id.substr(kNote.size())) - 1);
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

bool Floor(ChapterDriver&, GameHarness& g) {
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

}  // namespace

void PlayOrderMelodies(GameHarness& g, int melodies) {
    auto* order = dynamic_cast<Tesmi::TH1OrderGame*>(g.TopScreen());
    for (int i = 0; i < 200 && order && !order->IsReady(); ++i) g.Frames(1);
    ASSERT_TRUE(order && order->IsReady()) << "the order game does not set up";
    for (int played = 0; melodies < 0 || played < melodies; ++played) {
        if (order->GetMelodiesLeft() <= 0 || order->IsClosing()) return;
        // The melody heard, then struck back stalactite by stalactite.
        const std::size_t from = g.Sounds().size();
        g.Seconds(0.5f);
        for (int i = 0; i < 400 && (order->IsMelodyPlaying() || !order->IsMelodyStarted()); ++i) g.Wait(0.1f);
        ASSERT_FALSE(order->IsMelodyPlaying())
            << "the playback does not end: " << order->GetMelodiesLeft() << " left, started "
            << order->IsMelodyStarted() << ", closing " << order->IsClosing() << ", queue "
            << order->GetPlaybackQueue().size() << ", top " << (g.TopScreen() == order);
        const std::vector<int> heard = NotesHeard(g, from);
        ASSERT_FALSE(heard.empty());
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

std::vector<WalkStage> ChapterHHallWalk() {
    return {{"H floor", Floor},    {"H machete", Machete}, {"H order game", OrderGame},
            {"H to H2", VisitH2}, {"H figures", Figures}, {"H corridor", Corridor}};
}

}  // namespace TestSupport
