// The melody game's screen on its own: the machete cursor under the HUD's
// menu and trophy pop-up, strikes on a scene without stalactite pictures,
// and the demo content's melodies.
#include "animation/TWaver.h"
#include "game/GameScreenFixture.h"
#include "minigames/Melody/TH1OrderGame.h"
#include "resources/FakeImage.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

using namespace Tesmi;

namespace {

// The game with its cursor picture, as its set-up would have found it.
class ArmedGame : public TH1OrderGame {
public:
    using TH1OrderGame::TH1OrderGame;
    void ArmCursor(Image* image) { mMacheteCursor = image; }
    // The sub-game becomes the current one even when the load fails, so the caller has to check
    // the result before using the scene.
    bool LoadScene(const std::string& file)
    {
        mSubGame.Reset();
        const bool loaded = mSubGame.mScene->Load(file);
        SetCurrentSubGame(&mSubGame);
        return loaded;
    }
    // The cast holds only because the fixture installs the recording HUD before a test creates its
    // game.
    GameTest::RecordingHud* Hud() const { return static_cast<GameTest::RecordingHud*>(mHud.get()); }
};

// The app and the picture belong to the fixture and so outlive the game made in a test body, which
// keeps pointers to both.
class MelodyScreen : public GameTest::GameScreenTest {
protected:
    void SetUp() override { InstallHud(); }

    GameTest::RecordingApp app;
    TestSupport::FakeImage machete;
};

TEST_F(MelodyScreen, TheMacheteShowsOnlyWithCustomCursorsAndNoMenuOrPopupOver)
{
    auto game = std::make_shared<ArmedGame>(&app);
    game->ArmCursor(&machete);
    // The machete needs custom cursors on and both overlays away; a single miss gives cursor 0.
    const struct {
        bool custom, menu, popup;
        int cursor;
    } cases[] = {
        {true, false, false, TH1OrderGame::kCursorType},
        {false, false, false, 0},
        {true, true, false, 0},
        {true, false, true, 0},
        {true, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.custom) + std::to_string(c.menu) + std::to_string(c.popup));
        app.SetCustomCursors(c.custom);
        game->Hud()->menuOpen = c.menu;
        game->Hud()->popupShown = c.popup;
        // Cleared before each update, so the check below proves that this very update put the
        // picture back, even in the cases that show cursor 0.
        app.SetCursorImage(TH1OrderGame::kCursorType, nullptr);
        game->Update();
        EXPECT_EQ(int(app.GetCursorType()), c.cursor);
        EXPECT_EQ(app.GetCursorImage(TH1OrderGame::kCursorType), &machete) << "installed again";
    }
    // The app outlives the game, so the destructor has to take the picture out or the app would
    // keep a pointer that is no longer looked after.
    game.reset();
    EXPECT_EQ(app.GetCursorImage(TH1OrderGame::kCursorType), nullptr) << "the game takes its picture away";
}

TEST_F(MelodyScreen, AStalactiteWithoutItsPictureNeitherSwaysNorBobs)
{
    TestSupport::TempDir dir;
    // Only the first of the eight pictures exists; the other seven strikes meet a missing clip.
    TestSupport::WriteFile(dir.File("order.xml"),
                           "<scene><root><clip name='Stal1Img' transx='100' transy='120'/></root></scene>");
    auto game = std::make_shared<ArmedGame>(&app);
    ASSERT_TRUE(game->LoadScene(dir.File("order.xml")));
    const boost::shared_ptr<Clip> first = game->GetScene()->FindClip("_root.Stal1Img");
    ASSERT_TRUE(first);
    game->StrikeStalactite(0, true);
    EXPECT_TRUE(boost::dynamic_pointer_cast<TWaver>(first->GetTransModifier())) << "the sway";
    // Kept as the baseline: the strikes on missing pictures and the shaking below must not add to
    // the two commands queued here.
    const std::size_t moves = game->GetCommandManager().GetCommands().size();
    EXPECT_EQ(moves, 2u) << "down, then up";
    for (int i = 1; i < kStalactiteCount; ++i) {
        // The flag alternates so that both kinds of strike meet a missing picture.
        game->StrikeStalactite(i, i % 2 == 0);
        game->SwayStalactite(i, 5, 0.05f, 100, true);
    }
    game->ShakeAll();
    EXPECT_EQ(game->GetCommandManager().GetCommands().size(), moves);
    // Long enough for the bob to finish, so the clip must be at its starting height of 120 again,
    // with no drift left over.
    game->UpdateElapsed(1.5f);
    EXPECT_NEAR(first->GetTranslationAbsolute().y, 120, 0.5f) << "back where it hung";
}

TEST(MelodyContent, TheThreeMelodiesAreDifferentAndEachStrikesDifferentStalactites)
{
    const std::string file =
        std::filesystem::canonical(TestSupport::DemoDataFolder() + "/properties/SceneH_Order.xml").string();
    const boost::shared_ptr<Scene> scene = CreateScene();
    ASSERT_TRUE(scene->Load(file)) << scene->GetLastError();
    std::set<std::vector<int>> melodies;
    for (const char* name : {"Sequence1", "Sequence2", "Sequence3"}) {
        SCOPED_TRACE(name);
        // A missing variable reads as empty text, gives no notes and fails the lower bound below.
        // MelodyFromText would hide that behind the default melody.
        const std::string text = scene->GetVarString(name, "");
        MelodySequence melody;
        ParseMelodySequence(text, melody);
        std::vector<int> notes;
        for (const sMelodyNote& note : melody)
            notes.push_back(note.stalactite);
        EXPECT_GE(notes.size(), 5u);
        EXPECT_LE(notes.size(), 8u);
        // A set drops repeats, so equal sizes mean no stalactite comes twice in a melody. The
        // built-in default would fail here, since it strikes index 2 twice.
        EXPECT_EQ(std::set<int>(notes.begin(), notes.end()).size(), notes.size()) << text;
        // A token the parse skipped would be missing from the text written back, so equality also
        // catches mistakes in the content.
        EXPECT_EQ(MelodySequenceText(melody), text) << "every token gives a note";
        melodies.insert(notes);
    }
    // The set holds whole note orders without their pauses, so two melodies that differ only in
    // timing would count as one.
    EXPECT_EQ(melodies.size(), 3u);
}

}  // namespace
