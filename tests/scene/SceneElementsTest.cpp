/*
 * Checks how scene elements become clips and drawables, and how their attributes are read. The
 * fixture tests first write a small resource list to disk and load it, then load scene text
 * wrapped in a root section, so that pictures and fonts named in the text can be found. One test
 * leaves the resources out on purpose. The later tests skip scene loading and call the element
 * table or the attribute readers directly on elements built in memory. Expected results sit in
 * tables beside their inputs, and assertions inside loops stream the input, so that a failure
 * names its row.
 */
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "animation/TTimeAnimation.h"
#include "core/StringUtils.h"
#include "graphics/GuiGraphics.h"
#include "resources/XMLElement.h"
#include "scene/Scene.h"
#include "scene/SceneAttribs.h"
#include "scene/SceneElements.h"
#include "scene/SceneTestSupport.h"
#include "scene/TClipVar.h"
#include "scenegraph/RenderableTestSupport.h"
#include "scenegraph/TImageCellRenderable.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TImageRenderable.h"
#include "scenegraph/TRectRenderable.h"
#include "scenegraph/TRenderableString.h"
#include "support/ResourceManagerScope.h"

using namespace Tesmi;
using SceneTest::SceneFiles;
using SceneTest::Tree;

namespace {

// A resource list with the picture "PIC" (100 x 40) and the font "FONT",
// which is also the default font.
class SceneElements : public ::testing::Test {
protected:
    // The order matters: the picture and font files must exist before the list that names them is
    // loaded, and the list must be loaded before the group "Test" can be. A failed ASSERT here
    // makes gtest skip the test body, so no test runs with half its resources.
    void SetUp() override
    {
        // DrawablesAndPivots counts on this size: half the width, 50, and half the height, 20, are
        // the pivot offsets it expects.
        mResources.WriteImage("pic", 100, 40);
        mResources.WriteFont("font.txt");
        // The SetDefaults path is the folder just written to, so the short paths in the entries
        // after it name those files.
        TestSupport::WriteFile(mResources.Folder().File("list.xml"),
                               "<ResourceManifest><Resources id=\"Test\">"
                               "<SetDefaults path=\"" + mResources.Folder().Path() + "\"/>"
                               "<Image id=\"PIC\" path=\"pic\"/><Font id=\"FONT\" path=\"font.txt\"/>"
                               "<Font id=\"FONT_DEFAULT\" path=\"font.txt\"/>"
                               "</Resources></ResourceManifest>");
        ASSERT_TRUE(mResources.Resources().LoadResourceManifest(mResources.Folder().File("list.xml")));
        ASSERT_TRUE(mResources.Resources().LoadGroup("Test")) << mResources.Resources().ErrorMessage();
    }

    // Wraps the text in a root section and loads it. A failed load is reported with EXPECT, since
    // gtest's ASSERT macros cannot be used in a function that returns a value; the scene is handed
    // back all the same and the test goes on with it.
    boost::shared_ptr<Scene> Load(const std::string& rootContent)
    {
        bool loaded = false;
        const boost::shared_ptr<Scene> scene = mFiles.Load("<scene><root>" + rootContent + "</root></scene>", &loaded);
        EXPECT_TRUE(loaded) << scene->GetLastError();
        return scene;
    }

    // Declared before mGlobal, which holds the address of this member's manager: members are built
    // in this order and destroyed in reverse, so the manager outlives the scope that publishes it.
    RenderTest::ResourceScope mResources;
    // Fonts find their glyph pictures through the program's manager.
    TestSupport::ResourceManagerScope mGlobal{&mResources.Resources()};
    SceneFiles mFiles;
};

TEST_F(SceneElements, CommonAttributesShapeTheClip)
{
    // Forty digits: eight ones, thirty-one zeros and a last one. The expected mask is 1, so the
    // leading ones must drop out and only the last 32 digits count.
    const std::string forty = "11111111" + std::string(31, '0') + "1";
    const boost::shared_ptr<Scene> scene = Load(
        "<clip name=\"scale\" scale=\"2\" ScaleY=\"3\"/><clip name=\"caps\" SCALEX=\"4\"/>"
        "<clip name=\"flip\" bFlipH=\"true\" ScaleX=\"2\" bFlipV=\"1\"/><clip name=\"rot\" rotate=\"90\"/>"
        "<clip name=\"right\" ScreenAlign=\"right\" transx=\"-10\" transy=\"4\"/>"
        "<clip name=\"centre\" ScreenAlign=\"center\" ScreenVAlign=\"bottom\"/>"
        "<clip name=\"bad\" scale=\"x\" rotate=\"\" transx=\"1e999\"/>"
        "<clip name=\"m101\" group=\"101\"/><clip name=\"m1x1\" group=\"1x1\"/><clip name=\"mnone\"/>"
        "<clip name=\"m0\" group=\"0\"/><clip name=\"m40\" group=\"" + forty + "\"/>"
        "<clip name=\"look\" color=\"0x80FF0000\" visible=\"FALSE\" drawAbsolute=\"1\" absoluteSize=\"true\" "
        "bDrawCenter=\"1\" CenterColor=\"0x12\"/>");
    // One row for each clip, checked by the loop against everything it names. A mask of -1 has all
    // bits set and is what a clip without a "group" gets.
    struct Case {
        const char* name;
        float scaleX, scaleY, degrees, x, y;
        int mask;
    };
    // "scale" sets both axes and ScaleY then replaces one of them, giving 2 and 3. A flip turns
    // the sign of its axis, so ScaleX 2 becomes -2. Screen alignment adds to the translation:
    // right is 1024 - 10 = 1014, and the centre is 512. In "bad", the text "x" is no number and
    // 1e999 does not fit, so the defaults stand. In a group the digits are bits, "101" being 4 + 1
    // = 5, and a character such as "x" holds its place as a zero.
    const Case cases[] = {
        {"scale", 2, 3, 0, 0, 0, -1},   {"caps", 4, 1, 0, 0, 0, -1},    {"flip", -2, -1, 0, 0, 0, -1},
        {"rot", 1, 1, 90, 0, 0, -1},    {"right", 1, 1, 0, 1014, 4, -1}, {"centre", 1, 1, 0, 512, 768, -1},
        {"bad", 1, 1, 0, 0, 0, -1},     {"m101", 1, 1, 0, 0, 0, 5},     {"m1x1", 1, 1, 0, 0, 0, 5},
        {"mnone", 1, 1, 0, 0, 0, -1},   {"m0", 1, 1, 0, 0, 0, 0},       {"m40", 1, 1, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        const boost::shared_ptr<Clip> clip = scene->FindClip(std::string("_root.") + c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_FLOAT_EQ(clip->GetScale().x, c.scaleX) << c.name;
        EXPECT_FLOAT_EQ(clip->GetScale().y, c.scaleY) << c.name;
        // The tolerance leaves room for rounding in the degrees, which the other columns do not
        // need.
        EXPECT_NEAR(clip->GetRotationDegrees(), c.degrees, 1e-3) << c.name;
        EXPECT_FLOAT_EQ(clip->GetTranslation().x, c.x) << c.name;
        EXPECT_FLOAT_EQ(clip->GetTranslation().y, c.y) << c.name;
        EXPECT_EQ(clip->GetLayerMask(), c.mask) << c.name;
        EXPECT_TRUE(clip->IsVisible()) << c.name;
    }
    // The colour is written alpha first, 0x80FF0000, while Color takes red, green, blue and then
    // alpha, hence (255, 0, 0, 128). "FALSE" in capitals still reads as false.
    const boost::shared_ptr<Clip> look = scene->FindClip("_root.look");
    EXPECT_EQ(look->GetClipColor(), Color(255, 0, 0, 128));
    EXPECT_FALSE(look->IsVisible());
    EXPECT_TRUE(look->IsGuiDraw());
    EXPECT_TRUE(look->GetFollowZoom());
    EXPECT_TRUE(look->GetDrawCenter());
    // The centre colour is kept as the plain integer from the text and is not turned into a Color.
    EXPECT_EQ(look->GetCenterColor(), 0x12);
}

TEST_F(SceneElements, DrawablesAndPivots)
{
    // The clips marked "left", "left2" and "corner" differ in alignment, scale and flip, so that
    // each influence on the pivot offset shows up separately. The rest vary which drawable is
    // built and where "visible" ends up.
    const boost::shared_ptr<Scene> scene = Load(
        "<Image name=\"left\" Path=\"PIC\" align=\"left\"/>"
        "<Image name=\"left2\" Path=\"PIC\" align=\"left\" ScaleX=\"2\" transx=\"1\"/>"
        "<Image name=\"corner\" Path=\"PIC\" align=\"right\" valign=\"bottom\" bFlipH=\"1\"/>"
        "<FilledRect name=\"rect\" width=\"40\" height=\"10\" align=\"right\" valign=\"top\" scale=\"2\" "
        "color=\"0xFF00FF00\" visible=\"0\"/>"
        "<Frame name=\"frame\" width=\"8\" height=\"6\" align=\"left\"/>"
        "<ImageEx name=\"ex\" Path=\"PIC\" visible=\"0\"><clip name=\"kid\"/></ImageEx>"
        "<Image name=\"plain\" Path=\"PIC\" visible=\"0\"/><Image name=\"cells\" Path=\"PIC\" row=\"1\"/>"
        "<ImageEx name=\"nopath\"><clip name=\"lost\"/></ImageEx><clip name=\"after\"/>");
    // An ImageEx without a Path builds no clip, and its child "lost" goes with it instead of
    // moving up to the root. Reading then carries on with "after".
    EXPECT_EQ(Tree(scene->GetRoot()), "left,left2,corner,rect,frame,ex(kid),plain,cells,after");

    struct Case {
        const char* name;
        float x, y;
    };
    // Aligning shifts the clip by half the drawable's size times its scale, away from the aligned
    // edge. "left" moves 100 / 2 = 50 and "left2" moves 50 * 2 + 1 = 101. "rect" moves 40 / 2 * 2
    // = 40 to the left and 10 / 2 * 2 = 10 down. "corner" stays at -50 although it is flipped, so
    // the flip's negative sign must not reach the offset.
    const Case cases[] = {
        {"left", 50, 0}, {"left2", 101, 0}, {"corner", -50, -20}, {"rect", -40, 10}, {"frame", 4, 0},
    };
    for (const Case& c : cases) {
        const boost::shared_ptr<Clip> clip = scene->FindClip(std::string("_root.") + c.name);
        EXPECT_FLOAT_EQ(clip->GetTranslation().x, c.x) << c.name;
        EXPECT_FLOAT_EQ(clip->GetTranslation().y, c.y) << c.name;
    }
    // FindSceneObject looks the clip up by path and gives its content as the type asked for, so a
    // null result means either no clip or another kind of content.
    const auto rect = FindSceneObject<TRectRenderable>(scene, "_root.rect");
    ASSERT_TRUE(rect);
    EXPECT_FALSE(rect->IsVisible());
    EXPECT_EQ(rect->GetFillColor(), Color(0, 255, 0, 255));

    // "visible" reaches an ImageEx drawable only; the clips stay visible.
    const auto ex = FindSceneObject<TImageExRenderable>(scene, "_root.ex");
    ASSERT_TRUE(ex);
    EXPECT_FALSE(ex->IsVisible());
    EXPECT_TRUE(scene->FindClip("_root.ex")->IsVisible());
    // A plain Image ignores the attribute altogether: neither the drawable nor the clip is hidden.
    const auto plain = FindSceneObject<TImageRenderable>(scene, "_root.plain");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->IsVisible());
    EXPECT_TRUE(scene->FindClip("_root.plain")->IsVisible());
    // Giving a row makes Image build the cell drawable in place of the plain one. The tree text
    // shows names alone and could not tell the two apart.
    EXPECT_TRUE(FindSceneObject<TImageCellRenderable>(scene, "_root.cells"));
}

TEST_F(SceneElements, TextsAndTypedValues)
{
    // The texts try each way of naming a font: one that exists, one that does not, none at all and
    // a blank one. The values cover the four typed elements, with text that does not parse and an
    // attribute name in capitals among them.
    const boost::shared_ptr<Scene> scene = Load(
        "<text name=\"t\" sText=\"L#KEY\" sFont=\"FONT\" visible=\"0\"/><text name=\"plain\" sText=\"KEY2\" "
        "sFont=\"FONT\"/><text name=\"nofont\" sText=\"X\" sFont=\"NOPE\"/>"
        "<text name=\"dflt\" sText=\"X\"/><text name=\"blank\" sText=\"X\" sFont=\"\"/>"
        "<int name=\"i\" value=\"0x1F\" transx=\"5\"/><int name=\"neg\" value=\"-7\"/>"
        "<float name=\"f\" value=\"2.75\"/><bool name=\"b\" value=\"TRUE\"/><string name=\"s\" value=\"hello\"/>"
        "<string name=\"empty\"/><int name=\"junk\" value=\"zz\"/><string name=\"caps\" VALUE=\"up\"/>");
    // "nofont" is absent, because a font name that cannot be found builds nothing. "dflt" and
    // "blank" are present, because without a usable name the default font takes over.
    EXPECT_EQ(Tree(scene->GetRoot()), "t,plain,dflt,blank,i,neg,f,b,s,empty,junk,caps");
    const auto text = FindSceneObject<TRenderableString>(scene, "_root.t");
    ASSERT_TRUE(text);
    // The "L#" prefix is cut off before the text becomes the id. "KEY2", written without it, is
    // taken as an id just the same.
    EXPECT_EQ(text->GetTextId(), "KEY");
    // For a text the attribute hides the clip, whereas a FilledRect hides its drawable.
    EXPECT_FALSE(scene->FindClip("_root.t")->IsVisible());
    EXPECT_EQ(FindSceneObject<TRenderableString>(scene, "_root.plain")->GetTextId(), "KEY2");

    struct Case {
        const char* name;
        const char* text;
        int integer;
        float number;
    };
    // Every value can be asked for as text, integer and float, whatever its element. 0x1F is 16 +
    // 15 = 31 and its text is decimal. The float 2.75 prints with six decimals and gives the
    // integer 2, the fraction being cut off. "junk" has no number in it and becomes 0.
    const Case cases[] = {
        {"i", "31", 31, 31.0f},         {"neg", "-7", -7, -7.0f},        {"f", "2.750000", 2, 2.75f},
        {"b", "true", 1, 1.0f},         {"s", "hello", 0, 0.0f},         {"empty", "", 0, 0.0f},
        {"junk", "0", 0, 0.0f},         {"caps", "up", 0, 0.0f},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("_root.") + c.name;
        const auto value = FindSceneObject<TClipVar>(scene, path);
        ASSERT_TRUE(value) << c.name;
        EXPECT_EQ(value->GetText(), c.text) << c.name;
        EXPECT_EQ(value->GetInt(), c.integer) << c.name;
        EXPECT_FLOAT_EQ(value->GetFloat(), c.number) << c.name;
        // Typed values only carry data, so their clips are hidden without any "visible" in the
        // text.
        EXPECT_FALSE(scene->FindClip(path)->IsVisible()) << c.name;
    }
    // Typed values take no transform.
    EXPECT_FLOAT_EQ(scene->FindClip("_root.i")->GetTranslation().x, 0.0f);
}

TEST_F(SceneElements, ImageExSettingsAndAnimatedClips)
{
    // "Paused" and "UseAlpha" are each given the opposite of what a bare element would suggest,
    // and the animation has a child and common attributes, so both halves of its reading are
    // checked.
    const boost::shared_ptr<Scene> scene = Load(
        "<ImageEx name=\"ex\" Path=\"PIC\" Paused=\"1\" UseAlpha=\"0\" color=\"0x80102030\"/>"
        "<Animation name=\"anim\" transx=\"3\" group=\"11\" visible=\"0\"><clip name=\"part\"/></Animation>"
        "<clip name=\"after\"/>");
    EXPECT_EQ(Tree(scene->GetRoot()), "ex,anim(part),after");
    const auto ex = FindSceneObject<TImageExRenderable>(scene, "_root.ex");
    ASSERT_TRUE(ex);
    EXPECT_TRUE(ex->IsPaused());
    EXPECT_FALSE(ex->GetUseAlpha());
    EXPECT_EQ(ex->GetImageColor(), Color(0x10, 0x20, 0x30, 0x80));

    const boost::shared_ptr<Clip> anim = scene->FindClip("_root.anim");
    // The animation is the clip's content, while the transform, mask and visibility checked next
    // belong to the clip itself.
    EXPECT_TRUE(FindSceneObject<TTimeAnimation>(scene, "_root.anim"));
    EXPECT_FLOAT_EQ(anim->GetTranslation().x, 3.0f);
    // The group "11" is 2 + 1 = 3.
    EXPECT_EQ(anim->GetLayerMask(), 3);
    EXPECT_FALSE(anim->IsVisible());
}

// Stands in a suite of its own, since gtest does not allow TEST and TEST_F to share a suite name,
// and the fixture would have loaded the very resources this test must do without.
TEST(SceneElementsWithoutResources, MissingImageOrFontBuildsNothing)
{
    SceneFiles files;
    bool loaded = false;
    const boost::shared_ptr<Scene> scene = files.Load(
        "<scene><root><Image name=\"gone\" Path=\"PIC\"><clip name=\"lost\"><clip name=\"deep\"/></clip>"
        "</Image><text name=\"t\" sText=\"X\"/><ImageEx name=\"gone2\" Path=\"PIC\"/><clip name=\"after\"/>"
        "</root></scene>",
        &loaded);
    // A picture or font that cannot be found costs only its own element, children included. It
    // does not fail the load, and "after" is still read.
    EXPECT_TRUE(loaded) << scene->GetLastError();
    EXPECT_EQ(Tree(scene->GetRoot()), "after");
}

TEST_F(SceneElements, LayerMaskZeroIsNotDrawn)
{
    // Both clips hold the same rectangle, so the mask alone decides: "0" gives a mask of 0, and
    // "10" gives 2.
    const boost::shared_ptr<Scene> scene =
        Load("<clip name=\"off\" group=\"0\"><FilledRect name=\"r\" width=\"4\" height=\"4\"/></clip>"
             "<clip name=\"on\" group=\"10\"><FilledRect name=\"r\" width=\"4\" height=\"4\"/></clip>");
    GuiGraphics g;
    scene->Draw(&g);
    // One command in all means the rectangle under "off" was not drawn either. The ASSERT also
    // guards the index on the next line.
    ASSERT_EQ(g.GetCommands().size(), 1u);
    EXPECT_EQ(g.GetCommands()[0].mKind, GuiCommand::kFill);
}

}  // namespace

// Element names are told apart whole and exactly: names that share their
// first letters with a clip element's, or differ from one in letter case,
// have no reader.
TEST(SceneElementTable, OnlyWholeNamesFindTheirReader)
{
    // "int", "import" and "include" begin with the same letters, as do "Image" and "ImageEx", so a
    // lookup that compared only a prefix would hand back the wrong reader here.
    const struct {
        const char* name;
        SceneElementReader reader;
    } known[] = {
        {"clip", ReadClipElement}, {"int", ReadIntElement}, {"import", ReadImportElement},
        {"include", ReadIncludeElement}, {"string", ReadStringElement}, {"FilledRect", ReadFilledRectElement},
        {"Frame", ReadFrameElement}, {"Image", ReadImageElement}, {"ImageEx", ReadImageExElement},
    };
    for (const auto& entry : known)
        EXPECT_EQ(FindSceneElementReader(entry.name), entry.reader) << entry.name;
    // Names cut short, names run on too long and names in the wrong case all answer nullptr.
    // Element names keep their case even though the loader's attribute names do not.
    for (const char* name : {"", "i", "in", "inte", "intX", "im", "clipper", "cli", "Frames", "Fram", "FilledRectangle",
                             "strin", "strings", "Int", "CLIP", "Imag", "ImageE", "ImageExX"})
        EXPECT_EQ(FindSceneElementReader(name), nullptr) << name;
}

// The shared attribute readers compare names as the element does: without
// letter case for the loader's elements, exactly for an element made so.
TEST(SceneAttributeReaders, NamesCompareAsTheElementCompares)
{
    // Both kinds of element get the same attributes, so a difference in the result comes from the
    // comparison alone.
    for (const bool folded : {true, false}) {
        XMLElement element(folded);
        element.SetAttribute("SCALEX", "4");
        element.SetAttribute("ScaleY", "3");
        element.SetAttribute("Name", "n");
        element.SetAttribute("PATH", "p");
        sSceneNodeAttribs attribs;
        Scene::ReadImageAttribs(element, attribs);
        EXPECT_EQ(attribs.mScaleX, folded ? 4.0f : 1.0f) << folded;
        // Spelled just as the reader asks for it, this one is found either way. It shows that the
        // exact element is read at all.
        EXPECT_EQ(attribs.mScaleY, 3.0f) << folded;
        EXPECT_EQ(attribs.mName, folded ? "n" : "") << folded;
        EXPECT_EQ(attribs.mPath, folded ? "p" : "") << folded;
    }
}

// Numbers read as the C library reads them, to the last bit and the sign of
// zero; texts that start no number leave the default.
TEST(SceneAttributeReaders, NumbersReadAsTheCLibraryReadsThem)
{
    // Some of these are easy to get wrong with a quick parser. 16777217 is 2^24 + 1, which a float
    // cannot hold. "1.2.3" and "5px" are read up to the first character that does not fit, and "
    // 7" has a space to skip.
    for (const char* text : {"0", "-0", "+3", "40", "1.5", "0.1", "-7.25", "123.456", ".5", "-.5", "5.", "0.30000000000000004",
                             "999999999999999", "1234567890123456", "16777217", "1e3", "1.2.3", "5px",
                             " 7"}) {
        XMLElement element;
        element.SetAttribute("v", text);
        // No text in the list stands for -1, so a result of -1 means that the default was used.
        float value = -1.0f;
        EXPECT_TRUE(Scene::ReadFloatAttrib(element, "v", value, -1.0f)) << text;
        // The yardstick is the double from strtod rounded to float, so the reader must round the
        // same way and not merely come close.
        const float expected = static_cast<float>(std::strtod(text, nullptr));
        if (std::isfinite(expected)) {
            EXPECT_EQ(value, expected) << text;
            // -0.0 and 0.0 compare equal, so the sign of "-0" needs a check of its own.
            EXPECT_EQ(std::signbit(value), std::signbit(expected)) << text;
        }
    }
    // 3.5e39 is a sound double but lies beyond the largest float, about 3.4e38, and so counts as
    // no number. The value starts at 0 to show that the default is really written when the reader
    // answers false.
    for (const char* text : {"-", ".", "+", "x1", "3.5e39"}) {
        XMLElement element;
        element.SetAttribute("v", text);
        float value = 0.0f;
        EXPECT_FALSE(Scene::ReadFloatAttrib(element, "v", value, 2.5f)) << text;
        EXPECT_EQ(value, 2.5f) << text;
    }
}

// A name that shares its length and first and last letters with a known one
// is still a name the readers do not take.
TEST(SceneAttributeReaders, LookAlikeNamesAreNotTaken)
{
    XMLElement element(true);
    element.SetAttribute("tlansx", "5");
    // The one true name among the three, in capitals, which shows that the element is being read
    // while the other two are passed over.
    element.SetAttribute("TRANSY", "6");
    element.SetAttribute("nome", "n");
    sSceneNodeAttribs attribs;
    Scene::ReadCommonAttribs(element, attribs);
    EXPECT_EQ(attribs.mTransX, 0.0f);
    EXPECT_EQ(attribs.mTransY, 6.0f);
    EXPECT_EQ(attribs.mName, "");
}

// Integers read as ParseInt reads them wherever the text starts a number:
// colours in hexadecimal wrap to the int's bit pattern, decimals beyond the
// int range give the default.
TEST(SceneAttributeReaders, IntegersReadAsParseIntReadsThem)
{
    // The list gathers the edges: both ends of the int range and one step past each, hexadecimal
    // with the top bit set, a bare "0x", a leading zero, signs, spaces and trailing letters.
    for (const char* text : {"0", "7", "12", "0xFF806040", "0xFFFFFFFF", "0x80ffffff", "0x", "0x1G", "0X10", "012",
                             "2147483647", "2147483648", "99999999999", "12ab", " 12", " 0x5", "+5", "-5", "-2147483648",
                             "-2147483649", ".5", "1.9"}) {
        XMLElement element;
        element.SetAttribute("v", text);
        int value = 0;
        const bool read = Scene::ReadIntAttrib(element, "v", value, -3);
        int expected = 0;
        // ParseInt gets the same text and the same default, so both the answer and the value must
        // agree, on failure as well as on success.
        const bool expectedRead = ParseInt(text, expected, -3);
        EXPECT_EQ(read, expectedRead) << text;
        EXPECT_EQ(value, expected) << text;
    }
    // These start no number, so the outcome is written out here and ParseInt is not consulted.
    for (const char* text : {"x1", "-", "colour"}) {
        XMLElement element;
        element.SetAttribute("v", text);
        int value = 0;
        EXPECT_FALSE(Scene::ReadIntAttrib(element, "v", value, -3)) << text;
        EXPECT_EQ(value, -3) << text;
    }
}

// Names that begin or extend a known name, or pass the longest one, are
// not taken; every spelling of a known name is, when names are folded.
TEST(SceneAttributeReaders, OnlyWholeKnownNamesAreTaken)
{
    XMLElement element(true);
    // All of them carry "5", which no checked default equals, so a name wrongly taken would show
    // in its field.
    for (const char* name : {"nam", "names", "transxx", "transx ", "ScaleX1", "scalexscalexscale", "widthheightwidthh",
                             "absoluteSizeXYZW", "w", "colo", "UseAlphaX", "useAlph"})
        element.SetAttribute(name, "5");
    // From here on the names are real ones in unusual case, and their values must arrive.
    element.SetAttribute("ABSOLUTESIZE", "1");
    element.SetAttribute("sCrEeNvAlIgN", "bottom");
    element.SetAttribute("Width", "9");
    element.SetAttribute("USEALPHA", "0");
    sSceneNodeAttribs attribs;
    Scene::ReadRectAttribs(element, attribs);
    EXPECT_FALSE(attribs.mUseAlpha);
    EXPECT_EQ(attribs.mName, "");
    EXPECT_EQ(attribs.mTransX, 0.0f);
    EXPECT_EQ(attribs.mScaleX, 1.0f);
    // The default colour is opaque white, all 32 bits set. mColorGiven tells it apart from a white
    // that was written out, so "colo" must leave the flag alone too.
    EXPECT_EQ(attribs.mColor, static_cast<int>(0xFFFFFFFFu));
    EXPECT_FALSE(attribs.mColorGiven);
    EXPECT_TRUE(attribs.mAbsoluteSize);
    EXPECT_EQ(attribs.mScreenVAlign, 2);
    EXPECT_EQ(attribs.mWidth, 9.0f);
    EXPECT_EQ(attribs.mHeight, 1.0f);
}

// Every field the readers cover is written, absent attributes giving their
// defaults, whatever the record held before.
TEST(SceneAttributeReaders, AbsentAttributesGiveTheDefaults)
{
    // The record starts out filled with odd values. A field that the reader forgot would keep its
    // odd value and differ from the default below.
    sSceneNodeAttribs attribs;
    attribs.mScaleX = attribs.mScaleY = attribs.mRotation = attribs.mTransX = attribs.mTransY = 7.0f;
    attribs.mFlipH = attribs.mFlipV = attribs.mDrawCenter = attribs.mDrawAbsolute = attribs.mAbsoluteSize = true;
    attribs.mVisible = attribs.mFiltering = attribs.mUseAlpha = false;
    attribs.mCell = attribs.mRow = attribs.mReversed = attribs.mPaused = attribs.mAdditive = attribs.mColorGiven = true;
    attribs.mCenterColor = attribs.mColor = attribs.mLayerMask = attribs.mStartFrame = 7;
    attribs.mScreenAlign = attribs.mScreenVAlign = attribs.mAlign = attribs.mVAlign = 2;
    attribs.mUPan = attribs.mVPan = attribs.mWidth = attribs.mHeight = 7.0f;
    XMLElement element;
    // An attribute that no reader knows, so the element is not empty and still gives nothing.
    element.SetAttribute("other", "1");
    // The rectangle reader is expected to write the image fields and the common fields as well, so
    // one call covers the whole list below.
    Scene::ReadRectAttribs(element, attribs);
    // Comparing with a freshly made record keeps this test in step if a default is ever changed
    // there.
    const sSceneNodeAttribs defaults;
    EXPECT_EQ(attribs.mScaleX, defaults.mScaleX);
    EXPECT_EQ(attribs.mScaleY, defaults.mScaleY);
    EXPECT_EQ(attribs.mRotation, defaults.mRotation);
    EXPECT_EQ(attribs.mTransX, defaults.mTransX);
    EXPECT_EQ(attribs.mTransY, defaults.mTransY);
    EXPECT_EQ(attribs.mFlipH, defaults.mFlipH);
    EXPECT_EQ(attribs.mFlipV, defaults.mFlipV);
    EXPECT_EQ(attribs.mDrawCenter, defaults.mDrawCenter);
    EXPECT_EQ(attribs.mDrawAbsolute, defaults.mDrawAbsolute);
    EXPECT_EQ(attribs.mAbsoluteSize, defaults.mAbsoluteSize);
    EXPECT_EQ(attribs.mVisible, defaults.mVisible);
    EXPECT_EQ(attribs.mFiltering, defaults.mFiltering);
    EXPECT_EQ(attribs.mUseAlpha, defaults.mUseAlpha);
    EXPECT_EQ(attribs.mCell, defaults.mCell);
    EXPECT_EQ(attribs.mRow, defaults.mRow);
    EXPECT_EQ(attribs.mReversed, defaults.mReversed);
    EXPECT_EQ(attribs.mPaused, defaults.mPaused);
    EXPECT_EQ(attribs.mAdditive, defaults.mAdditive);
    EXPECT_EQ(attribs.mColorGiven, defaults.mColorGiven);
    EXPECT_EQ(attribs.mCenterColor, defaults.mCenterColor);
    EXPECT_EQ(attribs.mColor, defaults.mColor);
    EXPECT_EQ(attribs.mLayerMask, defaults.mLayerMask);
    EXPECT_EQ(attribs.mStartFrame, defaults.mStartFrame);
    EXPECT_EQ(attribs.mScreenAlign, defaults.mScreenAlign);
    EXPECT_EQ(attribs.mScreenVAlign, defaults.mScreenVAlign);
    EXPECT_EQ(attribs.mAlign, defaults.mAlign);
    EXPECT_EQ(attribs.mVAlign, defaults.mVAlign);
    EXPECT_EQ(attribs.mUPan, defaults.mUPan);
    EXPECT_EQ(attribs.mVPan, defaults.mVPan);
    EXPECT_EQ(attribs.mWidth, defaults.mWidth);
    EXPECT_EQ(attribs.mHeight, defaults.mHeight);
}
