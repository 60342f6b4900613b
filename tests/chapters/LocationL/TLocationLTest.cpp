// Chapter L's life cycle (cutscene 9 once per profile, the set-up under it,
// a continued game), the puzzles of L1 up to the inner doors, the warnings,
// the end of the game and the registered names.
#include "LFixture.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <cstdint>
#include <sstream>

#include "../ChapterCallbackRecords.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "profile/CatalogueTrophies.h"
#include "profile/TrophyBase.h"
#include "profile/TrophyCatalogue.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/SaveArchive.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuWidget.h"
#include "support/chapters/ChapterCallbackNames.h"
#include "support/ArchiveBytes.h"

using namespace LocationLTest;

namespace {

using Tesmi::eUseDone;
using Tesmi::eUseNone;
using Tesmi::eUseRefused;

// The toolbox, doormat, key and fence done: the chest and inner doors open to play.
void OpenTheCourtyard(GameHarness& g, TLocationL& c) {
    Click(*Object(c, "L1Toolbox"));
    Click(*Object(c, "L1Doormat"));
    g.Seconds(2);
    boost::shared_ptr<Tesmi::Item> key = MakeItem(c, TLocationL::kKey);
    EXPECT_EQ(Use(*Object(c, "L1Doors"), key), eUseDone);
    EXPECT_FALSE(key) << "the key is used up";
    boost::shared_ptr<Tesmi::Item> pincers = MakeItem(c, TLocationL::kPincers);
    EXPECT_EQ(Use(*Object(c, "L1Fence"), pincers), eUseDone);
    EXPECT_FALSE(pincers) << "the pincers are used up";
}

// The chapter's block as its save operation writes it.
std::string LBlock(TLocationL& c) {
    return TestSupport::SavedBlock(c);
}

// The same fields written one by one in the block's five steps.
std::string LBlockInItsSteps(TLocationL& c) {
    return TestSupport::ArchiveBytes([&](Tesmi::SaveOArchive& ar) {
        for (int n = 0; n < 5; ++n) ar & c.GetObject(n);          // 1
        for (int n = 0; n < 2; ++n) ar & c.GetMinigamePointer(n);  // 2
        for (int n = 0; n < 2; ++n) ar & c.GetHint(n);             // 3
        for (int n = 0; n < 5; ++n) {                              // 4
            const bool flag = c.GetPuzzleFlag(n);
            ar & flag;
        }
        const std::int32_t stages = c.GetChestStagesSolved();
        ar & stages;                                               // 5
    });
}

}  // namespace

// A profile sees cutscene 9 once: the value is set as the chapter is
// attached, the set-up runs under the cutscene, and a continued game starts
// at once with the chapter's state restored. The chapter's block holds its
// five steps in their order right after the set-up, with the courtyard open
// and read back.
TEST(TLocationL, Cutscene9PlaysOncePerProfileAndAContinuedGameRestoresTheCourtyard) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        g.Profile()->msCurLocation = TLocationL::kClassName;
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
        bool shown = false;
        for (int i = 0; i < 300 && !shown; ++i) {
            shown = OnStack<Tesmi::Cutscene>(g) == 1;
            if (!shown) g.Frames(1);
        }
        EXPECT_TRUE(shown) << "cutscene 9 is pushed";
        EXPECT_TRUE(g.Profile()->GetBool(TLocationL::kCutsceneSeenKey, false)) << "set before it has played";
        TLocationL* c = WaitForChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetL1());
        EXPECT_EQ(Bar(*c), std::vector<std::string>{"Machete"});
        for (const char* name : {"L1Toolbox", "L1Doormat", "L1Doors"}) EXPECT_TRUE(Object(*c, name)->mActive) << name;
        for (int n = 0; n < 5; ++n) {
            ASSERT_TRUE(c->GetObject(n)) << n;
            EXPECT_FALSE(c->GetObject(n)->mActive) << n;
            EXPECT_FALSE(c->GetPuzzleFlag(n)) << n;
        }
        EXPECT_FALSE(c->GetMinigamePointer(0) || c->GetMinigamePointer(1));
        const std::string setUp = LBlock(*c);
        EXPECT_EQ(setUp, LBlockInItsSteps(*c)) << "right after the set-up";
        WaitOutCutscenes(g);
        OpenTheCourtyard(g, *c);
        EXPECT_TRUE(Carries(*c, "Pincers")) << "from the toolbox";
        EXPECT_TRUE(Lies(*c, "Key")) << "under the doormat";
        EXPECT_EQ(LBlock(*c), LBlockInItsSteps(*c)) << "in play";
        EXPECT_NE(LBlock(*c), setUp);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        TLocationL* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0) << "no cutscene 9 again";
        EXPECT_EQ(LBlock(*c), LBlockInItsSteps(*c)) << "read back in the same order";
        for (int index : {TLocationL::kChest, TLocationL::kFigures, TLocationL::kDoors2})
            EXPECT_TRUE(c->GetObject(index)->mActive) << index;
        EXPECT_FALSE(c->GetObject(TLocationL::kFence)->mActive);
        ASSERT_TRUE(c->GetMinigamePointer(0) && c->GetMinigamePointer(1));
        EXPECT_TRUE(c->GetMinigamePointer(0)->IsActive() && c->GetMinigamePointer(1)->IsActive());
        ASSERT_TRUE(c->GetHint(0) && c->GetHint(1));
        EXPECT_FALSE(c->GetRotateGame() || c->GetTrapGame()) << "the minigames are made anew";
        // The chest's click pushes the rotation game once, however often it comes.
        Click(*c->GetObject(TLocationL::kChest));
        c->mL1LaunchMinigame1(*c->GetObject(TLocationL::kChest));
        EXPECT_TRUE(c->GetRotateGame());
        g.Seconds(2);
        EXPECT_EQ(OnStack<Tesmi::TRotateGame>(g), 1);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The items on the objects, as a table: the key and pincers used up, the
// wrong tools refused with their warnings, other items not taken.
TEST(TLocationL, ToolsAreTakenWhereTheyBelongAndRefusedWithTheirWarnings) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationL* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        WaitOutCutscenes(g);
        struct Case {
            const char* object;
            const Tesmi::sItemDef* item;
            Tesmi::eUseResult result;
            // The scene's text the refusal shows.
            const char* warning;
        };
        const Case cases[] = {
            {"L1Doors", &TLocationL::kPincers, eUseRefused, "PincersDoorsWarning"},
            {"L1Doors", &TLocationL::kMachete, eUseNone, nullptr},
            {"L1Doors", &TLocationL::kDoorHandle, eUseNone, nullptr},
            {"L1Toolbox", &TLocationL::kMachete, eUseRefused, "MacheteToolboxWarning"},
            {"L1Toolbox", &TLocationL::kKey, eUseNone, nullptr},
            {"L1Doormat", &TLocationL::kMachete, eUseRefused, "MacheteDoormatWarning"},
            {"L1Doormat", &TLocationL::kPincers, eUseRefused, "PincersDoormatWarning"},
            {"L1Figures", &TLocationL::kMachete, eUseRefused, "MacheteFiguresWarning"},
            {"L1Doormat2", &TLocationL::kPincers, eUseRefused, "PincersDoormatWarning"},
            {"L1Figures", &TLocationL::kKey, eUseNone, nullptr},
            {"L1Fence", &TLocationL::kMachete, eUseRefused, "MacheteFenceWarning"},
            {"L1Fence", &TLocationL::kKey, eUseNone, nullptr},
            {"L1Chest", &TLocationL::kMachete, eUseNone, nullptr},
            {"L1Doors2", &TLocationL::kKey, eUseNone, nullptr},
        };
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.object) + " " + test.item->name);
            boost::shared_ptr<Tesmi::Item> held = MakeItem(*c, *test.item);
            EXPECT_EQ(Use(*Object(*c, test.object), held), test.result);
            EXPECT_TRUE(held) << "kept in the hand";
            if (test.warning) {
                EXPECT_EQ(Described(*c), c->GetL1().mScene->GetVarString(test.warning, ""));
                EXPECT_FALSE(Described(*c).empty());
            }
        }
        // The door handle before the trap is undone: refused and kept.
        OpenTheCourtyard(g, *c);
        boost::shared_ptr<Tesmi::Item> handle = MakeItem(*c, TLocationL::kDoorHandle);
        EXPECT_EQ(Use(*c->GetObject(TLocationL::kDoors2), handle), eUseRefused);
        EXPECT_TRUE(handle);
        EXPECT_EQ(Described(*c), c->GetL1().mScene->GetVarString("CantGoHint", ""));
        EXPECT_FALSE(Object(*c, "L1Doors")->mActive);
        EXPECT_FALSE(c->GetObject(TLocationL::kFence)->mActive);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The chest: stage reports record the count until all are solved; the handle
// comes 2.2 s later, also across a close and Continue; later reports and
// clicks change nothing.
TEST(TLocationL, TheChestGivesTheHandleOnceEvenAcrossAContinue) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationL* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        WaitOutCutscenes(g);
        OpenTheCourtyard(g, *c);
        Tesmi::ActiveObject& chest = *c->GetObject(TLocationL::kChest);
        c->mL1ChestGameWin(chest, 1, false);
        EXPECT_EQ(c->GetChestStagesSolved(), 1);
        EXPECT_FALSE(c->GetPuzzleFlag(2));
        c->mL1ChestGameWin(chest, 3, true);
        EXPECT_TRUE(c->GetPuzzleFlag(2));
        EXPECT_TRUE(chest.mClickHandler.empty() && chest.mUseHandler.empty());
        EXPECT_FALSE(c->GetMinigamePointer(0)->IsActive());
        EXPECT_EQ(c->GetHint(0)->mCount, 0);
        c->mL1ChestGameWin(chest, 1, false);
        EXPECT_EQ(c->GetChestStagesSolved(), 3) << "a report after the chest opened changes nothing";
        g.Seconds(1);
        EXPECT_FALSE(Carries(*c, "DoorHandle"));
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        TLocationL* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->GetPuzzleFlag(2));
        g.Seconds(3);
        EXPECT_TRUE(Carries(*c, "DoorHandle")) << "spawned after the Continue";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The chest and the inner doors open their minigames with a press, which
// shows their words first: the words go with the click, and the courtyard
// shows none when the minigame is left.
TEST(TLocationL, AMinigamesOpenerShowsNoWordsWhenItsMinigameCloses) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationL* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        WaitOutCutscenes(g);
        OpenTheCourtyard(g, *c);
        CloseBubbles(g, *c);
        for (int index : {TLocationL::kChest, TLocationL::kDoors2}) {
            SCOPED_TRACE(index);
            ASSERT_TRUE(c->GetObject(index)->OnClick());
            g.Seconds(2);
            ASSERT_NE(g.TopScreen(), c) << "the minigame is open";
            g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameExitButton]);
            for (int i = 0; i < 300 && g.TopScreen() != c; ++i) g.Frames(1);
            ASSERT_EQ(g.TopScreen(), c);
            EXPECT_FALSE(c->IsDescriptionShown()) << "the words waited under the minigame and pop up now";
            g.Seconds(0.5f);
            EXPECT_FALSE(c->IsDescriptionShown());
            g.Wait(4);
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The inner doors: after the trap only their text; the handle opens them,
// "LevelWin" and 3 s later the end, also across a close and Continue in that
// pause: the finish reported once, the profile reset, cutscene 10 and the
// credits, and the menu on top.
TEST(TLocationL, TheHandleOnTheInnerDoorsEndsTheGameAcrossAContinue) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationL* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        WaitOutCutscenes(g);
        OpenTheCourtyard(g, *c);
        c->mL1TrapGameWin();
        EXPECT_TRUE(c->GetPuzzleFlag(4));
        EXPECT_FALSE(c->GetMinigamePointer(1)->IsActive());
        Click(*c->GetObject(TLocationL::kDoors2));
        EXPECT_EQ(Described(*c), "L1_INNER_DOOR") << "the inner doors' text alone";
        EXPECT_FALSE(c->IsPushPending());
        g.Seconds(2);
        EXPECT_EQ(OnStack<Tesmi::TrapMiniGame>(g), 0) << "the won trap is not opened again";
        boost::shared_ptr<Tesmi::Item> handle = MakeItem(*c, TLocationL::kDoorHandle);
        EXPECT_EQ(Use(*c->GetObject(TLocationL::kDoors2), handle), eUseDone);
        EXPECT_FALSE(handle);
        g.Seconds(2);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        TLocationL* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        for (int i = 0; i < 30 && !c->IsHandOverStarted(); ++i) g.Seconds(1);
        EXPECT_TRUE(c->IsHandOverStarted()) << "the end follows the Continue";
        EXPECT_FALSE(g.Profile()->GetBool(TLocationL::kCutsceneSeenKey, false)) << "the progress is reset";
        EXPECT_TRUE(g.Profile()->msCurLocation.empty());
        c->mFinalAction();
        for (int i = 0; i < 120 && Chapter(g); ++i) {
            g.Seconds(1);
            g.ClickAt(512, 700);
        }
        EXPECT_EQ(Chapter(g), nullptr) << "the chapter removed itself";
        EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0);
        EXPECT_NE(g.Menu(), nullptr);
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationL, RegistersItsTwentyFiveNamesInOrderAndItsExportKey) {
    std::vector<std::string> expected, registered;
    for (const auto& entry : TestSupport::ChapterCallbackNames())
        if (std::string(entry.name).rfind("TLocationL::", 0) == 0) expected.push_back(entry.name);
    for (const auto* info : nsFunctionInfo::FunctionInfoRegistry())
        if (info->GetName().rfind("TLocationL::", 0) == 0) registered.push_back(info->GetName());
    EXPECT_EQ(expected.size(), 25u);
    EXPECT_EQ(registered, expected);

    const auto chapter = boost::make_shared<TLocationL>();
    const std::string bytes =
        SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << boost::shared_ptr<Tesmi::GamesBase>(chapter); });
    boost::shared_ptr<Tesmi::GamesBase> made;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> made; });
    ASSERT_NE(dynamic_cast<TLocationL*>(made.get()), nullptr);
    EXPECT_EQ(std::string(made->GetClassName()), "TLocationL");
}

// The end counts L's finish on the trophies of the play-through that ends:
// a speed trophy one completion short is finished by it and kept at the
// front with its counters; the trophies left open are made anew, zeroed, in
// id order; the named values (the notebook's discoveries among them) and the
// current location are cleared.
TEST(TLocationL, TheEndFinishesASpeedTrophyAndMakesTheOpenTrophiesAnew) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationL* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        WaitOutCutscenes(g);
        const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
        std::shared_ptr<Tesmi::SpeedTrophy> speed;
        for (const auto& trophy : profile->mTrophies)
            if (auto s = std::dynamic_pointer_cast<Tesmi::SpeedTrophy>(trophy); s && !speed) speed = s;
        ASSERT_TRUE(speed);
        for (int i = 1; i < speed->GetRequired(); ++i) speed->AddTime(1.0f, true);
        ASSERT_TRUE(speed->IsOpen());
        const int required = speed->GetRequired();
        std::shared_ptr<Tesmi::Trophy> open;
        for (const auto& trophy : profile->mTrophies)
            if (trophy != speed && !open) open = trophy;
        // A discovery of the notebook, kept among the named values.
        Tesmi::NotebookInfo* notebook = g.App().GetNotebookInfo();
        ASSERT_TRUE(notebook && !notebook->GetLocations().empty());
        notebook->DiscoverLocation(notebook->GetLocations().front().mCode);
        const auto discoveries = [&profile] {
            int count = 0;
            for (const auto& [key, value] : profile->m_Vars) count += key.rfind("NOTEBOOK_LOC_DISCOV_", 0) == 0;
            return count;
        };
        ASSERT_GT(discoveries(), 0);
        OpenTheCourtyard(g, *c);
        c->mL1TrapGameWin();
        c->mL1ChestGameWin(*c->GetObject(TLocationL::kChest), 3, true);
        g.Seconds(3);
        boost::shared_ptr<Tesmi::Item> handle = MakeItem(*c, TLocationL::kDoorHandle);
        EXPECT_EQ(Use(*c->GetObject(TLocationL::kDoors2), handle), eUseDone);
        for (int i = 0; i < 30 && !c->IsHandOverStarted(); ++i) g.Seconds(0.5f);
        ASSERT_TRUE(c->IsHandOverStarted());
        EXPECT_TRUE(speed->IsFinished()) << "L's finish completes it";
        EXPECT_EQ(speed->GetTotal(), required);
        ASSERT_FALSE(profile->mTrophies.empty());
        EXPECT_EQ(profile->mTrophies.front(), speed) << "finished trophies first";
        bool opened = false;
        int lastOpenId = -1;
        for (const auto& trophy : profile->mTrophies) {
            auto* base = dynamic_cast<Tesmi::TrophyBase*>(trophy.get());
            ASSERT_NE(base, nullptr);
            if (base->IsOpen()) {
                opened = true;
                EXPECT_GT(base->GetId(), lastOpenId) << "the open trophies in id order";
                lastOpenId = base->GetId();
            } else {
                EXPECT_FALSE(opened) << "a finished trophy after an open one";
            }
            EXPECT_NE(trophy, open) << "the open trophies are made anew";
        }
        EXPECT_EQ(discoveries(), 0) << "the notebook's discoveries are cleared";
        EXPECT_FALSE(profile->GetBool(TLocationL::kCutsceneSeenKey, false));
        EXPECT_TRUE(profile->msCurLocation.empty());
        EXPECT_EQ(profile->mTrophies.size(), static_cast<std::size_t>(Tesmi::kTrophyCount));
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Made and not yet set up, the chapter has L1 current with an empty scene
// and draws nothing, and its rat has nothing to walk; once the end goes to the next scene no sub-scene is
// current, so nothing is drawn either.
TEST(TLocationL, L1IsCurrentAndEmptyBeforeTheSetUpAndNoSubSceneAfterTheEnd) {
    const auto chapter = boost::make_shared<TLocationL>();
    EXPECT_EQ(chapter->GetCurrentSubGame(), &chapter->GetL1());
    EXPECT_FALSE(chapter->IsSetUp());
    ASSERT_TRUE(chapter->GetL1().mScene);
    EXPECT_FALSE(chapter->GetL1().mScene->IsLoaded());
    // No "_root.rat" in the scene: no walk and no next one.
    chapter->mL1RatAnim();
    EXPECT_TRUE(chapter->GetTimedCommands().empty());
    chapter->mGoNextScene();
    EXPECT_EQ(chapter->GetCurrentSubGame(), nullptr);
}

// Without a current profile cutscene 9 plays every time the chapter is
// attached and nothing is recorded; the end then leaves the trophies, the
// named values, the current location and the profile's files alone, and
// still plays cutscene 10 and the credits back to the menu, which an exit
// asked for once the end has begun does not cut short.
TEST(TLocationL, WithoutAProfileCutscene9PlaysEveryTimeAndTheEndLeavesTheProfileAlone) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
        ASSERT_TRUE(profile);
        profile->msCurLocation = "TLocationK";
        profile->SetBool("KeptValue", true);
        const std::vector<std::shared_ptr<Tesmi::Trophy>> trophies = profile->mTrophies;
        const auto values = profile->m_Vars;
        const std::vector<std::string> files = g.UserFiles();
        Tesmi::GamesBase::SetCurrentProfile(nullptr);

        TLocationL* c = nullptr;
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(visit);
            g.PushScreen(std::make_shared<TLocationL>(&g.App()));
            bool shown = false;
            for (int i = 0; i < 300 && !shown; ++i) {
                shown = OnStack<Tesmi::Cutscene>(g) == 1;
                if (!shown) g.Frames(1);
            }
            EXPECT_TRUE(shown) << "cutscene 9 plays";
            WaitOutCutscenes(g);
            c = WaitForChapter(g);
            ASSERT_NE(c, nullptr);
            EXPECT_FALSE(profile->GetBool(TLocationL::kCutsceneSeenKey, false)) << "nothing recorded";
            if (visit == 0) {
                c->Leave();
                for (int i = 0; i < 300 && Chapter(g); ++i) g.Frames(1);
                ASSERT_EQ(Chapter(g), nullptr);
            }
        }

        const std::size_t from = g.ScreenLog().size();
        c->mFinalAction();
        EXPECT_TRUE(c->IsHandOverStarted());
        // An exit to the menu once the end has begun does nothing.
        c->Leave();
        EXPECT_EQ(profile->mTrophies, trophies) << "no trophy made anew";
        EXPECT_EQ(profile->m_Vars, values);
        EXPECT_EQ(profile->msCurLocation, "TLocationK");
        for (int i = 0; i < 120 && Chapter(g); ++i) {
            g.Seconds(1);
            g.ClickAt(512, 700);
        }
        EXPECT_EQ(Chapter(g), nullptr) << "cutscene 10, the credits and the menu";
        EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0);
        const auto logged = [&](const std::string& entry) {
            return std::count(g.ScreenLog().begin() + static_cast<long>(from), g.ScreenLog().end(), entry);
        };
        EXPECT_EQ(logged("remove Cutscene"), 2) << "cutscene 10 and the credits, once each";
        EXPECT_EQ(logged("remove TLocationL"), 1);
        EXPECT_EQ(g.UserFiles(), files) << "no file deleted or written";
        EXPECT_EQ(profile->mTrophies, trophies);
        Tesmi::GamesBase::SetCurrentProfile(profile);
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The window closed during the ending, in cutscene 10 and in the credits,
// and Yes answered: the game is over, so the next start has no chapter to
// continue and no saved game of the ended chapter; Play starts a new game.
TEST(TLocationL, AGameClosedDuringTheEndingContinuesAtTheMenuWithNoChapterSave) {
    for (const bool inCredits : {false, true}) {
        SCOPED_TRACE(inCredits ? "in the credits" : "in cutscene 10");
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationL* c = OpenChapter(g);
            ASSERT_NE(c, nullptr);
            WaitOutCutscenes(g);
            c = WaitForChapter(g);
            ASSERT_NE(c, nullptr);
            c->mFinalAction();
            for (int i = 0; i < 100 && OnStack<Tesmi::Cutscene>(g) == 0; ++i) g.Frames(1);
            g.Seconds(2);
            if (inCredits) {
                const std::shared_ptr<Tesmi::Cutscene> closing = c->GetCutscene();
                for (int i = 0; i < 60 && c->GetCutscene() == closing; ++i) {
                    g.Seconds(1);
                    g.ClickAt(512, 700);
                }
                ASSERT_NE(c->GetCutscene(), closing) << "the credits do not come";
                g.Seconds(2);
            }
            ASSERT_EQ(OnStack<Tesmi::Cutscene>(g), 1);
            g.CloseWindow();
        });
        ASSERT_FALSE(game.HitFrameLimit());
        const std::vector<std::string> files = game.UserFiles();
        EXPECT_EQ(std::count_if(files.begin(), files.end(),
                                [](const std::string& file) { return file.find(".locsave") != std::string::npos; }),
                  0)
            << "a saved game of the ended chapter";
        game.Run([&](GameHarness& g) {
            ASSERT_NE(g.Menu(), nullptr);
            EXPECT_EQ(g.Profile()->msCurLocation, "") << "a chapter to continue";
            g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
            for (int i = 0; i < 300 && g.Profile()->msCurLocation.empty(); ++i) g.Frames(1);
            EXPECT_EQ(g.Profile()->msCurLocation, "TLocationA") << "Play starts a new game";
            // The new game's cutscene set up: a close asks and Yes quits.
            g.Seconds(3);
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}
