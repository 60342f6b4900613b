/*
 * Steps the waver, scaler and rotator by hand and checks their damping, limits, resets and saved
 * fields. Each Update advances a modifier's state by the given time, and GetMatrix returns the
 * result: a shift for the waver, a scale for the scaler, a turn for the rotator. Damping ends in
 * an exact value, zero amplitude or the limiting speed, so the tests can compare for equality. The
 * waver can also report its stop through a callback, which is used up by the call and is not
 * saved.
 */
#include <memory>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include "animation/TRotator.h"
#include "animation/TScaler.h"
#include "animation/TWaver.h"
#include "scenegraph/SaveTestSupport.h"

namespace {

using Tesmi::TRotator;
using Tesmi::TScaler;
using Tesmi::TTransModifer;
using Tesmi::TWaver;

TEST(TWaver, DecaysAndCallsItsStopCallbackOnce)
{
    TWaver waver;
    waver.mAmplitudeX = -30;
    waver.mSpeedX = 10;
    waver.SetXDamping(0.025f);
    int stops = 0;
    waver.SetOnStopped([&] { ++stops; });
    int updates = 0;
    // Multiplying by a factor below 1 would not reach exactly 0 within 1000 updates, so the loop
    // ends early only because a small amplitude is cut to 0.
    while (waver.mAmplitudeX != 0 && updates < 1000) {
        const float before = waver.mAmplitudeX;
        waver.Update(1.0f / 60);
        ++updates;
        if (waver.mAmplitudeX != 0) {
            // Damping is the share lost per 0.01 of time, so one update of 1/60 keeps 1 - 0.025 *
            // (1/60) / 0.01, about 0.958 of the amplitude. The final update is left out because
            // the cut breaks this ratio.
            EXPECT_NEAR(waver.mAmplitudeX / before, 1 - 0.025f / 0.6f, 1e-4);
            EXPECT_EQ(stops, 0);
        }
    }
    EXPECT_EQ(stops, 1) << "in the update where the amplitude reached 0";
    EXPECT_EQ(waver.GetMatrix().m20, 0);
    waver.Update(1.0f / 60);
    EXPECT_EQ(stops, 1);

    // Damping 1 over 20 ms flips the sign and keeps the size; clamps of the setters.
    TWaver flip;
    flip.mAmplitudeY = 10;
    flip.SetYDamping(1);
    // By the same rule the factor is 1 - 1 * 0.02 / 0.01 = -1.
    flip.Update(0.02f);
    EXPECT_FLOAT_EQ(flip.mAmplitudeY, -10);
    flip.SetXDamping(-0.5f);
    EXPECT_EQ(flip.mDampingX, 0);
    flip.SetXDamping(2);
    EXPECT_EQ(flip.mDampingX, 1);
}

TEST(TWaver, StopCallbackMayReplaceItselfOrEndTheWaver)
{
    // Amplitudes start at 0, so every update with a callback set is a stop.
    TWaver waver;
    std::vector<int> calls;
    waver.SetOnStopped([&] {
        calls.push_back(1);
        // Replaces the callback that is running at this moment. Update must therefore not clear
        // the member after the call, or the new callback would be lost.
        waver.SetOnStopped([&] { calls.push_back(2); });
    });
    waver.Update(0.01f);
    EXPECT_EQ(calls, std::vector<int>{1});
    ASSERT_TRUE(waver.mOnStopped) << "the callback installed while stopping is kept";
    waver.Update(0.01f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_FALSE(waver.mOnStopped);

    // A callback that destroys its waver leaves nothing for the update to touch.
    auto owned = std::make_unique<TWaver>();
    bool ended = false;
    owned->SetOnStopped([&] {
        owned.reset();
        // Written after the waver is gone, so the running callback and its captures must not live
        // inside the waver.
        ended = true;
    });
    owned->Update(0.01f);
    EXPECT_TRUE(ended);
    EXPECT_EQ(owned, nullptr);
}

TEST(TWaver, DisabledKeepsItsLastMatrixAndResetOnlyRestartsTime)
{
    TWaver waver;
    waver.mAmplitudeX = 20;
    waver.mSpeedX = 1;
    waver.Update(0.5f);
    const float dx = waver.GetMatrix().m20;
    EXPECT_NEAR(dx, std::sin(0.5f) * 20, 1e-4);
    waver.mEnabled = false;
    waver.Update(0.5f);
    EXPECT_EQ(waver.GetMatrix().m20, dx);
    waver.Reset();
    // Amplitude and speed survive the reset, so the wave would start again from time 0.
    EXPECT_EQ(waver.mTime, 0);
    EXPECT_EQ(waver.mAmplitudeX, 20);
}

TEST(TRotator, FallsToItsMinimumSpeed)
{
    struct Case {
        float minSpeed, expectedSpeed;
    } cases[] = {{0, 0}, {-5, -5}};
    // With a minimum of -5 the rotation falls through zero and goes on backwards at that speed.
    for (const Case& c : cases) {
        TRotator rot;
        rot.mSpeed = 360;
        rot.SetDamping(0.25f);
        rot.mMinSpeed = c.minSpeed;
        // Damping becomes 0 once the minimum is reached, which ends the loop before its cap.
        for (int i = 0; i < 6000 && rot.mDamping != 0; ++i)
            rot.Update(1.0f / 30);
        EXPECT_EQ(rot.mSpeed, c.expectedSpeed);
        const float angle = rot.mAngle;
        rot.Update(1);
        // After that the speed is constant, so one time unit adds exactly the minimum speed to the
        // angle.
        EXPECT_FLOAT_EQ(rot.mAngle, angle + c.expectedSpeed);
    }
    TRotator rot;
    rot.SetDamping(-5000);
    EXPECT_EQ(rot.mDamping, -1000);
    rot.mSpeed = 10;
    rot.mMaxSpeed = 50;
    // A negative damping speeds the rotation up, and it is switched off when mMaxSpeed is reached.
    rot.SetDamping(-10);
    rot.Update(0.5f);
    EXPECT_EQ(rot.mSpeed, 50) << "accelerates to the maximum and holds it";
    EXPECT_EQ(rot.mDamping, 0);
    const float angle = rot.mAngle;
    rot.Update(0);
    EXPECT_EQ(rot.mAngle, angle);
    // The angle is kept in degrees, while the matrix reports radians within one turn.
    EXPECT_NEAR(rot.GetMatrix().GetRotation(), std::fmod(angle * 3.1415927f / 180, 6.2831855f), 1e-5);
}

TEST(TScaler, CutClampsAndReset)
{
    TScaler scaler;
    scaler.mAmplitudeX = 0.3f;
    scaler.mSpeedX = 5;
    scaler.SetXDamping(0.1f);
    scaler.Update(1.0f / 60);
    EXPECT_EQ(scaler.mAmplitudeX, 0) << "below 0.5 at once";
    EXPECT_EQ(scaler.GetMatrix().mScaleX, 1);

    scaler.mAmplitudeX = 2;
    scaler.SetXDamping(0);
    scaler.Update(0.1f);
    // The time from the first update still counts although its amplitude was cut: sin(0.1167 * 5)
    // * 2 + 1 is about 2.10.
    EXPECT_NEAR(scaler.GetMatrix().mScaleX, 1 + std::sin((1.0f / 60 + 0.1f) * 5) * 2, 1e-5);
    scaler.SetYDamping(7);
    EXPECT_EQ(scaler.mDampingY, 1);
    // Unlike the waver, whose amplitude outlives a reset, the scaler does not start swinging
    // again.
    scaler.Reset();
    scaler.Update(0.1f);
    EXPECT_EQ(scaler.GetMatrix().mScaleX, 1) << "a reset scaler stays at scale 1";
}

TEST(TransModifiers, SaveThroughTheBasePointer)
{
    auto waver = boost::make_shared<TWaver>();
    waver->mAmplitudeX = 5;
    waver->mSpeedX = 2;
    // The amplitude is not 0, so the update below does not use up the callback. Its absence after
    // loading comes from saving alone.
    waver->SetOnStopped([] {});
    waver->Update(0.3f);
    auto scaler = boost::make_shared<TScaler>();
    scaler->mAmplitudeY = 3;
    scaler->mSpeedY = 1;
    scaler->Update(0.2f);
    auto rotator = boost::make_shared<TRotator>();
    rotator->mSpeed = 30;
    rotator->Update(1);
    std::vector<boost::shared_ptr<TTransModifer>> mods{waver, scaler, rotator};
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << mods; });
    std::vector<boost::shared_ptr<TTransModifer>> loaded;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> loaded; });
    ASSERT_EQ(loaded.size(), 3u);
    auto* w = dynamic_cast<TWaver*>(loaded[0].get());
    auto* s = dynamic_cast<TScaler*>(loaded[1].get());
    auto* r = dynamic_cast<TRotator*>(loaded[2].get());
    ASSERT_TRUE(w && s && r);
    EXPECT_EQ(w->mTime, 0.3f);
    EXPECT_TRUE(w->mOnStopped.empty());
    EXPECT_EQ(w->GetMatrix().m20, waver->GetMatrix().m20);
    EXPECT_EQ(s->mTime, 0) << "the scaler's time is not saved";
    EXPECT_EQ(s->mAmplitudeY, 3);
    EXPECT_EQ(r->mAngle, 30);

    // A version-0 record holds one more float after the angle.
    TRotator old;
    old.mSpeed = 90;
    old.mAngle = 45;
    // Differs from the starting value, so the check after loading proves that the flag was read.
    old.mEnabled = false;
    // Calling serialize directly lets the test choose the version. The sizes differ by 4 bytes,
    // the one extra float.
    const std::string v0 = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { old.serialize(ar, 0); }, true);
    const std::string v1 = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { old.serialize(ar, 1); }, true);
    EXPECT_EQ(v0.size(), v1.size() + 4);
    TRotator read;
    // Reading as version 0 has to consume that float too, or whatever follows it would be read
    // from the wrong place.
    SaveTest::Load(v0, [&](Tesmi::SaveIArchive& ar) { read.serialize(ar, 0); }, true);
    EXPECT_EQ(read.mSpeed, 90);
    EXPECT_EQ(read.mAngle, 45);
    EXPECT_FALSE(read.mEnabled);
    EXPECT_EQ(read.mMaxSpeed, old.mMaxSpeed);
}

}  // namespace
