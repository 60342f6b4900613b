#include "scene/TapEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "animation/flarnParticleSystem.h"
#include "core/System.h"
#include "core/WinZoomManager.h"
#include "resources/ResourceManager.h"
#include "support/SystemScope.h"
#include "support/TestSupport.h"

using namespace Tesmi;

namespace {

class TapRegistry : public System {
public:
    void CreatePlatformObjects() override {
        mZoomManager = std::make_shared<WinZoomManager>();
        mResourceManager = std::make_shared<ResourceManager>();
    }
};

// A registry whose resource list declares the tap particle, and a zoom
// manager showing the game unscaled with the mouse at (300, 200).
class TapEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        mRegistry = std::make_shared<TapRegistry>();
        mRegistry->CreatePlatformObjects();
        mScope.emplace(mRegistry);
        TestSupport::WriteFile(mDir.File("list.xml"),
                               "<ResourceManifest><Resources id=\"Common\">"
                               "<Particle id=\"PARTICLE_COMMON_GUI_TAP\" path=\"" + mDir.File("tap.ps") + "\"/>"
                               "</Resources></ResourceManifest>");
        ASSERT_TRUE(System::GetResourceManager()->LoadResourceManifest(mDir.File("list.xml")));
        auto zoom = System::GetZoomManager();
        zoom->SetSourceSize(1024, 768);
        zoom->SetTargetSize(1024, 768, false);
        zoom->Init();
        zoom->TrackGamePoint(300, 200);
    }
    void TearDown() override {
        mScope.reset();
    }

    TestSupport::TempDir mDir;
    std::shared_ptr<TapRegistry> mRegistry;
    std::optional<TestSupport::SystemScope> mScope;
};

TEST_F(TapEffectTest, EachReleaseReplacesTheEffectAtTheMouse) {
    TapEffect effect;
    effect.OnLeftButtonDown();  // a press alone fires nothing
    EXPECT_FALSE(effect.GetLastSystem());

    effect.OnLeftButtonUp();
    const std::weak_ptr<FLARN::flarnParticleSystem> first = effect.GetLastSystem();
    ASSERT_FALSE(first.expired());
    float x = 0, y = 0;
    first.lock()->GetPosition(x, y);
    EXPECT_FLOAT_EQ(x, 300);
    EXPECT_FLOAT_EQ(y, 200);

    effect.OnLeftButtonUp();
    EXPECT_TRUE(first.expired());  // the earlier effect is dropped at once
    ASSERT_TRUE(effect.GetLastSystem());
    effect.Update(0.1f);
    effect.Render(nullptr);  // without an image nothing is drawn

    // An unknown particle changes nothing.
    const auto current = effect.GetLastSystem();
    effect.SetEffectId("PARTICLE_NOPE");
    effect.OnLeftButtonUp();
    EXPECT_EQ(effect.GetLastSystem(), current);
}

}  // namespace
