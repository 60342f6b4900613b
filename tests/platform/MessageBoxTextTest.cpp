// Message box texts are broken into lines that fit the screen.
#include "platform/WinMessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace {

TEST(MessageBoxText, LinesBreakAtSpacesThenAfterSeparatorsThenInsideWords) {
    const struct {
        const char* text;
        std::size_t columns;
        const char* wrapped;
    } cases[] = {
        {"short text", 20, "short text"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"exactly nine", 7, "exactly\nnine"},
        {"cannot read  /home/player/game/Game.pak", 18, "cannot read\n/home/player/game/\nGame.pak"},
        {"C:\\games\\velmorrow", 12, "C:\\games\\\nvelmorrow"},
        {"abcdefghij", 4, "abcd\nefgh\nij"},
        {"first line\nsecond line", 6, "first\nline\nsecond\nline"},
        {"", 5, ""},
        // A two-byte character is never cut in half.
        {"abc\xC3\xA9"
         "def",
         4, "abc\n\xC3\xA9"
            "de\nf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.wrapped, Platform::WrapMessageText(c.text, c.columns)) << c.text;
    }
}

TEST(MessageBoxText, AStartUpErrorFitsTheScreen) {
    const std::string error =
        "cannot read properties\\strings.xml in /home/someone/a/rather/long/folder/name/of/the/game/: "
        "'/home/someone/a/rather/long/folder/name/of/the/game/Game.pak' refused: the directory reaches past "
        "the end of the file";
    for (const int width : {640, 1024, 1920}) {
        const std::size_t columns = Platform::MessageColumnsFor(width);
        // The widest glyph of the box's font is 12 pixels.
        EXPECT_LT(static_cast<int>(columns) * 12, width) << width;
        const std::string wrapped = Platform::WrapMessageText(error, columns);
        std::istringstream lines(wrapped);
        std::string line;
        while (std::getline(lines, line)) EXPECT_LE(line.size(), columns) << line;
        // Breaks take the place of spaces or come between characters: none is lost.
        const auto letters = [](std::string text) {
            text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }),
                       text.end());
            return text;
        };
        EXPECT_EQ(letters(error), letters(wrapped));
    }
}

}  // namespace
