/*
 * Checks which part of an image the image renderables draw, where, and with what graphics state. A
 * test takes an image from the fixture's resource list, or a SizedImage that starts without a
 * record, builds a renderable on it, sets it up, and calls Update where time matters. It then
 * draws into a GuiGraphics and reads the recorded GuiCommand: source rectangle, origin, colour and
 * switches. The renderables work on raw image pointers, so the image must outlive them.
 */
#include <gtest/gtest.h>

#include <memory>

#include <boost/shared_ptr.hpp>

#include "RenderableTestSupport.h"
#include "SaveTestSupport.h"
#include "scenegraph/TImageCellRenderable.h"
#include "scenegraph/TImageExRenderable.h"

using namespace Tesmi;
using RenderTest::Origin;

namespace {

// Images of a resource list in a folder of their own.
class ImageExTest : public ::testing::Test {
protected:
    // The list names the image files, so files and list are written before it is loaded. GRID is
    // 256 x 128 in 4 x 2 cells and STRIP 64 x 256 in 4 rows, so both have cells of 64 x 64; SINGLE
    // is one cell. If loading fails, the assertion keeps the test body from running.
    void SetUp() override
    {
        mScope.WriteImage("grid", 256, 128);
        mScope.WriteImage("strip", 64, 256);
        mScope.WriteImage("single", 64, 64);
        TestSupport::WriteFile(mScope.Folder().File("list.xml"),
                               "<ResourceManifest><Resources id=\"Test\">"
                               "<SetDefaults path=\"" + mScope.Folder().Path() + "\"/>"
                               "<Image id=\"GRID\" path=\"grid\" cols=\"4\" rows=\"2\"/>"
                               "<Image id=\"STRIP\" path=\"strip\" rows=\"4\" anim=\"loop\" framedelay=\"10\"/>"
                               "<Image id=\"SINGLE\" path=\"single\"/>"
                               "</Resources></ResourceManifest>");
        ASSERT_TRUE(mScope.Resources().LoadResourceManifest(mScope.Folder().File("list.xml")));
    }
    Image* Get(const std::string& id) { return mScope.Resources().GetImage(id); }

    // Draws at the identity; the one recorded image draw, if any.
    std::vector<GuiCommand> Draw(TClipContent& renderable, const TesmiTransform2D& m = TesmiTransform2D::Identity())
    {
        return RenderTest::DrawMarked(renderable, m);
    }
    static TesmiVector2 SourceCorner(const GuiCommand& c) { return {c.mParams.mSource.mX, c.mParams.mSource.mY}; }

    // Holds the resource manager whose images Get hands out, so those pointers are good for the
    // length of one test unless its group is deleted.
    RenderTest::ResourceScope mScope;
};

TEST_F(ImageExTest, GridFramesPickTheirCellsRowByRow)
{
    TImageExRenderable image(Get("GRID"));
    EXPECT_EQ(image.GetColumns(), 4);
    EXPECT_EQ(image.GetRows(), 2);
    EXPECT_EQ(image.GetFrameCount(), 8);
    EXPECT_EQ(image.GetCellWidth(), 64);
    // Stopped, the frame stands; playing, the description (none: 0) plus the
    // start frame, reversed from the end, wrapped by the grid.
    const struct {
        bool play;
        bool reversed;
        int frame;
        float x, y;
    } cases[] = {{false, false, 5, 64, 64}, {true, false, 5, 64, 64}, {true, true, 5, 128, 0}, {true, false, 10, 128, 0}};
    // Frame 5 in 4 columns is column 1 of row 1, at (64, 64). Reversed, it is 7 - 5 = 2, at (128,
    // 0). Frame 10 wraps to 10 - 8 = 2, the same cell.
    for (const auto& c : cases) {
        image.SetReversed(c.reversed);
        if (c.play)
            image.Play(static_cast<std::int16_t>(c.frame));
        else
            image.SetCurrentFrame(static_cast<std::int16_t>(c.frame));
        const auto commands = Draw(image);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_FLOAT_EQ(SourceCorner(commands[0]).x, c.x) << c.frame << c.reversed;
        EXPECT_FLOAT_EQ(SourceCorner(commands[0]).y, c.y) << c.frame << c.reversed;
        // The renderable is shared by the cases, so playing has to end here or the next case that
        // only sets a frame would not be a stopped one.
        image.Stop();
    }
}

TEST_F(ImageExTest, OneCellNeverPlays)
{
    TImageExRenderable image(Get("SINGLE"));
    // With a single cell there is nothing to play, yet the frame asked for is still stored.
    image.Play(3);
    EXPECT_FALSE(image.IsPlaying());
    EXPECT_EQ(image.GetCurrentFrame(), 3);
}

TEST_F(ImageExTest, GridsWithoutCellsDrawNothing)
{
    // A cell larger than the image gives 0 columns; a cell of no size none.
    Image* grid = Get("GRID");
    for (float cellWidth : {500.0f, 0.0f}) {
        // Changes the record that the image takes its cell width from. The renderable is built
        // afterwards and so sees the new width.
        mScope.Resources().FindImageRes("GRID")->mCellWidth = cellWidth;
        TImageExRenderable image(grid);
        EXPECT_EQ(image.GetColumns(), 0);
        // With no cells there is no count to wrap frame 2 by, so the draw has to give up before it
        // picks a cell.
        image.Play(2);
        EXPECT_TRUE(Draw(image).empty()) << cellWidth;
    }
}

TEST(ImageEx, SourceRectIsClampedAndANarrowOneKeepsItsLeftEdge)
{
    RenderTest::SizedImage picture(200, 50);
    TImageExRenderable image(&picture);
    // The negative x and width become 0 each, while 3 and 10 are in range and stay.
    image.SetSourceRect(-5, 3, -1, 10);
    const TRect<float> r = image.GetSourceRect();
    EXPECT_EQ((std::vector<float>{r.mX, r.mY, r.mWidth, r.mHeight}), (std::vector<float>{0, 3, 0, 10}));
    image.SetSourceRect(0, 0, 100, 50);
    GuiGraphics g;
    const TesmiTransform2D m = TesmiTransform2D::Identity();
    image.Draw(&g, &m);
    ASSERT_EQ(g.GetCommands().size(), 1u);
    // The source is 100 wide and the cell, here the whole picture, 200: (100 - 200) / 2 = -50.
    EXPECT_FLOAT_EQ(Origin(g.GetCommands()[0]).x, -50);
    EXPECT_FLOAT_EQ(g.GetCommands()[0].mParams.mWidth, 100);
}

// A narrow source rectangle is shifted by half its difference from the cell
// width the image answers at that draw: the record's, its own without one.
TEST_F(ImageExTest, NarrowSourceShiftFollowsTheCellWidthOfEachDraw)
{
    const auto originX = [this](TImageExRenderable& image) {
        const auto commands = Draw(image);
        // The value -1000 equals none of the expected origins, so a missing draw fails the
        // comparison instead of reading an empty list.
        return commands.size() == 1 ? Origin(commands[0]).x : -1000.0f;
    };
    // A picture that gains a record cutting it into cells, is given another
    // and then loses it.
    RenderTest::SizedImage picture(200, 50);
    TImageExRenderable loose(&picture);
    loose.SetSourceRect(0, 0, 100, 50);
    // The records are locals that the picture only points to. The picture was declared earlier and
    // outlives them, so its link is set back to null before the test ends.
    ResourceManager::ImageRes forty, eighty;
    forty.mCellWidth = 40;
    eighty.mCellWidth = 80;
    EXPECT_FLOAT_EQ(originX(loose), -50);
    picture.SetResourceRecord(&forty);
    // A source wider than the cell moves the other way: (100 - 40) / 2 = 30, and (100 - 80) / 2 =
    // 10 with the next record. The width is asked for at each draw; one remembered from
    // SetSourceRect would keep giving -50.
    EXPECT_FLOAT_EQ(originX(loose), 30);
    picture.SetResourceRecord(&eighty);
    EXPECT_FLOAT_EQ(originX(loose), 10);
    picture.SetResourceRecord(nullptr);
    EXPECT_FLOAT_EQ(originX(loose), -50);

    // A listed picture (256 wide in 4 columns) whose group is deleted while
    // the picture is still held.
    const std::shared_ptr<Image> grid = mScope.Resources().GetImageShared("GRID", 0);
    ASSERT_TRUE(grid);
    TImageExRenderable listed(grid.get());
    listed.SetSourceRect(0, 0, 32, 64);
    EXPECT_FLOAT_EQ(originX(listed), -16);
    mScope.Resources().DeleteGroup("Test");
    // With the record gone the cell width goes from 64 to the picture's full 256, so the shift
    // changes from (32 - 64) / 2 = -16 to (32 - 256) / 2 = -112.
    EXPECT_FLOAT_EQ(originX(listed), -112);
}

TEST(ImageEx, ScrollOffsetsWrapInsideTheSourceWidth)
{
    RenderTest::SizedImage picture(64, 64);
    const struct {
        float speed;
        std::vector<float> offsets;
    } cases[] = {{30, {30, 60, 26, 56}}, {-30, {-30, -60, -26, -56}}};
    // Each step is one second: 30, 60, then 90 - 64 = 26, then 56. A negative speed mirrors this
    // and stays negative, -90 + 64 = -26. Each case takes a new renderable so that its offset
    // starts at 0.
    for (const auto& c : cases) {
        TImageExRenderable image(&picture);
        image.SetScrollSpeed(c.speed, 0);
        for (float expected : c.offsets) {
            image.Update(1);
            EXPECT_FLOAT_EQ(image.GetScrollOffsetX(), expected) << c.speed;
        }
    }
}

TEST(ImageEx, ScrolledImagesRepeatTheTextureWhenTheyCan)
{
    for (bool canRepeat : {true, false}) {
        RenderTest::SizedImage picture(64, 64, canRepeat);
        TImageExRenderable image(&picture);
        image.SetScrollSpeed(10, 0);
        image.Update(1);
        GuiGraphics g;
        // The graphics state is marked before the draw and tested after it: the address mode set
        // for scrolling may show in the recorded command but must not stay behind.
        RenderTest::MarkState(g);
        const TesmiTransform2D m = TesmiTransform2D::Identity();
        image.Draw(&g, &m);
        EXPECT_TRUE(RenderTest::StateIsMarked(g));
        ASSERT_EQ(g.GetCommands().size(), 1u);
        const GuiCommand& c = g.GetCommands()[0];
        // One second at speed 10 moves the source to -10, outside the texture, which works only if
        // the texture repeats. Otherwise the source starts at 0 and the address mode differs.
        EXPECT_FLOAT_EQ(c.mParams.mSource.mX, canRepeat ? -10 : 0);
        EXPECT_EQ(c.mState.mAddressMode, canRepeat ? 0 : 3);
    }
}

TEST(ImageEx, ColourFollowsTheFaderTable)
{
    RenderTest::SizedImage picture(8, 8);
    const Color clip(100, 150, 200, 250);
    const Color own(255, 128, 0, 200);
    // The fade multiplies a colorized image's own alpha: 200 x 127 / 255.
    const struct {
        float fade;  // below 0: no fader
        bool colorized;
        bool drawn;
        Color expected;
    } cases[] = {
        {-1, false, true, clip},
        {-1, true, true, Color::MultiplyColors(clip, own)},
        {0.96f, true, true, Color::MultiplyColors(clip, own)},
        {0.5f, false, true, Color(255, 255, 255, 127)},
        {0.5f, true, true, Color(255, 128, 0, 99)},
        {0.04f, false, false, Color()},
    };
    // A fade of 0.96 gives the same colour as no fade, and 0.04 draws nothing at all. In between,
    // the clip's colour is dropped: the result is white, or the image's own colour when colorized,
    // with the faded alpha.
    for (const auto& c : cases) {
        TImageExRenderable image(&picture);
        image.SetColor(clip);
        image.SetImageColor(own);
        image.SetColorized(c.colorized);
        // GetFader answers a fader although none was set, so the cases with -1 just leave it
        // untouched.
        if (c.fade >= 0)
            image.GetFader()->SetFade(c.fade);
        GuiGraphics g;
        const TesmiTransform2D m = TesmiTransform2D::Identity();
        image.Draw(&g, &m);
        ASSERT_EQ(g.GetCommands().size(), c.drawn ? 1u : 0u) << c.fade;
        if (c.drawn) {
            EXPECT_EQ(g.GetCommands()[0].mState.mColor.ToInt(), c.expected.ToInt()) << c.fade << c.colorized;
            EXPECT_TRUE(g.GetCommands()[0].mState.mTintImages);
        }
    }
}

TEST(ImageEx, BlendModeAndSwitchesHoldOnlyForTheDraw)
{
    RenderTest::SizedImage picture(8, 8);
    TImageExRenderable image(&picture);
    image.SetBlendMode(1);
    image.SetUseAlpha(true);
    image.SetFiltering(true);
    GuiGraphics g;
    RenderTest::MarkState(g);
    const TesmiTransform2D m = TesmiTransform2D::Identity();
    image.Draw(&g, &m);
    // The blend mode and both switches are read from the recorded command, while the graphics
    // object itself must be back in its marked state.
    EXPECT_TRUE(RenderTest::StateIsMarked(g));
    const GraphicsState& s = g.GetCommands().at(0).mState;
    EXPECT_EQ(s.mBlendSrc, 4);
    EXPECT_EQ(s.mBlendDst, 1);
    EXPECT_TRUE(s.mAlphaBlend);
    EXPECT_TRUE(s.mLinearFilter);
}

TEST(ImageEx, SteadyHintComesAfterTenDrawsAtOneMatrix)
{
    RenderTest::SizedImage picture(8, 8);
    TImageExRenderable image(&picture);
    const auto hint = [&](const TesmiTransform2D& m) {
        GuiGraphics g;
        image.Draw(&g, &m);
        return g.GetCommands().at(0).mState.mExtraFlag;
    };
    const TesmiTransform2D here = TesmiTransform2D::MakeTranslation(10, 0);
    EXPECT_EQ(hint(here), 1);  // fresh from SetImage
    // Moving by one unit ends the steady state at once. This draw is the first of ten at the new
    // place.
    EXPECT_EQ(hint(TesmiTransform2D::MakeTranslation(11, 0)), 0);
    // A new object with equal values: the matrices are compared by value, so the count started by
    // the draw above goes on.
    const TesmiTransform2D there = TesmiTransform2D::MakeTranslation(11, 0);
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(hint(there), 0) << i;
    // One draw above and nine in the loop make ten without the hint; the eleventh has it.
    EXPECT_EQ(hint(there), 1);
}

TEST_F(ImageExTest, SavedStateComesBackWithAFreshSteadyHint)
{
    boost::shared_ptr<TImageExRenderable> image(new TImageExRenderable(Get("GRID")));
    image->SetCurrentFrame(5);
    image->SetImageColor(Color(1, 2, 3, 4));
    image->SetScrollSpeed(7, 8);
    image->Update(1);
    const TesmiTransform2D m = TesmiTransform2D::MakeTranslation(3, 3);
    // Drawing at three different places turns the hint off before saving, so the 1 expected after
    // loading can't have come from the saved object.
    for (int i = 0; i < 3; ++i)
        Draw(*image, TesmiTransform2D::MakeTranslation(float(i), 0));
    // Saved and loaded through the base class pointer, as the content of a clip is, so the archive
    // has to restore the actual type.
    boost::shared_ptr<TClipContent> saved = image;
    const std::string bytes = SaveTest::Save([&](SaveOArchive& ar) { ar << saved; });
    boost::shared_ptr<TClipContent> loaded;
    SaveTest::Load(bytes, [&](SaveIArchive& ar) { ar >> loaded; });
    const auto back = boost::dynamic_pointer_cast<TImageExRenderable>(loaded);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetImage(), image->GetImage());  // same manager: same image
    EXPECT_EQ(back->GetCurrentFrame(), 5);
    EXPECT_EQ(back->GetColumns(), 4);
    EXPECT_EQ(back->GetImageColor().ToInt(), Color(1, 2, 3, 4).ToInt());
    // Speed 7 for one second gave an offset of 7: the position reached is saved too.
    EXPECT_FLOAT_EQ(back->GetScrollOffsetX(), 7);
    GuiGraphics g;
    back->Draw(&g, &m);
    EXPECT_EQ(g.GetCommands().at(0).mState.mExtraFlag, 1);
}

TEST_F(ImageExTest, CellsAreCountedFromTheBottomOrTheTop)
{
    // Four cells 64 high, one every 0.1 s.
    const struct {
        bool fromBottom;
        float seconds;
        float y;
    } cases[] = {{true, 0, 192}, {true, 0.35f, 0}, {false, 0, 0}, {false, 0.35f, 192}};
    // After 0.35 s three steps have passed. Counted from the top that is cell 3, at 3 x 64 = 192;
    // counted from the bottom it is the topmost cell, at 0. At 0 s the two are the other way
    // round.
    for (const auto& c : cases) {
        TImageCellRenderable cell(Get("STRIP"), false, c.fromBottom);
        cell.Update(c.seconds);
        const auto commands = Draw(cell);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_FLOAT_EQ(SourceCorner(commands[0]).y, c.y) << c.fromBottom << c.seconds;
        EXPECT_FLOAT_EQ(commands[0].mParams.mHeight, 64);
    }
}

}  // namespace

namespace {

// A renderable built from a fader takes its image from it. A clone points to the same fader, not
// to a copy, so a fade set through one shows in the other.
TEST(ImageEx, FaderConstructorAndClonesShareTheFaderAndImage)
{
    RenderTest::SizedImage picture(8, 8);
    const boost::shared_ptr<TFader> fader(new TFader(&picture));
    TImageExRenderable image(fader);
    EXPECT_EQ(image.GetImage(), &picture);
    EXPECT_EQ(image.GetFader(), fader);
    // Clone returns a new object that belongs to the caller, hence the unique_ptr.
    std::unique_ptr<TClipContent> copy(image.Clone());
    auto* copied = dynamic_cast<TImageExRenderable*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetFader(), fader);
    EXPECT_EQ(copied->GetImage(), &picture);

    TImageExRenderable plain(&picture);
    // Built from an image alone, the renderable still answers a fader, and that fader is on the
    // same image.
    EXPECT_EQ(plain.GetFader()->GetImage(), &picture);
}

}  // namespace
