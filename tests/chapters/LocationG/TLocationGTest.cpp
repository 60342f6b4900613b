// Chapter G's set-up, switching and dungeon: what the set-up leaves, the
// notebook's records and the list's start on the entries into the cenote,
// the bar hidden until the HUD is back in its bar mode, the bats' checks
// away from the dungeon; then the riddle's win, the slots before and after
// the wheel's turn, wrong and right figures, and the paintings.
#include "GFixture.h"

#include "minigames/LetterRiddle/RiddleHarness.h"
#include "support/TestSupport.h"
#include "support/chapters/ChapterDSteps.h"

#include "game/HiddenObjectsList.h"
#include "graphics/widgets/Hint.h"
#include "game/Inventory.h"
#include "game/TakeUseGamesBaseHints.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommand.h"
#include "shell/TMenuWidget.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <set>

using namespace LocationGTest;

namespace {

using Tesmi::eUseDone;
using Tesmi::eUseNone;
using Tesmi::eUseRefused;

std::string SceneText(TLocationG& chapter, const char* key) {
    return chapter.GetG1().mScene->GetVarString(key, "");
}

// On the cursor, in the bar or flying into it.
bool Carried(TLocationG& chapter, const std::string& name) {
    if (chapter.GetHeldItem() && chapter.GetHeldItem()->GetName() == name) return true;
    const auto& bar = chapter.GetInventory();
    if (!bar) return false;
    for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
        for (const auto& item : bar->GetGroup(stack).mItems)
            if (item && item->GetName() == name) return true;
    for (const auto& flying : bar->GetFloating())
        if (flying.mItem && flying.mItem->GetName() == name) return true;
    return false;
}

// The wheel turned as a player turns it: the crank on its axis, the button pressed.
void TurnWheel(GameHarness& g, TLocationG& chapter) {
    ASSERT_EQ(UseOn(chapter, *Object(chapter.GetG1(), "Slot"), TLocationG::kCrank), eUseDone);
    const auto button = chapter.GetWheelButton();
    ASSERT_TRUE(button && button->mActive && button->mClickHandler);
    button->mClickHandler(*button);
    g.Seconds(4.5f);
}

bool MajorHintShown(TLocationG& chapter) {
    const auto screen = std::dynamic_pointer_cast<Tesmi::cFadingSceneScreen>(
        chapter.GetScreens() ? chapter.GetScreens()->FindScreen("MajorHint") : nullptr);
    return screen && screen->IsVisible() && screen->GetScene() == chapter.GetCriticalScene();
}

}  // namespace

TEST(TLocationG, SetUpAndSwitchingRecordTheSubLocationsAndStartTheListOnce) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationG* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        // The set-up: the dungeon, the machete, ten rows, nothing recorded yet.
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetG1());
        EXPECT_TRUE(Carried(*c, "Machete"));
        ASSERT_TRUE(c->GetList());
        EXPECT_EQ(c->GetList()->GetEntries().size(), 10u);
        EXPECT_TRUE(c->IsG1DiscoveryPending());
        EXPECT_TRUE(c->IsG2DiscoveryPending());
        EXPECT_FALSE(Discovered(g, "G1"));
        EXPECT_FALSE(Discovered(g, "G2"));
        ASSERT_TRUE(c->GetLever());
        EXPECT_FALSE(c->GetLever()->mPickable);
        // The list's pick hints come first, before the hint table's.
        ASSERT_GE(c->GetHintCount(), 10);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(c->GetHint(i)->mId, TLocationG::kFirstListHintId + i);
        CloseMessage(g);

        // A switch to the current sub-location changes nothing.
        c->SwitchSubLocation(&c->GetG1());
        EXPECT_TRUE(c->IsG1DiscoveryPending());

        // The first entry into the cenote records it; its message's close starts the list.
        g.ClickObject("Cenote");
        g.Seconds(0.5f);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetG2());
        EXPECT_TRUE(Discovered(g, "G2"));
        EXPECT_FALSE(c->IsG2DiscoveryPending());
        EXPECT_FALSE(c->GetList()->IsRunning()) << "the list waits for the message";
        ASSERT_TRUE(c->IsMessageShown());
        CloseMessage(g);
        g.Seconds(2);
        EXPECT_TRUE(c->GetList()->IsRunning());
        EXPECT_TRUE(c->GetList()->IsActive());
        EXPECT_EQ(c->GetHud()->GetMode(), 1);

        // Back in the dungeon: recorded on this first return; the bar comes
        // back when the HUD is in its bar mode again.
        g.ClickObject("DungeonDoor");
        g.Frames(1);
        EXPECT_TRUE(Discovered(g, "G1"));
        EXPECT_FALSE(c->GetInventory()->mActive);
        g.Seconds(2);
        EXPECT_EQ(c->GetHud()->GetMode(), 0);
        EXPECT_TRUE(c->GetInventory()->mActive);

        // Bats away from the dungeon: no flight, a saved check 40 to 64 s later in steps of 6.
        c->SwitchSubLocation(&c->GetG2());
        std::set<int> delays;
        for (int i = 0; i < 40; ++i) {
            const std::size_t before = c->GetTimedCommands().size();
            c->mMakeAnimBat();
            ASSERT_EQ(c->GetTimedCommands().size(), before + 1);
            delays.insert(int(std::lround(c->GetTimedCommands().back()->GetDelay())));
        }
        for (int delay : delays) EXPECT_TRUE(delay >= 40 && delay <= 64 && (delay - 40) % 6 == 0) << delay;
        EXPECT_GT(delays.size(), 2u);
        g.CloseWindow();
    });
}

// A player standing in the dungeon from its start hears a bat within 20 s,
// and again after a close and a Continue.
TEST(TLocationG, BatsFlyInTheDungeon) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationG* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        CloseMessage(g);
        const long before = TestSupport::ChapterD::SoundCount(g, "SND_COMMON_NETOPEREK");
        g.Wait(20);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetG1());
        EXPECT_GT(TestSupport::ChapterD::SoundCount(g, "SND_COMMON_NETOPEREK"), before) << "no bat flew";
        driver.Close();
    });
    driver.Run([&](GameHarness& g) {
        ASSERT_NE(TestSupport::ContinueChapter<TLocationG>(g), nullptr);
        CloseMessage(g);
        const long before = TestSupport::ChapterD::SoundCount(g, "SND_COMMON_NETOPEREK");
        g.Wait(25);
        EXPECT_GT(TestSupport::ChapterD::SoundCount(g, "SND_COMMON_NETOPEREK"), before) << "no bat flew after a Continue";
        driver.Close();
    });
}

// A later entry starts the list in the switch; so does a first entry that shows no message.
TEST(TLocationG, AnEntryIntoTheCenoteWithoutAMessageStartsTheList) {
    for (const bool firstShowsNone : {true, false}) {
        SCOPED_TRACE(firstShowsNone ? "a first entry without a message" : "a later entry");
        GameHarness game;
        ChapterDriver driver(game);
        driver.Run([&](GameHarness& g) {
            TLocationG* c = OpenChapter(driver, g);
            ASSERT_NE(c, nullptr);
            CloseMessage(g);
            if (firstShowsNone) {
                // Its start hint counted as shown: the first entry shows nothing.
                c->GetG2().mStartHintShown = true;
            } else {
                // Left before its message was closed: the list waits for the next entry.
                c->SwitchSubLocation(&c->GetG2());
                EXPECT_TRUE(c->IsMessageShown());
                c->SwitchSubLocation(&c->GetG1());
                EXPECT_FALSE(c->GetList()->IsRunning());
                g.Seconds(2);
            }
            c->SwitchSubLocation(&c->GetG2());
            EXPECT_FALSE(c->IsMessageShown());
            EXPECT_TRUE(c->GetList()->IsRunning());
            g.Seconds(2);
            EXPECT_TRUE(c->GetList()->IsActive());
            EXPECT_EQ(c->GetHud()->GetMode(), 1);
            g.CloseWindow();
        });
    }
}

// The cenote's start text lies over the dungeon's door: a click on its words
// there only closes it, and the player stays in the cenote. A game closed
// while it shows shows it again at the Continue.
TEST(TLocationG, TheCenotesStartTextClosesOnItsWordsAndComesAgainAfterAClose) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationG* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        CloseMessage(g);
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Walk("Cenote", 1.5f)}));
        ASSERT_EQ(c->GetCurrentSubGame(), &c->GetG2());
        ASSERT_TRUE(c->IsMessageShown());
        EXPECT_EQ(c->GetMessageHint()->GetText(), "G2_START_HINT");
        EXPECT_FALSE(c->GetG2().mStartHintShown) << "not seen until it closes";
        g.CloseWindow();
    });
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationG::kClassName));
        TLocationG* c = WaitForChapter(g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        ASSERT_EQ(c->GetCurrentSubGame(), &c->GetG2());
        ASSERT_TRUE(c->IsMessageShown()) << "the start text a close cut short comes again; seen: " << c->GetG2().mStartHintShown << " ready " << c->IsReady();
        ASSERT_EQ(c->GetMessageHint()->GetText(), "G2_START_HINT");
        // A point of the text's box over the door back to the dungeon.
        Tesmi::GamesBase::DescriptionRect box;
        ASSERT_TRUE(c->ShownTextBox(box));
        const auto door = Object(c->GetG2(), "DungeonDoor");
        ASSERT_TRUE(door && door->GetButton());
        const Tesmi::TPoint<int> at = door->GetButton()->GetAbsolutePosition();
        const float left = std::max(box.x, float(at.mX)), right = std::min(box.x + box.width, float(at.mX + door->GetButton()->mWidth));
        const float top = std::max(box.y, float(at.mY)), bottom = std::min(box.y + box.height, float(at.mY + door->GetButton()->mHeight));
        ASSERT_TRUE(left < right && top < bottom) << "the text lies over the door";
        g.ClickAt((left + right) / 2, (top + bottom) / 2);
        g.Seconds(3);
        EXPECT_FALSE(c->IsMessageShown());
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetG2()) << "the click on the text's words left the cenote";
        EXPECT_TRUE(c->GetG2().mStartHintShown);
        g.CloseWindow();
    });
}

TEST(TLocationG, RiddleWinGivesTheCrankAtTheDoorsAndLeavesThemDead) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationG* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        CloseMessage(g);
        c->mRiddleResult(false);
        EXPECT_TRUE(c->GetRiddleDoor()->mActive) << "a lost riddle changes nothing";
        c->mRiddleResult(true);
        EXPECT_FALSE(c->GetRiddleDoor()->mActive);
        EXPECT_TRUE(c->GetRiddleHint()->mDone);
        EXPECT_EQ(c->GetRiddleHint()->mCount, 0);
        g.Frames(2);
        EXPECT_FALSE(Carried(*c, "Crank")) << "the crank comes 0.1 s after the win";
        g.Seconds(0.2f);
        EXPECT_TRUE(Carried(*c, "Crank"));
        // The doors take no click any more.
        g.Seconds(2);
        const std::size_t screens = g.App().GetScreenStack().size();
        g.ClickObject("Riddle");
        g.Seconds(2);
        EXPECT_EQ(g.App().GetScreenStack().size(), screens);
        EXPECT_EQ(c->GetRiddleGame(), nullptr);
        g.CloseWindow();
    });
}

TEST(TLocationG, FigureSlotsRefuseUntilTheWheelTurnsThenCountTheirOwnFigures) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationG* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        CloseMessage(g);
        Tesmi::ItemSlot& bird = *c->GetBirdSlot();
        // The result of a use on the slot, and the text it shows (none: not taken, no text).
        struct Case {
            const Tesmi::sItemDef* item;
            const char* before;
            const char* after;
        };
        const Case cases[] = {
            {&TLocationG::kFigureSpider, "FigureSlotWarning", nullptr},
            {&TLocationG::kCrank, "CrankSlotWarning", nullptr},
            {&TLocationG::kLever, "LeverSlotWarning", "LeverSlotWarning"},
            {&TLocationG::kMachete, nullptr, nullptr},
        };
        const auto check = [&](bool turned) {
            for (const Case& k : cases) {
                // After the turn the slot takes figures: the spider's goes in below.
                if (turned && k.item == &TLocationG::kFigureSpider) continue;
                SCOPED_TRACE(k.item->name + (turned ? " after the turn" : " before the turn"));
                c->ShowDescriptionText("", 0);
                g.Seconds(0.5f);
                const char* warning = turned ? k.after : k.before;
                const Tesmi::eUseResult result = UseOn(*c, bird, *k.item);
                if (warning) {
                    EXPECT_EQ(result, eUseRefused);
                    EXPECT_EQ(Description(*c), SceneText(*c, warning));
                } else {
                    EXPECT_NE(result, eUseDone);
                    EXPECT_EQ(Description(*c), "");
                }
                EXPECT_FALSE(bird.GetItem()) << "nothing is taken";
            }
        };
        check(false);
        EXPECT_FALSE(c->GetWheelButton()->mActive);
        TurnWheel(g, *c);
        EXPECT_FALSE(c->GetWheelButton()->mActive);
        EXPECT_EQ(Description(*c), SceneText(*c, "CrankMovedHint"));
        check(true);

        // The bird in the spider's slot: in, at the slot, with its sound, not counted.
        Tesmi::ItemSlot& spider = *c->GetSpiderSlot();
        const long inserts = TestSupport::ChapterD::SoundCount(g, "SND_MG_FIGURE_INSERT");
        UseOn(*c, spider, TLocationG::kFigureBird);
        ASSERT_TRUE(spider.GetItem());
        EXPECT_EQ(spider.GetItem()->GetName(), TLocationG::kFigureBird.name);
        EXPECT_EQ(spider.GetItem()->GetTranslationAbsolute().x, spider.GetTranslationAbsolute().x);
        EXPECT_EQ(spider.GetItem()->GetTranslationAbsolute().y, spider.GetTranslationAbsolute().y);
        g.Frames(2);
        EXPECT_EQ(TestSupport::ChapterD::SoundCount(g, "SND_MG_FIGURE_INSERT"), inserts + 1);
        EXPECT_EQ(c->GetFiguresPlaced(), 0);
        EXPECT_FALSE(spider.mLocked);
        g.CloseWindow();
    });
}

TEST(TLocationG, TheThirdRightFigureInAnyOrderLocksTheSlotsAndBringsTheRope) {
    using Order = std::array<int, 3>;
    for (const Order& order : {Order{0, 1, 2}, Order{2, 0, 1}, Order{1, 2, 0}}) {
        SCOPED_TRACE("order " + std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
        GameHarness game;
        ChapterDriver driver(game);
        driver.Run([&](GameHarness& g) {
            TLocationG* c = OpenChapter(driver, g);
            ASSERT_NE(c, nullptr);
            CloseMessage(g);
            TurnWheel(g, *c);
            const boost::shared_ptr<Tesmi::ItemSlot> slots[] = {c->GetBirdSlot(), c->GetSpiderSlot(),
                                                                c->GetTurtleSlot()};
            const Tesmi::sItemDef* figures[] = {&TLocationG::kFigureBird, &TLocationG::kFigureSpider,
                                                &TLocationG::kFigureTurtle};
            const float teethY = c->GetFaceTeeth()->GetTranslationAbsolute().y;
            for (int step = 0; step < 3; ++step) {
                const int n = order[std::size_t(step)];
                EXPECT_EQ(UseOn(*c, *slots[n], *figures[n]), eUseDone);
                EXPECT_EQ(c->GetFiguresPlaced(), step + 1);
                EXPECT_TRUE(slots[n]->mLocked);
                EXPECT_TRUE(slots[n]->GetItem() && !slots[n]->GetItem()->mVisible);
                EXPECT_EQ(slots[n]->GetHint(), SceneText(*c, "FigureOkHint"));
                if (step < 2) {
                    EXPECT_FALSE(MajorHintShown(*c));
                }
            }
            for (const auto& slot : slots) EXPECT_TRUE(slot->mLocked);
            g.Seconds(0.5f);
            EXPECT_TRUE(MajorHintShown(*c));
            g.Seconds(4);
            EXPECT_NEAR(c->GetFaceTeeth()->GetTranslationAbsolute().y - teethY, 20.0f, 0.01f);
            bool rope = false;
            for (const auto& object : c->GetG1().mContainer->GetObjects())
                rope = rope || (object && object->GetName() == "Rope");
            EXPECT_TRUE(rope);
            g.CloseWindow();
        });
    }
}

// The lianas refuse the machete; the paintings give one observation between them.
TEST(TLocationG, LianasRefuseTheMacheteAndThePaintingsGiveOneObservation) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationG* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        CloseMessage(g);
        const auto liana = Object(c->GetG1(), "03");
        ASSERT_TRUE(liana);
        EXPECT_EQ(UseOn(*c, *liana, TLocationG::kMachete), eUseRefused);
        EXPECT_EQ(Description(*c), SceneText(*c, "MacheteLianasHint"));
        EXPECT_EQ(UseOn(*c, *liana, TLocationG::kCrank), eUseNone);

        const auto observed = [&] {
            const auto& notes = g.App().GetNotebookInfo()->GetNotes();
            return std::count_if(notes.begin(), notes.end(),
                                 [](const Tesmi::sNotebookNote& note) { return note.mName == "G1_Observation1"; });
        };
        const auto before = observed();
        g.ClickObject("01");
        g.Seconds(3);
        EXPECT_TRUE(c->IsObservation1Done());
        EXPECT_EQ(observed(), before + 1);
        g.ClickObject("02");
        g.Seconds(3);
        EXPECT_EQ(observed(), before + 1);
        g.CloseWindow();
    });
}

// A dungeon without the riddle's picture, the wheel's picture and fader, the
// face, the closers and the circles: the handlers skip what is missing and
// do the rest.
TEST(TLocationG, MissingPicturesAndClipsAreSkipped) {
    std::ifstream in(TestSupport::DemoDataFolder() + "/properties/SceneG1.xml");
    std::string scene, line;
    bool inFace = false;
    while (std::getline(in, line)) {
        if (line.find("<clip name=\"Face\"") != std::string::npos) inFace = true;
        const bool dropped = inFace || line.find("<ImageEx name=\"Riddle\"") != std::string::npos ||
                             line.find("name=\"Ok\"") != std::string::npos ||
                             line.find("<InfFader name=\"Fader\"") != std::string::npos ||
                             line.find("name=\"Closer") != std::string::npos ||
                             line.find("name=\"Circle") != std::string::npos;
        if (inFace && line == "    </clip>") inFace = false;
        if (!dropped) scene += line + "\n";
    }
    ASSERT_EQ(scene.find("Teeth"), std::string::npos);
    TestSupport::TempDir content;
    RiddleTest::WriteContentWith(content.Path(), {{"properties/SceneG1.xml", scene}});
    GameHarness game;
    game.Run(
        [&](GameHarness& g) {
            // The profile seeded at the chapter, then Play.
            Tesmi::GamesBase::AddCompletedGame("AncientChest");
            g.Profile()->msCurLocation = TLocationG::kClassName;
            g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
            TLocationG* c = WaitForChapter(g);
            ASSERT_NE(c, nullptr);
            CloseMessage(g);
            EXPECT_FALSE(c->GetFaceTeeth());
            c->mRiddleResult(true);
            g.Seconds(1);
            EXPECT_FALSE(c->GetRiddleDoor()->mActive);
            EXPECT_TRUE(Carried(*c, "Crank"));
            TurnWheel(g, *c);
            EXPECT_FALSE(c->GetBirdSlot()->mLocked);
            EXPECT_EQ(UseOn(*c, *c->GetBirdSlot(), TLocationG::kFigureBird), eUseDone);
            EXPECT_EQ(UseOn(*c, *c->GetSpiderSlot(), TLocationG::kFigureSpider), eUseDone);
            EXPECT_EQ(UseOn(*c, *c->GetTurtleSlot(), TLocationG::kFigureTurtle), eUseDone);
            EXPECT_EQ(c->GetFiguresPlaced(), 3);
            g.Seconds(0.5f);
            EXPECT_TRUE(MajorHintShown(*c));
            g.CloseWindow();
        },
        content.Path());
}
