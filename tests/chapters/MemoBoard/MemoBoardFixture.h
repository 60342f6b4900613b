#pragma once
// Helpers of the memory board's screen tests: a profile seeded with the
// board's values, a board pushed and set up, sounds of its group, and the
// shake and drag steps of a player.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chapters/MemoBoard/TMemoBoard.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TImageRenderable.h"
#include "scenegraph/TTransformTree.h"
#include "shell/GameApp.h"
#include "support/GameHarness.h"

namespace MemoBoardTest {

using TestSupport::GameHarness;
using Tesmi::TMemoBoard;


// A frame read back, and the sum of the red, green and blue of its pixel at
// a game point (-1 outside the window).
struct Frame {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;

    explicit Frame(GameHarness& g)
    {
        g.Redraw();
        pixels = g.ReadFrame(width, height);
    }
    int Brightness(const GameHarness& g, float x, float y) const
    {
        g.GameToWindow(x, y);
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        if (px < 0 || py < 0 || px >= width || py >= height) return -1;
        const std::uint32_t c = pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(px)];
        return static_cast<int>((c >> 16) & 0xFF) + static_cast<int>((c >> 8) & 0xFF) + static_cast<int>(c & 0xFF);
    }
};

inline TMemoBoard* Board(const GameHarness& g) { return dynamic_cast<TMemoBoard*>(g.TopScreen()); }

// The profile's board values before the board is pushed.
struct Seed {
    bool saved = false;
    bool inMinigame = false;
    int count = 2;
    bool ended = false;
    bool crystalFound = false;
    bool tutorialSeen = false;
};

inline void SeedProfile(GameHarness& g, const Seed& seed)
{
    const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile();
    ASSERT_TRUE(profile);
    profile->SetBool(TMemoBoard::kSavedKey, seed.saved);
    profile->SetBool(TMemoBoard::kInMinigameKey, seed.inMinigame);
    profile->SetInt(TMemoBoard::kItemsCountKey, seed.count);
    profile->SetBool(TMemoBoard::kEndedKey, seed.ended);
    profile->SetBool(TMemoBoard::kCrystalFoundKey, seed.crystalFound);
    profile->SetBool(TMemoBoard::kVerifyShownKey, seed.tutorialSeen);
    profile->SetBool(TMemoBoard::kPickupShownKey, seed.tutorialSeen);
}

// Pushes a new board and waits until its first stage is set up.
inline TMemoBoard* OpenBoard(GameHarness& g)
{
    g.PushScreen(std::make_shared<TMemoBoard>(&g.App()));
    for (int i = 0; i < 600 && !(Board(g) && Board(g)->IsBoardSetUp()); ++i) g.Frames(1);
    TMemoBoard* board = Board(g);
    EXPECT_TRUE(board && board->IsBoardSetUp()) << "the board set up";
    return board && board->IsBoardSetUp() ? board : nullptr;
}

// Starts of a sound of the board's group, which the harness records by slot.
inline long SoundCount(const GameHarness& g, const std::string& id)
{
    const auto* res = static_cast<const Tesmi::ResourceManager::SoundRes*>(
        g.App().GetResourceManager()->GetRes(Tesmi::ResourceManager::kSound, id));
    return res ? g.SoundCount("#" + std::to_string(res->mSoundId)) : -1;
}

inline std::vector<float> SoundVolumes(const GameHarness& g, const std::string& id)
{
    const auto* res = static_cast<const Tesmi::ResourceManager::SoundRes*>(
        g.App().GetResourceManager()->GetRes(Tesmi::ResourceManager::kSound, id));
    std::vector<float> volumes;
    if (!res) return volumes;
    for (const GameHarness::SoundStart& s : g.Sounds())
        if (s.id == "#" + std::to_string(res->mSoundId)) volumes.push_back(s.volume);
    return volumes;
}

inline bool JewelShown(const TMemoBoard& board, int i)
{
    const auto image = boost::dynamic_pointer_cast<Tesmi::TImageRenderable>(board.GetJewelTree(i)->GetRenderable());
    return image && image->IsVisible();
}

inline bool ImageShown(const TMemoBoard& board, const std::string& path)
{
    const auto image = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(board.GetBoardScene(), path);
    return image && image->IsVisible();
}

// Shakes the stage and waits until every jewel rests on the floor.
inline void ShakeAndSettle(GameHarness& g, TMemoBoard& board)
{
    board.ButtonClicked(TMemoBoard::kAcceptId, 0);
    for (int i = 0; i < 800; ++i) {
        g.Frames(1);
        bool resting = board.IsBoardActive();
        for (int j = 0; j < board.GetJewelCount(); ++j) resting = resting && board.GetJewelBody(j)->IsResting();
        if (resting) return;
    }
    ADD_FAILURE() << "the jewels came to rest";
}

// A free hole of the table that belongs to no jewel of the stage.
inline Tesmi::MemoRules::HoleOffset StrangerHole(const TMemoBoard& board)
{
    for (const Tesmi::MemoRules::HoleOffset& hole : Tesmi::MemoRules::kHoleTable) {
        bool owned = false;
        for (int i = 0; i < board.GetJewelCount(); ++i)
            owned = owned || board.GetHoleOffsets()[static_cast<std::size_t>(i)] == hole;
        if (!owned) return hole;
    }
    return Tesmi::MemoRules::HoleOffset{};
}

// Picks jewel i and drops it with the pointer at the game point.
inline void DragJewel(GameHarness& g, TMemoBoard& board, int i, float x, float y)
{
    board.PickJewel(TMemoBoard::kJewelId + i);
    ASSERT_EQ(board.GetDragged(), board.GetJewelBody(i));
    g.MoveMouse(x, y);
    g.Frames(1);
    board.DropJewel();
}

}  // namespace MemoBoardTest
