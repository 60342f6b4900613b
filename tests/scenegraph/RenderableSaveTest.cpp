/*
 * Checks what a renderable still holds after being written to a save archive and read into a new
 * object. Contents travel through pointers to their base, TClipContent, or inside a clip tree, so
 * loading has to recreate the right class from the bytes. Plain fields come back by value, text
 * comes back through its id, and pictures and fonts are stored as paths resolved against the
 * resource manager in force at load time. Tests that rely on such lookups therefore keep a
 * ResourceScope alive through the load.
 */
#include <gtest/gtest.h>

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include "RenderableTestSupport.h"
#include "SaveTestSupport.h"
#include "support/ResourceManagerScope.h"
#include "core/TesmiAppBase.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TFrameRenderable.h"
#include "scenegraph/TRenderableString.h"

using namespace Tesmi;

namespace {

template <class T>
boost::shared_ptr<T> RoundTrip(const boost::shared_ptr<T>& object)
{
    // Saved through the base pointer, so the archive must record the concrete class. The cast at
    // the end gives null when another class comes back, which is why callers assert the result
    // before using it.
    boost::shared_ptr<TClipContent> saved = object;
    const std::string bytes = SaveTest::Save([&](SaveOArchive& ar) { ar << saved; });
    boost::shared_ptr<TClipContent> loaded;
    SaveTest::Load(bytes, [&](SaveIArchive& ar) { ar >> loaded; });
    return boost::dynamic_pointer_cast<T>(loaded);
}

TEST(RenderableSave, RectangleKeepsItsFieldsAndFader)
{
    boost::shared_ptr<TRectRenderable> rect(new TRectRenderable(40, 30));
    rect->SetFillColor(Color(1, 2, 3, 4));
    rect->SetColor(Color(5, 6, 7, 8));
    rect->SetVisible(false);
    rect->GetFader()->SetFade(0.25f);
    const auto back = RoundTrip(rect);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetFillColor().ToInt(), Color(1, 2, 3, 4).ToInt());
    EXPECT_EQ(back->GetClipColor().ToInt(), Color(5, 6, 7, 8).ToInt());
    EXPECT_FALSE(back->IsVisible());
    EXPECT_FLOAT_EQ(back->GetWidth(), 40);
    EXPECT_FLOAT_EQ(back->GetHeight(), 30);
    EXPECT_FLOAT_EQ(back->GetFader()->GetFade(), 0.25f);
}

TEST(RenderableSave, TextIsLookedUpAgainByItsIdAndDirectTextComesBackEmpty)
{
    TesmiAppBase app;
    app.SetText("TITLE", L"Old");
    RenderTest::FixedFont font;
    boost::shared_ptr<TRenderableString> fromId(new TRenderableString("TITLE", &font));
    fromId->SetAlignment(TRenderableString::kRight);
    fromId->SetTextColorRGBA(10, 20, 30, 40);
    boost::shared_ptr<TRenderableString> direct(new TRenderableString("", &font));
    direct->SetText(L"typed");

    // Changed after fromId was laid out and before it is saved: the loaded string must show the
    // new text but keep the height of the one-line "Old". The backslash and n are two characters
    // here and become one line break on lookup.
    app.SetText("TITLE", L"New\\nline");
    const auto backFromId = RoundTrip(fromId);
    const auto backDirect = RoundTrip(direct);
    ASSERT_TRUE(backFromId);
    ASSERT_TRUE(backDirect);
    EXPECT_EQ(backFromId->GetText(), L"New\nline");
    EXPECT_EQ(backFromId->GetAlignment(), TRenderableString::kRight);
    EXPECT_FLOAT_EQ(backFromId->GetXOffset(), fromId->GetXOffset());
    EXPECT_FLOAT_EQ(backFromId->GetHeight(), fromId->GetHeight());  // not measured again
    EXPECT_EQ(backFromId->GetTextColor().ToInt(), Color(10, 20, 30, 40).ToInt());
    EXPECT_TRUE(backFromId->IsFromId());
    // Text set directly has no id to look it up by, so nothing brings it back.
    EXPECT_EQ(backDirect->GetText(), L"");
    // No resource manager knows the font: it comes back empty.
    EXPECT_EQ(backFromId->GetFont(), nullptr);
}

TEST(RenderableSave, TruncatedTextIsAnArchiveError)
{
    RenderTest::FixedFont font;
    boost::shared_ptr<TClipContent> text(new TRenderableString("", &font));
    const std::string bytes = SaveTest::Save([&](SaveOArchive& ar) { ar << text; });
    // One cut loses just the last byte, the other half of the archive; for 200 bytes the lengths
    // are 199 and 100. Both must end in the archive's own exception type, not in a half-read
    // object.
    for (std::size_t cut : {bytes.size() - 1, bytes.size() / 2}) {
        boost::shared_ptr<TClipContent> loaded;
        EXPECT_THROW(SaveTest::Load(bytes.substr(0, cut), [&](SaveIArchive& ar) { ar >> loaded; }),
                     boost::archive::archive_exception)
            << cut;
    }
}

}  // namespace

namespace {

TEST(RenderableSave, ImagesComeBackByTheirResourcePathAndUnrecordedOnesAsNull)
{
    RenderTest::ResourceScope scope;
    const std::string border = scope.WriteImage("border", 32, 8);
    boost::shared_ptr<TFrameRenderable> frame(new TFrameRenderable(50, 20, border, ""));
    Image* saved = frame->GetBorderImage();
    ASSERT_NE(saved, nullptr);
    // The record supplies the path that is saved; an image without one is written as null, as the
    // end of this test shows.
    ASSERT_NE(saved->GetResourceRecord(), nullptr);

    // Another manager, as after a restart: the image is obtained again.
    RenderTest::ResourceScope restarted;
    // The first scope is still alive, so both images exist at once and the differing addresses
    // checked below prove that a second one was obtained.
    const auto back = RoundTrip(frame);
    ASSERT_TRUE(back);
    ASSERT_NE(back->GetBorderImage(), nullptr);
    EXPECT_NE(back->GetBorderImage(), saved);
    EXPECT_EQ(back->GetBorderImage()->GetResourcePath(), saved->GetResourcePath());
    EXPECT_FLOAT_EQ(back->GetBorderImage()->GetWidthF(), 32);

    // Null, and made without a record: a single 0 byte each.
    RenderTest::SizedImage unrecorded(4, 4);
    for (const Image* image : {static_cast<const Image*>(nullptr), static_cast<const Image*>(&unrecorded)}) {
        // The final true leaves out the archive header, so the bytes are the reference alone.
        const std::string bytes = SaveTest::Save([&](SaveOArchive& ar) { SaveImageRef(ar, image); }, true);
        EXPECT_EQ(bytes, std::string(1, '\0'));
        // Starts non-null so that the check fails if loading leaves the pointer untouched.
        Image* loaded = &unrecorded;
        SaveTest::Load(bytes, [&](SaveIArchive& ar) { LoadImageRef(ar, loaded); }, true);
        EXPECT_EQ(loaded, nullptr);
    }
}

TEST(RenderableSave, FontReferenceIsItsPathAndAnUnloadedFontComesBackNull)
{
    RenderTest::ResourceScope scope;
    RenderTest::FixedFont font;
    font.SetName("fonts/Arial.txt");
    const std::string bytes = SaveTest::Save([&](SaveOArchive& ar) { SaveFontRef(ar, &font); }, true);
    EXPECT_EQ(bytes.substr(0, 1), std::string(1, '\1'));
    EXPECT_NE(bytes.find("fonts/Arial.txt"), std::string::npos);
    Font* loaded = &font;
    SaveTest::Load(bytes, [&](SaveIArchive& ar) { LoadFontRef(ar, loaded); }, true);
    // The scope's manager has no font loaded from this path, so the lookup ends in null instead of
    // handing back the one that was saved.
    EXPECT_EQ(loaded, nullptr);
}

}  // namespace

#include "resources/ResourceManager.h"
#include "scenegraph/TImageExRenderable.h"

namespace {

// A strip of cells declared with its file's extension (as the content's
// lists declare every picture) comes back as its own record's image, cells
// and all, not as a new whole-picture record made from the path.
TEST(RenderableSave, AStripDeclaredWithItsExtensionComesBackWithItsCells)
{
    RenderTest::ResourceScope scope;
    ResourceManager& resources = scope.Resources();
    const TestSupport::ResourceManagerScope global(&resources);
    scope.WriteImage("strip", 48, 12);
    // The picture is 48 wide and the list splits it into 4 columns, so a cell is 48 / 4 = 12 wide.
    // The list must be read before its group is loaded.
    TestSupport::WriteFile(scope.Folder().File("list.xml"),
                           "<ResourceManifest><Resources id=\"Test\">"
                           "<SetDefaults path=\"" + scope.Folder().Path() + "\"/>"
                           "<Image id=\"STRIP\" path=\"strip.tga\" cols=\"4\" anim=\"once\"/>"
                           "</Resources></ResourceManifest>");
    ASSERT_TRUE(resources.LoadResourceManifest(scope.Folder().File("list.xml")));
    ASSERT_TRUE(resources.LoadGroup("Test")) << resources.ErrorMessage();

    const boost::shared_ptr<TImageExRenderable> strip(new TImageExRenderable("STRIP"));
    ASSERT_EQ(strip->GetCellWidth(), 12);
    const auto back = RoundTrip(strip);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetImage(), resources.GetImage("STRIP"));
    // A record made from the path alone would know no columns and give 48 here.
    EXPECT_EQ(back->GetCellWidth(), 12) << "a cell drawn at the whole strip's centre sits left of its place";
}

TEST(RenderableSave, ClipTreeBringsBackImagesAndLoadedFontsByPath)
{
    RenderTest::ResourceScope scope;
    ResourceManager& resources = scope.Resources();
    const TestSupport::ResourceManagerScope global(&resources);
    scope.WriteImage("picture", 16, 16);
    scope.WriteFont("font.txt");
    TestSupport::WriteFile(scope.Folder().File("list.xml"),
                           "<ResourceManifest><Resources id=\"Test\">"
                           "<SetDefaults path=\"" + scope.Folder().Path() + "\"/>"
                           "<Image id=\"PICTURE\" path=\"picture\"/>"
                           "<Font id=\"FONT\" path=\"font.txt\"/>"
                           "</Resources></ResourceManifest>");
    ASSERT_TRUE(resources.LoadResourceManifest(scope.Folder().File("list.xml")));
    ASSERT_TRUE(resources.LoadGroup("Test")) << resources.ErrorMessage();
    // Taken after the group is loaded: the manager has to hold this font for its saved path to
    // lead back to the same pointer.
    Font* font = resources.FindFont("FONT");
    ASSERT_NE(font, nullptr) << resources.ErrorMessage();

    const boost::shared_ptr<Clip> root = MakeClipNoScene("root");
    root->SetContent(boost::shared_ptr<TClipContent>(new TImageExRenderable("PICTURE")));
    // No text is defined for this id, so the string shows the id itself, which the last check
    // relies on.
    root->AddNewChild(boost::shared_ptr<TClipContent>(new TRenderableString("CAPTION", font)), "caption");
    const std::string bytes = SaveTest::Save([&](SaveOArchive& ar) { ar << root; });
    boost::shared_ptr<Clip> back;
    {
        // Spans the load and closes before the checks, so they see the tree in its final state.
        StoredPointerScope fixups;
        SaveTest::Load(bytes, [&](SaveIArchive& ar) { ar >> back; });
    }
    ASSERT_TRUE(back);
    const auto image = boost::dynamic_pointer_cast<TImageExRenderable>(back->GetContent());
    ASSERT_TRUE(image);
    ASSERT_NE(image->GetImage(), nullptr);
    EXPECT_EQ(image->GetImage()->GetResourcePath(), resources.GetImage("PICTURE")->GetResourcePath());
    const auto caption = boost::dynamic_pointer_cast<Clip>(back->GetChild(0));
    ASSERT_TRUE(caption);
    const auto text = boost::dynamic_pointer_cast<TRenderableString>(caption->GetContent());
    ASSERT_TRUE(text);
    // Unlike the unloaded font above, this one is held by the manager, so its path leads back to
    // the same object.
    EXPECT_EQ(text->GetFont(), font);
    EXPECT_EQ(text->GetText(), L"CAPTION");
}

}  // namespace
