// The three counting kinds: awarding, failing and resetting only while open,
// and the rows they draw in the trophy room.
#include "animation/ParticleTestSupport.h"
#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "game/sNewTrophyInfo.h"
#include "profile/PlayerProfile.h"
#include "profile/TrophyKinds.h"
#include "support/ResourceManagerScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Tesmi::GamesBase;

namespace {

// Makes a fresh profile the current one for each test. The trophies here are never added to it: an
// award reaches the points and the last trophy id through GamesBase, so the tests read the result
// from the profile.
class TrophyKinds : public ::testing::Test {
protected:
    void SetUp() override { GamesBase::SetCurrentProfile(profile); }
    void TearDown() override { GamesBase::SetCurrentProfile(nullptr); }

    // Copies the names in queue order and takes nothing out, so a test can call it again and still
    // see earlier announcements.
    std::vector<std::wstring> Announced() const {
        std::vector<std::wstring> names;
        for (const auto& info : GamesBase::GetTrophyQueue()) names.push_back(info->mName);
        return names;
    }

    std::shared_ptr<Tesmi::PlayerProfile> profile = std::make_shared<Tesmi::PlayerProfile>();
};

TEST_F(TrophyKinds, AwardHappensOnceAndEndsTheTrophy) {
    // The arguments are the points, the name key and the required count: 25 points after 2 events.
    Tesmi::ProgressTrophy t(25, "TROPHY_A", 2);
    t.SetId(7);
    t.Increment();
    EXPECT_TRUE(t.IsOpen());
    t.Increment();
    EXPECT_TRUE(t.IsFinished());
    EXPECT_EQ(profile->miPoints, 25);
    EXPECT_EQ(profile->miLastTrophyId, 7);
    // No text is set for the key, so the announced name is the fallback, a prefix and the key.
    EXPECT_EQ(Announced(), std::vector<std::wstring>{L"NO TEXT:TROPHY_A"});

    // Each of these four calls meets a finished trophy and has to leave it alone: no second award,
    // no count of 3, no failure and no return to 0.
    t.Award();
    t.Increment();
    t.Fail();
    t.Reset();
    EXPECT_EQ(profile->miPoints, 25) << "points once";
    EXPECT_EQ(Announced().size(), 1u) << "one announcement";
    EXPECT_FALSE(t.IsFailed());
    EXPECT_EQ(t.GetTotal(), 2);
}

TEST_F(TrophyKinds, FailedTrophyKeepsItsCounterAndIsNeverAwarded) {
    Tesmi::ProgressTrophy t(10, "B", 3);
    t.Increment();
    // Fails at 1 of 3. From then on the award, the reset and the next event all have no effect, so
    // the total stays 1.
    t.Fail();
    t.Award();
    t.Reset();
    t.Increment();
    EXPECT_TRUE(t.IsFailed());
    EXPECT_FALSE(t.IsFinished());
    EXPECT_EQ(t.GetTotal(), 1);
    EXPECT_EQ(profile->miPoints, 0);
    EXPECT_TRUE(Announced().empty());

    Tesmi::ProgressTrophy one(5, "C", 1);
    one.Increment();
    EXPECT_TRUE(one.IsFinished()) << "a required count of 1 is met by the first event";
}

TEST_F(TrophyKinds, TimeEachAtExactlyItsLimitIsTooSlow) {
    // Two times under 60 are needed. The flag of AddTime chooses what a slow time does: true
    // resets the counter, false fails the trophy.
    Tesmi::TimeEachTrophy reset(10, "E", 60.0f, 2);
    reset.AddTime(30.0f, true);
    EXPECT_EQ(reset.GetTotal(), 1);
    reset.AddTime(60.0f, true);
    EXPECT_TRUE(reset.IsOpen());
    EXPECT_EQ(reset.GetTotal(), 0) << "counted, then reset";
    // 59.9 is just under the limit and counts. With 10.0 it makes the two fast times needed after
    // the reset.
    reset.AddTime(59.9f, true);
    reset.AddTime(10.0f, true);
    EXPECT_TRUE(reset.IsFinished());

    Tesmi::TimeEachTrophy fail(10, "E", 60.0f, 2);
    fail.AddTime(30.0f, false);
    fail.AddTime(60.0f, false);
    EXPECT_TRUE(fail.IsFailed());
    // The failure clears the one fast time counted before it, and the fast time below no longer
    // counts.
    EXPECT_EQ(fail.GetTotal(), 0);
    fail.AddTime(1.0f, false);
    EXPECT_EQ(fail.GetTotal(), 0);
}

TEST_F(TrophyKinds, TimeSumFailAndResetValues) {
    Tesmi::TimeSumTrophy reset(10, "S", 100.0f, 3);
    reset.AddTime(40.0f, true);
    // 40 + 60 is exactly 100, and the sum has to stay below the limit. The reset clears both the
    // count and the sum.
    reset.AddTime(60.0f, true);
    EXPECT_TRUE(reset.IsOpen()) << "a sum of exactly the limit is too slow";
    EXPECT_EQ(reset.GetTotal(), 0);
    EXPECT_EQ(reset.GetTimeTotal(), 0.0f);

    Tesmi::TimeSumTrophy fail(10, "S", 100.0f, 3);
    fail.AddTime(40.0f, false);
    // The sum would be 100.5, but the trophy keeps 100, so a failed trophy never shows more than
    // its limit.
    fail.AddTime(60.5f, false);
    EXPECT_TRUE(fail.IsFailed());
    EXPECT_EQ(fail.GetTimeTotal(), 100.0f) << "the stored sum becomes the limit";
    EXPECT_EQ(fail.GetTotal(), 0);

    Tesmi::TimeSumTrophy win(10, "S", 100.0f, 3);
    // 3 times 33 is 99, just under the limit, so the third time finishes the trophy.
    for (int i = 0; i < 3; ++i) win.AddTime(33.0f, false);
    EXPECT_TRUE(win.IsFinished());
    // The points come from this trophy alone; the reset one and the failed one gave none.
    EXPECT_EQ(profile->miPoints, 10);
}

TEST_F(TrophyKinds, TextsFallBackToPrefixAndId) {
    Tesmi::TesmiAppBase app;
    Tesmi::ProgressTrophy t(1, "TR_NAME", 1);
    t.SetDescription("TR_DESC");
    EXPECT_EQ(t.GetLocalizedName(), L"NO TEXT:TR_NAME");
    EXPECT_EQ(t.GetLocalizedDescription(), L"NO DESC:TR_DESC");
    app.SetText("TR_NAME", L"Collector");
    // The trophy was made before the text was set, so the name is looked up at each call and not
    // kept from the first.
    EXPECT_EQ(t.GetName(), L"Collector");
}

// Keeps every image drawn and every text line instead of drawing them.
class RowRecorder : public Tesmi::Graphics {
public:
    // One drawing call. Text entries use the same type with a null image and a width of 0, since
    // only their position matters.
    struct Drawn {
        Tesmi::Image* image;
        float x, y, width;
    };
    // Reads the width from the parameters without a check, so a row has to pass them with every
    // image.
    void DrawImageParams(Tesmi::Image* image, float x, float y, const Tesmi::ImageDrawParams* p) override {
        images.push_back({image, x, y, p->mWidth});
    }
    // Adds to both lists together, so texts[i] was drawn at textAt[i].
    void DrawString(const std::wstring& text, float x, float y, int, const Tesmi::TesmiTransform2D*) override {
        texts.push_back(text);
        textAt.push_back({nullptr, x, y, 0});
    }
    // Gives the first drawing of that image, or null if it was not drawn, which the tests use to
    // prove that a sign is absent. The pointer is valid only until the next image is recorded.
    const Drawn* Find(Tesmi::Image* image) const {
        for (const auto& d : images)
            if (d.image == image) return &d;
        return nullptr;
    }
    std::vector<Drawn> images;
    std::vector<std::wstring> texts;
    std::vector<Drawn> textAt;
};

class TrophyRows : public TrophyKinds {
protected:
    void SetUp() override {
        TrophyKinds::SetUp();
        // Images are 40 wide and 20 high; the numbers in the tests below, such as a full bar of
        // 40, follow from this.
        ParticleTest::UseImageSize(services, 40, 20);
        for (const char* id : {"ICON", "IMAGE_TROP_OK_SIGN", "IMAGE_TROP_FAIL_SIGN", "IMAGE_TROP_BAR"})
            ASSERT_TRUE(ParticleTest::ListImageResource(services, dir, id));
    }
    Tesmi::Image* Image(const std::string& id) { return services.Resources().GetImage(id); }

    ParticleTest::ServicesScope services;
    // Declared after services, whose resource manager it uses, so it is destroyed before it.
    TestSupport::ResourceManagerScope scope{&services.Resources()};
    TestSupport::TempDir dir;
};

TEST_F(TrophyRows, FinishedRowHasIconOkSignAndFullBar) {
    Tesmi::ProgressTrophy t(5, "N", 2);
    t.SetIconName("ICON");
    t.Increment();
    t.Increment();
    RowRecorder g;
    t.DrawRow(2, 135, &g);

    const auto* icon = g.Find(Image("ICON"));
    ASSERT_TRUE(icon);
    EXPECT_FLOAT_EQ(icon->x, 180);
    // The recorded y is the top edge, so half the image height of 20 is added to reach the centre.
    EXPECT_FLOAT_EQ(icon->y + 10, 565) << "centred on y 565";
    const auto* ok = g.Find(Image("IMAGE_TROP_OK_SIGN"));
    ASSERT_TRUE(ok);
    // The sign lies on the icon, left of every text of the row.
    EXPECT_GE(ok->x, icon->x);
    // 40 is the width of the sign, so this compares its right edge with the start of each text.
    for (const auto& text : g.textAt) EXPECT_LE(ok->x + 40, text.x) << "the sign overlaps a text";
    EXPECT_FALSE(g.Find(Image("IMAGE_TROP_FAIL_SIGN")));
    const auto* bar = g.Find(Image("IMAGE_TROP_BAR"));
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->width, 40) << "full";
    ASSERT_FALSE(g.texts.empty());
    // The first text is the name with the counter, the second the points.
    EXPECT_EQ(g.texts[0], L"NO TEXT:N : 2/2");
    EXPECT_EQ(g.texts[1], L"5");
    // The recorder started with the default colour, so a newly made Graphics shows what the row
    // has to put back.
    EXPECT_EQ(g.GetColor().ToIntMasked(), Tesmi::Graphics().GetColor().ToIntMasked()) << "colour restored";
}

// Parameter files can set any required count and stored files any total.
TEST_F(TrophyRows, BarStaysWithinItsWidth) {
    struct Case {
        int required, total;
        // 1 of 4 fills a quarter of 40, which is 10. A required count of 0 or less gives a full
        // bar, with no division by zero; a total of -2 gives an empty one, and 9 of 4 stops at 40.
        float width;
    } cases[] = {{4, 1, 10}, {0, 0, 40}, {-3, 0, 40}, {4, -2, 0}, {4, 9, 40}};
    for (const auto& c : cases) {
        // A stored trophy: counters as read, never counted here.
        struct Stored : Tesmi::ProgressTrophy {
            // Sets the counters directly, so no event is counted and no award is given, even for 9
            // of 4.
            Stored(int total, int required) {
                iTotal = total;
                iRequired = required;
            }
        } t(c.total, c.required);
        RowRecorder g;
        t.DrawRow(0, 0, &g);
        const auto* bar = g.Find(Image("IMAGE_TROP_BAR"));
        ASSERT_TRUE(bar);
        EXPECT_FLOAT_EQ(bar->width, c.width) << c.total << "/" << c.required;
    }
}

TEST_F(TrophyRows, TimedRowShowsNameOnlyAndFailSign) {
    Tesmi::TimeEachTrophy t(5, "T", 10.0f, 1);
    // 11 is over the limit of 10 and the flag is false, so the trophy fails and its row shows the
    // fail sign.
    t.AddTime(11.0f, false);
    RowRecorder g;
    t.DrawRow(0, 0, &g);
    // A counting trophy would add its counter here, as in \"N : 2/2\"; a timed one shows neither
    // counter nor bar.
    EXPECT_EQ(g.texts[0], L"NO TEXT:T");
    EXPECT_TRUE(g.Find(Image("IMAGE_TROP_FAIL_SIGN")));
    EXPECT_FALSE(g.Find(Image("IMAGE_TROP_BAR")));
    EXPECT_FALSE(g.Find(Image("IMAGE_TROP_OK_SIGN")));
}

}  // namespace
