/*
 * Checks how an item's state number drives its picture, size, layer, coordinates, cursor, sounds
 * and glimmer, and how the item is then drawn. Items come from MakeItem in the scene state and are
 * moved on with SetState, which applies these changes together. The zoomed view of the fixture
 * makes game and window points differ, so a missing or repeated conversion shows up in the
 * numbers. Drawing goes into recording contexts, one for the scene and one for the interface
 * layer, whose commands are compared. The remaining tests cover the hover bubble, the hint and the
 * particle effects that follow an item.
 */
#include <gtest/gtest.h>

#include "animation/ParticleTestSupport.h"
#include "game/ItemFixture.h"
#include "graphics/GuiGraphics.h"
#include "graphics/widgets/ButtonEx.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TTransformTree.h"

namespace {

using GameTest::Log;
using Tesmi::Item;
using Tesmi::TesmiVector2;

class ItemTest : public ItemSupport::ItemTestBase {};

TEST_F(ItemTest, EachStateHasItsPictureSizeDrawerAndLayer)
{
    // byContainer says who draws the item, guiLayer whether its button lies in window coordinates,
    // and smooth whether its picture is filtered.
    struct Case {
        int state;
        Tesmi::Image* picture;
        int width, height;
        bool byContainer, guiLayer, smooth;
    };
    // State 5 shows what is left without a picture: the width falls to 1, while the height of 6 is
    // still that of the slot picture from state 4. Its smooth entry is not compared, as there is
    // no picture to ask.
    const Case cases[] = {
        {0, &lay, 40, 30, false, false, false},  {1, &icon, 20, 10, true, true, false},
        {2, &icon, 20, 10, false, false, true},  {3, &tex, 8, 6, true, false, true},
        {4, &tex, 8, 6, true, true, true},       {5, nullptr, 1, 6, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto item = MakeItem("key");
        // From state 4 every state but 5 leaves the window layer; 5 keeps it.
        item->SetState(4);
        item->SetState(c.state);
        EXPECT_EQ(item->GetState(), c.state);
        EXPECT_EQ(item->mCurrentRenderable ? item->mCurrentRenderable->GetImage() : nullptr, c.picture);
        EXPECT_EQ(item->mWidth, c.width);
        EXPECT_EQ(item->mHeight, c.height) << "without a picture the height stays";
        EXPECT_EQ(item->mDrawnByContainer, c.byContainer);
        EXPECT_EQ(item->GetButton()->mGuiLayer, c.guiLayer);
        // State 5 has no picture object, so these two checks would go through a null pointer
        // there.
        if (item->mCurrentRenderable) {
            EXPECT_EQ(item->GetButton()->mUpImage, c.picture);
            EXPECT_EQ(item->mCurrentRenderable->GetFiltering(), c.smooth) << "smoothed off the scene and bar";
        }
    }
}

TEST_F(ItemTest, EnteringAndLeavingTheWindowStatesMapsThePositionOnce)
{
    struct Step {
        int state;
        TesmiVector2 at;
    };
    const TesmiVector2 window = Window(300, 200);
    // States 1 and 4 both use window points, so going from one to the other must not convert
    // again. Leaving them for 3, 2 or 0 must give back exactly (300, 200).
    const Step steps[] = {{1, window},      {4, window}, {3, {300, 200}}, {2, {300, 200}},
                          {1, window},      {2, {300, 200}}, {0, {300, 200}}};
    auto item = MakeItem("key");
    item->SetItemPosition(300, 200);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        item->SetState(step.state);
        EXPECT_TRUE(item->GetTranslationAbsolute().ApproxEquals(step.at, 0.01f));
        const TesmiVector2 at = item->GetTranslationAbsolute();
        // The button is placed by its left edge and the item by its middle. In state 3 the picture
        // is 8 wide, so the button's x is 300 - 4 = 296; in state 2 it is 20 wide, which gives
        // 290.
        EXPECT_FLOAT_EQ(item->GetButton()->mX, at.x - float(item->mWidth / 2)) << "the button follows";
    }

    // Without conversion only the layer changes.
    item->ApplyStateImage(1, false);
    EXPECT_TRUE(item->GetTranslationAbsolute().ApproxEquals({300, 200}, 0.01f));
    EXPECT_TRUE(item->GetButton()->mGuiLayer);
}

TEST_F(ItemTest, TheHeldItemTakesThePlaceOfTheSystemCursor)
{
    auto item = MakeItem("key");
    ASSERT_TRUE(app->UsesSystemCursor());
    item->SetState(2);
    EXPECT_EQ(sounds, (Log{"SND_PICK"}));
    EXPECT_FALSE(app->UsesSystemCursor());
    item->SetState(2);
    EXPECT_EQ(sounds.size(), 1u) << "staying on the cursor plays nothing";
    // The drop sound belongs to leaving the cursor, and the system cursor comes back in the same
    // step.
    item->SetState(3);
    EXPECT_EQ(sounds, (Log{"SND_PICK", "SND_DROP"}));
    EXPECT_TRUE(app->UsesSystemCursor());

    // Destroying a held item gives the cursor back; destroying another item
    // leaves a held one in its place.
    item->SetState(2);
    auto other = MakeItem("stone");
    // This item was never held, so its destruction must not touch the cursor that the key has
    // taken over.
    other.reset();
    EXPECT_FALSE(app->UsesSystemCursor());
    item.reset();
    EXPECT_TRUE(app->UsesSystemCursor());

    // Items without sound ids or without a screen play nothing.
    sounds.clear();
    auto silent = MakeItem("feather", "", "");
    silent->SetState(2);
    silent->SetState(0);
    // Has no screen, because mGame is not set as MakeItem does, so its sound ids have nobody to
    // play them.
    auto loose = Item::Create("loose", "_root", nullptr, &lay, &icon, &tex, "SND_PICK", "SND_DROP");
    loose->SetState(2);
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(app->UsesSystemCursor()) << "the cursor is still the application's";
    // Puts the item down, so that the test does not end with it on the cursor.
    loose->SetState(0);
}

TEST_F(ItemTest, GlimmerPicturesFollowTheState)
{
    // The pictures are told apart by address, so their size does not matter.
    RenderTest::SizedImage scene(1, 1), slot(1, 1), other(1, 1);
    auto item = MakeItem("key");
    EXPECT_TRUE(item->mGlimmering) << "items glimmer in the scene";
    item->SetStateGlimmerImage(0, &scene);
    EXPECT_EQ(item->GetGlimmerImage(), &scene) << "the current state's picture goes to the button at once";
    // Stored for later: the item is in state 0, so the button keeps the scene picture until state
    // 3 is entered.
    item->SetStateGlimmerImage(3, &slot);
    EXPECT_EQ(item->GetGlimmerImage(), &scene);

    // Numbers outside 0 to 3 must be ignored, not stored. State 5 is a real state and -1 is not,
    // and both have to leave the current picture alone.
    item->SetStateGlimmerImage(5, &other);
    item->SetStateGlimmerImage(-1, &other);
    EXPECT_EQ(item->GetStateGlimmerImage(5), nullptr);
    EXPECT_EQ(item->GetGlimmerImage(), &scene) << "states past 3 have no glimmer picture";

    item->SetState(2);
    EXPECT_FALSE(item->mGlimmering);
    item->SetState(3);
    EXPECT_TRUE(item->mGlimmering) << "a slot glimmers when it has a picture for it";
    EXPECT_EQ(item->GetGlimmerImage(), &slot);
    item->SetState(4);
    EXPECT_FALSE(item->mGlimmering);
    EXPECT_EQ(item->GetGlimmerImage(), &slot) << "state 4 keeps the picture it had";
    // Taking the picture away and entering the state again turns the glimmer off, because state 3
    // glimmers only with a picture of its own.
    item->SetStateGlimmerImage(3, nullptr);
    item->SetState(3);
    EXPECT_FALSE(item->mGlimmering);
}

TEST_F(ItemTest, HoverBubbleShowsTheContextOfAnItemNotHeld)
{
    auto item = MakeItem("key");
    const auto bubble = screen->GetHoverHint();
    struct Case {
        const char* name;
        std::string context;
        int state;
        bool held, active, shown;
    };
    const Case cases[] = {
        {"in the scene", "A key", 0, false, true, true},
        {"in the bar", "A key", 1, false, true, true},
        {"on the cursor", "A key", 2, false, true, false},
        {"held", "A key", 0, true, true, false},
        {"no context", "", 0, false, true, false},
        {"inactive", "A key", 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bubble and the item serve every row, so the bubble is ended and each field is set
        // anew before the next one.
        bubble->FinishShow(false);
        item->SetState(c.state);
        item->SetContext(c.context);
        // mHeld is separate from state 2: an item that is still in the scene state shows no bubble
        // while it is marked as held.
        item->mHeld = c.held;
        item->mSetActive(c.active);
        item->OnMouseEnter();
        EXPECT_EQ(bubble->IsShowing(), c.shown);
        // Hovering depends on the item being active, not on a bubble: an item without context is
        // hovered and shows nothing.
        EXPECT_EQ(item->mHovered, c.active);
        item->OnMouseLeave();
        EXPECT_FALSE(bubble->IsShowing());
    }
}

// Draws the item through its container or its clip into a recording context.
std::vector<Tesmi::GuiCommand> DrawItem(Item& item, Tesmi::GuiGraphics& g)
{
    g.ClearCommands();
    // Clears the interface layer too, where the held item is drawn. The returned list covers the
    // scene's context alone, so a test reads the other one through GetGuiGraphics.
    Tesmi::GetGuiGraphics(&g)->ClearCommands();
    if (item.mDrawnByContainer)
        item.DrawInContainer(&g);
    else
        item.Draw(&g, nullptr);
    return g.GetCommands();
}

TEST_F(ItemTest, DrawnScaledThroughTheDeepestChildAndInTheRightSpace)
{
    auto item = MakeItem("key");
    item->SetItemPosition(300, 200);
    item->mScale = 0.5f;
    item->mScale2 = 0.5f;
    Tesmi::GuiGraphics g;
    auto commands = DrawItem(*item, g);
    ASSERT_EQ(commands.size(), 1u);
    // The two scales multiply: 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(commands[0].mMatrix.m[0][0], 0.25f);
    EXPECT_FLOAT_EQ(commands[0].mMatrix.m[1][1], 0.25f);
    EXPECT_EQ(commands[0].mImage, &lay);
    EXPECT_FALSE(commands[0].mState.mLinearFilter) << "scene pictures are drawn sharp";

    // An animation node under the item carries the drawing.
    auto child = boost::make_shared<Tesmi::TTransformTree>();
    auto grandchild = boost::make_shared<Tesmi::TTransformTree>();
    child->SetTranslation(10, 0);
    grandchild->SetTranslation(0, 4);
    // The item is at (300, 200), the child adds (10, 0) and the grandchild (0, 4), so the picture
    // drawn through the deepest node lands at (310, 204).
    item->mTransform->AddChild(child);
    child->AddChild(grandchild);
    item->mScale = 1;
    item->mScale2 = 1;
    commands = DrawItem(*item, g);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(commands[0].mMatrix.m[2][0], 310);
    EXPECT_FLOAT_EQ(commands[0].mMatrix.m[2][1], 204);
    // Removed so that its offset does not shift the window point checked next.
    item->mTransform->RemoveChild(child);

    // On the cursor: the interface layer, at the window point of the game point.
    item->SetState(2);
    commands = DrawItem(*item, g);
    EXPECT_TRUE(commands.empty()) << "not drawn into the scene's context";
    const auto& gui = Tesmi::GetGuiGraphics(&g)->GetCommands();
    ASSERT_EQ(gui.size(), 1u);
    EXPECT_EQ(gui[0].mImage, &icon);
    // The item itself keeps game coordinates on the cursor, and the conversion to the window point
    // takes place when it is drawn.
    EXPECT_NEAR(gui[0].mMatrix.m[2][0], Window(300, 200).x, 0.01f);
    EXPECT_NEAR(gui[0].mMatrix.m[2][1], Window(300, 200).y, 0.01f);
    EXPECT_TRUE(gui[0].mState.mLinearFilter);

    // Hidden from drawing when disabled or inactive.
    item->SetDisabled(true);
    // Both contexts are checked, since a held item would otherwise appear in the interface layer.
    EXPECT_TRUE(DrawItem(*item, g).empty());
    EXPECT_TRUE(Tesmi::GetGuiGraphics(&g)->GetCommands().empty());
}

TEST_F(ItemTest, TheGlimmerPictureIsDrawnOverThePictureWhileTheItemGlimmers)
{
    RenderTest::SizedImage glow(8, 8), slotGlow(8, 8);
    auto item = MakeItem("key");
    item->SetItemPosition(300, 200);
    item->SetStateGlimmerImage(0, &glow);
    Tesmi::GuiGraphics g;
    auto commands = DrawItem(*item, g);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].mImage, &lay);
    EXPECT_EQ(commands[1].mImage, &glow);
    // The pictures are 40 x 30 and 8 x 8, yet both matrices carry the same point, the item's
    // position.
    EXPECT_FLOAT_EQ(commands[1].mMatrix.m[2][0], commands[0].mMatrix.m[2][0]) << "over the picture";
    EXPECT_FLOAT_EQ(commands[1].mMatrix.m[2][1], commands[0].mMatrix.m[2][1]);

    item->SetGlimmering(false);
    commands = DrawItem(*item, g);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].mImage, &lay);

    // In a slot the slot's own glimmer picture shows.
    item->SetStateGlimmerImage(3, &slotGlow);
    // Entering state 3 with a picture for it switches the glimmer on again, although it was turned
    // off by hand above.
    item->SetState(3);
    commands = DrawItem(*item, g);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].mImage, &slotGlow);
}

TEST_F(ItemTest, EffectsAreDrawnUnderAndOverThePicture)
{
    // Replaces the fixture's image factory before the effects load their texture.
    registry->resources->SetImageFactory([] { return std::make_shared<ParticleTest::FakeImage>(); });
    TestSupport::TempDir dir;
    FLARN::TFlarnParticleSystemInfo info;
    info.mTextureName = "spark.png";
    // Ten seconds is far longer than the single step run below, so the particles are still alive
    // when the item is drawn.
    info.fLifetime = info.fParticleLifeMin = info.fParticleLifeMax = 10;
    info.m_emiterShape = 3;
    // One letter is no picture; the image comes from the factory set above.
    TestSupport::WriteFile(dir.File("spark.png"), "x");
    ASSERT_TRUE(FLARN::WriteDescription(info, dir.File("fx.xml"), false));
    auto live = [&] {
        auto ps = boost::make_shared<FLARN::flarnParticleSystem>();
        ps->Load(dir.File("fx.xml"));
        ps->FireAt(0, 0);
        // One fixed step is run before drawing, so that each effect has particles to put into a
        // batch.
        ps->Update(FLARN::flarnParticleSystem::kStep);
        return ps;
    };

    auto item = MakeItem("key");
    item->mUnderEffect = live();
    item->mEffect = live();
    item->mColor = Tesmi::Color(10, 20, 30, 255);
    Tesmi::GuiGraphics g;
    const auto commands = DrawItem(*item, g);
    // The order matters here: the effect underneath, then the picture, then the effect on top.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].mKind, Tesmi::GuiCommand::kBatch);
    EXPECT_EQ(commands[1].mImage, &lay);
    EXPECT_EQ(commands[1].mState.mColor, Tesmi::Color(10, 20, 30, 255)) << "the item's colour tints the picture";
    EXPECT_EQ(commands[2].mKind, Tesmi::GuiCommand::kBatch);
}

TEST_F(ItemTest, APressShowsTheHintTextForItsDefaultTime)
{
    auto item = MakeItem("key");
    // A time other than the default, to show that the press with a hint text puts it back to -1.
    item->mHintTime = 12;
    item->OnMouseDown();
    EXPECT_FALSE(screen->DescriptionHint()->IsShowing()) << "no hint text";
    // The press itself counts even when there is no text to show.
    EXPECT_TRUE(item->mPressed);
    item->SetHint("KEY_HINT");
    item->OnMouseDown();
    EXPECT_TRUE(screen->DescriptionHint()->IsShowing());
    EXPECT_EQ(item->mHintTime, -1);
}

TEST_F(ItemTest, EffectsFollowTheItemAndStopWithoutDying)
{
    // Both ids must be known to the resource manager before the effects are started.
    ListParticles({Item::PARTICLE_ITEM_FLOATING, "PARTICLE_UNDER"});
    auto item = MakeItem("key");
    item->SetItemPosition(100, 50);
    item->SetDisabled(true);
    item->StartFloatingEffect();
    EXPECT_FALSE(item->mEffect) << "a disabled item does not float";
    item->SetDisabled(false);
    item->StartFloatingEffect();
    item->SpawnUnderEffect("PARTICLE_UNDER");
    ASSERT_TRUE(item->mEffect && item->mUnderEffect);
    // The effects live in the screen's particle manager, and the refused start above must not have
    // added a third.
    EXPECT_EQ(screen->GetParticleManager()->GetCount(), 2);

    float x = 0, y = 0;
    // SetItemPosition carries both effects along, so it is the setter to use for moving an item
    // that has them.
    item->SetItemPosition(140, 70);
    for (const auto& effect : {item->mEffect, item->mUnderEffect}) {
        effect->GetPosition(x, y);
        EXPECT_FLOAT_EQ(x, 140);
        EXPECT_FLOAT_EQ(y, 70);
    }
    item->SetPosition(10, 10);
    item->mEffect->GetPosition(x, y);
    EXPECT_FLOAT_EQ(x, 140) << "the object's own setter moves the item alone";

    // Keeps the effect reachable so that it can be inspected after StopEffect.
    const auto floating = item->mEffect;
    item->StopEffect();
    EXPECT_EQ(item->mEffect, floating) << "the pointer stays while the particles finish";
    EXPECT_FALSE(floating->IsEmitting());
    // The effect must also stop being infinite, so that it can come to an end once its last
    // particles are gone.
    EXPECT_FALSE(floating->IsInfinite());

    item->GatherSound = "SND_GATHER";
    item->PlayGatherSound();
    // Nothing before this played a sound, so the log holds the gather sound alone.
    EXPECT_EQ(sounds, (Log{"SND_GATHER"}));
}

}  // namespace
