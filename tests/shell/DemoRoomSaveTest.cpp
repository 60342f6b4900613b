// The demo room as a location: leaving for the menu writes the profile's
// saved game, and the room opened again continues from it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <boost/make_shared.hpp>
#include <boost/serialization/string.hpp>
#include <gtest/gtest.h>

#include "core/Crc32.h"
#include "game/HintConditions.h"
#include "graphics/Font.h"
#include "graphics/widgets/Hint.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/StoredPointers.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "shell/ShellPlaySteps.h"

namespace {

using TestSupport::GameHarness;


TEST(DemoRoomSave, LeftRoomContinuesWithItsLampAndWritesNothingOnItsFirstUpdate) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        ASSERT_TRUE(g.Profile());
        const std::string file = g.UserFolder() + "/" + g.Profile()->GetFileName() + ".locsave";
        g.Frames(2);
        EXPECT_TRUE(std::filesystem::exists(file)) << "a first visit writes at once";
        g.ClickObject("Lamp");
        g.Frames(2);
        ASSERT_TRUE(g.Room()->IsLampLit());

        g.ExitToMainMenu();
        g.Seconds(1);
        EXPECT_EQ(g.Room(), nullptr);
        const auto written = std::filesystem::last_write_time(file);
        const auto size = std::filesystem::file_size(file);

        ASSERT_TRUE(g.OpenRoom());
        g.Frames(1);
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_TRUE(g.Room()->IsLampLit()) << "the saved room is read";
        EXPECT_FALSE(g.Room()->IsLoadPending());
        EXPECT_FALSE(g.Room()->IsSavePending());
        EXPECT_EQ(std::filesystem::last_write_time(file), written) << "reading its own save writes nothing";
        EXPECT_EQ(std::filesystem::file_size(file), size);
        const auto files = g.UserFiles();
        EXPECT_EQ(std::count_if(files.begin(), files.end(),
                                [](const std::string& f) { return f.find(".bad") != std::string::npos; }),
                  0);

        // The hot spots come back with the room: the minigame still opens.
        ASSERT_TRUE(g.Room()->GetMinigameSpot());
        EXPECT_TRUE(g.Room()->GetMinigameSpot()->IsActive());
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        g.ClickObject(Tesmi::DemoRoomScreen::kMinigameSpot);
        g.Frames(2);
        const auto& log = g.ScreenLog();
        EXPECT_NE(std::find(log.begin(), log.end(), "push DemoMinigameScreen"), log.end());
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

using ShellPlaySteps::SavePath;

std::string WithChecksum(const std::string& archive) {
    const std::uint32_t crc = Tesmi::UpdateCrc32(archive.size(), 0, archive.data());
    return archive + std::string(reinterpret_cast<const char*>(&crc), 4);
}

// The class named by a saved game, as the main menu reads it to continue.
std::string SavedClassName(const std::string& file) {
    std::istringstream in(file, std::ios::binary);
    Tesmi::SaveIArchive ar(in);
    std::string name;
    ar >> name;
    return name;
}

// Makes the location the saved game names again, as the main menu does on
// continue; its first update reads the file. (The room's content is loaded.)
bool ContinueByClassName(GameHarness& g) {
    const std::string name = SavedClassName(TestSupport::ReadFile(SavePath(g)));
    if (name != "DemoRoomScreen") return false;
    g.PushScreen(std::make_shared<Tesmi::DemoRoomScreen>(&g.App()));
    return true;
}

// The room made again without reading the file's name, which may be damaged.
void Reopen(GameHarness& g) { g.PushScreen(std::make_shared<Tesmi::DemoRoomScreen>(&g.App())); }

// The items in the bar, stack by stack, then those in flight marked "~".
std::vector<std::string> BarAndFlyingItems(Tesmi::DemoRoomScreen& room) {
    std::vector<std::string> names;
    for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
        for (const auto& item : room.GetInventory()->GetGroup(stack).mItems) names.push_back(item->GetName());
    for (const auto& flying : room.GetInventory()->GetFloating()) names.push_back("~" + flying.mItem->GetName());
    return names;
}

// Hints the room does not make yet: of every kind, one behind a nested condition.
void AddHints(Tesmi::DemoRoomScreen& room) {
    room.AddPickHint(1, &room.GetRoom(), "Key", 1, {});
    // The room's own key hint comes first, so it is the one a pick of the key counts.
    room.AddClickHint(2, &room.GetRoom(), "Lamp", 3,
                      Tesmi::MakeHintAnd(Tesmi::MakeRequiredHint(Tesmi::DemoRoomScreen::kKeyHint),
                                         Tesmi::MakeHintNeg(Tesmi::MakeRequiredHint(9))));
    room.AddUseHint(3, &room.GetRoom(), "Gem", "Pedestal", 1, Tesmi::MakeRequiredHint(1));
    room.AddLocationHint(&room.GetAlcove(), "Back", &room.GetRoom(), {});
    room.AddLocationHint(&room.GetRoom(), "Alcove", &room.GetAlcove(), {});
}

// What the player sees of the room: where they are, what they hold, the
// bar, the pedestal, the lamp.
std::string Describe(Tesmi::DemoRoomScreen& room) {
    std::string text = room.GetCurrentSubGame() == &room.GetAlcove() ? "alcove" : "room";
    text += " held:" + (room.GetHeldItem() ? room.GetHeldItem()->GetName() : std::string("-"));
    for (const std::string& name : BarAndFlyingItems(room)) text += " bar:" + name;
    const auto& slots = room.GetRoom().mItemSlots;
    const auto inSlot = slots.empty() ? nullptr : slots[0]->GetItem();
    text += " pedestal:" + (inSlot ? inSlot->GetName() : std::string("-"));
    text += room.IsLampLit() ? " lit" : " dark";
    text += " combo:" + std::to_string(room.GetCombo());
    return text;
}

// A press over the way back with the key on the cursor (the exit does not
// take it, so it stays there), a right press that puts it back into the bar,
// a walk, a pick, a drop and the hint button; what each did.
std::string PlayOn(GameHarness& g) {
    Tesmi::DemoRoomScreen& room = *g.Room();
    const int points = g.Profile()->miPoints;
    std::string trace;
    g.Seconds(2.0f);
    g.ClickObject("Back");
    g.Seconds(1.5f);
    trace += Describe(room) + " | ";
    float x = 0, y = 0;
    if (g.ObjectCentre("Key", x, y)) g.RightClickAt(x, y);
    g.Seconds(1.5f);
    trace += Describe(room) + " | ";
    g.ClickObject("Back");
    g.Seconds(1.5f);
    trace += Describe(room) + " | ";
    g.ClickObject("Key");
    g.Frames(2);
    trace += Describe(room) + " | ";
    g.DropItemOnObject("Key", "Pedestal");
    g.Seconds(1.5f);
    trace += Describe(room) + " | " + g.MessageText() + " | ";
    auto* hud = dynamic_cast<Tesmi::TMenuWidget*>(room.GetHud().get());
    const bool shown = hud ? hud->OnHintButton() : room.ShowHint();
    trace += std::string(shown ? "hint shown" : "no hint") + " points:" + std::to_string(g.Profile()->miPoints - points);
    for (int i = 0; i < room.GetHintCount(); ++i) trace += " " + std::to_string(room.GetHint(i)->mCount);
    return trace;
}

// The room in play: the gem on the pedestal, the lamp lit, hints added, the
// player in the alcove with the key on the cursor. Gives the number of hints
// the room's own set-up made; the added ones follow them.
int PutInPlay(GameHarness& g) {
    Tesmi::DemoRoomScreen& room = *g.Room();
    g.Seconds(room.GetWelcomeSeconds() + 1.5f);
    const int setUpHints = room.GetHintCount();
    AddHints(room);
    g.ClickObject("Lamp");
    g.ClickObject("Key");
    g.Seconds(1.5f);
    g.ClickObject("Gem");
    g.Seconds(1.5f);
    g.ClickObject("Gem");
    g.DropItemOnObject("Gem", "Pedestal");
    g.Frames(2);
    g.ClickObject("Alcove");
    g.Seconds(1.0f);
    g.ClickObject("Key");
    g.Frames(2);
    return setUpHints;
}

TEST(DemoRoomSave, ContinuedByClassNameTheRoomInPlayComesBackAndPlaysOnAsTheOriginal) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Frames(1);
        const int setUpHints = PutInPlay(g);
        Tesmi::DemoRoomScreen* room = g.Room();
        ASSERT_NE(room, nullptr);
        const std::string before = Describe(*room);
        EXPECT_EQ(before, "alcove held:Key pedestal:Gem lit combo:3");
        // The saved game as it stands, with the key on the cursor.
        ASSERT_TRUE(room->SaveLocationState());
        const std::string saved = TestSupport::ReadFile(SavePath(g));
        // The key hangs on the bar where it was taken; the way back is elsewhere.
        float backX = 0, backY = 0;
        ASSERT_TRUE(g.ObjectCentre("Back", backX, backY));
        const std::string original = PlayOn(g);
        EXPECT_EQ(original.substr(0, original.find(" | ")), before) << "the exit does not take the key";

        g.ExitToMainMenu();
        g.Seconds(1);
        ASSERT_EQ(g.Room(), nullptr);
        TestSupport::WriteFile(SavePath(g), saved);
        // The pointer rests over the way back when the room comes back, so the
        // first press there comes with no move: the key must hang under it
        // all the same.
        g.MoveMouse(backX, backY);
        ASSERT_TRUE(ContinueByClassName(g)) << g.App().GetRoomError() << SavedClassName(saved);
        g.Frames(1);
        room = g.Room();
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(Describe(*room), before);
        EXPECT_EQ(TestSupport::ReadFile(SavePath(g)), saved) << "reading its own save writes nothing";
        EXPECT_TRUE(Tesmi::StoredPointerFixups().empty());
        ASSERT_EQ(room->GetHintCount(), setUpHints + 5);
        for (int i = 0; i < room->GetHintCount(); ++i)
            EXPECT_EQ(room->GetHint(i)->GetOwner().get(), room) << i;
        EXPECT_TRUE(room->GetHint(setUpHints + 1)->IsConditionMet()) << "the key's hint is done, 9 is not";
        if (room->GetHud()) {
            EXPECT_EQ(room->GetHud()->GetOwner(), room);
        }
        EXPECT_EQ(PlayOn(g), original);

        // The exit arrows still switch under the pointer.
        ASSERT_EQ(room->GetCurrentSubGame(), &room->GetRoom());
        g.HoverObject("Alcove");
        EXPECT_TRUE(room->GetRoom().mScene->FindClip("_root.Alcove.OVER")->IsVisible());
        g.MoveMouse(5, 5);
        g.Frames(1);
        EXPECT_FALSE(room->GetRoom().mScene->FindClip("_root.Alcove.OVER")->IsVisible());
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// Damaged saved games of the room in play: each is kept as ".bad", the room
// starts as set up, and the save it writes at once reads next time.
TEST(DemoRoomSave, DamagedSavesGiveTheSetUpRoomABadFileAndAReadableNextSave) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Frames(1);
        const int setUpHints = PutInPlay(g);
        Tesmi::DemoRoomScreen* room = g.Room();
        ASSERT_TRUE(room->SaveLocationState());
        const std::string good = TestSupport::ReadFile(SavePath(g));
        const std::string archive = good.substr(0, good.size() - 4);
        const auto loop = boost::make_shared<Or>();
        loop->mLeft = loop;
        room->GetHint(0)->SetCondition(loop);
        ASSERT_TRUE(room->SaveLocationState());
        const std::string looped = TestSupport::ReadFile(SavePath(g));
        loop->mLeft.reset();
        g.ExitToMainMenu();
        g.Seconds(1);

        struct Case {
            std::string what;
            std::string file;
        };
        std::vector<Case> cases;
        for (std::size_t cut = 0; cut < archive.size(); cut += archive.size() / 23 + 1)
            cases.push_back({"cut at " + std::to_string(cut), WithChecksum(archive.substr(0, cut))});
        cases.push_back({"cut short by one", WithChecksum(archive.substr(0, archive.size() - 1))});
        cases.push_back({"the checksum's byte changed", good.substr(0, good.size() - 1) + "\x7f"});
        std::string sentinel = archive;
        const std::size_t pedestal = sentinel.find("ItemNameCondition");
        ASSERT_NE(pedestal, std::string::npos);
        const std::size_t at = sentinel.rfind(std::string("\x78\x56\x34\x12", 4), pedestal);
        ASSERT_NE(at, std::string::npos);
        sentinel[at] = 0x79;
        cases.push_back({"a wrong slot sentinel", WithChecksum(sentinel)});
        std::string unknown = archive;
        const std::size_t key = unknown.find("TakeUseGamesBase::cUseHint");
        ASSERT_NE(key, std::string::npos);
        unknown[key + 25] = 'X';
        cases.push_back({"an unknown export key", WithChecksum(unknown)});
        cases.push_back({"a self-referring condition", looped});

        const std::string fresh = "room held:- pedestal:- dark combo:0";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::string path = SavePath(g);
            TestSupport::WriteFile(path, c.file);
            std::filesystem::remove(path + ".bad");
            Reopen(g);
            g.Frames(1);
            room = g.Room();
            ASSERT_NE(room, nullptr);
            EXPECT_EQ(TestSupport::ReadFile(path + ".bad"), c.file);
            EXPECT_EQ(Describe(*room), fresh);
            EXPECT_EQ(room->GetHintCount(), setUpHints);
            EXPECT_TRUE(Tesmi::StoredPointerFixups().empty());
            EXPECT_TRUE(std::filesystem::exists(path)) << "the set-up room is written at once";
            g.ExitToMainMenu();
            g.Seconds(1);
            if (HasFailure()) break;
        }

        // The next save reads.
        std::filesystem::remove(SavePath(g) + ".bad");
        ASSERT_TRUE(ContinueByClassName(g));
        g.Frames(1);
        EXPECT_FALSE(std::filesystem::exists(SavePath(g) + ".bad"));
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_EQ(Describe(*g.Room()), fresh);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// A damaged saved game is told to the player once the room is open, in a
// message box that names the copy kept aside and whose every word fits the
// panel's width; a click closes it.
TEST(DemoRoomSave, ADamagedSaveIsToldInAMessageThatFitsTheScreen) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Frames(2);
        g.ExitToMainMenu();
        g.Seconds(1);
        const std::string good = TestSupport::ReadFile(SavePath(g));
        TestSupport::WriteFile(SavePath(g), good.substr(0, good.size() - 1));
        ASSERT_TRUE(g.OpenRoom());
        for (int i = 0; i < 300 && g.MessageText() != Tesmi::GamesBase::kKeptAsideMessageText; ++i) g.LongFrame();
        ASSERT_EQ(g.MessageText(), Tesmi::GamesBase::kKeptAsideMessageText);
        EXPECT_TRUE(std::filesystem::exists(SavePath(g) + ".bad"));

        const Tesmi::Hint& hint = *g.Room()->GetMessageHint();
        const std::wstring text = g.App().GetText(Tesmi::GamesBase::kKeptAsideMessageText);
        EXPECT_NE(text.find(L"saved game"), std::wstring::npos);
        EXPECT_NE(text.find(L" Profile_01.locsave.bad."), std::wstring::npos) << std::string(text.begin(), text.end());
        ASSERT_NE(Tesmi::Hint::sFont, nullptr);
        std::wistringstream words(text);
        for (std::wstring word; words >> word;)
            EXPECT_LE(Tesmi::Hint::sFont->StringWidth(word), hint.mWrapWidth) << std::string(word.begin(), word.end());
        EXPECT_LE(hint.mBubbleWidth, 1024.0f);
        EXPECT_LT(hint.mTextHeight, 768.0f / 2);

        g.ClickAt(300, 300);
        g.Seconds(1);
        EXPECT_EQ(g.MessageText(), "");
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace

namespace {

// Pixels of the frame just drawn with a channel above 16: not black.
int LitPixels(GameHarness& g) {
    int width = 0, height = 0;
    int lit = 0;
    for (const std::uint32_t p : g.ReadFrame(width, height))
        if (((p >> 16) & 0xFF) > 16 || ((p >> 8) & 0xFF) > 16 || (p & 0xFF) > 16) ++lit;
    return lit;
}

}  // namespace

// Continued from its saved game, the room is black until it has read the
// save: its first frames are black, and every frame that shows anything
// shows the saved state (the lamp lit), never the fresh one.
TEST(DemoRoomSave, AContinuedRoomShowsBlackThenItsSavedStateAndNeverItsFreshOne) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.ClickObject("Lamp");
        g.Frames(2);
        ASSERT_TRUE(g.Room()->IsLampLit());
        g.ExitToMainMenu();
        g.Seconds(1);
        ASSERT_EQ(g.Room(), nullptr);

        g.Profile()->SetCurrentLocation("DemoRoomScreen");
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
        constexpr int kFrameArea = 1024 * 768;
        int roomFrames = 0, blackFrames = 0;
        bool fadedIn = false;
        for (int frame = 0; frame < 400 && !fadedIn; ++frame) {
            g.Frames(1);
            Tesmi::DemoRoomScreen* room = g.Room();
            if (!room) continue;
            const auto& fader = room->GetScreenFader();
            ASSERT_TRUE(fader) << "the room has no fader";
            SCOPED_TRACE("frame " + std::to_string(roomFrames) + " of the continued room");
            const bool black = LitPixels(g) < kFrameArea / 100;
            if (roomFrames++ == 0) {
                EXPECT_TRUE(black) << "the first frame is not black";
            }
            if (black) {
                ++blackFrames;
                continue;
            }
            EXPECT_FALSE(room->IsLoadPending()) << "the room shows before its saved game is read";
            EXPECT_TRUE(room->IsLampLit()) << "the room shows its fresh state";
            fadedIn = room->IsReady() && !fader->mVisible;
        }
        EXPECT_TRUE(fadedIn) << "the continued room never faded in";
        EXPECT_GT(blackFrames, 0);
        EXPECT_TRUE(g.Room() && g.Room()->IsLampLit());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
