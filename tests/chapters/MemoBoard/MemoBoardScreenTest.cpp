// The memory board played through the real program: pushed over the main
// menu for a profile seeded with the board's values, its objects clicked,
// its jewels picked and dropped at game points, its shake stepped frame by
// frame.
#include "chapters/MemoBoard/TMemoBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "game/ChangeLocationPtr.h"
#include "game/Item.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TImageRenderable.h"
#include "scenegraph/TTransformTree.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "MemoBoardFixture.h"

namespace {

using namespace MemoBoardTest;
using Tesmi::TSimplePhysic;
namespace Rules = Tesmi::MemoRules;

// What the player sees of the board: every hole a jewel fits drawn dark in
// the plate where it lies, the empty socket of the crystal, and the crystal
// in it once the memory game is entered.
TEST(MemoBoardScreenTest, TheBoardShowsItsHolesAndItsCrystal)
{
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        g.Seconds(1);
        // Every probe below is an offset from the body's actual position, so the pixels read
        // follow the board wherever it stands.
        const Tesmi::TesmiVector2 at = board->GetBoardBody()->GetPosition();
        const Frame frame(g);
        // The plate between the two top holes, for comparison.
        const int plate = frame.Brightness(g, at.x, at.y - 130);
        EXPECT_GT(plate, 200) << "the plate is drawn";
        for (int j = 0; j < Rules::kHoleCount; ++j) {
            const Rules::HoleOffset& hole = Rules::kHoleTable[static_cast<std::size_t>(j)];
            bool taken = false;
            // The first GetJewelCount entries of the offsets are the jewels' own holes. Those
            // holes are covered by their jewels and would not read as dark, so they are skipped.
            for (int i = 0; i < board->GetJewelCount(); ++i) taken = taken || board->GetHoleOffsets()[static_cast<std::size_t>(i)] == hole;
            if (taken) continue;
            // Off the centre, clear of a hole glimmer's sparks.
            EXPECT_LT(frame.Brightness(g, at.x + static_cast<float>(hole.x) + 8, at.y + static_cast<float>(hole.y) + 8), 90)
                << "hole " << j << " is drawn";
        }
        // The socket's centre lies 3 px left of and 47 px above the board's position. The second
        // half of the test uses the same offsets to look for the crystal there.
        const float slotX = at.x - 3, slotY = at.y - 47;
        EXPECT_LT(frame.Brightness(g, slotX + 10, slotY + 10), 120) << "the empty socket";
        g.CloseWindow();
    });
    // The filled socket is checked in a second harness, whose profile is seeded before the board
    // opens, so the crystal is in place from the start and no clicks are needed.
    GameHarness entered;
    entered.SetDrawingOnRead();
    entered.Run([](GameHarness& g) {
        SeedProfile(g, {true, true, 2, false, true, true});
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        g.Seconds(1);
        const Tesmi::TesmiVector2 at = board->GetBoardBody()->GetPosition();
        const Frame frame(g);
        // The crystal's lower part, below its word.
        EXPECT_GT(frame.Brightness(g, at.x - 3, at.y - 47 + 14), 560) << "the crystal is in its socket";
        g.CloseWindow();
    });
}

// Runs on an unseeded profile, so the board opens in its first stage. The steps build on each
// other: the untouched board is checked first, then the chink, the crystal's slot and last the
// entry into the memory game.
TEST(MemoBoardScreenTest, NewProfileEntersTheLocationWithTwoJewelsInTheirHoles)
{
    GameHarness game;
    game.Run([](GameHarness& g) {
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        EXPECT_STREQ(board->GetClassName(), "TMemoBoard");
        EXPECT_EQ(board->GetJewelCount(), 2);
        EXPECT_FALSE(board->IsInMinigame());
        EXPECT_FALSE(board->IsMinigameEnded());
        std::vector<int> kinds(board->GetJewelKinds().begin(), board->GetJewelKinds().end());
        std::sort(kinds.begin(), kinds.end());
        // The kinds are sorted first because their order is not fixed; what must hold is that each
        // of 1 to 7 occurs exactly once.
        EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
        const auto& holes = board->GetHoleOffsets();
        EXPECT_NE(holes[0], holes[1]);
        for (int i = 0; i < 2; ++i) {
            EXPECT_GE(Rules::HoleIndexOf(holes[static_cast<std::size_t>(i)]), 0);
            // A jewel's position is the board's resting point plus its hole's offset: in hole 0,
            // at -77, -104, it stands 77 px left of and 104 px above that point.
            EXPECT_FLOAT_EQ(board->GetJewelBody(i)->GetPosition().x, Rules::kRestX + holes[static_cast<std::size_t>(i)].x);
            EXPECT_FLOAT_EQ(board->GetJewelBody(i)->GetPosition().y, Rules::kRestY + holes[static_cast<std::size_t>(i)].y);
            EXPECT_TRUE(board->IsJewelInItsHole(i));
            EXPECT_TRUE(JewelShown(*board, i)) << "the first stage shows its jewels at once";
        }
        g.Seconds(0.5f);
        EXPECT_EQ(SoundCount(g, "SOUND_MEMO_STARS_FLYING"), 0) << "no crystals fly into the first stage";
        ASSERT_TRUE(board->GetExit());
        EXPECT_FALSE(board->GetExit()->mActive);
        // The shared physics values are the board's while it is on screen.
        EXPECT_FLOAT_EQ(TSimplePhysic::GetFloorY(), TMemoBoard::kFloorY);
        EXPECT_FLOAT_EQ(TSimplePhysic::GetLeftWallX(), TMemoBoard::kLeftWall);

        // A new board holds the hole table in order; the shell makes boards by name.
        const TMemoBoard fresh(&g.App());
        // This board is constructed but not opened, so all 17 offsets still match the table entry
        // by entry. For the opened board above, only distinct, valid holes are required.
        ASSERT_EQ(fresh.GetHoleOffsets().size(), 17u);
        EXPECT_TRUE(std::equal(fresh.GetHoleOffsets().begin(), fresh.GetHoleOffsets().end(), Rules::kHoleTable.begin()));
        const std::shared_ptr<Tesmi::GamesBase> made = Tesmi::MakeLocationByName(g.App(), "TMemoBoard");
        ASSERT_TRUE(made);
        EXPECT_STREQ(made->GetClassName(), "TMemoBoard");

        // The chink gives the crystal; only the crystal is taken by its slot.
        g.ClickObject("Chink");
        g.Seconds(0.5f);
        EXPECT_FALSE(ImageShown(*board, "_root.Chink.hiddenCrystal"));
        EXPECT_EQ(SoundCount(g, "SOUND_MEMO_WATER"), 1);
        boost::shared_ptr<Tesmi::Item> machete = board->CreateItemByName({"Machete", "Machete", "MacheteDef"});
        Tesmi::ActiveObject slot;
        // A refused item returns 0 and must leave the entrance missing. The accepted crystal
        // returns 1, and the entrance has to exist as soon as the call returns, with no frame in
        // between.
        EXPECT_EQ(static_cast<int>(board->OnCrystalUsed(slot, machete)), 0);
        EXPECT_FALSE(board->GetEntrance());
        boost::shared_ptr<Tesmi::Item> crystal =
            board->CreateItemByName({"HiddenCrystal", "HiddenCrystal", "HiddenCrystalDef"});
        EXPECT_EQ(static_cast<int>(board->OnCrystalUsed(slot, crystal)), 1);
        ASSERT_TRUE(board->GetEntrance());
        EXPECT_TRUE(ImageShown(*board, "_root.AcceptButton.buttonImage"));
        g.ClickObject("M2");
        g.Seconds(0.5f);
        EXPECT_TRUE(board->IsInMinigame());
        EXPECT_TRUE(board->IsHiddenCrystalFound());
        EXPECT_EQ(board->GetHud()->GetMode(), 2);
        g.CloseWindow();
    });
}

// The shake from the accept button: lift, slow, drop and landing.
TEST(MemoBoardScreenTest, ShakeFollowsItsTimelineAndLandsPlayable)
{
    GameHarness game;
    game.Run([](GameHarness& g) {
        SeedProfile(g, {true, true, 2, false, true, true});
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        ASSERT_TRUE(board->IsInMinigame());
        // The button goes live after 1 s, and the extra 0.2 s keeps the check clear of that
        // moment.
        g.Seconds(1.2f);
        ASSERT_TRUE(board->GetAcceptButton()->mActive) << "the accept button is live 1 s after a 2-jewel set-up";
        g.ClickObject("AcceptButton");
        // Game time since the click, summed from whole frames, so the timeline does not depend on
        // how fast the machine runs the test.
        float t = 0;
        float landedAt = -1;
        bool jewelsMovingAtLanding = false;
        // Gravity sampled at each time mark. Key 9 is no time mark but a flag that the check after
        // the landing has been made.
        std::map<float, float> gravityAt;
        while (t < 4.0f) {
            g.Frames(1);
            t += GameHarness::kFrameMs / 1000.0f;
            // Taken only on the first frame the board is active. The jewels' motion has to be read
            // right here, since they may come to rest in later frames.
            if (landedAt < 0 && board->IsBoardActive()) {
                landedAt = t;
                jewelsMovingAtLanding =
                    !board->GetJewelBody(0)->IsResting() || !board->GetJewelBody(1)->IsResting();
                EXPECT_FLOAT_EQ(TSimplePhysic::GetGravity(), TMemoBoard::kLandedGravity);
                // The body's position is its centre, so adding half the height gives the bottom
                // edge, which must stand exactly on the floor.
                EXPECT_FLOAT_EQ(board->GetBoardBody()->GetPosition().y + board->GetBoardBody()->GetHalfHeight(),
                                TMemoBoard::kFloorY);
            }
            for (float mark : {0.2f, 0.6f, 1.3f})
                if (std::fabs(t - mark) < 0.009f) gravityAt[mark] = TSimplePhysic::GetGravity();
            if (landedAt >= 0 && t > landedAt + 0.4f && !gravityAt.count(9)) {
                gravityAt[9] = 1;
                // By 0.4 s after the landing the shaking must be over, with each layer back at
                // zero offset and not left slightly displaced.
                for (const char* layer : {"_root.shake1", "_root.shake2", "_root.shake3"}) {
                    const Tesmi::TesmiVector2 at = board->GetBoardScene()->FindClip(layer)->GetTransform()->GetTranslation();
                    EXPECT_FLOAT_EQ(at.x, 0) << layer;
                    EXPECT_FLOAT_EQ(at.y, 0) << layer;
                }
            }
        }
        // Gravity is off during the lift at 0.2 s, weak in the slow part at 0.6 s and at its drop
        // value at 1.3 s. The lookups use the same float literals as the marks, so the keys match
        // exactly.
        EXPECT_FLOAT_EQ(gravityAt[0.2f], 0.0f);
        EXPECT_FLOAT_EQ(gravityAt[0.6f], TMemoBoard::kSlowGravity);
        EXPECT_FLOAT_EQ(gravityAt[1.3f], TMemoBoard::kDropGravity);
        EXPECT_GT(landedAt, 1.15f);
        EXPECT_TRUE(jewelsMovingAtLanding) << "the board is playable before the jewels settle";
        const std::vector<float> landing = SoundVolumes(g, "SOUND_BOARD_COLLISION");
        ASSERT_EQ(landing.size(), 1u);
        EXPECT_GE(landing[0], 0.5f);
        EXPECT_LE(landing[0], 1.0f);
        const std::vector<float> contacts = SoundVolumes(g, "SOUND_ITEM_COLLISION");
        // Two jewels and one drop give two sounds, so any later bounces of the same jewel have to
        // stay silent for the count to hold.
        EXPECT_EQ(contacts.size(), 2u) << "one sound per jewel and drop";
        for (float v : contacts) EXPECT_GE(v, 0.05f);
        EXPECT_TRUE(board->GetResetButton()->mActive);
        g.CloseWindow();
    });
}

// The first contact after the drop: kicks by the jewel's place on the board,
// the push off a wall without speed, and the bang above a squared speed of 2.
TEST(MemoBoardScreenTest, FirstContactKicksByPlaceAndBangsOnlyWhenFast)
{
    GameHarness game;
    game.Run([](GameHarness& g) {
        SeedProfile(g, {true, true, 2, false, true, true});
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        const float centre = board->GetBoardBody()->GetPosition().x;
        const float half = board->GetBoardBody()->GetHalfWidth();
        // Builds a loose 30 x 30 body that is not one of the board's jewels. The collision
        // handlers are then called on it directly, so no simulation step changes its speed between
        // the call and the checks.
        auto jewel = [](float x) {
            const auto node = boost::make_shared<Tesmi::TTransformTree>();
            node->SetTranslation(x, 300);
            return boost::make_shared<TSimplePhysic>(30.0f, 30.0f, node);
        };
        struct Case {
            float x;
            float lo, hi;
        };
        // The ranges fit a push of up to 30 that grows with the distance from the centre, plus or
        // minus 15: around 0 in the middle, 30 - 15 = 15 to 45 at the right edge, and the mirror
        // image at the left.
        const Case kicks[] = {{centre, -15, 15}, {centre + half, 15, 45}, {centre - half, -45, -15}};
        for (const Case& c : kicks) {
            // The sideways kick is checked as a range and not as one value, so it is tried 20
            // times at each place.
            for (int draw = 0; draw < 20; ++draw) {
                const auto body = jewel(c.x);
                body->SetVelocity(0, 3);
                board->OnJewelFirstImpact(body.get(), Tesmi::kCollisionFloor);
                EXPECT_GE(body->GetVelocity().x, c.lo) << c.x;
                EXPECT_LE(body->GetVelocity().x, c.hi) << c.x;
                EXPECT_FLOAT_EQ(body->GetVelocity().y, 2);
            }
        }
        // A jewel touching a wall with no sideways speed gets 0.1 away from it, to the right off
        // the left wall and to the left off the right one. Its vertical speed stays as it was.
        for (const auto& [kind, start] : {std::pair<Tesmi::TCollisionType, float>{Tesmi::kCollisionLeftWall, 0.1f},
                                          {Tesmi::kCollisionRightWall, -0.1f}}) {
            const auto body = jewel(centre);
            body->SetVelocity(0, 1);
            board->OnJewelCollision(body.get(), kind);
            EXPECT_FLOAT_EQ(body->GetVelocity().x, start);
            EXPECT_FLOAT_EQ(body->GetVelocity().y, 1);
        }
        const int before = board->GetParticleManager()->GetCount();
        const auto slow = jewel(centre);
        slow->SetVelocity(1, 1);  // squared speed 2
        board->OnJewelCollision(slow.get(), Tesmi::kCollisionFloor);
        EXPECT_EQ(board->GetParticleManager()->GetCount(), before);
        const auto fast = jewel(centre);
        // The squared speed is 1 + 1.21 = 2.21, just over the limit. The slow jewel's 1 + 1 = 2 is
        // exactly on it and makes no bang, so the count taken before both still serves here.
        fast->SetVelocity(1, 1.1f);
        board->OnJewelCollision(fast.get(), Tesmi::kCollisionFloor);
        EXPECT_EQ(board->GetParticleManager()->GetCount(), before + 1);
        g.CloseWindow();
    });
}

// Crystals fly into every stage after the first: each ends on its jewel 40 px
// right of where it appeared; jewels moved away go above the screen.
TEST(MemoBoardScreenTest, CrystalsFlyIntoTheJewelsOfALaterStage)
{
    GameHarness game;
    game.Run([](GameHarness& g) {
        SeedProfile(g, {true, true, 3, false, true, true});
        TMemoBoard* board = OpenBoard(g);
        ASSERT_TRUE(board);
        EXPECT_EQ(board->GetJewelCount(), 3);
        EXPECT_FALSE(JewelShown(*board, 0)) << "the jewels wait for their crystals";
        const boost::shared_ptr<Tesmi::Clip> root = board->GetBoardScene()->FindClip("_root");
        std::vector<boost::shared_ptr<Tesmi::ClipBase>> before;
        // The root's children are noted before any frame runs, so the crystals can be found
        // afterwards as the children that were not there. Holding shared pointers keeps the old
        // clips alive, so a new clip cannot reuse an old address and be missed.
        for (int i = 0; i < root->GetChildCount(); ++i) before.push_back(root->GetChild(i));
        g.Frames(2);
        std::vector<boost::shared_ptr<Tesmi::Clip>> crystals;
        for (int i = 0; i < root->GetChildCount(); ++i)
            if (std::find(before.begin(), before.end(), root->GetChild(i)) == before.end())
                crystals.push_back(boost::dynamic_pointer_cast<Tesmi::Clip>(root->GetChild(i)));
        ASSERT_EQ(crystals.size(), 3u);
        EXPECT_EQ(SoundCount(g, "SOUND_MEMO_STARS_FLYING"), 1);
        g.Seconds(2.2f);
        for (int i = 0; i < 3; ++i) {
            // The absolute translation is used so that the crystal and the jewel's body are
            // compared in the same coordinates. Crystal i is matched with jewel i, which relies on
            // the crystals being added in jewel order.
            const Tesmi::TesmiVector2 at = crystals[static_cast<std::size_t>(i)]->GetTransform()->GetTranslationAbsolute();
            const Tesmi::TesmiVector2 jewel = board->GetJewelBody(i)->GetPosition();
            EXPECT_NEAR(at.x, jewel.x, 0.5f) << i;
            EXPECT_NEAR(at.y, jewel.y, 0.5f) << i;
        }
        // The jewels are hidden when the stage opens and are checked again only after this further
        // second, once the crystals have reached them.
        g.Seconds(1.0f);
        EXPECT_TRUE(JewelShown(*board, 2));
        // Takes effect at once, with no frame needed: all three jewels end at the same point, at
        // the left wall's x and the away height.
        board->MoveJewelsAway();
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(board->GetJewelBody(i)->GetPosition().x, TMemoBoard::kLeftWall);
            EXPECT_FLOAT_EQ(board->GetJewelBody(i)->GetPosition().y, TMemoBoard::kAwayPosition);
        }
        g.CloseWindow();
    });
}

}  // namespace
