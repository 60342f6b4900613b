/*
 * Writes a particle system pointer to bytes and reads it back into a field that may already hold a
 * system. Without a current game screen the state is applied to the field's own system. With one,
 * the system is made again from its name, inside or outside the screen's manager as before, and
 * then given the saved transform. The fixture provides that screen and a "SPARK" resource.
 */
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "animation/ParticleTestSupport.h"
#include "game/GamesBase.h"
#include "scenegraph/ParticleSystemRef.h"
#include "scenegraph/SaveTestSupport.h"
#include "support/TestGameScreen.h"
#include "support/TestSupport.h"

namespace {

using FLARN::flarnParticleSystem;
using SystemPtr = boost::shared_ptr<flarnParticleSystem>;

std::string SaveRef(const SystemPtr& ps)
{
    return SaveTest::Save([&](Tesmi::SaveOArchive& ar) { Tesmi::SaveParticleSystemRef(ar, ps); }, true);
}

void LoadRef(const std::string& bytes, SystemPtr& ps)
{
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { Tesmi::LoadParticleSystemRef(ar, ps); }, true);
}

TEST(ParticleSystemRef, EmptyPointerIsOneZeroByte)
{
    const std::string bytes = SaveRef(nullptr);
    EXPECT_EQ(bytes, std::string(1, '\0'));
    // The field starts with a system so that the test shows loading an empty pointer clears it,
    // rather than leaving it alone.
    SystemPtr field = boost::make_shared<flarnParticleSystem>();
    LoadRef(bytes, field);
    EXPECT_FALSE(field);
}

TEST(ParticleSystemRef, SavedStateIsAppliedToTheFieldsSystem)
{
    auto saved = boost::make_shared<flarnParticleSystem>();
    saved->SetName("sparkle");
    saved->GetInfo().fLifetime = 1;
    saved->FireAt(30, 40);
    saved->SetColor(255, 0, 0, 255);
    saved->SetInheritedColorF(1, 1, 1, 0.5f);
    saved->SetScale(3);
    saved->SetOptional(true);
    saved->SetPaused(true);
    saved->StopEmission();  // finite: age -2 without mFinished

    // The field's system is fired and running, with its own position, colour and age, so each
    // value checked below must have come from the saved bytes.
    auto field = boost::make_shared<flarnParticleSystem>();
    field->GetInfo().fLifetime = 1;
    field->Fire();
    LoadRef(SaveRef(saved), field);
    float x, y;
    field->GetPosition(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(field->GetScale(), 3);
    const float* eff = field->GetEffectiveColor();
    // The own and inherited colours hold just 0 and 1 apart from the inherited alpha, so the 0.5
    // comes from that alpha: 1 * 0.5.
    EXPECT_FLOAT_EQ(eff[0], 0.5f);
    EXPECT_FLOAT_EQ(eff[2], 0);
    EXPECT_TRUE(field->IsPaused());
    EXPECT_TRUE(field->IsOptional());
    EXPECT_EQ(field->GetAge(), -2.0f) << "emission ended";
    EXPECT_FALSE(field->IsFinished()) << "not saved as stopped";

    const std::string truncated = SaveRef(saved).substr(0, 10);
    // A record cut short raises the archive's exception instead of passing as a partly read
    // system.
    EXPECT_THROW(LoadRef(truncated, field), boost::archive::archive_exception);
}

// A current game screen and a particle resource "SPARK" it can make again.
class ParticleRefInGame : public ::testing::Test {
protected:
    // The resource must be listed before a test asks the screen for "SPARK". If that fails, the
    // assertion returns early and no current game is set.
    void SetUp() override
    {
        ASSERT_TRUE(ParticleTest::ListParticleResource(services, dir, "SPARK"));
        Tesmi::GamesBase::SetCurrentGame(&game);
    }
    // The current game is a global pointer to a member of this fixture, so it must be reset before
    // the fixture is destroyed or it would dangle.
    void TearDown() override { Tesmi::GamesBase::SetCurrentGame(nullptr); }

    // A running copy of the prototype with live particles, named like it.
    SystemPtr Running(bool managed)
    {
        const SystemPtr ps =
            managed ? game.SpawnParticle("SPARK", 10, 20, true) : game.MakeParticleSystem("SPARK", 10, 20);
        ps->Update(0.5f);
        return ps;
    }

    // Members are built in this order and destroyed in reverse, so the services exist before the
    // screen and outlast it.
    ParticleTest::ServicesScope services;
    TestSupport::TempDir dir;
    TestSupport::TestGameScreen game;
};

TEST_F(ParticleRefInGame, ManagedSystemsComeBackInTheScreensManagerFreeOnesOutside)
{
    const auto& manager = game.GetParticleManager();
    for (bool managed : {true, false}) {
        SCOPED_TRACE(managed);
        const SystemPtr saved = Running(managed);
        ASSERT_EQ(manager->Contains(saved.get()), managed);
        ASSERT_GT(saved->GetParticlesAlive(), 0);

        // The field begins as the very system that was saved. A different pointer afterwards
        // proves it was replaced, while saved keeps the old one alive for the comparison.
        SystemPtr field = saved;
        LoadRef(SaveRef(saved), field);
        ASSERT_TRUE(field);
        EXPECT_NE(field, saved) << "made again by name";
        EXPECT_EQ(field->GetName(), "SPARK");
        EXPECT_EQ(field->GetParticlesAlive(), 0) << "live particles are not kept";
        EXPECT_EQ(manager->Contains(field.get()), managed);
        float x, y;
        field->GetPosition(x, y);
        EXPECT_EQ(x, 10) << "the saved transform is applied";
    }
}

TEST_F(ParticleRefInGame, UnknownDescriptionGivesAnEmptyField)
{
    const SystemPtr saved = Running(false);
    // Renamed after it was made, so the system itself is valid but its saved name matches no
    // resource. The field loses its old system rather than keeping a wrong one.
    saved->SetName("GONE");
    SystemPtr field = saved;
    LoadRef(SaveRef(saved), field);
    EXPECT_FALSE(field);
}

}  // namespace
