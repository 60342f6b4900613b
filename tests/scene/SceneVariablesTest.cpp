/*
 * Loads small scene texts and checks how their variables are stored, looked up and converted. Most
 * tests pass a fragment to LoadVariables, which wraps it in a minimal scene and expects the load
 * to succeed; the fault test calls Load itself because it needs a failing one. Expectations sit
 * mainly in case tables, with look-ups given a default so that a found value, an unrecognised
 * value and a missing name can be told apart. Two tests need no scene and exercise TClipVar and
 * StripLocalizedPrefix directly.
 */
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/Scene.h"
#include "scene/SceneTestSupport.h"
#include "scene/TClipVar.h"

using namespace Tesmi;
using SceneTest::SceneFiles;

namespace {

// Uses EXPECT and not ASSERT because gtest's ASSERT macros return without a value and so cannot be
// used in a function that returns one. A failed load therefore still hands its scene to the
// caller, after reporting the scene's last error.
boost::shared_ptr<Scene> LoadVariables(const SceneFiles& files, const std::string& variables)
{
    bool loaded = false;
    const boost::shared_ptr<Scene> scene =
        files.Load("<scene><root/><variables>" + variables + "</variables></scene>", &loaded);
    EXPECT_TRUE(loaded) << scene->GetLastError();
    return scene;
}

// Pins the difference between the two text look-ups: GetVariable removes one mark from a stored
// text and returns a default as given, while GetVarString acts as if it removed a mark once more
// from that result. So "L#L#KEY" gives "L#KEY" from the first and "KEY" from the second, and the
// default "L#DEF" loses its mark only in the second.
TEST(SceneVariables, TextLookupsRemoveTheLocalizedMark)
{
    SceneFiles files;
    const boost::shared_ptr<Scene> scene = LoadVariables(
        files, "<var name=\"id\" value=\"L#KEY\"/><var name=\"twice\" value=\"L#L#KEY\"/>"
               "<var name=\"mark\" value=\"L#\"/><var name=\"plain\" value=\"text\"/><var name=\"novalue\"/>"
               "<var value=\"nameless\"/><struct name=\"s\" a=\"1\"/>");
    struct Case {
        const char* name;
        const char* defaultValue;
        const char* string;    // GetVarString
        const char* variable;  // GetVariable's out text
        bool found;
    };
    const Case cases[] = {
        {"id", "d", "KEY", "KEY", true},
        {"twice", "d", "KEY", "L#KEY", true},
        {"mark", "d", "L#", "L#", true},
        {"plain", "d", "text", "text", true},
        {"novalue", "d", "", "", true},
        {"s", "d", "", "", true},
        {"missing", "L#DEF", "DEF", "L#DEF", false},
        {"Plain", "d", "d", "d", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scene->GetVarString(c.name, c.defaultValue), c.string) << c.name;
        // The out text starts with a value no case expects, so a look-up that left it alone on a
        // missing name would show up.
        std::string out = "untouched";
        EXPECT_EQ(scene->GetVariable(c.name, out, c.defaultValue), c.found) << c.name;
        EXPECT_EQ(out, c.variable) << c.name;
    }
    // The stored text keeps its mark; only the look-ups remove it.
    EXPECT_EQ(scene->FindVariable("id")->mValue, "L#KEY");
    // Five named vars and the struct make six; the var without a name is not stored, while
    // "novalue" is stored with an empty text.
    EXPECT_EQ(scene->GetVariables().size(), 6u);
}

// Scene look-ups read booleans and integers more narrowly than the sub-value look-ups of a struct.
// "0x1F" is 0 for GetVarInt, which stops at the x, but 31 for GetSubInt. An unrecognised boolean
// is false for GetVarBool, but the caller's default for GetSubBool.
TEST(SceneVariables, SceneAndSubValueLookupsConvertDifferently)
{
    SceneFiles files;
    const boost::shared_ptr<Scene> scene = LoadVariables(
        files, "<var name=\"one\" value=\"1\"/><var name=\"true\" value=\"true\"/><var name=\"TRUE\" value=\"TRUE\"/>"
               "<var name=\"yes\" value=\"yes\"/><var name=\"blank1\" value=\" 1\"/><var name=\"hex\" value=\"0x1F\"/>"
               "<var name=\"num\" value=\" -12abc\"/><var name=\"f\" value=\"2.5x\"/>"
               "<struct name=\"s\" one=\"1\" FALSE=\"FALSE\" yes=\"yes\" hex=\"0x1F\" bare=\"0x\" dec=\"-4\" "
               "f=\"1.5\" x=\"3\"/><struct name=\"onlyx\" x=\"7\"/>");
    struct BoolCase {
        const char* name;
        bool found, value;
    };
    // The default passed is true throughout, so a false result for "TRUE", "yes" or " 1" shows
    // that a found but unrecognised text does not fall back to it. Only the missing name takes the
    // default.
    const BoolCase bools[] = {
        {"one", true, true},  {"true", true, true},    {"TRUE", true, false},   {"yes", true, false},
        {"blank1", true, false}, {"missing", false, true},
    };
    for (const BoolCase& c : bools) {
        // Starts as the opposite of the expected value, so the look-up has to write it in each
        // case.
        bool out = !c.value;
        EXPECT_EQ(scene->GetVarBool(c.name, out, true), c.found) << c.name;
        EXPECT_EQ(out, c.value) << c.name;
    }
    struct IntCase {
        const char* name;
        int value;
    };
    // Decimal reading skips leading blanks and stops at the first character that does not fit: "
    // -12abc" gives -12, and "yes" gives 0, not the default 99.
    const IntCase ints[] = {{"hex", 0}, {"num", -12}, {"one", 1}, {"yes", 0}, {"missing", 99}};
    for (const IntCase& c : ints) {
        int out = 0;
        scene->GetVarInt(c.name, out, 99);
        EXPECT_EQ(out, c.value) << c.name;
    }
    EXPECT_FLOAT_EQ(scene->GetVarFloat("f", 9.0f), 2.5f);
    EXPECT_FLOAT_EQ(scene->GetVarFloat("missing", 9.0f), 9.0f);

    const sVar* s = scene->FindVariable("s");
    ASSERT_TRUE(s);
    bool flag = false;
    EXPECT_TRUE(s->GetSubBool("one", flag, false));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(s->GetSubBool("FALSE", flag, true));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(s->GetSubBool("yes", flag, true));  // unrecognised: the default, still found
    EXPECT_TRUE(flag);
    EXPECT_FALSE(s->GetSubBool("One", flag, false));  // sub-value names are exact
    int number = 0;
    EXPECT_TRUE(s->GetSubInt("hex", number, 5));
    EXPECT_EQ(number, 31);
    // A bare "0x" counts as found and reads as 0; the default 5 is kept for absent names.
    EXPECT_TRUE(s->GetSubInt("bare", number, 5));
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(s->GetSubInt("dec", number, 5));
    EXPECT_EQ(number, -4);
    EXPECT_FALSE(s->GetSubInt("nope", number, 5));
    EXPECT_EQ(number, 5);
    float real = 0;
    EXPECT_TRUE(s->GetSubFloat("f", real, 0));
    EXPECT_FLOAT_EQ(real, 1.5f);

    TesmiVector2 point;
    // A plain var has no x or y sub-values and so is no point, even though it exists: the whole
    // default comes back.
    EXPECT_FALSE(scene->GetVarPoint("one", point, TesmiVector2(8, 9)));
    EXPECT_FLOAT_EQ(point.x, 8.0f);
    // One coordinate is enough to be found; the absent y is filled from the default, giving (7,
    // 9).
    EXPECT_TRUE(scene->GetVarPoint("onlyx", point, TesmiVector2(8, 9)));
    EXPECT_FLOAT_EQ(point.x, 7.0f);
    EXPECT_FLOAT_EQ(point.y, 9.0f);
    EXPECT_FALSE(scene->GetVarPoint("missing", point, TesmiVector2(1, 2)));
    EXPECT_FLOAT_EQ(point.y, 2.0f);
}

// Sub-values are listed without regard to letter case: byte order would put "Hint" before "b". The
// name attribute is itself a sub-value, the second "obj" does not replace or extend the first, and
// the nameless struct is dropped. Marks are already gone from stored sub-values, whereas the plain
// var "v" still holds its own.
TEST(SceneVariables, StructHoldsEveryAttributeInNameOrder)
{
    SceneFiles files;
    const boost::shared_ptr<Scene> scene = LoadVariables(
        files, "<struct name=\"obj\" b=\"L#B\" Hint=\"L#KEY\" height=\"2\"/><var name=\"v\" value=\"L#KEY\"/>"
               "<struct name=\"obj\" b=\"other\"/><struct b=\"nameless\"/>");
    EXPECT_EQ(SceneTest::Variables(*scene), "obj{b=B,height=2,Hint=KEY,name=obj,};v=L#KEY;");
    std::string text;
    // A struct is found by name, but its own text is empty; its content is reached only through
    // the sub-values.
    EXPECT_TRUE(scene->GetVariable("obj", text, "d"));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(scene->FindVariable("obj")->GetSubString("Hint", text, "d"));
    EXPECT_EQ(text, "KEY");
    EXPECT_FALSE(scene->FindVariable("v")->GetSubString("v", text, "d"));
    EXPECT_EQ(text, "d");

    // Copies share the sub-value list.
    const sVar copy = *scene->FindVariable("obj");
    EXPECT_EQ(copy.mSubVars, scene->FindVariable("obj")->mSubVars);
}

// At most one mark is removed, only a capital one and only if something follows: "L#L#y" becomes
// "L#y", while "L#" and "l#z" stay whole.
TEST(SceneVariables, StructValuesLoseTheLocalizedMarkOnlyBeforeText)
{
    SceneFiles files;
    const boost::shared_ptr<Scene> scene = LoadVariables(
        files, "<struct name=\"s\" mark=\"L#\" one=\"L#x\" twice=\"L#L#y\" lower=\"l#z\" empty=\"\" "
               "long=\"L#A_LOCALIZED_ID_OF_SOME_LENGTH\"/>");
    EXPECT_EQ(SceneTest::Variables(*scene),
              "s{empty=,long=A_LOCALIZED_ID_OF_SOME_LENGTH,lower=l#z,mark=L#,name=s,one=x,twice=L#y,};");
}

TEST(SceneVariables, ClipValuesFromNumbers)
{
    struct Case {
        float value;
        const char* text;
        int integer;
    };
    // Integers are cut toward zero and held to the range of int, and NaN becomes 0. 3e9 is exactly
    // representable as a float, so its printed digits are exact too.
    const Case cases[] = {
        {2.75f, "2.750000", 2},
        {-2.75f, "-2.750000", -2},
        {3e9f, "3000000000.000000", std::numeric_limits<int>::max()},
        {-3e9f, "-3000000000.000000", std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::quiet_NaN(), nullptr, 0},
    };
    for (const Case& c : cases) {
        const TClipVar value(c.value);
        // The NaN case has no expected text, so only its integer is checked.
        if (c.text) {
            EXPECT_EQ(value.GetText(), c.text);
        }
        EXPECT_EQ(value.GetInt(), c.integer) << value.GetText();
    }
    EXPECT_FLOAT_EQ(TClipVar(2.75f).GetFloat(), 2.75f);
    EXPECT_EQ(TClipVar(-5).GetText(), "-5");
    EXPECT_EQ(TClipVar(false).GetText(), "false");
    EXPECT_EQ(TClipVar(std::string("abc")).GetInt(), 0);

    const TClipVar original(7);
    // The caller owns what Clone returns, hence the unique_ptr. The cast then checks that the
    // clone has kept its real type and not just the base.
    const std::unique_ptr<TClipContent> clone(original.Clone());
    const auto* copy = dynamic_cast<const TClipVar*>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, &original);
    EXPECT_EQ(copy->GetText(), "7");
    EXPECT_EQ(copy->GetInt(), 7);
    EXPECT_FLOAT_EQ(copy->GetFloat(), 7.0f);
}

// The return value tells whether the text was changed; in the other cases the text must come back
// as it was.
TEST(SceneVariables, LocalizedMarkNeedsTextAfterIt)
{
    struct Case {
        const char* text;
        const char* after;
        bool stripped;
    };
    const Case cases[] = {{"L#A", "A", true}, {"L#", "L#", false}, {"l#A", "l#A", false}, {"", "", false}};
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(StripLocalizedPrefix(text), c.stripped) << c.text;
        EXPECT_EQ(text, c.after) << c.text;
    }
}

}  // namespace

// Names sharing long beginnings, read in no order and some defined twice,
// end as defining them one by one gives: the first definition of each name
// kept, names compared byte by byte (letter case and high bytes count).
TEST(SceneVariables, ManyNamesKeepTheFirstDefinitionInByteOrder)
{
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
        // 37 and 60 share no factor, so this visits each number from 0 to 59 once in a scattered
        // order: 0, 37, 14, 51 and so on.
        const std::string n = std::to_string((i * 37) % 60);
        names.push_back("Object" + n);
        names.push_back("Sound" + n);
        names.push_back("ObjectsOfTheRoom" + n);
    }
    // Adds names that are beginnings of others, a name differing only in case, and bytes on both
    // sides of 0x7f, which go wrong if compared as signed. "Object1", "Sound1" and
    // "ObjectsOfTheRoom1" repeat earlier names.
    for (const char* name : {"Objects", "Object", "O", "object1", "ObjectX", "Obj\xc3\xa9t", "Obj\x7f", "ObjectsOf",
                             "Object1", "Sound1", "ObjectsOfTheRoom1", "ObjectsOfTheRoom1x", "ObjectsOfTheRoom"})
        names.push_back(name);
    std::map<std::string, std::string> expected;
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string value = "v" + std::to_string(i);
        // insert leaves an existing key alone, so the map models "first definition wins". The
        // value carries the position: "Object1" comes first at index 39 and again at 188, and must
        // end as "v39".
        expected.insert({names[i], value});
        text += "<var name=\"" + names[i] + "\" value=\"" + value + "\"/>";
    }
    // A name given in capitals, as attribute names compare without case.
    text += "<var NAME=\"Capital\" VALUE=\"c\"/>";
    expected.insert({"Capital", "c"});

    SceneFiles files;
    const boost::shared_ptr<Scene> scene = LoadVariables(files, text);
    std::string want;
    for (const auto& variable : expected)
        want += variable.first + "=" + variable.second + ";";
    EXPECT_EQ(SceneTest::Variables(*scene), want);
    ASSERT_EQ(scene->GetVariables().size(), expected.size());
    // Looks up each name singly as well, since a correct listing alone would not prove that a
    // search finds names with long common beginnings.
    for (const auto& variable : expected)
        EXPECT_EQ(scene->GetVarString(variable.first.c_str(), "missing"), variable.second) << variable.first;
}

// Variables read before a fault in the section stay with the failed load.
TEST(SceneVariables, VariablesBeforeAFaultAreKept)
{
    SceneFiles files;
    // Starts as true so that the check below proves the failing load wrote it.
    bool loaded = true;
    const boost::shared_ptr<Scene> scene = files.Load(
        "<scene><root/><variables><var name=\"b\" value=\"2\"/><var name=\"a\" value=\"1\"/><bogus/>"
        "<var name=\"c\"/></variables></scene>",
        &loaded);
    EXPECT_FALSE(loaded);
    // The kept variables are in name order although "b" was read first, and "c", after the fault,
    // is absent.
    EXPECT_EQ(SceneTest::Variables(*scene), "a=1;b=2;");
}
