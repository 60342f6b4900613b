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

// The application draws the effect after the zoomed picture, straight in
// window pixels. With the view zoomed into the middle quarter of the game and
// a window twice the game's size, the game, view and window positions of the
// pointer all differ; the effect must land on the window pixel that shows the
// game point under the pointer.
TEST_F(TapEffectTest, FiresUnderThePointerWhenTheViewIsZoomed) {
    auto zoom = System::GetZoomManager();
    zoom->SetTargetSize(2048, 1536, false);
    zoom->SetView(ZoomView{RectD(256, 192, 512, 384), RectD(0, 0, 1024, 768)});
    zoom->SetZoom(1.0);
    zoom->Recalculate();
    zoom->TrackWindowPoint(600, 400);
    const TesmiVector2 game = zoom->GetTrackedGamePoint();
    const TesmiVector2 view = zoom->GetGamePosition();
    ASSERT_FALSE(game.ApproxEquals(TesmiVector2(600, 400), 1));
    ASSERT_FALSE(view.ApproxEquals(TesmiVector2(600, 400), 1));

    TapEffect effect;
    effect.OnLeftButtonUp();
    ASSERT_TRUE(effect.GetLastSystem());
    float x = 0, y = 0;
    effect.GetLastSystem()->GetPosition(x, y);
    const TesmiVector2 shown = zoom->GameToWindowPixels(game);
    EXPECT_NEAR(x, shown.x, 0.01);
    EXPECT_NEAR(y, shown.y, 0.01);
    EXPECT_NEAR(x, 600, 0.01);
    EXPECT_NEAR(y, 400, 0.01);
}

}  // namespace
