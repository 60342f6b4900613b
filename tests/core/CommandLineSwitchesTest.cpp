/*
 * Tests the three steps of command line parsing: cutting off the program name, splitting the rest
 * into name and value pairs, and picking out one named option with its argument. The helper
 * collects the pairs handed to a callback, so order and duplicates are compared too.
 */
#include "core/CommandLineSwitches.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Tesmi;

namespace {

using Switches = std::vector<std::pair<std::string, std::string>>;

Switches Split(const std::string& text) {
    Switches out;
    SplitSwitches(text, [&](const std::string& n, const std::string& v) { out.emplace_back(n, v); });
    return out;
}

}  // namespace

TEST(CommandLineSwitches, SplitsNamesValuesAndQuotes) {
    const struct {
        const char* text;
        Switches expected;
    } cases[] = {
        {"a=1 b", {{"a", "1"}, {"b", ""}}},
        {"name=\"x y\"", {{"name", "x y"}}},
        {"-crash  -changedir", {{"-crash", ""}, {"-changedir", ""}}},
        {"\"-debug_console\"-crash", {{"-debug_console", ""}, {"-crash", ""}}},
        {"=orphan", {}},
        {"", {}},
    };
    // Quotes group characters but are not kept, and a closing quote can end a switch without a
    // space. A value with no name before the equals sign is dropped.
    for (const auto& c : cases) EXPECT_EQ(Split(c.text), c.expected) << c.text;
}

TEST(CommandLineSwitches, ProgramNameIsSkipped) {
    std::string args;
    ASSERT_TRUE(ArgumentsAfterProgramName("game.exe -crash", args));
    EXPECT_EQ(args, "-crash");
    ASSERT_TRUE(ArgumentsAfterProgramName("\"My Games/game.exe\" /cutscene Intro", args));
    EXPECT_EQ(args, "/cutscene Intro");
    // Fails because the opening quote is never closed, so the end of the program name is unknown.
    EXPECT_FALSE(ArgumentsAfterProgramName("\"My Games/game.exe -crash", args));
    EXPECT_FALSE(ArgumentsAfterProgramName("game.exe", args));
}

TEST(CommandLineSwitches, NamedOptionTakesLowerCasedRest) {
    std::string name;
    ASSERT_TRUE(TakeNamedOption("/cutscene Intro", "/cutscene", name));
    EXPECT_EQ(name, "intro");
    // The option may stand after other switches, and the equals sign serves as separator just as a
    // space does.
    ASSERT_TRUE(TakeNamedOption("-x /HO=Attic_HO", "/HO", name));
    EXPECT_EQ(name, "attic_ho");
    // The option alone, without a separator or name, must not read past the text.
    ASSERT_TRUE(TakeNamedOption("/cutscene", "/cutscene", name));
    EXPECT_EQ(name, "");
    EXPECT_FALSE(TakeNamedOption("-crash", "/HO", name));
}
