/*
 * Checks what a particle system hands to the drawing context. The fixture writes an image and a
 * description into a temporary folder and loads them, tests adjust the system and fire a single
 * particle, and BatchRecorder keeps the resulting batches together with the draw state at that
 * moment. Sizes, colours and birthplace are fixed, so matrix entries and packed colours can be
 * compared as plain numbers.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "ParticleTestSupport.h"
#include "animation/flarnParticleSystem.h"
#include "support/TestSupport.h"

namespace {

using FLARN::flarnParticleSystem;
using FLARN::TFlarnParticleSystemInfo;
using ParticleTest::BatchRecorder;
using ParticleTest::ServicesScope;
using Tesmi::Color;

constexpr float kStep = flarnParticleSystem::kStep;

// A system whose image comes from a description next to "spark.png", with
// particles born exactly on the emitter at a fixed size and colour.
class ParticleRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFlarnParticleSystemInfo info;
        info.mTextureName = "spark.png";
        info.fLifetime = 10;
        info.fParticleLifeMin = info.fParticleLifeMax = 10;
        info.fSizeStart = info.fSizeEnd = 2;
        info.m_colorsActive = 2;
        info.m_colors[0] = info.m_colors[1] = {1, 0.5f, 0.25f, 1};
        info.m_emiterShape = 3;  // born on the emitter point
        // Differs from the positions passed to FireAt, which must win over it.
        info.vecLocation = {5, 5};
        // Both files must exist before Load, which looks for the image next to the description.
        TestSupport::WriteFile(dir.File("spark.png"), "x");
        ASSERT_TRUE(FLARN::WriteDescription(info, dir.File("fx.xml"), false));
        ps.Load(dir.File("fx.xml"));
    }

    // Fires at (x, y) and runs one step: one particle.
    void FireOne(float x, float y)
    {
        // The description sets no rate, yet the first step gives one particle. A failed check here
        // ends only this helper, not the calling test.
        ps.FireAt(x, y);
        ps.Update(kStep);
        ASSERT_EQ(ps.GetParticlesAlive(), 1);
    }

    ServicesScope services;
    TestSupport::TempDir dir;
    flarnParticleSystem ps;
    BatchRecorder g;
};

TEST_F(ParticleRender, ImageIsFoundNextToTheDescription)
{
    ASSERT_NE(ps.GetImage(), nullptr);
    const auto* image = static_cast<ParticleTest::FakeImage*>(ps.GetImage());
    EXPECT_NE(image->file.find("spark"), std::string::npos);
    EXPECT_EQ(ps.GetInfo().mTextureName, "spark.png");
}

TEST_F(ParticleRender, OneBatchWithPlacedScaledAndColouredItems)
{
    ps.SetScale(2);
    ps.SetOffset(3, 4);
    ps.SetColor(255, 255, 255, 128);
    FireOne(100, 50);
    ps.Render(&g);

    ASSERT_EQ(g.batches.size(), 1u);
    const auto& batch = g.batches[0];
    EXPECT_EQ(batch.image, ps.GetImage());
    ASSERT_EQ(batch.items.size(), 1u);
    const auto& item = batch.items[0];
    EXPECT_FLOAT_EQ(item.mMatrix.m[0][0], 4) << "size 2 times scale 2";
    EXPECT_FLOAT_EQ(item.mMatrix.m[2][0], 103) << "emitter position plus the offset";
    EXPECT_FLOAT_EQ(item.mMatrix.m[2][1], 54);
    EXPECT_EQ(item.mWidth, 16);
    EXPECT_EQ(item.mHeight, 8);
    EXPECT_EQ(item.mSource.mWidth, 1);
    // Each channel is multiplied, scaled to 255 and cut, not rounded: blue 0.25 * 255 = 63.75
    // gives 0x3F, green 127.5 gives 0x7F, and alpha 128 / 255 gives 0x80.
    EXPECT_EQ(item.mColor, 0x80FF7F3Fu) << "particle colour times the effective colour";
    EXPECT_TRUE(batch.tint);
    EXPECT_EQ(batch.color.ToInt(), 0xFFFFFFFFu);
}

TEST_F(ParticleRender, ColourBytesAreClampedBeforePacking)
{
    TFlarnParticleSystemInfo& d = ps.GetInfo();
    // 3.0 must stop at 0xFF, while -1 and NaN become 0. Unclamped, 3 * 255 = 765 would spill into
    // the neighbouring byte.
    d.m_colors[0] = d.m_colors[1] = {3.0f, -1.0f, NAN, 1};
    FireOne(0, 0);
    ps.Render(&g);
    ASSERT_EQ(g.batches.size(), 1u);
    EXPECT_EQ(g.batches[0].items[0].mColor, 0xFFFF0000u);
}

TEST_F(ParticleRender, DrawModeFollowsTheBlendAndStateIsRestored)
{
    struct Case {
        bool additive;
        int before;
        int during;
    } cases[] = {
        {true, 0, 1},
        {false, 1, 0},
        {true, 1, 1},
        {false, 0, 0},
    };
    // Rendering leaves the particle alive, so one serves all four cases.
    FireOne(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before * 2 + c.additive);
        g.batches.clear();
        ps.GetInfo().mbAdditiveBlend = c.additive;
        g.SetDrawMode(c.before);
        // Tint off and a colour other than white differ from what Render sets for its batch, so a
        // missing restore would show.
        g.SetTintImages(false);
        g.SetColor(Color(10, 20, 30, 40));
        ps.Render(&g);
        ASSERT_EQ(g.batches.size(), 1u);
        EXPECT_EQ(g.batches[0].drawMode, c.during);
        EXPECT_EQ(g.GetDrawMode(), c.before);
        EXPECT_FALSE(g.GetTintImages());
        EXPECT_EQ(g.GetColor().ToInt(), Color(10, 20, 30, 40).ToInt());
    }
}

TEST_F(ParticleRender, NothingIsDrawnWithoutParticlesOrImage)
{
    ps.Render(&g);
    EXPECT_TRUE(g.batches.empty()) << "no live particle";

    flarnParticleSystem bare;
    bare.GetInfo().fLifetime = 1;
    bare.GetInfo().fParticleLifeMin = bare.GetInfo().fParticleLifeMax = 1;
    bare.Fire();
    bare.Update(kStep);
    ASSERT_EQ(bare.GetParticlesAlive(), 1);
    bare.Render(&g);
    EXPECT_TRUE(g.batches.empty()) << "no image";
}

}  // namespace
