/*
 * Checks that Platform::JoinCommandLine puts spaces between arguments, quotes those that are empty
 * or contain a space, and escapes quotes inside them.
 */
#include "platform/ProgramEntry.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CommandLine, JoinsAndQuotesLikeWindows) {
    struct Case {
        std::vector<const char*> args;
        std::string expected;
    };
    // A backslash before the closing quote is doubled; a single one would escape that quote.
    const Case cases[] = {
        {{}, ""},
        {{"-crash"}, "-crash"},
        {{"/cutscene", "Intro"}, "/cutscene Intro"},
        {{"name=x y"}, "\"name=x y\""},
        {{""}, "\"\""},
        {{"say \"hi\""}, "\"say \\\"hi\\\"\""},
        {{"C:\\dir with space\\"}, "\"C:\\dir with space\\\\\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::JoinCommandLine(static_cast<int>(c.args.size()), c.args.data()), c.expected);
    }
}
