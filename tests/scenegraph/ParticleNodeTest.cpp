/*
 * Runs one small particle system through the three node kinds that can hold it and counts
 * particles to see who advances it. The controler updates the system and places its emitter, the
 * updatable passes on transforms without updating, and the renderable does neither. Each system is
 * stepped by kStep, so the particle count tells how many updates it has had. The last test saves
 * the nodes through base pointers and checks what is left after loading.
 */
#include <memory>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "scenegraph/Clip.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/StoredPointers.h"
#include "scenegraph/TParticleControler.h"
#include "scenegraph/TParticleRenderable.h"
#include "scenegraph/TParticleUpdatable.h"

using namespace Tesmi;
using FLARN::flarnParticleSystem;

namespace {

using SystemPtr = boost::shared_ptr<flarnParticleSystem>;

// The emission pattern described for MakeSystem holds for updates of exactly this length; another
// step would change the expected counts.
constexpr float kStep = flarnParticleSystem::kStep;

// Emits one particle in each of its first two steps, then one every second
// step, straight from the emitter point, for ever.
SystemPtr MakeSystem()
{
    auto ps = boost::make_shared<flarnParticleSystem>();
    auto& d = ps->GetInfo();
    d.nEmission = 15;
    d.fLifetime = -1;
    // A life of 10 outlasts the few steps taken here, so a count never drops because a particle
    // died.
    d.fParticleLifeMin = d.fParticleLifeMax = 10;
    d.m_emiterShape = 3;
    ps->Fire();
    return ps;
}

float DrawnX(const flarnParticleSystem& ps, int i)
{
    return ps.GetParticles()[static_cast<std::size_t>(i)].mTransform.GetTranslation().x;
}

// The first particle is born at x 0, then the clip moves to 100 and a second one is born there.
// With moveParticles the first is carried along to 100, without it the first stays at 0.
TEST(ParticleNode, MovingTheClipMovesTheEmitterAndOnlyOptionallyTheParticles)
{
    for (bool moveParticles : {false, true}) {
        SCOPED_TRACE(moveParticles);
        const auto clip = MakeClipNoScene("fx");
        const SystemPtr ps = MakeSystem();
        clip->SetContent(boost::make_shared<TParticleControler>(ps, moveParticles));
        clip->UpdateTree(kStep);
        ASSERT_EQ(ps->GetParticlesAlive(), 1) << "the clip updates the system";
        clip->SetTranslation(100, 0);
        clip->UpdateTree(kStep);
        ASSERT_EQ(ps->GetParticlesAlive(), 2);
        EXPECT_EQ(DrawnX(*ps, 0), moveParticles ? 100 : 0);
        EXPECT_EQ(DrawnX(*ps, 1), 100) << "new particles start at the new place";
    }
}

TEST(ParticleNode, ClipColourBecomesTheInheritedColour)
{
    const auto clip = MakeClipNoScene("fx");
    const SystemPtr ps = MakeSystem();
    ps->SetColor(255, 0, 0, 255);
    clip->SetContent(boost::make_shared<TParticleControler>(ps, false));
    clip->SetClipColor(Color(255, 255, 255, 128));
    float r, g, b, a;
    // The clip's alpha arrives as 128 / 255, about 0.502, in the inherited colour, which is kept
    // apart from the system's own colour. Had the white clip colour replaced the own red, green
    // would read 1 below instead of 0.
    ps->GetInheritedColorF(r, g, b, a);
    EXPECT_FLOAT_EQ(a, 128 / 255.0f);
    ps->GetColorF(r, g, b, a);
    EXPECT_EQ(g, 0) << "the own colour stays";
}

TEST(ParticleNode, OnlyTheControlerIsCopiedWithItsClip)
{
    const SystemPtr ps = MakeSystem();
    // One step before cloning gives the original a live particle, so the copy can be told from a
    // system that starts afresh.
    ps->Update(kStep);
    const TParticleControler controler(ps, true);
    std::unique_ptr<TClipContent> copy(controler.Clone());
    auto* copied = dynamic_cast<TParticleControler*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->GetMoveParticles());
    ASSERT_TRUE(copied->GetSystem());
    EXPECT_NE(copied->GetSystem(), ps);
    copied->Update(kStep);
    EXPECT_EQ(ps->GetParticlesAlive(), 1) << "the copy runs a system of its own";
    // The copy goes on from the original's state: one particle taken over plus one from its own
    // step. A newly fired system would have 1 here.
    EXPECT_EQ(copied->GetSystem()->GetParticlesAlive(), 2);

    // These two kinds refuse to be cloned and return null, so a caller that copies clip content
    // must be ready for that.
    EXPECT_EQ(TParticleRenderable(ps).Clone(), nullptr);
    EXPECT_EQ(TParticleUpdatable(ps, true).Clone(), nullptr);
    // A controler without a system can still be cloned; the copy is a real node that has no system
    // either.
    std::unique_ptr<TClipContent> empty(TParticleControler().Clone());
    EXPECT_FALSE(static_cast<TParticleControler*>(empty.get())->GetSystem());
}

TEST(ParticleNode, UpdatableMovesAndRenderableOnlyDraws)
{
    const SystemPtr ps = MakeSystem();
    ps->Update(kStep);
    TParticleUpdatable updatable(ps, true);
    // The shift reaches the living particle at once, with no update in between: it was born at 0
    // and is drawn at 7.
    updatable.SetTransform(TesmiTransform2D::MakeTranslation(7, 0));
    updatable.Update(kStep);
    EXPECT_EQ(ps->GetParticlesAlive(), 1) << "not updated by the node";
    EXPECT_EQ(DrawnX(*ps, 0), 7);

    TParticleRenderable renderable(ps);
    renderable.Update(kStep);
    renderable.SetTransform(TesmiTransform2D::MakeTranslation(9, 0));
    EXPECT_EQ(ps->GetParticlesAlive(), 1);
    // Still 7 from the updatable, not 9: the renderable ignores its transform.
    EXPECT_EQ(DrawnX(*ps, 0), 7);

    // Nodes without a system do nothing at all.
    TParticleControler none;
    none.Update(1);
    none.SetColor(Color::White);
    none.SetTransform(TesmiTransform2D::Identity());
    // Both pointers are null, so Draw has to notice the absent system before it touches either of
    // them.
    none.Draw(nullptr, nullptr);
    TParticleRenderable().Draw(nullptr, nullptr);
    TParticleUpdatable().SetTransform(TesmiTransform2D::Identity());
}

TEST(ParticleNode, SavedNodesCarryOnlyTheControlersReference)
{
    const SystemPtr ps = MakeSystem();
    ps->SetName("PARTICLE_SPARK");
    // The nodes are held by base pointer, so the archive must record each one's real kind. The
    // casts after loading check that it did.
    std::vector<boost::shared_ptr<TClipContent>> nodes = {
        boost::make_shared<TParticleControler>(ps, true),
        boost::make_shared<TParticleRenderable>(ps),
        boost::make_shared<TParticleUpdatable>(ps, false),
    };
    const std::string bytes = SaveTest::Save([&](SaveOArchive& ar) { ar << nodes; });

    std::vector<boost::shared_ptr<TClipContent>> loaded;
    // Declared before the load so that pointer records the load leaves pending are dropped when
    // the test ends.
    StoredPointerScope scope;
    SaveTest::Load(bytes, [&](SaveIArchive& ar) { ar >> loaded; });
    ASSERT_EQ(loaded.size(), 3u);
    auto* controler = dynamic_cast<TParticleControler*>(loaded[0].get());
    ASSERT_NE(controler, nullptr);
    EXPECT_TRUE(controler->GetMoveParticles());
    EXPECT_FALSE(controler->GetSystem()) << "no game screen is current to make the effect again";
    auto* renderable = dynamic_cast<TParticleRenderable*>(loaded[1].get());
    ASSERT_NE(renderable, nullptr);
    EXPECT_FALSE(renderable->GetSystem());
    auto* updatable = dynamic_cast<TParticleUpdatable*>(loaded[2].get());
    ASSERT_NE(updatable, nullptr);
    EXPECT_FALSE(updatable->GetSystem());
}

}  // namespace
