// Chapter E's hints: which one the states of the chapter serve first, with
// the two machete hints excluding each other, the figure hint only after all
// four statue uses in any order, and one shelf hint only.
#include "ChapterEFixture.h"

#include "game/TakeUseGamesBaseHints.h"

#include <algorithm>

using namespace LocationETest;

namespace {

using Hint = Tesmi::TakeUseGamesBase::cHintBase;

boost::shared_ptr<Hint> HintById(TLocationE& e, int id) {
    for (int i = 0; i < e.GetHintCount(); ++i)
        if (e.GetHint(i) && e.GetHint(i)->mId == id) return e.GetHint(i);
    return nullptr;
}

// The first hint in creation order that is not done and whose condition holds.
int Served(TLocationE& e) {
    for (int i = 0; i < e.GetHintCount(); ++i) {
        const auto hint = e.GetHint(i);
        if (hint && hint->mKind != Hint::kKindLocation && !hint->mDone && hint->IsConditionMet()) return hint->mId;
    }
    return -1;
}

bool Available(TLocationE& e, int id) {
    const auto hint = HintById(e, id);
    return hint && !hint->mDone && hint->IsConditionMet();
}

void Done(TLocationE& e, const std::vector<int>& ids, bool done = true) {
    for (int id : ids)
        if (const auto hint = HintById(e, id)) hint->SetDone(done);
}

}  // namespace

TEST(TLocationE, HintsFollowThePuzzleOrder) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->GetHintCount(), 66);

        // The start: the machete on the table; without a condition the rock and the E5 things are there too.
        EXPECT_EQ(Served(*e), 5);
        for (int id : {6, 10, 35, 91, 108}) EXPECT_TRUE(Available(*e, id)) << id;
        for (int id : {40, 70, 190, 205, 211, 230}) EXPECT_FALSE(Available(*e, id)) << id;

        // The lianas cut from the table: the button's machete hint is gone.
        Done(*e, {5});
        EXPECT_FALSE(Available(*e, 6));
        EXPECT_EQ(Served(*e), 10);
        Done(*e, {5}, false);
        Done(*e, {6});
        EXPECT_FALSE(Available(*e, 5)) << "and the other way round";
        Done(*e, {65});
        EXPECT_TRUE(Available(*e, 70)) << "either machete hint and the better rock";

        // The figure hint needs all four statue uses, in any order.
        std::vector<int> uses{140, 150, 160, 180};
        int orders = 0;
        do {
            Done(*e, uses, false);
            for (std::size_t n = 0; n < uses.size(); ++n) {
                EXPECT_FALSE(Available(*e, 190)) << n << " of 4";
                Done(*e, {uses[n]});
            }
            EXPECT_TRUE(Available(*e, 190));
            ++orders;
        } while (std::next_permutation(uses.begin(), uses.end()));
        EXPECT_EQ(orders, 24);

        // The figure on shelf 2: shelf 1's hint never shows, the animals' do.
        Done(*e, {190});
        EXPECT_TRUE(Available(*e, 205));
        EXPECT_TRUE(Available(*e, 210));
        Done(*e, {210});
        EXPECT_FALSE(Available(*e, 205));
        for (int id = 211; id <= 223; ++id)
            if (id != 220) {
                EXPECT_TRUE(Available(*e, id)) << id;
            }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
