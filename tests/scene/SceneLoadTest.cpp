/*
 * Loads whole scene files and checks what is left afterwards: the root, the library, the variables
 * and the last error. The tests write their texts to files, load them through a Scene and compare
 * compact renderings of the result, where Tree gives names with children in brackets and Variables
 * gives "name=value;" pairs. The first group covers failures, repeated loads and loads started
 * from inside a walk. The second covers the sections and the elements that bring in content from
 * elsewhere, namely include, import and merge, with the colours and transforms handed down to what
 * they add.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "core/LookupLog.h"
#include "scene/Scene.h"
#include "scene/SceneTestSupport.h"
#include "scene/TClipVar.h"
#include "scenegraph/TRectRenderable.h"

using namespace Tesmi;
using SceneTest::SceneFiles;
using SceneTest::Tree;
using SceneTest::Variables;

namespace {

TEST(SceneLoad, MalformedFilesFailWithTheirMessage)
{
    // The text to load, the error it must leave and the library that must survive it.
    struct Case {
        const char* text;
        const char* message;
        const char* library;  // what the library keeps
    };
    // Bare text between tags is reported as a section or object with an empty name. A second root
    // or library is refused, and a library read before the fault stays, which is why some rows
    // keep "L". A text element and a var take no children, so a child inside one counts as an
    // element left open.
    const Case cases[] = {
        {"<other/>", "Expected the section 'scene', found 'other'", ""},
        {"</x><scene><root/></scene>", "Unexpected section 'x'", ""},
        {"<scene><library><clip name=\"L\"/></library><bogus/></scene>", "Unexpected section 'bogus'", "L"},
        {"<scene>words<root/></scene>", "Unexpected section ''", ""},
        {"<scene><root/><root/></scene>", "Unexpected section 'root'", ""},
        {"<scene><library><clip name=\"L\"/></library><library/><root/></scene>", "Unexpected section 'library'",
         "L"},
        {"<scene><library><clip name=\"L\"/></library></scene>", "The scene has no 'root' section", "L"},
        {"<scene><root/><variables><foo/></variables></scene>", "Unexpected object 'foo'", ""},
        {"<scene><root/><variables>text</variables></scene>", "Unexpected section ''", ""},
        {"<scene><root/><variables><var name=\"a\"><x/></var></variables></scene>", "An element is not closed", ""},
        {"<scene><root><text name=\"t\"><clip name=\"c\"/></text></root></scene>", "An element is not closed", ""},
        // Cut short: the file's own fault, named with its line and file.
        {"<scene><properties><root/>", "XML syntax error: the file ends before its elements are closed on Line 1", ""},
        {"<scene><root><clip name=\"A\"/><int name=\"i\" value=\"1\">",
         "XML syntax error: the file ends before its elements are closed on Line 1", ""},
        {"<scene><library><clip name=\"L\"/></library><root><FilledRect name=\"r\">",
         "XML syntax error: the file ends before its elements are closed on Line 1", "L"},
        {"<scene>\n<root>\n<clip name=\"A\">\n<ImageEx name=\"p\" ",
         "XML syntax error: the file ends inside a tag on Line 4", ""},
    };
    SceneFiles files;
    for (const Case& c : cases) {
        // Starts as true, so the check for false below shows that the load really reported its
        // failure.
        bool loaded = true;
        const boost::shared_ptr<Scene> scene = files.Load(c.text, &loaded);
        EXPECT_FALSE(loaded) << c.text;
        std::string message = scene->GetLastError();
        // Syntax errors end with the file's path, which changes from run to run, so that tail is
        // cut off before comparing.
        const std::size_t file = message.find(" in File '" + files.Path("scene.xml") + "'");
        // The 11 is the length of " in File '" (10) plus the closing quote (1). The sum must reach
        // the exact end of the message, so only a true tail is removed and the same words in the
        // middle would stay and fail the comparison.
        if (file != std::string::npos && file + files.Path("scene.xml").size() + 11 == message.size())
            message.erase(file);
        EXPECT_EQ(message, c.message) << c.text;
        // A scene error leaves an empty root; the library keeps what it had.
        ASSERT_TRUE(scene->GetRoot()) << c.text;
        EXPECT_EQ(scene->GetRoot()->GetChildCount(), 0) << c.text;
        EXPECT_EQ(Tree(scene->GetLibrary()), c.library) << c.text;
        // The section being read is reset even when an error breaks off the reading halfway.
        EXPECT_EQ(scene->GetSection(), Scene::kSectionNone) << c.text;
        EXPECT_FALSE(scene->IsLoaded()) << c.text;
    }
}

TEST(SceneLoad, MissingFileOrNoSceneGivesEmptyTrees)
{
    SceneFiles files;
    // Made by hand and not through files.Load, which would write the file first.
    const boost::shared_ptr<Scene> missing = CreateScene();
    const std::string path = files.Path("nothing.xml");
    EXPECT_FALSE(missing->Load(path));
    EXPECT_EQ(missing->GetLastError(), "Cannot open the file " + path);
    // A failed load still leaves both trees in place, empty, so lookups by path go on working and
    // only a child that is not there gives null.
    EXPECT_EQ(missing->FindClip("_root")->GetChildCount(), 0);
    EXPECT_EQ(missing->FindClip("_library")->GetChildCount(), 0);
    EXPECT_FALSE(missing->FindClip("_root.A"));

    // A file that holds no element at all fails to load, yet this is not treated as an error: the
    // message stays empty.
    for (const char* text : {"", "<?xml version=\"1.0\"?><!-- nothing -->"}) {
        bool loaded = true;
        const boost::shared_ptr<Scene> scene = files.Load(text, &loaded);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(scene->GetLastError(), "");
        EXPECT_EQ(scene->GetRoot()->GetChildCount(), 0);
    }
}

TEST(SceneLoad, LongElementNameGivesCutTerminatedMessage)
{
    SceneFiles files;
    // Long enough that the message buffer must run out inside the name.
    const std::string name(2000, 'N');
    bool loaded = true;
    const boost::shared_ptr<Scene> scene = files.Load("<scene><" + name + "/></scene>", &loaded);
    EXPECT_FALSE(loaded);
    // The closing quote is left off on purpose, because the cut falls before it.
    const std::string expected = "Unexpected section '" + name;
    // One character of kMessageSize goes to the terminator, which leaves kMessageSize - 1 for the
    // text.
    EXPECT_EQ(scene->GetLastError(), expected.substr(0, Scene::xSceneException::kMessageSize - 1));

    // The exception is also tried directly. If the cut text had no terminator, strlen would run
    // past the buffer and give another length.
    const Scene::xSceneException error(expected.c_str());
    EXPECT_EQ(std::strlen(error.what()), static_cast<std::size_t>(Scene::xSceneException::kMessageSize - 1));
}

TEST(SceneLoad, DeepNestingFailsInsteadOfExhaustingTheStack)
{
    SceneFiles files;
    std::string nested;
    // None of these tags is closed. The depth limit has to stop the reading before the mismatched
    // end is noticed, as the message checked below proves.
    for (int i = 0; i < 5000; ++i)
        nested += "<clip name=\"c\">";
    bool loaded = true;
    const boost::shared_ptr<Scene> scene =
        files.Load("<scene><library><clip name=\"L\"/></library><root>" + nested + "</root></scene>", &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(scene->GetLastError(), "Elements nested too deeply");
    // The library was complete before the root went wrong, so it is kept.
    EXPECT_EQ(Tree(scene->GetLibrary()), "L");

    // Nesting well inside the limit reads.
    std::string fifty;
    // Builds from the inside out, so that all fifty tags are properly closed and depth is the only
    // thing being tried.
    for (int i = 0; i < 50; ++i)
        fifty = "<clip name=\"c\">" + fifty + "</clip>";
    EXPECT_TRUE(files.Load("<scene><root>" + fifty + "</root></scene>")->IsLoaded());
}

TEST(SceneLoad, SecondLoadKeepsFirstVariablesAndClearStartsOver)
{
    SceneFiles files;
    // The two files share the variable "v" with different values, and only the first has a
    // library. That makes it visible which parts a second load replaces and which it adds to.
    const std::string first = files.Write("first.xml",
                                          "<scene><root><clip name=\"A\"><clip name=\"B\"/></clip></root>"
                                          "<library><clip name=\"T\"/></library>"
                                          "<variables><var name=\"v\" value=\"1\"/><var name=\"w\" value=\"x\"/>"
                                          "</variables></scene>");
    const std::string second = files.Write("second.xml",
                                           "<scene><root><clip name=\"C\"/></root>"
                                           "<variables><var name=\"v\" value=\"2\"/><var name=\"z\" value=\"3\"/>"
                                           "</variables></scene>");
    const boost::shared_ptr<Scene> scene = CreateScene();
    ASSERT_TRUE(scene->Load(first));
    EXPECT_TRUE(scene->IsLoaded());
    // Taken now, so the reload at the end can be compared with the first result.
    const std::string firstTree = Tree(scene->GetRoot());
    const std::string firstLibrary = Tree(scene->GetLibrary());
    const std::string firstVariables = Variables(*scene);
    EXPECT_EQ(firstTree, "A(B)");
    EXPECT_EQ(firstVariables, "v=1;w=x;");

    ASSERT_TRUE(scene->Load(second));
    // The trees are replaced as a whole. The second file has no library, so the old one does not
    // linger.
    EXPECT_EQ(Tree(scene->GetRoot()), "C");
    EXPECT_EQ(Tree(scene->GetLibrary()), "");
    // Variables gather over loads: "v" keeps its first value 1, and only the new name "z" is
    // added.
    EXPECT_EQ(Variables(*scene), "v=1;w=x;z=3;");

    // Clear also drops the variables, and it leaves no root at all, unlike a failed load, which
    // leaves an empty one.
    scene->Clear();
    EXPECT_FALSE(scene->GetRoot());
    EXPECT_FALSE(scene->IsLoaded());
    EXPECT_EQ(Variables(*scene), "");
    // With nothing left over from before, the same file gives the same result as on a new scene.
    // In particular "z" is gone.
    ASSERT_TRUE(scene->Load(first));
    EXPECT_EQ(Tree(scene->GetRoot()), firstTree);
    EXPECT_EQ(Tree(scene->GetLibrary()), firstLibrary);
    EXPECT_EQ(Variables(*scene), firstVariables);
}

// A content that runs an action once from its update and once from its draw.
class WalkAction : public TClipContent {
public:
    // The action is kept by value, so whatever it captures lives as long as this content does.
    explicit WalkAction(std::function<void()> action) : mAction(std::move(action)) {}
    // Copies the flag along with the action, so a clone of a content that has run will not run
    // again.
    TClipContent* Clone() const override { return new WalkAction(*this); }
    void Update(float) override { Run(); }
    void Draw(Graphics*, const TesmiTransform2D*) override { Run(); }

private:
    // Update and draw share one flag, so whichever comes first runs the action and the other does
    // nothing.
    void Run()
    {
        if (mRan)
            return;
        // Set before the call and not after, so that if the action leads back to this content, the
        // second call returns at once.
        mRan = true;
        mAction();
    }
    std::function<void()> mAction;
    bool mRan = false;
};

// A clip's update or draw that loads the scene again, or clears it, replaces
// the root while the old tree is walked: the walk ends on the old tree (the
// address sanitizer tells a walk over a freed root) and the new tree stays.
TEST(SceneLoad, LoadedAgainOrClearedFromItsOwnWalk)
{
    SceneFiles files;
    const std::string first = files.Write("first.xml", "<scene><root><clip name=\"A\"/><clip name=\"B\"/></root></scene>");
    const std::string second = files.Write("second.xml", "<scene><root><clip name=\"C\"/></root></scene>");
    // Runs the four pairs of walk and action, each on a scene of its own, and the trace names the
    // pair that failed.
    for (const bool fromDraw : {false, true}) {
        for (const bool clear : {false, true}) {
            SCOPED_TRACE(std::string(fromDraw ? "draw" : "update") + (clear ? ", clear" : ", load"));
            const boost::shared_ptr<Scene> scene = CreateScene();
            ASSERT_TRUE(scene->Load(first));
            // The action ends up inside the scene's own tree. A shared pointer captured there
            // would make the scene own itself and never be freed, so it holds a plain pointer,
            // which is good for as long as the walk runs.
            Scene* const raw = scene.get();
            const auto act = [raw, clear, second] {
                if (clear)
                    raw->Clear();
                else
                    raw->Load(second);
            };
            // Placed on the first of two clips, so that "B" is still to be visited after the root
            // has been replaced.
            boost::static_pointer_cast<Clip>(scene->GetRoot()->GetChild(0))
                ->SetContent(boost::make_shared<WalkAction>(act));
            // No graphics object is needed, as the content ignores the pointer and the plain clips
            // have nothing to draw.
            if (fromDraw)
                scene->Draw(nullptr);
            else
                scene->Update(0.1f);
            // Clear leaves the root null, which Tree renders as empty text.
            EXPECT_EQ(Tree(scene->GetRoot()), clear ? "" : "C");
        }
    }
}

TEST(SceneStructure, SectionsInAnyOrderAndPropertiesSkipped)
{
    SceneFiles files;
    struct Case {
        const char* text;
        const char* root;
        const char* library;
        const char* variables;
    };
    // In the first row the sections stand in an unusual order, and the properties hold a root of
    // their own. They are skipped as a whole, so "P" appears nowhere and the real root is not
    // refused as a second one. A variable without a value is kept as empty, hence "w=;".
    const Case cases[] = {
        {"<scene><variables><var name=\"v\" value=\"1\"/></variables><properties><root><clip name=\"P\"/></root>"
         "</properties><root><clip name=\"A\"/></root><library><clip name=\"T\"/></library></scene>",
         "A", "T", "v=1;"},
        // Two variables sections are both read; the first definition wins.
        {"<scene><root/><variables><var name=\"v\" value=\"1\"/></variables>"
         "<variables><var name=\"v\" value=\"2\"/><var name=\"w\"/></variables></scene>",
         "", "", "v=1;w=;"},
        // What follows the end of "scene" is not read.
        {"<scene><root/></scene><bogus/>", "", "", ""},
    };
    for (const Case& c : cases) {
        bool loaded = false;
        const boost::shared_ptr<Scene> scene = files.Load(c.text, &loaded);
        EXPECT_TRUE(loaded) << c.text << ": " << scene->GetLastError();
        EXPECT_EQ(Tree(scene->GetRoot()), c.root) << c.text;
        EXPECT_EQ(Tree(scene->GetLibrary()), c.library) << c.text;
        EXPECT_EQ(Variables(*scene), c.variables) << c.text;
    }
}

TEST(SceneStructure, AnyEndTagEndsTheList)
{
    SceneFiles files;
    bool loaded = false;
    // The end tag of the unlisted element ends P's list; "late" then goes to
    // the root, and P's own end tag ends the root's list.
    const boost::shared_ptr<Scene> scene = files.Load(
        "<scene><root><clip name=\"P\"><clip name=\"c1\"/><bogus/><clip name=\"late\"/></clip></root>"
        "</scene>",
        &loaded);
    EXPECT_TRUE(loaded) << scene->GetLastError();
    // "c1" is read into P before the unlisted element, and "late" becomes P's sibling. The load
    // still succeeds, as the leftover end tags are not errors.
    EXPECT_EQ(Tree(scene->GetRoot()), "P(c1),late");

    // A truncated container is a file cut short: the load fails.
    const boost::shared_ptr<Scene> truncated =
        files.Load("<scene><root><clip name=\"A\"><clip name=\"B\"><clip name=\"C\"/>", &loaded);
    EXPECT_FALSE(loaded);
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix and leaves open the line and file named after it.
    EXPECT_EQ(truncated->GetLastError().rfind("XML syntax error: the file ends before its elements are closed", 0), 0u)
        << truncated->GetLastError();
}

TEST(SceneStructure, IncludeReadsAnotherLibraryOnlyInsideTheLibrary)
{
    SceneFiles files;
    // The one proper library. The three files after it each fail in their own way: a scene where a
    // library should be, a stray end tag before the library, and an int that holds a child
    // element.
    const std::string lib = files.Write("lib.xml", "<library><clip name=\"I1\"/><clip name=\"I2\"/></library>");
    const std::string notLib = files.Write("notlib.xml", "<scene><library><clip name=\"N\"/></library></scene>");
    const std::string text = files.Write("text.xml", "</x><library><clip name=\"W\"/></library>");
    const std::string broken = files.Write("broken.xml", "<library><clip name=\"B1\"/><int name=\"B2\"><x/>");
    bool loaded = false;
    // Tries them all in one library, with clips before and after to show that reading goes on past
    // each failure. The include in the root does nothing.
    const boost::shared_ptr<Scene> scene = files.Load(
        "<scene><library><clip name=\"L1\"/><include name=\"" + lib + "\"/><include name=\"" +
            files.Path("missing.xml") + "\"/><include name=\"" + notLib + "\"/><include name=\"" + text +
            "\"/><include name=\"" + broken + "\"/><clip name=\"L2\"/></library>"
            "<root><include name=\"" + lib + "\"/><clip name=\"A\"/></root></scene>",
        &loaded);
    // A failed include does not fail the scene that asked for it.
    EXPECT_TRUE(loaded) << scene->GetLastError();
    // A failed include keeps what it read before the failure.
    EXPECT_EQ(Tree(scene->GetLibrary()), "L1,I1,I2,B1,B2,L2");
    EXPECT_EQ(Tree(scene->GetRoot()), "A");
    // The error stays readable even though the load succeeded. It comes from the last include that
    // failed; the earlier messages were overwritten.
    EXPECT_EQ(scene->GetLastError(), "An element is not closed");

    // Loads each failing include alone, since in the scene above a later error would hide its
    // message.
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {files.Path("missing.xml"), "Cannot open the file " + files.Path("missing.xml")},
        {notLib, "Expected the section 'library', found 'scene'"},
        {text, "Unexpected section 'x'"},
    };
    for (const Case& c : cases) {
        const boost::shared_ptr<Scene> one =
            files.Load("<scene><library><include name=\"" + c.path + "\"/></library><root/></scene>", &loaded);
        EXPECT_TRUE(loaded);
        EXPECT_EQ(one->GetLastError(), c.message);
    }
}

TEST(SceneStructure, ImportTakesVisibilityAndLayersFromTheElement)
{
    SceneFiles files;
    bool loaded = false;
    // The template is hidden, has a mask, a colour and an offset, and draws absolutely. The copies
    // show which of these carry over and which the import element decides.
    const boost::shared_ptr<Scene> scene = files.Load(
        "<scene><library><clip name=\"T\" visible=\"0\" group=\"10\" color=\"0x80FF0000\" transx=\"5\" "
        "drawAbsolute=\"1\"><clip name=\"inner\"/></clip></library>"
        "<root><import id=\"T\" name=\"copy\" transx=\"3\"/><import id=\"T\" name=\"hidden\" visible=\"0\" "
        "group=\"1\"/><import id=\"Missing\" name=\"m\"/><import name=\"noid\"/></root></scene>",
        &loaded);
    ASSERT_TRUE(loaded) << scene->GetLastError();
    // An id that finds nothing and an import without an id both add no clip.
    EXPECT_EQ(Tree(scene->GetRoot()), "copy(inner),hidden(inner)");
    const boost::shared_ptr<Clip> copy = scene->FindClip("_root.copy");
    // Neither "visible" nor "group" is given on this import, so the defaults apply, shown and on
    // all layers, and not the template's hidden state and mask.
    EXPECT_TRUE(copy->IsVisible());
    EXPECT_EQ(copy->GetLayerMask(), -1);
    // The offsets add up: 5 from the template and 3 from the import.
    EXPECT_FLOAT_EQ(copy->GetTranslation().x, 8.0f);
    // Colour and absolute drawing come from the template unchanged.
    EXPECT_EQ(copy->GetClipColor(), Color(255, 0, 0, 128));
    EXPECT_TRUE(copy->IsGuiDraw());
    const boost::shared_ptr<Clip> hidden = scene->FindClip("_root.hidden");
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_EQ(hidden->GetLayerMask(), 1);
    // The template itself is untouched.
    EXPECT_FALSE(scene->FindClip("_library.T")->IsVisible());
    EXPECT_FLOAT_EQ(scene->FindClip("_library.T")->GetTranslation().x, 5.0f);
}

// A copy given no transform of its own keeps the template's, and every clip
// below it, drawable included, follows the copy's place in the tree.
TEST(SceneStructure, ImportedCopiesKeepTheTemplatesTransformAndHandItDown)
{
    SceneFiles files;
    bool loaded = false;
    // "copy" sets no transform and "moved" adds to the template's, while the offset root makes a
    // parent matrix that was not passed on easy to notice.
    const boost::shared_ptr<Scene> scene = files.Load(
        "<scene><library><clip name=\"T\" rotate=\"30\" scale=\"2\" transx=\"5\">"
        "<FilledRect name=\"dot\" transx=\"2\" width=\"4\" height=\"4\" align=\"left\"/></clip></library>"
        "<root transx=\"100\" transy=\"-0\"><import id=\"T\" name=\"copy\"/>"
        "<import id=\"T\" name=\"moved\" rotate=\"15\" transx=\"3\"/></root></scene>",
        &loaded);
    ASSERT_TRUE(loaded) << scene->GetLastError();
    const boost::shared_ptr<Clip> templ = scene->FindClip("_library.T");
    const boost::shared_ptr<Clip> copy = scene->FindClip("_root.copy");
    const boost::shared_ptr<Clip> moved = scene->FindClip("_root.moved");
    ASSERT_TRUE(templ && copy && moved);
    // Compares with == and no tolerance: the matrices must be the very same numbers, not values
    // worked out again that come close.
    const auto sameMatrix = [](const TesmiTransform2D& a, const TesmiTransform2D& b) {
        return a.m00 == b.m00 && a.m01 == b.m01 && a.m10 == b.m10 && a.m11 == b.m11 && a.m20 == b.m20 &&
               a.m21 == b.m21 && a.mRotRad == b.mRotRad && a.mScaleX == b.mScaleX && a.mScaleY == b.mScaleY;
    };
    EXPECT_TRUE(sameMatrix(copy->GetLocalMatrix(), templ->GetLocalMatrix()));
    EXPECT_EQ(copy->GetRotation(), templ->GetRotation());
    // Rotation adds as translation does: 30 + 15 = 45 degrees, and 5 + 3 = 8 along x.
    EXPECT_FLOAT_EQ(moved->GetRotationDegrees(), 45.0f);
    EXPECT_FLOAT_EQ(moved->GetTranslation().x, 8.0f);
    // Checks two steps down: the copy against the root, then the rectangle inside it against the
    // copy. A copy whose children still had the template's matrices would fail at the second.
    for (const boost::shared_ptr<Clip>& clip : {copy, moved}) {
        EXPECT_TRUE(sameMatrix(clip->GetParentMatrix(), scene->GetRoot()->GetWorldMatrix())) << clip->GetName();
        const auto dot = boost::dynamic_pointer_cast<Clip>(clip->FindByPath("dot"));
        ASSERT_TRUE(dot) << clip->GetName();
        EXPECT_TRUE(sameMatrix(dot->GetParentMatrix(), clip->GetWorldMatrix())) << clip->GetName();
    }
}

// The template is found as the path "_library.<id>" finds it: the first of
// repeated names, a dotted id below the library's top, and a miss noted once
// under that path whether or not the id is dotted.
TEST(SceneStructure, ImportFindsTheTemplateByItsLibraryPath)
{
    std::vector<std::string> misses;
    // The listener writes into a local vector by reference, so it must be removed again before
    // this test returns.
    LookupLog::SetListener([&misses](LookupLog::Kind kind, const std::string& name) {
        if (kind == LookupLog::Kind::ScenePath)
            misses.push_back(name);
    });
    SceneFiles files;
    bool loaded = false;
    // There are two templates named "T" at the top and a third inside "G", each marked by a
    // differently named child, so the tree shows which one was copied.
    const boost::shared_ptr<Scene> scene = files.Load(
        "<scene><library><clip name=\"T\"><clip name=\"first\"/></clip><clip name=\"T\"><clip name=\"second\"/>"
        "</clip><clip name=\"G\"><clip name=\"T\"><clip name=\"nested\"/></clip></clip></library>"
        "<root><import id=\"T\" name=\"a\"/><import id=\"G.T\" name=\"b\"/><import id=\"Missing\" name=\"c\"/>"
        "<import id=\"G.Missing\" name=\"d\"/><import id=\"G.\" name=\"e\"/></root></scene>",
        &loaded);
    // Comes before the ASSERT below, which may leave the function early and would otherwise leave
    // a listener pointing at a vector that is gone.
    LookupLog::SetListener({});
    ASSERT_TRUE(loaded) << scene->GetLastError();
    // "G." names the group itself, as the path "_library.G." does.
    EXPECT_EQ(Tree(scene->GetRoot()), "a(first),b(nested),e(T(nested))");
    // In the order of the imports and once each. The three imports that succeed note nothing.
    const std::vector<std::string> expected = {"_library.Missing", "_library.G.Missing"};
    EXPECT_EQ(misses, expected);
}

// A clip keeps its whole name however long it is.
TEST(SceneStructure, LongNamesAreKeptWhole)
{
    SceneFiles files;
    bool loaded = false;
    // The long names sit on a plain clip and on a value inside it, so both ways of making a clip
    // are tried.
    const boost::shared_ptr<Scene> scene = files.Load(
        "<scene><root><clip name=\"AClipNameLongerThanAnyShortString\"><int name=\"AValueNameLongerThanAnyShortString\" "
        "value=\"2\"/></clip></root></scene>",
        &loaded);
    ASSERT_TRUE(loaded) << scene->GetLastError();
    EXPECT_EQ(Tree(scene->GetRoot()), "AClipNameLongerThanAnyShortString(AValueNameLongerThanAnyShortString)");
}

// Walks the tree from `clip`, checking that each clip holds the colours
// handed down to it and each rectangle its clip's product; answers how many
// clips it checked.
int CheckColoursHandedDown(const boost::shared_ptr<Clip>& clip, const Color& inherited)
{
    EXPECT_EQ(clip->GetInheritedColor(), inherited) << clip->GetPath();
    // The clip's own colour times what it was handed; this is what its children must have been
    // handed in turn.
    const Color product = Color::MultiplyColors(clip->GetClipColor(), inherited);
    // Content of any other kind, or none, gives a null cast and is passed over, but the clip
    // itself is still counted.
    if (const auto rect = boost::dynamic_pointer_cast<TRectRenderable>(clip->GetContent())) {
        EXPECT_EQ(rect->GetClipColor(), product) << clip->GetPath();
    }
    // Callers compare the count with the number of clips they wrote, so a walk that missed part of
    // the tree cannot pass unnoticed.
    int checked = 1;
    for (int i = 0; i < clip->GetChildCount(); ++i)
        checked += CheckColoursHandedDown(boost::dynamic_pointer_cast<Clip>(clip->GetChild(i)), product);
    return checked;
}

// Under an uncoloured root, values and rectangles as read already hold white;
// a copy of a template coloured in the library is handed white all the same.
TEST(SceneStructure, CopiesOfColouredTemplatesTakeWhiteUnderAnUncolouredParent)
{
    SceneFiles files;
    bool loaded = false;
    // Inside the library "R" and "C" lie under the half-transparent red of "G". Importing them by
    // dotted id takes them out from under it, and that red must not come along.
    const boost::shared_ptr<Scene> scene = files.Load(
        "<scene><library><clip name=\"G\" color=\"0x80FF0000\"><FilledRect name=\"R\" color=\"0xFF00FF00\"/>"
        "<clip name=\"C\"><int name=\"v\" value=\"1\"/></clip></clip></library><root>"
        "<FilledRect name=\"r\" color=\"0xFF0000FF\" CenterColor=\"0xFF00FF00\"/><int name=\"v\" value=\"2\"/>"
        "<import id=\"G.R\" name=\"copyR\"/><import id=\"G.C\" name=\"copyC\"/></root></scene>",
        &loaded);
    ASSERT_TRUE(loaded) << scene->GetLastError();
    ASSERT_EQ(Tree(scene->GetRoot()), "r,v,copyR,copyC(v)");
    // The six are the root, r, v, copyR, copyC and the v inside copyC.
    EXPECT_EQ(CheckColoursHandedDown(scene->GetRoot(), Color::White), 6);
}

// After loading, every clip below the root holds the product of the colours
// above it, and every drawable its clip's product, however deep the clip,
// whether it was read, copied from the library or placed in a library copy.
TEST(SceneStructure, LoadedClipsHoldTheColoursHandedDownFromTheRoot)
{
    SceneFiles files;
    bool loaded = false;
    // Colours are set at several depths, with an imported template among them, so a product that
    // skipped a level would differ from the expected one.
    const boost::shared_ptr<Scene> scene = files.Load(
        "<scene><library><clip name=\"T\" color=\"0xC0FFFF00\"><FilledRect name=\"dot\" color=\"0xFF0000FF\"/>"
        "</clip></library><root color=\"0x80FFFFFF\"><clip name=\"a\" color=\"0xFF808080\">"
        "<clip name=\"b\" color=\"0x40FF0000\"><FilledRect name=\"r\"/><int name=\"v\" value=\"1\"/></clip>"
        "<import id=\"T\" name=\"copy\"/></clip><FilledRect name=\"top\"/></root></scene>",
        &loaded);
    ASSERT_TRUE(loaded) << scene->GetLastError();
    ASSERT_EQ(Tree(scene->GetRoot()), "a(b(r,v),copy(dot)),top");
    // The root and the seven clips named in the tree above.
    EXPECT_EQ(CheckColoursHandedDown(scene->GetRoot(), Color::White), 8);
    // The clip's own colour stays as written, 0x40 being 64. The product with the colours above is
    // held separately.
    EXPECT_EQ(scene->FindClip("_root.a.b")->GetClipColor(), Color(255, 0, 0, 64));
    // The template keeps the colours its own section gave it.
    const boost::shared_ptr<Clip> templ = scene->FindClip("_library.T");
    EXPECT_EQ(templ->GetInheritedColor(), Color::White);
    // The rectangle holds the yellow of "T" untouched, 0xC0 being 192. The blue written on the
    // element is its fill and takes no part in the clip colours.
    EXPECT_EQ(boost::dynamic_pointer_cast<TRectRenderable>(scene->FindClip("_library.T.dot")->GetContent())
                  ->GetClipColor(),
              Color(255, 255, 0, 192));
}

// Clips below an element that is not a plain clip, and clips merged from
// another file, also hold the colours handed down from the root.
TEST(SceneStructure, ClipsBelowOtherElementsAndMergedClipsHoldTheColoursHandedDown)
{
    SceneFiles files;
    // This file's own root is cyan. Once merged, "m" must follow the root it now hangs under and
    // show no trace of that cyan.
    const std::string other = files.Write(
        "other.xml", "<scene><root color=\"0xFF00FFFF\"><clip name=\"m\" color=\"0x80FF0000\">"
                     "<FilledRect name=\"mr\"/></clip></root></scene>");
    bool loaded = false;
    const boost::shared_ptr<Scene> scene = files.Load(
        "<scene><root color=\"0x80FFFFFF\"><clip name=\"a\" color=\"0xFF808080\">"
        "<Animation name=\"an\" color=\"0xFF00FF00\"><clip name=\"in\" color=\"0x80808080\">"
        "<FilledRect name=\"ir\"/></clip></Animation></clip><merge scene=\"" + other + "\"/></root></scene>",
        &loaded);
    ASSERT_TRUE(loaded) << scene->GetLastError();
    ASSERT_EQ(Tree(scene->GetRoot()), "a(an(in(ir))),m(mr)");
    // The root, a, an, in, ir, m and mr.
    EXPECT_EQ(CheckColoursHandedDown(scene->GetRoot(), Color::White), 7);
    EXPECT_EQ(scene->FindClip("_root.a.an.in")->GetClipColor(), Color(128, 128, 128, 128));
}

TEST(SceneStructure, MergeAddsClipsWhoseNamesAreNew)
{
    SceneFiles files;
    // Shares the names "T", "A", "a" and "c" with the scene below but gives them other values, so
    // it can be seen which side wins.
    const std::string other = files.Write(
        "other.xml",
        "<scene><library><clip name=\"T\" transx=\"1\"/><clip name=\"U\"/></library>"
        "<root><clip name=\"A\" transx=\"1\"/><clip name=\"B\" transx=\"2\"><clip name=\"B1\"/></clip></root>"
        "<variables><var name=\"a\" value=\"10\"/><var name=\"b\" value=\"20\"/><var name=\"c\" value=\"30\"/>"
        "</variables></scene>");
    bool loaded = false;
    // The same file is merged in three places, and each merge takes only the section that matches
    // where it stands: library clips, root clips or variables. The merge of a file that is not
    // there and the one that names no file add nothing and do not fail the load.
    const boost::shared_ptr<Scene> scene = files.Load(
        "<scene><library><clip name=\"T\"/><merge scene=\"" + other + "\"/></library>"
        "<root transx=\"100\"><clip name=\"A\" transx=\"7\"/><merge scene=\"" + other + "\"/>"
        "<merge scene=\"" + files.Path("missing.xml") + "\"/><merge/></root>"
        "<variables><var name=\"a\" value=\"1\"/><merge scene=\"" + other + "\"/><var name=\"c\" value=\"3\"/>"
        "</variables></scene>",
        &loaded);
    ASSERT_TRUE(loaded) << scene->GetLastError();
    EXPECT_EQ(Tree(scene->GetLibrary()), "T,U");
    EXPECT_EQ(Tree(scene->GetRoot()), "A,B(B1)");
    // The clip already present keeps its place at 7. The other file's "A" at 1 is dropped and not
    // blended in, and the same goes for "T" below.
    EXPECT_FLOAT_EQ(scene->FindClip("_root.A")->GetTranslation().x, 7.0f);
    EXPECT_FLOAT_EQ(scene->FindClip("_library.T")->GetTranslation().x, 0.0f);
    // Adopted clips take the world transform of their new parent.
    EXPECT_FLOAT_EQ(scene->FindClip("_root.B.B1")->GetTranslationAbsolute().x, 102.0f);
    // The merge before "c" wins over it; "a" was defined before the merge.
    EXPECT_EQ(Variables(*scene), "a=1;b=20;c=30;");
}

// Siblings of one name are all kept, each with its children; a lookup by
// path finds the first. Element kinds that make their own content as well.
TEST(SceneStructure, RepeatedNamesAreKeptAndLookupsFindTheFirst)
{
    SceneFiles files;
    bool loaded = false;
    // Mixes repeated plain clips, values, an animation, a rectangle and an import under just two
    // names, so no kind of element can drop or replace an earlier sibling.
    const boost::shared_ptr<Scene> scene = files.Load(
        "<scene><library><clip name=\"T\"/></library>"
        "<root><clip name=\"A\"><clip name=\"first\"/></clip><clip name=\"A\"><clip name=\"second\"/></clip>"
        "<int name=\"n\" value=\"1\"/><int name=\"n\" value=\"2\"/>"
        "<Animation name=\"A\"/><FilledRect name=\"n\"/><import id=\"T\" name=\"n\"/></root></scene>",
        &loaded);
    ASSERT_TRUE(loaded) << scene->GetLastError();
    EXPECT_EQ(Tree(scene->GetRoot()), "A(first),A(second),n,n,A,n,n");
    // The lookup settles on the first "A" and does not try the next when a child is not found
    // there, so "second" cannot be reached by path.
    EXPECT_TRUE(scene->FindClip("_root.A.first"));
    EXPECT_FALSE(scene->FindClip("_root.A.second"));
    EXPECT_EQ(FindSceneObject<TClipVar>(scene, "_root.n")->GetInt(), 1);
    // The tree order is A, A, n, n, so index 3 is the second value, which only its position can
    // reach.
    const auto secondValue = boost::dynamic_pointer_cast<Clip>(scene->GetRoot()->GetChild(3));
    ASSERT_TRUE(secondValue);
    const auto second = boost::dynamic_pointer_cast<TClipVar>(secondValue->GetContent());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetInt(), 2);
}

TEST(SceneStructure, FilesThatReadThemselvesEndWithWhatWasRead)
{
    SceneFiles files;
    // A library that includes itself.
    const std::string selfLib = files.Path("selflib.xml");
    // The path is worked out before the file is written, so the file can name itself.
    files.Write("selflib.xml", "<library><clip name=\"X\"/><include name=\"" + selfLib + "\"/><clip name=\"Y\"/>"
                               "</library>");
    bool loaded = false;
    boost::shared_ptr<Scene> scene =
        files.Load("<scene><library><include name=\"" + selfLib + "\"/></library><root/></scene>", &loaded);
    EXPECT_TRUE(loaded);
    // The inner include adds nothing, or "X" would appear twice, and reading goes on to "Y".
    EXPECT_EQ(Tree(scene->GetLibrary()), "X,Y");

    // A merges A.
    const std::string a = files.Path("a.xml");
    // Merges itself both in the root and in the variables, so the two kinds of merge each have to
    // come to an end.
    files.Write("a.xml", "<scene><root><clip name=\"FromA\"/><merge scene=\"" + a + "\"/></root>"
                         "<variables><var name=\"va\" value=\"1\"/><merge scene=\"" + a + "\"/></variables></scene>");
    scene = CreateScene();
    EXPECT_TRUE(scene->Load(a));
    EXPECT_EQ(Tree(scene->GetRoot()), "FromA");

    // B merges C, which merges B again (its name written in capitals).
    const std::string b = files.Path("b.xml");
    files.Write("b.xml", "<scene><root><clip name=\"FromB\"/><merge scene=\"" + files.Path("c.xml") +
                             "\"/></root><variables><var name=\"vb\" value=\"2\"/></variables></scene>");
    // Where file names ignore case, the capitals lead back to b.xml. Elsewhere no such file exists
    // and the merge adds nothing, so the expected tree is the same both ways.
    files.Write("c.xml", "<scene><root><clip name=\"FromC\"/><merge scene=\"" + files.Path("B.XML") +
                             "\"/></root><variables><merge scene=\"" + b +
                             "\"/><var name=\"vc\" value=\"3\"/></variables></scene>");
    scene = CreateScene();
    EXPECT_TRUE(scene->Load(b));
    EXPECT_EQ(Tree(scene->GetRoot()), "FromB,FromC");
    // "vc" is absent because b.xml merges c.xml only in its root section, and the variables of
    // c.xml are not taken from there.
    EXPECT_EQ(Variables(*scene), "vb=2;");
}

}  // namespace
