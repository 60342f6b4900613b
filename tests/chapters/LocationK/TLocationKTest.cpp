// Chapter K's set-up, the switch between its sub-scenes with the chapter
// cutscene, the puzzles of its hall K1 (figures, lightning, pylons, gate,
// secret doors, essences, paintings, the machete's warnings) and the
// chapter's part of the saved game.
#include "KFixture.h"

#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "scenegraph/SaveArchive.h"
#include "shell/Cutscene.h"
#include "support/chapters/ChapterDSteps.h"
#include "support/ArchiveBytes.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <cstdint>

#include <filesystem>
#include <sstream>
#include <utility>

using namespace LocationKTest;

namespace {

using Tesmi::eUseDone;
using Tesmi::eUseNone;
using Tesmi::eUseRefused;

// The words the door's hover bubble shows.
std::wstring HoverWords(GameHarness& g, TLocationK& c, int door) {
    std::string id = c.GetSecretDoor(door)->mContext;
    if (id.rfind("L#", 0) == 0) id.erase(0, 2);
    return id.empty() ? std::wstring() : g.App().GetText(id);
}

bool ArrowOn(const boost::shared_ptr<Tesmi::ChangeLocationPtr>& arrow) {
    return arrow && arrow->mObject && !arrow->mObject->mEnterHandler.empty();
}

// The demo content with K2's HUD clip at (3, 5) and its items layer at
// (7, 9); the rest linked to the demo's own files.
void WriteContentWithMovedLayers(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path data = fs::canonical(TestSupport::DemoDataFolder());
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename() != "properties")
            fs::create_directory_symlink(entry.path(), fs::path(folder) / entry.path().filename());
    const fs::path properties = fs::path(folder) / "properties";
    fs::create_directory(properties);
    for (const auto& entry : fs::directory_iterator(data / "properties")) {
        if (entry.path().filename() == "SceneK2.xml") continue;
        if (entry.is_directory())
            fs::create_directory_symlink(entry.path(), properties / entry.path().filename());
        else
            fs::create_symlink(entry.path(), properties / entry.path().filename());
    }
    std::string scene = TestSupport::ReadFile((data / "properties/SceneK2.xml").string());
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"<clip name=\"Menu\" transx=\"0\" transy=\"0\"/>",
                                                                     "<clip name=\"Menu\" transx=\"3\" transy=\"5\"/>"},
                                   {"<clip name=\"Items\" transx=\"0\" transy=\"0\"/>",
                                    "<clip name=\"Items\" transx=\"7\" transy=\"9\"/>"}}) {
        const std::size_t at = scene.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        scene.replace(at, from.size(), to);
    }
    TestSupport::WriteFile((properties / "SceneK2.xml").string(), scene);
}

}  // namespace

// Every resource group the chapter asks for is one the content declares,
// each with resources in it.
TEST(TLocationK, EveryResourceGroupItQueuesHoldsResources) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        const auto resources = g.App().GetResourceManager();
        ASSERT_TRUE(resources);
        for (const char* group : {"MacroK1", "MacroK2", "MacroK3", "Cutscene7", "Cutscene8", "WheelsMinigame2D",
                                  "TwoMatchingMinigame", "SlidersGame"})
            EXPECT_FALSE(resources->GetGroupIds(group).empty()) << group;
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The set-up puts the HUD, the bar and the items layer in the places of the
// scene's clips "Menu", "Inventory" and "Items", each where its clip stood.
TEST(TLocationK, TheHudBarAndItemsLayerKeepTheirClipsPlaces) {
    TestSupport::TempDir content;
    WriteContentWithMovedLayers(content.Path());
    if (HasFatalFailure()) return;
    GameHarness game;
    game.Run(
        [](GameHarness& g) {
            TLocationK* c = OpenChapter(g);
            ASSERT_NE(c, nullptr);
            Tesmi::Scene& k2 = *c->GetK2().mScene;
            const auto at = [&](const char* path) {
                const auto clip = k2.FindClip(path);
                return clip ? std::make_pair(clip->GetTranslation().x, clip->GetTranslation().y)
                            : std::make_pair(-1.0f, -1.0f);
            };
            EXPECT_EQ(at("_root.Menu"), std::make_pair(3.0f, 5.0f));
            EXPECT_EQ(at("_root.Items"), std::make_pair(7.0f, 9.0f));
            EXPECT_EQ(at("_root.Inventory"), std::make_pair(90.0f, 684.0f));
            const auto items = k2.FindClip("_root.Items");
            ASSERT_TRUE(items);
            EXPECT_EQ(items->GetContent().get(), static_cast<Tesmi::TClipContent*>(c->GetK2().mContainer.get()));
            g.CloseWindow();
        },
        content.Path());
    EXPECT_FALSE(game.HitFrameLimit());
}

// A new chapter: K1 with the machete in the bar, the crystals humming and no
// lava, the four figures lying in K1 without glimmer, the essences and the
// doors inactive, the pointers as made, the cutscene pending, the
// projectiles' start points, 33 hints and 4 location hints.
TEST(TLocationK, ANewChapterStartsInTheHallWithTheHumAndNothingOpen) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        g.Seconds(3);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK1());
        EXPECT_EQ(Bar(*c), std::vector<std::string>{"Machete"});
        EXPECT_TRUE(Playing(g, *c, TLocationK::kCrystalsSound));
        EXPECT_FALSE(Playing(g, *c, TLocationK::kLavaSound));
        for (const char* figure : {"HO_Human", "HO_Fish", "HO_Fire", "HO_Bird"}) {
            const auto lying = Lying(c->GetK1(), figure);
            ASSERT_EQ(lying.size(), 1u) << figure;
            EXPECT_FALSE(lying[0]->mGlimmering) << figure;
        }
        for (int n = 0; n < 4; ++n) {
            ASSERT_TRUE(c->GetEssence(n) && c->GetPedestal(n));
            EXPECT_FALSE(c->GetEssence(n)->mActive);
            EXPECT_TRUE(c->GetPedestal(n)->mSwap);
        }
        for (int n = 0; n < 2; ++n) {
            ASSERT_TRUE(c->GetSecretDoor(n));
            EXPECT_FALSE(c->GetSecretDoor(n)->mActive);
            EXPECT_FALSE(ArrowOn(c->GetK1LocationPointer(n)));
        }
        for (int n = 0; n < 3; ++n) {
            ASSERT_TRUE(c->GetK1MinigamePointer(n));
            EXPECT_FALSE(c->GetK1MinigamePointer(n)->IsActive()) << n;
        }
        EXPECT_TRUE(ArrowOn(c->GetK2LocationPointer()));
        ASSERT_TRUE(c->GetK3MinigamePointer());
        EXPECT_FALSE(c->GetK3MinigamePointer()->IsActive());
        EXPECT_TRUE(c->IsCutscenePending());
        EXPECT_EQ(c->GetMusicSetName(), "TLocationK");
        EXPECT_EQ(c->GetProjectileStart(0).x, 300);
        EXPECT_EQ(c->GetProjectileStart(0).y, 600);
        EXPECT_EQ(c->GetProjectileStart(1).x, 724);
        EXPECT_TRUE(c->GetCriticalMomentScene() && c->GetCriticalMomentScene()->IsLoaded());
        EXPECT_TRUE(Discovered(g, "K1"));

        int located = 0, others = 0;
        for (int i = 0; i < c->GetHintCount(); ++i) {
            const auto hint = boost::dynamic_pointer_cast<Tesmi::TakeUseGamesBase::cLocationHint>(c->GetHint(i));
            if (!hint) {
                ++others;
                continue;
            }
            ++located;
            const bool fromHall = hint->mExitName == "K1SecretDoor1" || hint->mExitName == "K1SecretDoor2";
            EXPECT_EQ(!hint->mTargetScene.expired(), fromHall) << hint->mExitName;
        }
        EXPECT_EQ(others, 33);
        EXPECT_EQ(located, 4);
        EXPECT_EQ(c->GetGateHint()->mId, 90);
        EXPECT_EQ(c->GetSecretDoorHint(0)->mId, 100);
        EXPECT_EQ(c->GetSecretDoorHint(1)->mId, 110);
        EXPECT_EQ(c->GetK3AltarHint()->mId, 200);
        EXPECT_EQ(c->GetEssenceHint()->mId, 210);
        // The gate's hint waits for the four figures' own pedestals.
        for (int id : {50, 60, 70}) HintById(*c, id)->SetDone(true);
        EXPECT_FALSE(c->GetGateHint()->IsConditionMet());
        HintById(*c, 80)->SetDone(true);
        EXPECT_TRUE(c->GetGateHint()->IsConditionMet());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Entering the current sub-scene changes nothing; the first entry into K2 or
// K3 plays the cutscene once (its end writes the note, starts the lava and
// the second music set), later entries only the lava; K1 fades it; K3's
// pointer comes 0.5 s after entering K3.
TEST(TLocationK, TheFirstStepIntoTheLavaChamberPlaysTheCutsceneOnce) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        g.Seconds(2);
        const long lava = TestSupport::ChapterD::SoundCount(g, TLocationK::kLavaSound);
        c->EnterSubScene(&c->GetK1());
        g.Frames(2);
        EXPECT_EQ(TestSupport::ChapterD::SoundCount(g, TLocationK::kLavaSound), lava);
        EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0);

        c->mGoToK2();
        g.Frames(2);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK2());
        EXPECT_TRUE(Discovered(g, "K2"));
        EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 1);
        EXPECT_FALSE(c->IsCutscenePending());
        EXPECT_FALSE(Playing(g, *c, TLocationK::kLavaSound)) << "the lava waits for the cutscene's end";
        EXPECT_FALSE(HasNote(g, "K2_NOTE_TRACE"));
        WaitOutCutscene(g);
        EXPECT_TRUE(c->IsCutsceneSeen());
        EXPECT_EQ(c->GetMusicSetName(), "TLocationK_2");
        EXPECT_TRUE(Playing(g, *c, TLocationK::kLavaSound));
        EXPECT_TRUE(HasNote(g, "K2_NOTE_TRACE"));

        c->mGotoK1(*c->GetK2GotoK1());
        g.Seconds(3);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK1());
        EXPECT_FALSE(Playing(g, *c, TLocationK::kLavaSound));
        c->mGoToK3();
        g.Frames(2);
        EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0) << "once only";
        EXPECT_TRUE(Playing(g, *c, TLocationK::kLavaSound));
        EXPECT_TRUE(Discovered(g, "K3"));
        EXPECT_FALSE(c->GetK3MinigamePointer()->IsActive());
        g.Seconds(1);
        EXPECT_TRUE(c->GetK3MinigamePointer()->IsActive()) << "0.5 s after entering K3";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A wrong pedestal plays the insert sound and takes the figure for a swap;
// its own figure is locked there (a figure dropped on it is refused and
// nothing is lost), so the count only grows; the fourth figure lights the
// essences and ends the lightning 0.6 s later; the pylons then break once,
// and after them no pedestal change counts.
TEST(TLocationK, FiguresLockOnTheirOwnPedestalsAndEndTheLightning) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        const auto pylon = c->GetPylon(0);
        ASSERT_TRUE(pylon);
        boost::shared_ptr<Tesmi::Item> machete = MakeItem(*c, TLocationK::kMachete);
        EXPECT_EQ(c->mK1Pylon1Use(*pylon, machete), eUseRefused) << "before the figures";
        EXPECT_FALSE(c->IsDescriptionShown()) << "silently";
        EXPECT_FALSE(c->IsPylonsDestroyed());

        const long inserts = TestSupport::ChapterD::SoundCount(g, "SND_MK_FIGURE_INSERT");
        auto wrong = Put(*c, "HO_Human", 1);
        EXPECT_FALSE(wrong.second) << "the pedestal took it";
        EXPECT_EQ(TestSupport::ChapterD::SoundCount(g, "SND_MK_FIGURE_INSERT"), inserts + 1);
        EXPECT_EQ(c->GetFiguresPlaced(), 0);
        EXPECT_FALSE(c->GetPedestal(0)->mLocked);
        auto right = Put(*c, "HO_Fire", 1);
        ASSERT_TRUE(right.second) << "the wrong figure swapped back";
        EXPECT_EQ(right.second->GetName(), "HO_Human");
        EXPECT_TRUE(c->GetPedestal(0)->mLocked);
        EXPECT_EQ(c->GetFiguresPlaced(), 1);
        auto onLocked = Put(*c, "HO_Fish", 1);
        EXPECT_EQ(onLocked.first, eUseRefused);
        ASSERT_TRUE(onLocked.second) << "a figure on a locked pedestal stays in hand";
        EXPECT_EQ(c->GetPedestal(0)->GetItem()->GetName(), "HO_Fire") << "the locked figure is not lost";
        EXPECT_EQ(c->GetFiguresPlaced(), 1);

        Put(*c, "HO_Fish", 2);
        Put(*c, "HO_Bird", 3);
        EXPECT_FALSE(c->IsFiguresDone());
        EXPECT_FALSE(c->GetEssence(0)->mActive);
        Put(*c, "HO_Human", 4);
        EXPECT_TRUE(c->IsFiguresDone());
        for (int n = 0; n < 4; ++n) EXPECT_TRUE(c->GetEssence(n)->mActive) << n;
        EXPECT_TRUE(Playing(g, *c, TLocationK::kCrystalsSound));
        g.Seconds(0.4f);
        EXPECT_FALSE(c->GetK1MinigamePointer(0)->IsActive()) << "not before 0.6 s";
        g.Seconds(0.4f);
        EXPECT_TRUE(c->GetK1MinigamePointer(0)->IsActive());
        EXPECT_FALSE(Playing(g, *c, TLocationK::kCrystalsSound));
        EXPECT_EQ(c->GetGate()->GetHint(), c->GetK1().mScene->GetVarString("GateHint2", ""));
        g.Seconds(6);
        CloseBubbles(g, *c);

        EXPECT_EQ(c->mK1Pylon2Use(*c->GetPylon(1), machete), eUseDone);
        EXPECT_TRUE(c->IsPylonsDestroyed());
        EXPECT_EQ(c->mK1Pylon1Use(*pylon, machete), eUseRefused) << "after the pylons";
        EXPECT_FALSE(c->IsDescriptionShown());
        boost::shared_ptr<Tesmi::Item> figure = c->GetPedestal(1)->GetItem();
        c->mK1OnFigureOK(*c->GetPedestal(1), figure, false);
        EXPECT_EQ(c->GetFiguresPlaced(), 4) << "after the pylons nothing counts";
        EXPECT_TRUE(c->IsFiguresDone());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A figure used on another pedestal than its own, and not on its own,
// brings its pick hint (55, 65, 75, 85) back.
TEST(TLocationK, AFigureOnAWrongPedestalBringsItsPickHintBack) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        const int picks[4] = {55, 65, 75, 85};
        for (int f = 0; f < 4; ++f) {
            const std::string figure = TLocationK::kPedestalFigures[f];
            SCOPED_TRACE(figure);
            const auto pick = HintById(*c, picks[f]);
            ASSERT_TRUE(pick);
            HintById(*c, 10 * (f + 1))->SetDone(true);  // the figure picked up
            EXPECT_FALSE(pick->IsConditionMet());
            const int other = f == 0 ? 2 : 1;
            c->NotifyHintsUse(figure, *c->GetPedestal(other - 1));
            EXPECT_TRUE(pick->IsConditionMet()) << "after pedestal " << other;
            c->NotifyHintsUse(figure, *c->GetPedestal(f));
            EXPECT_FALSE(pick->IsConditionMet()) << "after its own pedestal";
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The gate opens only after the figures, once: the trace is revealed, the
// doors and their pointers come, the gate's hint is spent. A door minigame
// left unwon comes back as the same screen; its win (door indexes clamped)
// slides the door, turns its pointer into an arrow and leads to its sub-scene.
TEST(TLocationK, TheGateOpensOnceAndTheDoorsLeadOnAfterTheirMinigames) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        Click(*c->GetGate());
        EXPECT_FALSE(c->IsGateOpened()) << "before the figures";
        EndLightning(g, *c);
        Click(*c->GetGate());
        EXPECT_TRUE(c->IsGateOpened());
        EXPECT_TRUE(HasNote(g, "K1_DoorsHint")) << "the trace is in the notebook";
        EXPECT_TRUE(c->GetGate()->mClickHandler.empty()) << "a second click has nothing to run";
        EXPECT_TRUE(c->GetGateHint()->mDone);
        EXPECT_FALSE(c->GetK1MinigamePointer(0)->IsActive());
        for (int n = 0; n < 2; ++n) {
            EXPECT_TRUE(c->GetSecretDoor(n)->mActive);
            EXPECT_TRUE(c->GetK1MinigamePointer(n + 1)->IsActive());
        }
        CloseBubbles(g, *c);

        // As a press runs it: the door's words, then its handler.
        ASSERT_TRUE(c->GetSecretDoor(0)->OnClick());
        g.Seconds(2);
        ASSERT_EQ(OnStack<Tesmi::TwoMatchingMinigame>(g), 1);
        const auto first = c->GetDoorMinigame(0);
        ASSERT_TRUE(first);
        EXPECT_EQ(g.TopScreen(), first.get());
        g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameExitButton]);
        for (int i = 0; i < 300 && g.TopScreen() != c; ++i) g.Frames(1);
        // At once: a fade-out left under the minigame would show the words
        // again for its length.
        EXPECT_FALSE(c->IsDescriptionShown()) << "the door's words waited under its minigame and pop up now";
        g.Seconds(0.5f);
        EXPECT_FALSE(c->IsDescriptionShown());
        g.Wait(4);
        ASSERT_EQ(OnStack<Tesmi::TwoMatchingMinigame>(g), 0);
        Click(*c->GetSecretDoor(0));
        g.Seconds(2);
        EXPECT_EQ(c->GetDoorMinigame(0), first) << "the same screen";
        EXPECT_EQ(g.TopScreen(), first.get());
        LeaveMinigame(g);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK1());

        c->mK1DoorMinigameWin(-3);
        const std::wstring opened = HoverWords(g, *c, 0);
        EXPECT_FALSE(opened.empty());
        EXPECT_EQ(opened.find(L"seam"), std::wstring::npos) << "the opened door still reads as a wall";
        EXPECT_TRUE(c->IsDoorSolved(0)) << "an index below the doors is door 1";
        EXPECT_FALSE(c->IsDoorSolved(1));
        EXPECT_FALSE(c->GetK1MinigamePointer(1)->IsActive());
        EXPECT_TRUE(ArrowOn(c->GetK1LocationPointer(0)));
        EXPECT_TRUE(c->GetSecretDoorHint(0)->mDone);
        c->mK1DoorMinigameWin(7);
        EXPECT_TRUE(c->IsDoorSolved(1)) << "an index past the doors is door 2";
        c->mK1StartDoorMinigame(9);
        g.Seconds(2);
        EXPECT_FALSE(c->GetDoorMinigame(1)) << "a solved door opens no minigame";
        EXPECT_EQ(OnStack<Tesmi::SlidersMinigame>(g), 0);

        Click(*c->GetSecretDoor(1));
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK3());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// An essence is taken only after the figures, one at a time; the paintings
// reveal their observation once and then repeat its text.
TEST(TLocationK, EssencesComeOneAtATimeAndPaintingsRevealOnce) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        c->mK1PostumentClick(*c->GetEssence(1));
        EXPECT_FALSE(c->IsEssenceCarried()) << "before the figures";
        EndLightning(g, *c);
        Click(*c->GetEssence(1));
        g.Seconds(1);
        EXPECT_TRUE(c->IsEssenceCarried());
        EXPECT_TRUE(Carries(*c, "WaterEssence"));
        EXPECT_TRUE(c->GetEssenceHint()->mDone) << "an essence other than fire spends hint 210";
        Click(*c->GetEssence(0));
        g.Frames(2);
        EXPECT_EQ(Described(*c), c->GetK1().mScene->GetVarString("EssenceDeny", ""));
        EXPECT_FALSE(Carries(*c, "FireEssence"));
        CloseBubbles(g, *c);

        const auto painting = Object(c->GetK1(), "K1Painting3");
        ASSERT_TRUE(painting);
        Click(*painting);
        EXPECT_TRUE(c->IsPaintingSeen(2));
        EXPECT_TRUE(HasNote(g, "K1_NOTE_PAINTING_OBS_3"));
        CloseBubbles(g, *c);
        const std::size_t notes = g.App().GetNotebookInfo()->GetNotes().size();
        Click(*painting);
        g.Frames(2);
        EXPECT_EQ(Described(*c), c->GetK1().mScene->GetVarString("Observation3", ""));
        EXPECT_EQ(g.App().GetNotebookInfo()->GetNotes().size(), notes) << "revealed once";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The handlers that only refuse the machete show their text and answer 2; any
// other item gets 0. The gate speaks only once the figures stand.
TEST(TLocationK, TheMacheteIsRefusedWithTheHallsTexts) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        using Use = Tesmi::eUseResult (TLocationK::*)(Tesmi::ActiveObject&, boost::shared_ptr<Tesmi::Item>&);
        struct Row {
            const char* object;
            Use handler;
            const char* key;
        };
        const Row rows[] = {
            {"K1Painting1", &TLocationK::mK1PaintingsUse, "MachetePaintingsWarning"},
            {"K1Ornaments", &TLocationK::mK1OrnamentsUse, "MacheteDeco1Warning"},
            {"HumanDeco0", &TLocationK::mK1DecoUse, "MacheteDeco1Warning"},
            {"Deco7", &TLocationK::mK1DecoUse, "MacheteDeco1Warning"},
            {"K1Postument2", &TLocationK::mK1PedestalUse, "MachetePedestalWarning"},
            {"K1Gate", &TLocationK::mK1GateUse, "MacheteGateWarning"},
        };
        boost::shared_ptr<Tesmi::Item> machete = MakeItem(*c, TLocationK::kMachete);
        EXPECT_EQ(c->mK1GateUse(*c->GetGate(), machete), eUseNone) << "the gate before the figures";
        EndLightning(g, *c);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.object);
            EXPECT_FALSE(c->GetK1().mScene->GetVarString(row.key, "").empty()) << "the scene holds the text";
            const auto object = Object(c->GetK1(), row.object);
            ASSERT_TRUE(object);
            EXPECT_EQ(((*c).*row.handler)(*object, machete), eUseRefused);
            EXPECT_EQ(Described(*c), c->GetK1().mScene->GetVarString(row.key, ""));
            CloseBubbles(g, *c);
            boost::shared_ptr<Tesmi::Item> figure = MakeItem(*c, Figure("HO_Bird"));
            // A pedestal holding its own figure is locked: it takes no other.
            const bool locked = row.handler == &TLocationK::mK1PedestalUse;
            EXPECT_EQ(((*c).*row.handler)(*object, figure), locked ? eUseRefused : eUseNone);
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A continued game runs the whole set-up, then reads the chapter's block over
// it: the count, flags, pedestals, pointers and hints come back, the hum
// stays off once the lightning has ended, the minigames are made anew when
// next opened, and a save before the cutscene keeps the first music set.
TEST(TLocationK, AContinuedGameRestoresTheHallAndMakesTheMinigamesAnew) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        EndLightning(g, *c);
        Click(*c->GetGate());
        CloseBubbles(g, *c);
        Click(*Object(c->GetK1(), "K1Painting2"));
        CloseBubbles(g, *c);
        Click(*c->GetSecretDoor(1));
        g.Seconds(2);
        ASSERT_TRUE(c->GetDoorMinigame(1));
        LeaveMinigame(g);
        c->mK1DoorMinigameWin(0);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        TLocationK* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        EXPECT_EQ(c->GetFiguresPlaced(), 4);
        EXPECT_TRUE(c->IsFiguresDone() && c->IsGateOpened() && c->IsDoorSolved(0));
        EXPECT_FALSE(c->IsDoorSolved(1) || c->IsPylonsDestroyed());
        EXPECT_TRUE(c->IsPaintingSeen(1));
        EXPECT_FALSE(c->IsPaintingSeen(0));
        for (int n = 0; n < 4; ++n) EXPECT_TRUE(c->GetPedestal(n)->mLocked && c->GetPedestal(n)->GetItem()) << n;
        EXPECT_TRUE(c->GetGateHint()->mDone && c->GetSecretDoorHint(0)->mDone);
        EXPECT_FALSE(c->GetSecretDoorHint(1)->mDone);
        EXPECT_TRUE(ArrowOn(c->GetK1LocationPointer(0)));
        EXPECT_TRUE(c->GetK1MinigamePointer(2)->IsActive());
        EXPECT_FALSE(HoverWords(g, *c, 0).empty());
        EXPECT_EQ(HoverWords(g, *c, 0).find(L"seam"), std::wstring::npos) << "the opened door reads as a wall";
        EXPECT_FALSE(Playing(g, *c, TLocationK::kCrystalsSound)) << "the lightning had ended";
        EXPECT_FALSE(Playing(g, *c, TLocationK::kLavaSound));
        EXPECT_TRUE(c->IsCutscenePending());
        EXPECT_EQ(c->GetMusicSetName(), "TLocationK");
        EXPECT_TRUE(Carries(*c, "Machete"));
        EXPECT_FALSE(c->GetDoorMinigame(0) || c->GetDoorMinigame(1)) << "no minigame kept";
        CloseBubbles(g, *c);
        Click(*c->GetSecretDoor(1));
        g.Seconds(2);
        EXPECT_TRUE(c->GetDoorMinigame(1)) << "made anew";
        EXPECT_EQ(OnStack<Tesmi::SlidersMinigame>(g), 1);
        LeaveMinigame(g);
        Click(*c->GetSecretDoor(0));
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK2()) << "the rebuilt click acts on the running chapter";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A save after the cutscene restores the second music set and plays the
// cutscene no more.
TEST(TLocationK, ASaveAfterTheCutsceneKeepsTheSecondMusicSet) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        c->mGoToK2();
        g.Frames(2);
        WaitOutCutscene(g);
        c->mGotoK1(*c->GetK2GotoK1());
        g.Seconds(1);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        TLocationK* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsCutsceneSeen());
        EXPECT_FALSE(c->IsCutscenePending());
        EXPECT_EQ(c->GetMusicSetName(), "TLocationK_2");
        c->mGoToK3();
        g.Frames(2);
        EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0);
        EXPECT_TRUE(Playing(g, *c, TLocationK::kLavaSound));
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

namespace {

std::string Block(TLocationK& c) {
    return TestSupport::SavedBlock(c);
}

// The same fields written one by one in the block's ten steps.
std::string KBlockInItsSteps(TLocationK& c) {
    return TestSupport::ArchiveBytes([&](Tesmi::SaveOArchive& ar) {
        for (int n = 0; n < 3; ++n) ar & c.GetK1MinigamePointer(n);                        // 1
        for (int n = 0; n < 2; ++n) ar & c.GetK1LocationPointer(n);                        // 2
        ar & c.GetGate() & c.GetSecretDoor(0) & c.GetSecretDoor(1) & c.GetPylon(0) & c.GetPylon(1);  // 3
        for (int n = 0; n < 4; ++n) ar & c.GetPedestal(n);                                 // 4
        for (int n = 0; n < 4; ++n) ar & c.GetEssence(n);                                  // 5
        ar & c.GetTarget(0) & c.GetTarget(1) & c.GetK2GotoK1();
        ar & c.GetK2LocationPointer() & c.GetK3MinigamePointer();                          // 6
        ar & c.GetSecretDoorHint(0) & c.GetSecretDoorHint(1) & c.GetK3AltarHint() & c.GetGateHint() &
            c.GetEssenceHint();                                                            // 7
        ar & c.GetK2Altar() & c.GetK3Altar();                                              // 8
        const std::int32_t figures = c.GetFiguresPlaced();
        ar & figures;                                                                      // 9
        const bool flags[16] = {c.IsFiguresDone(),    c.IsPylonsDestroyed(),  c.IsGateOpened(),
                                c.IsHeadsRotated(),   c.IsDoorSolved(0),      c.IsDoorSolved(1),
                                c.IsPaintingSeen(0),  c.IsPaintingSeen(1),    c.IsPaintingSeen(2),
                                c.IsPaintingSeen(3),  c.IsK2ObservationSeen(), c.IsEssenceCarried(),
                                c.IsCutscenePending(), c.IsK2GateObserved(),  c.IsWheelsWon(),
                                c.IsCutsceneSeen()};
        for (const bool& flag : flags) ar & flag;                                          // 10
    });
}

}  // namespace

// The block holds its ten steps in their order: right after the set-up, and
// with the figures placed, the gate open, one door solved and one painting
// seen (flags that differ from their neighbours); a close and Continue reads
// it back alike.
TEST(TLocationK, TheSavedBlockHoldsItsTenStepsInOrder) {
    GameHarness game;
    std::string saved;
    game.Run([&](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        const std::string setUp = Block(*c);
        EXPECT_EQ(setUp, KBlockInItsSteps(*c)) << "right after the set-up";
        CloseBubbles(g, *c);
        EndLightning(g, *c);
        Click(*c->GetGate());
        CloseBubbles(g, *c);
        c->mK1DoorMinigameWin(1);
        Click(*Object(c->GetK1(), "K1Painting4"));
        CloseBubbles(g, *c);
        ASSERT_TRUE(c->IsFiguresDone() && !c->IsPylonsDestroyed() && c->IsGateOpened() && !c->IsDoorSolved(0) &&
                    c->IsDoorSolved(1) && c->IsPaintingSeen(3) && c->GetFiguresPlaced() == 4);
        saved = Block(*c);
        EXPECT_EQ(saved, KBlockInItsSteps(*c)) << "in play";
        EXPECT_NE(saved, setUp);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        TLocationK* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsGateOpened() && c->IsDoorSolved(1) && c->IsPaintingSeen(3));
        EXPECT_EQ(c->GetFiguresPlaced(), 4);
        EXPECT_EQ(Block(*c), KBlockInItsSteps(*c)) << "read back in the same order";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A save left by chapter J is not read as chapter K's: the chapter starts anew.
TEST(TLocationK, ChapterJsSaveIsNotRead) {
    GameHarness game;
    TestSupport::LeaveSaveAt(game, "TLocationJ");
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(Bar(*c), std::vector<std::string>{"Machete"});
        EXPECT_EQ(c->GetFiguresPlaced(), 0);
        EXPECT_TRUE(c->IsCutscenePending());
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK1());
        for (const std::string& file : g.UserFiles()) EXPECT_EQ(file.find(".bad"), std::string::npos) << file;
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
