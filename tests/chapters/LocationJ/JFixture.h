#pragma once
// Helpers of chapter J's tests: the chapter continued from a profile seeded
// there, its objects, items and bar by name, the screens on the stack, the
// shown bubble and the hints by id.
#include "chapters/LocationJ/TLocationJ.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "graphics/widgets/Hint.h"
#include "profile/PlayerProfile.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuScreen.h"
#include "support/GameHarness.h"
#include "support/chapters/ChapterFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace LocationJTest {

using TestSupport::GameHarness;
using TestSupport::Bar;
using TestSupport::Carries;
using TestSupport::Click;
using TestSupport::Described;
using TestSupport::Discovered;
using TestSupport::HintById;
using TestSupport::OnStack;
using Tesmi::TLocationJ;
using Sub = Tesmi::TakeUseGamesBase::sSubGame;
using Hint = Tesmi::TakeUseGamesBase::cHintBase;

inline TLocationJ* Chapter(const GameHarness& g) { return TestSupport::FindChapter<TLocationJ>(g); }
inline TLocationJ* WaitForChapter(GameHarness& g) { return TestSupport::WaitForChapter<TLocationJ>(g); }
inline TLocationJ* ContinueChapter(GameHarness& g) { return TestSupport::ContinueChapter<TLocationJ>(g); }
inline TLocationJ* OpenChapter(GameHarness& g) { return TestSupport::OpenChapter<TLocationJ>(g); }
inline void CloseBubbles(GameHarness& g, TLocationJ& c) { TestSupport::CloseBubbles(g, c, 8); }

inline boost::shared_ptr<Tesmi::ActiveObject> Object(TLocationJ& c, const std::string& name) {
    return TestSupport::Object(c.GetJ1(), name);
}

inline boost::shared_ptr<Tesmi::ActiveObject> Statue(TLocationJ& c, int n) {
    return Object(c, "J1Statute" + std::to_string(n));
}

// The items of that name lying in J1's own container.
inline int Lying(TLocationJ& c, const std::string& name) { return int(TestSupport::LyingItems(c.GetJ1(), name).size()); }

// Piece k (1 to 10), or the Machete for 0, made from its definition in J1.
inline boost::shared_ptr<Tesmi::Item> MakeItem(TLocationJ& c, int piece) {
    Sub* const shown = c.GetCurrentSubGame();
    c.SetCurrentSubGame(&c.GetJ1());
    boost::shared_ptr<Tesmi::Item> item =
        c.CreateItemByName(piece == 0 ? TLocationJ::kMachete : TLocationJ::kPieceDefs[piece - 1]);
    c.SetCurrentSubGame(shown);
    EXPECT_TRUE(item) << piece;
    return item;
}

// The item offered to the object's use handler as a drop does; answers the
// result and whether the held reference is still there.
inline std::pair<Tesmi::eUseResult, bool> Offer(TLocationJ& c, Tesmi::ActiveObject& object, int piece) {
    boost::shared_ptr<Tesmi::Item> held = MakeItem(c, piece);
    const Tesmi::eUseResult result = held ? object.OnUseItem(held) : Tesmi::eUseNone;
    return {result, bool(held)};
}

// Every piece set into its statue, in the hints' order.
inline void SetAllPieces(TLocationJ& c, int upTo = 10) {
    const int statueOf[10] = {1, 3, 2, 3, 4, 5, 6, 2, 7, 1};
    for (int k = 1; k <= upTo; ++k) {
        const auto statue = Statue(c, statueOf[k - 1]);
        ASSERT_TRUE(statue);
        EXPECT_EQ(Offer(c, *statue, k).first, Tesmi::eUseDone) << "piece " << k;
    }
}

}  // namespace LocationJTest
