#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "scenegraph/ParticleSystemRef.h"
#include "scenegraph/SaveTestSupport.h"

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
    EXPECT_FLOAT_EQ(eff[0], 0.5f);
    EXPECT_FLOAT_EQ(eff[2], 0);
    EXPECT_TRUE(field->IsPaused());
    EXPECT_TRUE(field->IsOptional());
    EXPECT_EQ(field->GetAge(), -2.0f) << "emission ended";
    EXPECT_FALSE(field->IsFinished()) << "not saved as stopped";

    const std::string truncated = SaveRef(saved).substr(0, 10);
    EXPECT_THROW(LoadRef(truncated, field), boost::archive::archive_exception);
}

}  // namespace
