// Chapter H's set-up, exits, hints and stalactite hall: what the set-up
// leaves, the notebook's records on the first visits, the lying items drawn
// and taken in their own halls, the gem search's panels on the switches;
// the hint table's stones, key holes and long counts; then the machete's
// cut with the fragments and their sparkles, the order game's reports, the
// pedestals and the corridor, the small chest and the warnings; the eyes of
// the gate hall, which stop for good without their pictures.
#include "HFixture.h"
#include "support/TestSupport.h"
#include "support/chapters/ListContrast.h"

#include "animation/flarnParticleManager.h"
#include "game/ChangeLocationPtr.h"
#include "game/HiddenObjectsList.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "profile/GameStatsCollector.h"
#include "profile/StatsListener.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include "platform/CRuntime.h"
#include <map>
#include <vector>

using namespace LocationHTest;

namespace {

using Tesmi::eUseDone;
using Tesmi::eUseNone;
using Tesmi::eUseRefused;
using Tesmi::TakeUseGamesBase;

// The lying item of that name in the hall's container.
boost::shared_ptr<Tesmi::Item> Lying(TakeUseGamesBase::sSubGame& sub, const std::string& name) {
    std::vector<Tesmi::ObjectsContainer::ObjectPtr> objects;
    sub.mContainer->CopyObjectsTo(objects);
    for (const auto& object : objects)
        if (auto item = boost::dynamic_pointer_cast<Tesmi::Item>(object))
            if (item->GetName() == name) return item;
    return nullptr;
}

bool ImageShown(TakeUseGamesBase::sSubGame& sub, const std::string& path) {
    const auto image = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(sub.mScene, path);
    return image && image->IsVisible();
}

TakeUseGamesBase::HintPtr HintById(TLocationH& chapter, int id) {
    for (int i = 0; i < chapter.GetHintCount(); ++i)
        if (chapter.GetHint(i)->mId == id) return chapter.GetHint(i);
    ADD_FAILURE() << "no hint " << id;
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

int Traps(GameHarness& g) {
    const auto& stack = g.App().GetScreenStack();
    return int(std::count_if(stack.begin(), stack.end(), [](const auto& screen) {
        return dynamic_cast<Tesmi::TrapMiniGame*>(screen.get()) != nullptr;
    }));
}

void LeaveMinigame(GameHarness& g) {
    g.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameExitButton]);
    g.Seconds(1);
    g.Wait(4);
}

int FiguresCarried(TLocationH& chapter) {
    int n = chapter.GetHeldItem() && chapter.GetHeldItem()->GetType() == "Statute" ? 1 : 0;
    const auto& bar = chapter.GetInventory();
    if (!bar) return n;
    for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
        for (const auto& item : bar->GetGroup(stack).mItems)
            if (item && item->GetType() == "Statute") ++n;
    for (const auto& flying : bar->GetFloating())
        if (flying.mItem && flying.mItem->GetType() == "Statute") ++n;
    return n;
}

// Items of H1's definitions made while H1 is current (the other halls'
// scenes define only their own items), taken one at a time by name.
struct ItemPool {
    std::multimap<std::string, boost::shared_ptr<Tesmi::Item>> items;
    ItemPool(TLocationH& c, std::initializer_list<const Tesmi::sItemDef*> defs, int copies) {
        for (const Tesmi::sItemDef* def : defs)
            for (int i = 0; i < copies; ++i) items.emplace(def->name, MakeItem(c, *def));
    }
    boost::shared_ptr<Tesmi::Item> Take(TLocationH& c, const Tesmi::sItemDef& def) {
        const auto it = items.find(def.name);
        if (it == items.end()) return MakeItem(c, def);
        boost::shared_ptr<Tesmi::Item> item = it->second;
        items.erase(it);
        return item;
    }
    Tesmi::eUseResult Use(TLocationH& c, Tesmi::ActiveObject& object, const Tesmi::sItemDef& def) {
        boost::shared_ptr<Tesmi::Item> item = Take(c, def);
        return item ? object.OnUseItem(item) : Tesmi::eUseNone;
    }
};

std::string H2Text(TLocationH& chapter, const char* key) { return chapter.GetH2().mScene->GetVarString(key, ""); }

}  // namespace

TEST(TLocationH, SetUpReportsH1AndEachHallOnItsFirstVisitWhereItsLyingItemsAreTaken) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        // What the set-up leaves: H1, the machete, the list, the gems dimmed.
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetH1());
        EXPECT_TRUE(Carried(*c, "Machete"));
        EXPECT_TRUE(Discovered(g, "H1"));
        EXPECT_FALSE(Discovered(g, "H2"));
        EXPECT_FALSE(Discovered(g, "H3"));
        EXPECT_TRUE(c->IsDiscoverPending(1) && c->IsDiscoverPending(2));
        ASSERT_TRUE(c->GetGemList());
        EXPECT_EQ(c->GetGemList()->GetEntries().size(), 4u);
        for (int i = 0; i < TLocationH::kGemCount; ++i) {
            ASSERT_TRUE(c->GetGem(i)) << i;
            EXPECT_FALSE(c->GetGem(i)->mPickable);
            EXPECT_EQ(c->GetGem(i)->mColor.mAlpha, 128);
        }
        EXPECT_TRUE(ImageShown(c->GetH1(), "_root.Pedestal3Img"));
        EXPECT_FALSE(ImageShown(c->GetH1(), "_root.Pedestal1Img"));
        EXPECT_FALSE(c->GetChestPointer(0)->IsActive());
        EXPECT_FALSE(ArrowShown(c->GetArrowH2()));
        // Every hall shows H1's container.
        for (auto* sub : {&c->GetH1(), &c->GetH2(), &c->GetH3()})
            EXPECT_EQ(Tesmi::FindClipContent(sub->mScene, "_root.Items").get(),
                      static_cast<Tesmi::TClipContent*>(c->GetH1().mContainer.get()));

        // A switch to the current hall changes nothing; the thick stalactites
        // lead nowhere while stalactites are left.
        c->GoToSubScene(&c->GetH1());
        g.ClickObject("ThickStal");
        g.Seconds(1);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetH1());

        // H1's key is drawn where it lies and taken there.
        const auto key1 = Lying(c->GetH1(), "Key");
        ASSERT_TRUE(key1);
        ClickOn(g, *key1);
        g.Seconds(1.5f);
        EXPECT_FALSE(Lying(c->GetH1(), "Key")) << "H1's key is taken";

        // Down, the stalactites lead to H2: reported, its first two chests' spots on.
        c->OnStalactitesCleared();
        g.ClickObject("ThickStal");
        g.Seconds(1);
        ASSERT_EQ(c->GetCurrentSubGame(), &c->GetH2());
        EXPECT_TRUE(Discovered(g, "H2"));
        EXPECT_FALSE(c->IsDiscoverPending(1));
        EXPECT_TRUE(c->GetChestPointer(0)->IsActive());
        EXPECT_TRUE(c->GetChestPointer(1)->IsActive());
        EXPECT_FALSE(c->GetChestPointer(2)->IsActive());
        // H2's key stands on its own clip and is taken in H2.
        const auto key2 = Lying(c->GetH2(), "Key");
        ASSERT_TRUE(key2);
        const auto clip = c->GetH2().mScene->FindClip("_root.Key");
        ASSERT_TRUE(clip);
        EXPECT_NEAR(key2->GetTranslationAbsolute().x, clip->GetTranslationAbsolute().x, 1);
        EXPECT_NEAR(key2->GetTranslationAbsolute().y, clip->GetTranslationAbsolute().y, 1);
        ClickOn(g, *key2);
        g.Seconds(1.5f);
        EXPECT_FALSE(Lying(c->GetH2(), "Key")) << "H2's key is taken";
        g.ClickObject("Entrance");
        g.Seconds(1);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetH1());
        g.CloseWindow();
    });
}

// The switches while the gem search runs: into H3 the bar goes and the list
// shows once the HUD has changed to it; out of H3 the bar comes back.
TEST(TLocationH, TheGemSearchSwapsTheBarAndTheListOnTheSwitches) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        Tesmi::TLocationHTestAccess::SetGemSearch(*c, true, false);
        c->GoToSubScene(&c->GetH3());
        EXPECT_TRUE(Discovered(g, "H3"));
        EXPECT_FALSE(c->GetInventory()->mActive);
        EXPECT_FALSE(c->GetGemList()->IsActive()) << "the list waits for the HUD";
        g.Seconds(2);
        EXPECT_EQ(c->GetHud()->GetMode(), 1);
        EXPECT_TRUE(c->GetGemList()->IsActive());

        c->GoToSubScene(&c->GetH1());
        EXPECT_FALSE(c->GetInventory()->mActive);
        g.Seconds(2);
        EXPECT_EQ(c->GetHud()->GetMode(), 0);
        EXPECT_TRUE(c->GetInventory()->mActive);

        // Once the search is done, the switches leave the panels alone.
        Tesmi::TLocationHTestAccess::SetGemSearch(*c, true, true);
        c->GoToSubScene(&c->GetH3());
        EXPECT_TRUE(c->GetInventory()->mActive);
        c->GoToSubScene(&c->GetH1());
        g.Seconds(2);
        EXPECT_EQ(c->GetHud()->GetMode(), 0);
        g.CloseWindow();
    });
}

TEST(TLocationH, HintTableMatchesHeldStonesPairsTheKeyHolesAndKeepsTheLongCounts) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->GetHintCount(), 50);
        const int ids[46] = {10,  15,  20,  30,  40,  50,  60,  70,  80,  90,  100, 110, 120, 130, 140, 150,
                             160, 170, 180, 210, 220, 230, 240, 250, 260, 260, 270, 280, 290, 300, 310, 320,
                             330, 340, 350, 360, 190, 200, 370, 410, 420, 430, 380, 390, 400, 440};
        for (int i = 0; i < 46; ++i) EXPECT_EQ(c->GetHint(i)->mId, ids[i]) << "hint " << i + 1;
        for (int i = 46; i < 50; ++i) EXPECT_EQ(c->GetHint(i)->mKind, TakeUseGamesBase::cHintBase::kKindLocation);
        EXPECT_EQ(c->GetThinStalHint(), HintById(*c, 40));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c->GetChestHint(i), HintById(*c, 120 + 10 * i));

        // A stone taken from H1's floor is held as "Stone", which each of the
        // four stairs hints asks for, one after the other.
        const auto stone = Lying(c->GetH1(), "Stone1");
        ASSERT_TRUE(stone);
        ClickOn(g, *stone);
        g.Seconds(1.5f);
        EXPECT_TRUE(HintById(*c, 10)->mDone);
        EXPECT_TRUE(Carried(*c, "Stone")) << "taken, it goes by the name the stairs ask for";
        g.ClickObject("Stone");
        g.Frames(2);
        ASSERT_TRUE(c->GetHeldItem());
        EXPECT_EQ(c->GetHeldItem()->GetName(), "Stone");
        // Each hint answers in its own hall.
        c->GoToSubScene(&c->GetH2());
        const auto stairs = Object(c->GetH2(), "Stairs");
        ASSERT_TRUE(stairs);
        for (int id : {70, 80, 90, 100}) {
            EXPECT_FALSE(HintById(*c, id)->mDone);
            c->NotifyHintsUse(c->GetHeldItem()->GetName(), *stairs);
            EXPECT_TRUE(HintById(*c, id)->mDone) << id;
        }
        EXPECT_TRUE(HintById(*c, 140)->IsConditionMet()) << "the fourth stone reaches chest 3";

        // A key on the gate or on a key hole does one member of a pair.
        c->GoToSubScene(&c->GetH3());
        const auto gate = c->GetGate();
        ASSERT_TRUE(gate);
        c->NotifyHintsUse("Key", *gate);
        EXPECT_TRUE(HintById(*c, 380)->mDone);
        EXPECT_FALSE(HintById(*c, 410)->IsConditionMet());
        c->NotifyHintsUse("Key", *c->GetGateKeyHole(1));
        EXPECT_TRUE(HintById(*c, 420)->mDone);
        EXPECT_FALSE(HintById(*c, 390)->IsConditionMet());
        EXPECT_FALSE(HintById(*c, 440)->IsConditionMet());
        c->NotifyHintsUse("Gems", *gate);
        c->NotifyHintsUse("Key", *gate);
        EXPECT_TRUE(HintById(*c, 400)->mDone) << "390 is passed over: its pair is done";
        // The gate's click: once for 210, then 440 up to 99 times.
        const auto gateClick = HintById(*c, 440);
        ASSERT_TRUE(gateClick->IsConditionMet());
        EXPECT_EQ(gateClick->mCount, 99);
        for (int i = 0; i < 99; ++i) c->NotifyHintsClick(*gate);
        EXPECT_TRUE(HintById(*c, 210)->mDone);
        EXPECT_FALSE(gateClick->mDone);
        c->NotifyHintsClick(*gate);
        EXPECT_TRUE(gateClick->mDone);

        // The stalactites' click hint ends only at count 0, when they are down.
        c->GoToSubScene(&c->GetH1());
        c->NotifyHintsUse("Machete", *c->GetThinStal());
        for (int i = 0; i < 50; ++i) c->NotifyHintsClick(*c->GetThinStal());
        EXPECT_FALSE(c->GetThinStalHint()->mDone);
        c->OnStalactitesCleared();
        EXPECT_TRUE(c->GetThinStalHint()->mDone);
        EXPECT_EQ(c->GetThinStalHint()->mCount, 0);
        c->GoToSubScene(&c->GetH2());
        for (int i = 0; i < 50; ++i) c->NotifyHintsClick(*c->GetChest(0));
        EXPECT_FALSE(c->GetChestHint(0)->mDone);
        g.CloseWindow();
    });
}

// The cut: taken once; each fragment falls 0.6 s at 200 to 230 px/s from
// 0.2, 0.35 or 0.5 s on, and sparkles at |y - WaterLevel| / v + t, as the C
// runtime's generator chose them.
TEST(TLocationH, TheMacheteCutsOnceAndTheFragmentsSparkleWhereTheWaterIs) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        Tesmi::Scene& h1 = *c->GetH1().mScene;
        const float water = h1.GetVarFloat("WaterLevel", 400.0f);
        std::vector<float> startY, expectedSparkles, expectedFall;
        for (int i = 1; i <= 4; ++i) startY.push_back(h1.FindClip("_root.Fragment" + std::to_string(i))->GetTranslationAbsolute().y);
        Platform::CrtSrand(77);
        for (int i = 0; i < 4; ++i) {
            const float t = float(Platform::CrtRand() % 3) * 0.15f + 0.2f;
            const float v = float(Platform::CrtRand() % 4) * 10.0f + 200.0f;
            expectedSparkles.push_back(std::fabs(startY[std::size_t(i)] - water) / v + t);
            expectedFall.push_back(v * TLocationH::kFragmentFallTime);
        }
        Platform::CrtSrand(77);
        boost::shared_ptr<Tesmi::Item> machete = MakeItem(*c, TLocationH::kMachete);
        ASSERT_EQ(c->GetThinStal()->OnUseItem(machete), eUseDone);
        EXPECT_EQ(c->GetStalactitesLeft(), 3);
        EXPECT_FALSE(c->GetThinStal()->mActive);
        EXPECT_EQ(Description(*c), H1Text(*c, "StalHit"));
        machete = MakeItem(*c, TLocationH::kMachete);
        EXPECT_EQ(c->mStalactitesTest(*c->GetThinStal(), machete), eUseNone) << "a second machete";
        EXPECT_EQ(c->GetStalactitesLeft(), 3);

        // Sparkles counted frame by frame.
        const auto& particles = c->GetParticleManager();
        ASSERT_TRUE(particles);
        // The highlight's own effect comes at once; no sparkle comes before 0.2 s.
        std::vector<float> sparkles;
        g.Seconds(0.1f);
        int count = particles->GetCount();
        for (float at = 0.1f; at < 2.5f; at += GameHarness::kFrameMs / 1000.0f) {
            g.Frames(1);
            const int now = particles->GetCount();
            for (int k = count; k < now; ++k) sparkles.push_back(at + GameHarness::kFrameMs / 1000.0f);
            count = now;
        }
        // Each fragment's sparkle comes at its time (a lying item's glimmer may come too).
        std::string times;
        for (float at : sparkles) times += " " + std::to_string(at);
        for (float expected : expectedSparkles)
            EXPECT_TRUE(std::any_of(sparkles.begin(), sparkles.end(),
                                    [&](float at) { return std::fabs(at - expected) < 0.05f; }))
                << "a sparkle at " << expected << "; seen at" << times;
        for (int i = 1; i <= 4; ++i)
            EXPECT_NEAR(h1.FindClip("_root.Fragment" + std::to_string(i))->GetTranslationAbsolute().y -
                            startY[std::size_t(i - 1)],
                        expectedFall[std::size_t(i - 1)], 1.0f)
                << i;
        g.CloseWindow();
    });
}

// The order game's reports: each hides its stalactite; at 0 the way to H2;
// reports after 0 only repeat the settings.
TEST(TLocationH, TheOrderGamesReportsBringTheStalactitesDownAndRepeatAfterZero) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        boost::shared_ptr<Tesmi::Item> machete = MakeItem(*c, TLocationH::kMachete);
        ASSERT_EQ(c->GetThinStal()->OnUseItem(machete), eUseDone);
        for (int n : {2, 1}) {
            c->mStalProgressFun(n);
            EXPECT_FALSE(ImageShown(c->GetH1(), "_root.Stal" + std::to_string(n)));
        }
        EXPECT_EQ(c->GetStalactitesLeft(), 1);
        EXPECT_FALSE(c->AreStalactitesCleared());
        c->mStalProgressFun(0);
        EXPECT_EQ(c->GetStalactitesLeft(), 0);
        EXPECT_TRUE(c->AreStalactitesCleared());
        EXPECT_TRUE(ImageShown(c->GetH1(), "_root.Stal3"));
        EXPECT_TRUE(ArrowShown(c->GetArrowH2()));
        EXPECT_EQ(c->GetThickStal()->mContext, "H1_GO_TO_H2");
        EXPECT_EQ(c->GetThinStal()->GetHint(), H1Text(*c, "PlayStalsHint2"));
        c->mStalProgressFun(3);
        EXPECT_FALSE(ImageShown(c->GetH1(), "_root.Stal3"));
        EXPECT_EQ(c->GetStalactitesLeft(), 0);
        EXPECT_TRUE(c->AreStalactitesCleared());
        EXPECT_EQ(c->GetThinStalHint()->mCount, 0);
        g.CloseWindow();
    });
}

// Pedestals 1, 2 and 4 take a figure each; with the one standing on 3 from
// the start the fourth opens the corridor. The corridor is dead before;
// after the trap game's win it leads to H3 without a new game.
TEST(TLocationH, ThreeFiguresOpenTheCorridorWhichAfterTheWinLeadsToH3) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        g.ClickObject("Corridor");
        g.Seconds(2);
        EXPECT_EQ(Traps(g), 0) << "the doors are shut";
        EXPECT_EQ(c->GetFiguresPlaced(), 1);
        EXPECT_EQ(UseOn(*c, *Object(c->GetH1(), "Pedestal3"), TLocationH::kStatute), eUseNone);
        EXPECT_EQ(UseOn(*c, *Object(c->GetH1(), "Pedestal1"), TLocationH::kStatute), eUseDone);
        EXPECT_TRUE(ImageShown(c->GetH1(), "_root.Pedestal1Img"));
        EXPECT_EQ(Object(c->GetH1(), "Pedestal1")->GetHint(), H1Text(*c, "PedestalOk"));
        // Hovered, it reads as the figure its picture shows.
        EXPECT_EQ(g.App().GetText(Object(c->GetH1(), "Pedestal1")->mContext), L"A figure on its pedestal");
        EXPECT_EQ(g.App().GetText(Object(c->GetH1(), "Pedestal2")->mContext), L"A pedestal") << "no figure yet";
        EXPECT_EQ(UseOn(*c, *Object(c->GetH1(), "Pedestal1"), TLocationH::kStatute), eUseNone) << "taken once";
        EXPECT_EQ(UseOn(*c, *Object(c->GetH1(), "Pedestal2"), TLocationH::kStatute), eUseDone);
        EXPECT_FALSE(c->IsCorridorOpen());
        EXPECT_EQ(UseOn(*c, *Object(c->GetH1(), "Pedestal4"), TLocationH::kStatute), eUseDone);
        EXPECT_EQ(c->GetFiguresPlaced(), 4);
        EXPECT_TRUE(c->IsCorridorOpen());
        EXPECT_TRUE(c->GetCorridorPointer()->IsActive());
        g.Frames(2);
        EXPECT_TRUE(MajorHintShown(*c));
        const auto doors = c->GetH1().mScene->FindClip("_root.Doors");
        ASSERT_TRUE(doors);
        for (int i = 0; i < 100 && MajorHintShown(*c); ++i) g.Wait(0.1f);
        g.Seconds(4);
        EXPECT_NEAR(doors->GetTranslationAbsolute().y, 380 - 195, 1.0f) << "the doors rose 65 px/s for 3 s";

        // Won: the corridor leads to H3 and pushes nothing.
        c->mCheesWin();
        EXPECT_TRUE(c->IsTrapWon());
        EXPECT_TRUE(ArrowShown(c->GetArrowH3()));
        EXPECT_FALSE(c->GetCorridorPointer()->IsActive());
        EXPECT_EQ(c->GetCorridor()->GetHint(), "");
        c->mCheesTrigger(*c->GetCorridor());
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetH3());
        g.Seconds(2);
        EXPECT_EQ(Traps(g), 0);
        EXPECT_EQ(c->GetTrapGame(), nullptr);
        g.CloseWindow();
    });
}

// The warnings of the hall's objects, by item, as a table; the small chest
// with a wrong key before and after it is open, and with the small key.
TEST(TLocationH, TheHallsObjectsWarnAndTheSmallKeyOpensTheChest) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        struct Case {
            const char* object;
            const Tesmi::sItemDef* item;
            Tesmi::eUseResult result;
            const char* text;
        };
        const Case cases[] = {
            {"ThickStal", &TLocationH::kMachete, eUseRefused, "ThickStalWarning1"},
            {"ThickStal", &TLocationH::kH1Stones[0], eUseRefused, "ThickStalWarning2"},
            {"ThickStal", &TLocationH::kKey, eUseNone, nullptr},
            {"Pedestal2", &TLocationH::kH1Stones[1], eUseRefused, "PedestalWarning1"},
            {"Pedestal4", &TLocationH::kMachete, eUseRefused, "PedestalWarning2"},
            {"Pedestal1", &TLocationH::kKey, eUseNone, nullptr},
            {"Chest", &TLocationH::kMachete, eUseRefused, "ChestCloWarning"},
            {"Chest", &TLocationH::kStatute, eUseNone, nullptr},
            {"Relief", &TLocationH::kMachete, eUseNone, nullptr},
        };
        for (const Case& cs : cases) {
            SCOPED_TRACE(std::string(cs.object) + " " + cs.item->name);
            g.Seconds(1);
            EXPECT_EQ(UseOn(*c, *Object(c->GetH1(), cs.object), *cs.item), cs.result);
            if (cs.text) {
                EXPECT_EQ(Description(*c), H1Text(*c, cs.text));
            }
        }
        // The registered relief test that no object holds.
        boost::shared_ptr<Tesmi::Item> stone = MakeItem(*c, TLocationH::kH1Stones[0]);
        EXPECT_EQ(c->mReliefTest(*Object(c->GetH1(), "Relief"), stone), eUseRefused);

        const auto chest = Object(c->GetH1(), "Chest");
        g.Seconds(1);
        EXPECT_EQ(UseOn(*c, *chest, TLocationH::kKey), eUseRefused);
        EXPECT_EQ(Description(*c), H1Text(*c, "WrongKey"));
        // The small key lying in H3, brought here.
        boost::shared_ptr<Tesmi::Item> smallKey = c->GetSmallKey();
        ASSERT_TRUE(smallKey);
        g.Seconds(1);
        EXPECT_EQ(chest->OnUseItem(smallKey), eUseDone);
        EXPECT_TRUE(c->IsH1ChestOpened());
        EXPECT_FALSE(c->GetSmallKey());
        EXPECT_TRUE(ImageShown(c->GetH1(), "_root.ChestOpened"));
        EXPECT_EQ(chest->GetHint(), c->GetH2().mScene->GetVarString("EmptyChest", ""));
        EXPECT_NE(chest->GetHint(), "");
        g.Seconds(1.5f);
        EXPECT_TRUE(Carried(*c, "Key")) << "the chest's key flies into the bar";
        EXPECT_EQ(UseOn(*c, *chest, TLocationH::kKey), eUseRefused);
        EXPECT_EQ(Description(*c), H1Text(*c, "WrongKey2"));
        g.Seconds(1);
        EXPECT_EQ(UseOn(*c, *chest, TLocationH::kMachete), eUseRefused);
        EXPECT_EQ(Description(*c), H1Text(*c, "ChestOpeWarning"));
        g.CloseWindow();
    });
}

// The high chest is out of reach until the fourth stone: its click pushes
// nothing and a key on it shows its own hint; the chests' warnings by item;
// four stones build the stairs, a fifth is not taken.
TEST(TLocationH, TheStairsOfFourStonesBringTheHighChestInReach) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        ItemPool pool(*c, {&TLocationH::kMachete, &TLocationH::kStatute, &TLocationH::kH1Stones[0], &TLocationH::kH1Stones[1]}, 3);
        EnterH2(g, *c);
        const auto chest3 = c->GetChest(2);
        ASSERT_TRUE(chest3);
        const std::string ownHint = chest3->GetHint();
        EXPECT_NE(ownHint, "");
        g.ClickObject("Chest3");
        g.Seconds(2);
        EXPECT_EQ(OnStack<Tesmi::TRotateGame>(g), 0) << "out of reach";
        EXPECT_FALSE(c->GetChestGame(2));

        struct Case {
            int chest;
            const Tesmi::sItemDef* item;
            Tesmi::eUseResult result;
            std::string text;
        };
        const long wrongKeys = g.SoundCount("SND_COMMON_WRONG_KEY");
        const Case cases[] = {
            {2, &TLocationH::kKey, eUseRefused, ""},
            {0, &TLocationH::kMachete, eUseRefused, H2Text(*c, "ChestsWarning1")},
            {2, &TLocationH::kMachete, eUseRefused, ""},
            {1, &TLocationH::kKey, eUseRefused, ""},
            {1, &TLocationH::kStatute, eUseNone, ""},
        };
        for (const Case& cs : cases) {
            SCOPED_TRACE(std::to_string(cs.chest) + " " + cs.item->name);
            g.Seconds(1);
            EXPECT_EQ(pool.Use(*c, *c->GetChest(cs.chest), *cs.item), cs.result);
            if (!cs.text.empty()) {
                EXPECT_EQ(Description(*c), cs.text);
            }
            if (cs.chest == 2 && cs.item == &TLocationH::kKey) {
                EXPECT_EQ(g.SoundCount("SND_COMMON_WRONG_KEY"), wrongKeys) << "its own hint, not the wrong key";
            }
        }

        const auto stairs = Object(c->GetH2(), "Stairs");
        EXPECT_EQ(pool.Use(*c, *stairs, TLocationH::kMachete), eUseNone);
        const Tesmi::sItemDef* stones[] = {&TLocationH::kH1Stones[0], &TLocationH::kH1Stones[1],
                                           &TLocationH::kH2Stones[0], &TLocationH::kH2Stones[1]};
        const std::string brokenStairs = stairs->mContext;
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(stairs->mContext, brokenStairs) << "broken while a step is missing";
            g.Seconds(1);
            boost::shared_ptr<Tesmi::Item> stone = pool.Take(*c, *stones[n - 1]);
            EXPECT_EQ(stairs->OnUseItem(stone), eUseDone) << n;
            EXPECT_FALSE(stone) << "consumed";
            EXPECT_EQ(c->GetStairsBuilt(), n);
            EXPECT_TRUE(ImageShown(c->GetH2(), "_root.Stairs" + std::to_string(n)));
            EXPECT_EQ(c->GetChestPointer(2)->IsActive(), n == 4);
        }
        EXPECT_EQ(Description(*c), H2Text(*c, "StairsFinished"));
        EXPECT_EQ(stairs->GetHint(), "");
        EXPECT_EQ(g.App().GetText(stairs->mContext), L"Stairs") << "built, they hover as stairs";
        EXPECT_EQ(chest3->GetHint(), "");
        EXPECT_EQ(pool.Use(*c, *stairs, TLocationH::kH1Stones[0]), eUseNone) << "a fifth stone";
        EXPECT_EQ(c->GetStairsBuilt(), 4);
        g.Seconds(1);
        EXPECT_EQ(pool.Use(*c, *chest3, TLocationH::kKey), eUseRefused);
        EXPECT_EQ(g.SoundCount("SND_COMMON_WRONG_KEY"), wrongKeys + 2) << "now the wrong key's sound";

        g.ClickObject("Chest3");
        g.Seconds(2);
        EXPECT_EQ(OnStack<Tesmi::TRotateGame>(g), 1);
        g.CloseWindow();
    });
}

// Two clicks within the transition push a chest's game once; left unsolved
// it comes back as the same screen. Partial rotation reports only count; a
// win opens the chest once and its figure flies in 2.2 s later even with
// the bar hidden, which stays hidden after.
TEST(TLocationH, AChestGamePushedOnceComesBackAndItsWinGivesOneFigure) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        EnterH2(g, *c);
        // The second click lands where the chest is, on the transition's fader by then.
        float x = 0, y = 0;
        ASSERT_TRUE(g.ObjectCentre("Chest2", x, y));
        g.ClickObject("Chest2");
        g.ClickAt(x, y);
        g.Seconds(2);
        ASSERT_EQ(OnStack<Tesmi::SlidersMinigame>(g), 1) << "one push";
        const auto first = c->GetChestGame(1);
        ASSERT_TRUE(first);
        EXPECT_EQ(g.TopScreen(), first.get());
        LeaveMinigame(g);
        ASSERT_EQ(OnStack<Tesmi::SlidersMinigame>(g), 0);
        g.ClickObject("Chest2");
        g.Seconds(2);
        EXPECT_EQ(c->GetChestGame(1), first) << "the same game";
        EXPECT_EQ(g.TopScreen(), first.get());
        LeaveMinigame(g);
        EXPECT_FALSE(c->IsH2ChestOpened(1));

        c->mChestCallback3(2, false);
        EXPECT_EQ(c->GetChestGameProgress(2), 2);
        EXPECT_FALSE(c->IsH2ChestOpened(2));
        c->mChestCallback1(false);
        EXPECT_EQ(c->GetChestGameProgress(0), -1);
        EXPECT_FALSE(c->IsH2ChestOpened(0));

        const int before = FiguresCarried(*c);
        c->GetInventory()->mSetActive(false);
        c->mChestCallback2();
        c->mChestCallback2();
        EXPECT_TRUE(c->IsH2ChestOpened(1));
        EXPECT_EQ(c->GetChestGameProgress(1), -1);
        EXPECT_FALSE(c->GetChestPointer(1)->IsActive());
        EXPECT_TRUE(c->GetChest(1)->mClickHandler.empty());
        EXPECT_EQ(c->GetChest(1)->GetHint(), H2Text(*c, "EmptyChest"));
        EXPECT_TRUE(ImageShown(c->GetH2(), "_root.Chest2Img"));
        EXPECT_FALSE(ImageShown(c->GetH2(), "_root.Chest1Img"));
        g.Seconds(2.0f);
        EXPECT_EQ(FiguresCarried(*c), before) << "not yet";
        g.Seconds(0.4f);
        EXPECT_EQ(FiguresCarried(*c), before + 1);
        EXPECT_EQ(Description(*c), H2Text(*c, "GotStatute"));
        EXPECT_FALSE(c->GetInventory()->mActive) << "the bar's state given back";
        g.Seconds(3);
        EXPECT_EQ(FiguresCarried(*c), before + 1) << "one figure for two reports";
        // An open chest takes no item and pushes no game.
        EXPECT_EQ(UseOn(*c, *c->GetChest(1), TLocationH::kKey), eUseNone);
        c->mChest2Minigame(*c->GetChest(1));
        g.Seconds(2);
        EXPECT_EQ(OnStack<Tesmi::SlidersMinigame>(g), 0);
        g.CloseWindow();
    });
}

// A chest whose game is won hovers as the open chest its picture shows, at
// once and after a close and a Continue; a shut one keeps its words.
TEST(TLocationH, AnOpenedChestHoversAsOpenAlsoAfterAContinue) {
    GameHarness game;
    ChapterDriver driver(game);
    std::string shut;
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        EnterH2(g, *c);
        shut = c->GetChest(1)->mContext;
        ASSERT_FALSE(shut.empty());
        const std::string open = TLocationH::kOpenChestContext;
        ASSERT_EQ(g.App().GetText(open), L"An open chest");
        ASSERT_NE(open, shut);
        c->mChestCallback1(true);
        c->mChestCallback3(3, true);
        for (int k : {0, 2}) EXPECT_EQ(c->GetChest(k)->mContext, open) << "chest " << k + 1 << " right after the win";
        EXPECT_EQ(c->GetChest(1)->mContext, shut) << "chest 2 is still shut";
        g.Seconds(3);
        g.CloseWindow();
    });
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationH::kClassName));
        TLocationH* c = WaitForChapter(g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        for (int k : {0, 2})
            EXPECT_EQ(c->GetChest(k)->mContext, TLocationH::kOpenChestContext) << "chest " << k + 1 << " after the Continue";
        EXPECT_EQ(c->GetChest(1)->mContext, shut);
        g.CloseWindow();
    });
}

// The gate hall's chain as a table of uses: the holes dead until the pouch;
// warnings by item; the first gate click starts the search, a second changes
// nothing; the pouch opens the holes; a key on the gate fills the first
// empty hole, on a hole that hole; unlocked without the trace, the next
// click reveals it and the chapter ends when its description closes: one
// hand-over however often the gate is clicked.
TEST(TLocationH, TheGateTakesThePouchAndThreeKeysThenHandsOverToChapterIOnce) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        ItemPool pool(*c, {&TLocationH::kMachete, &TLocationH::kStatute, &TLocationH::kKey}, 6);
        c->GoToSubScene(&c->GetH3());
        g.Seconds(1);
        ASSERT_EQ(c->GetCurrentSubGame(), &c->GetH3());
        const auto gate = c->GetGate();
        ASSERT_TRUE(gate);
        for (int k = 0; k < 3; ++k) EXPECT_FALSE(c->GetGateKeyHole(k)->mActive) << k;
        const auto h3 = [&](const char* key) { return c->GetH3().mScene->GetVarString(key, ""); };
        struct Case {
            const Tesmi::sItemDef* item;
            Tesmi::eUseResult result;
            const char* text;
        };
        const Case warnings[] = {
            {&TLocationH::kKey, eUseRefused, "UselessKey"},
            {&TLocationH::kMachete, eUseRefused, "GateWarning1"},
            {&TLocationH::kSmallKey, eUseRefused, "H3DefaultWarning"},
            {&TLocationH::kStatute, eUseNone, nullptr},
        };
        for (const Case& cs : warnings) {
            SCOPED_TRACE(cs.item->name);
            g.Seconds(1);
            EXPECT_EQ(pool.Use(*c, *gate, *cs.item), cs.result);
            if (cs.text) {
                EXPECT_EQ(Description(*c), h3(cs.text));
            }
        }
        pool.Use(*c, *c->GetGateKeyHole(0), TLocationH::kKey);
        EXPECT_EQ(c->GetKeysLeft(), 3);
        EXPECT_FALSE(c->IsKeySlotFilled(0));

        c->mGateClick(*gate);
        EXPECT_TRUE(c->IsGemSearchStarted());
        for (int i = 0; i < TLocationH::kGemCount; ++i) EXPECT_FALSE(c->GetGem(i)) << "released";
        ASSERT_TRUE(c->GetSmallKey());
        EXPECT_FALSE(c->GetSmallKey()->mPickable) << "out of reach during the search";
        c->mGateClick(*gate);
        EXPECT_TRUE(c->IsGemSearchStarted());
        EXPECT_FALSE(c->IsGemSearchDone());
        g.Seconds(2);
        // A gem clicked goes to the list, shrunk.
        const auto gem = Lying(c->GetH3(), "Ametyst1");
        ASSERT_TRUE(gem);
        ClickOn(g, *gem);
        g.Frames(2);
        EXPECT_FLOAT_EQ(gem->mScale2, 0.35f);
        EXPECT_FALSE(c->GetHeldItem());
        c->mOnHiddenCompleted();
        EXPECT_TRUE(c->IsGemSearchDone());
        EXPECT_TRUE(c->GetSmallKey()->mPickable);
        g.Seconds(3);
        EXPECT_TRUE(Carried(*c, "Gems")) << "the pouch flies in";
        c->mGateClick(*gate);
        EXPECT_EQ(c->GetGatePhase(), 0) << "nothing until the pouch";

        EXPECT_EQ(pool.Use(*c, *gate, TLocationH::kGemPouch), eUseDone);
        EXPECT_EQ(c->GetGatePhase(), 1);
        EXPECT_EQ(gate->GetHint(), h3("NeedKeys"));
        EXPECT_EQ(Description(*c), h3("KeysGate"));
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(c->GetGateKeyHole(k)->mActive) << k;
        EXPECT_EQ(pool.Use(*c, *gate, TLocationH::kGemPouch), eUseNone) << "once";

        EXPECT_EQ(pool.Use(*c, *c->GetGateKeyHole(2), TLocationH::kMachete), eUseNone);
        EXPECT_EQ(pool.Use(*c, *c->GetGateKeyHole(2), TLocationH::kKey), eUseDone);
        EXPECT_TRUE(c->IsKeySlotFilled(2));
        EXPECT_FALSE(c->GetGateKeyHole(2)->mActive);
        EXPECT_TRUE(ImageShown(c->GetH3(), "_root.GateGems.Hole3"));
        EXPECT_EQ(pool.Use(*c, *gate, TLocationH::kKey), eUseDone);
        EXPECT_TRUE(c->IsKeySlotFilled(0)) << "the first empty hole";
        EXPECT_FALSE(c->IsKeySlotFilled(1));
        EXPECT_FALSE(ArrowShown(c->GetArrowI()));
        const auto row = c->GetH3().mScene->FindClip("_root.GateGems");
        ASSERT_TRUE(row);
        const float rowY = row->GetTranslationAbsolute().y;
        EXPECT_EQ(pool.Use(*c, *gate, TLocationH::kKey), eUseDone);
        EXPECT_EQ(c->GetGatePhase(), 2);
        EXPECT_EQ(c->GetKeysLeft(), 0);
        EXPECT_EQ(Description(*c), h3("GateUnlocked"));
        EXPECT_EQ(gate->GetHint(), "");
        EXPECT_TRUE(ArrowShown(c->GetArrowI()));
        EXPECT_EQ(pool.Use(*c, *gate, TLocationH::kKey), eUseRefused);
        EXPECT_EQ(pool.Use(*c, *gate, TLocationH::kMachete), eUseNone);
        g.Seconds(6);
        EXPECT_NEAR(row->GetTranslationAbsolute().y, rowY - 175, 1.0f) << "35 units/s for 5 s";

        // Without the trace: the next click reveals it, and the end waits for its text.
        EXPECT_FALSE(c->IsTraceFound());
        const auto stats = Tesmi::GamesBase::GetStatsCollector();
        const auto level = stats ? stats->FindLevelInfo(c->GetInstanceId()) : nullptr;
        ASSERT_TRUE(level) << "the chapter's record in the statistics";
        const int attempts = level->mAttempts;
        const long nextSounds = g.SoundCount("SND_COMMON_NEXT_LOCATION");
        c->mGateClick(*gate);
        EXPECT_TRUE(c->IsTraceFound());
        g.Seconds(2);
        EXPECT_FALSE(c->GetCutscene());
        EXPECT_EQ(g.SoundCount("SND_COMMON_NEXT_LOCATION"), nextSounds);
        // Closing the trace's text begins the end; clicks while the chapter
        // is still on the stack change nothing. The hand-over may free the
        // chapter at once, so it is looked up on the stack before each use.
        for (int i = 0; i < 40 && Chapter(g) == c && c->IsDescriptionShown(); ++i) {
            g.ClickAt(8, 8);
            g.Seconds(0.5f);
        }
        for (int i = 0; i < 3 && Chapter(g) == c; ++i) {
            EXPECT_FALSE(c->IsDescriptionShown());
            c->mGateClick(*gate);
            c->mGateClick(*c->GetGateKeyHole(0));
            g.Frames(1);
        }
        EXPECT_EQ(g.SoundCount("SND_COMMON_NEXT_LOCATION"), nextSounds + 1);
        ASSERT_TRUE(driver.Walkthrough({TestSupport::WaitOutCutscene(), TestSupport::WaitForScreen("TLocationI")}));
        g.Seconds(1);
        const auto& log = g.ScreenLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "push Cutscene"), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "push TLocationI"), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "remove TLocationH"), 1);
        EXPECT_EQ(g.Profile()->msCurLocation, "TLocationI");
        EXPECT_EQ(Chapter(g), nullptr);
        EXPECT_EQ(level->mAttempts, attempts + 1) << "the chapter finished once";
        EXPECT_FALSE(level->mFailed) << "with success";
        // Cutscene 6's text in the notebook, once, under the first hall.
        Tesmi::NotebookInfo* notebook = g.App().GetNotebookInfo();
        ASSERT_TRUE(notebook);
        int cutsceneNotes = 0;
        for (const Tesmi::sNotebookNote& note : notebook->GetNotes())
            if (note.mName == "CUTSCENE6_TEXT") {
                ++cutsceneNotes;
                const auto& places = notebook->GetLocations();
                ASSERT_TRUE(note.mLocation >= 0 && note.mLocation < int(places.size()));
                EXPECT_EQ(places[static_cast<std::size_t>(note.mLocation)].mCode, "H1");
            }
        EXPECT_EQ(cutsceneNotes, 1);
        g.CloseWindow();
    });
}

namespace {

// The eyes' places of H3 that show a look: the eyes and their glow.
int EyesShown(TLocationH& c) {
    int shown = 0;
    for (int n = 1; n <= 3; ++n) {
        const auto clip = c.GetH3().mScene->FindClip("_root.Eyes" + std::to_string(n));
        if (clip && clip->FindChildIndex("Img") >= 0 && clip->FindChildIndex("Fader") >= 0) ++shown;
    }
    return shown;
}

void ClearEyes(TLocationH& c) {
    for (int n = 1; n <= 3; ++n)
        if (const auto clip = c.GetH3().mScene->FindClip("_root.Eyes" + std::to_string(n))) clip->Clear();
}

}  // namespace

// The eyes look out of one of H3's places every 3 to 7 s while H3 is shown,
// never elsewhere.
TEST(TLocationH, TheEyesLookOutInH3EveryFewSeconds) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        g.Seconds(10);
        EXPECT_EQ(EyesShown(*c), 0) << "not while H1 is shown";
        c->GoToSubScene(&c->GetH3());
        for (int round = 0; round < 3; ++round) {
            ClearEyes(*c);
            g.Seconds(7.5f);
            EXPECT_EQ(c->GetCurrentSubGame(), &c->GetH3());
            EXPECT_GE(EyesShown(*c), 1) << "a look within 7 s, round " << round;
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Content without the glow's picture: the first try in H3 ends the eyes, and
// a game continued on the whole content later has no eyes either.
TEST(TLocationH, WithoutTheirGlowsPictureTheEyesStopForGood) {
    TestSupport::TempDir dir;
    const std::string content = dir.File("data");
    std::filesystem::copy(TestSupport::DemoDataFolder(), content, std::filesystem::copy_options::recursive);
    const std::string list = content + "/properties/LocationHResources.xml";
    std::string text = TestSupport::ReadFile(list);
    const std::string glow = "<Image id=\"IMAGE_CAVES_3_EYES_2\" path=\"images/chapterH/EyesGlow.png\"/>";
    const std::size_t at = text.find(glow);
    ASSERT_NE(at, std::string::npos);
    TestSupport::WriteFile(list, text.erase(at, glow.size()));
    GameHarness game;
    game.Run(
        [](GameHarness& g) {
            g.Profile()->msCurLocation = TLocationH::kClassName;
            g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
            TLocationH* c = WaitForChapter(g);
            ASSERT_NE(c, nullptr);
            c->GoToSubScene(&c->GetH3());
            g.Seconds(10);
            EXPECT_EQ(EyesShown(*c), 0);
            g.CloseWindow();
        },
        content);
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
        TLocationH* c = WaitForChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetH3());
        ClearEyes(*c);
        g.Seconds(20);
        EXPECT_EQ(EyesShown(*c), 0) << "the picture can be had again, but the eyes never come again";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The gem list reads on the HUD's bar: its lines' ink reaches a contrast of
// 4.5 to 1 on the bar under them.
TEST(TLocationH, TheGemListReadsOnTheBar) {
    GameHarness game;
    ChapterDriver driver(game);
    game.SetDrawingOnRead();
    driver.Run([&](GameHarness& g) {
        TLocationH* c = OpenChapter(driver, g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        c->GoToSubScene(&c->GetH3());
        g.Seconds(1);
        g.ClickObject("GateAct");
        g.Seconds(3);
        ASSERT_TRUE(c->GetGemList()->IsRunning());
        ASSERT_TRUE(c->GetGemList()->IsActive());
        const TestSupport::ListReading reading = TestSupport::ReadListLines(g, *c->GetGemList());
        EXPECT_GE(reading.contrast, 4.5) << reading.where;
        EXPECT_GT(reading.inkPixels, 100) << reading.where;
        g.CloseWindow();
    });
}
