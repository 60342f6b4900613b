// The sliding-block level file: the root's board size and exit, then one
// "slider" element per block, built into the screen's board as they are read.
#include <boost/lexical_cast.hpp>

#include "minigames/LevelReadError.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "resources/XMLParser.h"

namespace Tesmi {

namespace {

const char* const kRootName = "SlidersLevelDefinition";
const char* const kSliderName = "slider";
const char* const kUnexpected = "unexpected element '%s'";

const char* NameOf(const XMLElement& element)
{
    // The name ends up behind a '%s' in the error text, so a null one, as an element without a
    // name may give, becomes an empty string.
    return element.GetName() != nullptr ? element.GetName() : "";
}

int RequiredInt(const XMLElement& element, const char* name)
{
    const char* text = nullptr;
    // ThrowLevelError does not return, so past this check the attribute exists and text has been
    // set by the reader.
    if (!element.GetAttribute(name, text))
        SlidersMinigame::ThrowLevelError("the attribute '%s' is missing", name);
    // The whole text must be a number: "7" gives 7, while "7x", "7 " or an empty text throws
    // boost::bad_lexical_cast instead of the level reader's own error.
    return boost::lexical_cast<int>(text);
}

// Only the exact text "true" counts.
bool Flag(const XMLElement& element, const char* name)
{
    std::string text;
    return element.GetAttributeString(name, text) && text == "true";
}

}  // namespace

void SlidersMinigame::ThrowLevelError(const char* format, const char* argument)
{
    // A format without a '%s' may be raised with no argument; the empty string stands in, so no
    // null pointer reaches the formatting.
    RaiseLevelError(format, argument != nullptr ? argument : "");
}

bool SlidersMinigame::ReadLevelFile(const std::string& path, SlidersMinigame& screen)
{
    return ReadLevelCatching(path, [&] {
        XMLParser reader;
        if (!reader.OpenFile(path, 1, true))
            ThrowLevelError("the file cannot be opened");
        XMLElement element;
        // The body runs at most once: the first element either is the root's start tag, which ends
        // in the return below, or raises an error. The loop is left by its condition only when the
        // reader yields no element at all.
        while (!reader.HasError() && reader.NextElement(element)) {
            if (element.GetType() != XMLElement::TYPE_START)
                ThrowLevelError(kUnexpected, NameOf(element));
            if (!element.IsNamed(kRootName))
                ThrowLevelError(kUnexpected, NameOf(element));
            const int dimension = RequiredInt(element, "dimention");
            // Columns count from 1, so a board of dimension 6 accepts the exits 1 to 6 and refuses
            // 0 and 7.
            const int exitColumn = RequiredInt(element, "exitPosition");
            // The hint's state holds at most a 7 x 7 board.
            if (dimension < 1 || dimension > Sliders::kMaxDimension)
                ThrowLevelError("the attribute '%s' is out of range", "dimention");
            if (exitColumn < 1 || exitColumn > dimension)
                ThrowLevelError("the attribute '%s' is out of range", "exitPosition");
            screen.BuildBoardBackground(dimension, exitColumn);
            screen.CreateBoard(dimension, exitColumn);
            // CreateBoard has to come before this: ReadSliders adds its blocks to mBoard, and
            // without a board it would merely check their attributes.
            ReadSliders(reader, screen);
            return;
        }
        ThrowLevelError("no element '%s'", kRootName);
    });
}

void SlidersMinigame::ReadSliders(XMLParser& reader, SlidersMinigame& screen)
{
    XMLElement element;
    int sliders = 0;
    while (!reader.HasError() && reader.NextElement(element)) {
        // An end tag seen here is the root's own, because the inner loop below has already
        // consumed the end tag of the slider before it.
        if (element.GetType() == XMLElement::TYPE_END)
            return;
        if (element.GetType() != XMLElement::TYPE_START)
            continue;
        if (!element.IsNamed(kSliderName))
            ThrowLevelError(kUnexpected, NameOf(element));
        // The hint's state holds at most 20 blocks.
        if (++sliders > Sliders::kMaxBlocks)
            ThrowLevelError("too many elements '%s'", kSliderName);
        // The numbers are converted before AddBlock is called, so a slider with a missing or
        // malformed one adds nothing, while the blocks before it stay on the board.
        const int row = RequiredInt(element, "row");
        const int column = RequiredInt(element, "col");
        const int goalRow = RequiredInt(element, "goalRow");
        const int goalColumn = RequiredInt(element, "goalCol");
        const bool horizontal = Flag(element, "isHorizontal");
        const int length = RequiredInt(element, "length");
        const bool key = Flag(element, "isKey");
        if (screen.mBoard)
            screen.mBoard->AddBlock(row, column, goalRow, goalColumn, horizontal, length, key);
        // Whatever the slider holds is dropped, up to its own end tag.
        for (int depth = 1; depth > 0 && !reader.HasError() && reader.NextElement(element);) {
            // For a slider holding one element, depth goes from 1 to 2 at the inner start tag,
            // back to 1 at its end tag, and to 0 at the slider's end tag, which stops the loop.
            if (element.GetType() == XMLElement::TYPE_START)
                ++depth;
            else if (element.GetType() == XMLElement::TYPE_END)
                --depth;
        }
    }
    // The level's end tag never came: a file cut short is no level.
    if (reader.HasError())
        ThrowLevelError("%s", reader.GetErrorText().c_str());
    ThrowLevelError("the file ends before its element '%s' is closed", kRootName);
}

}  // namespace Tesmi
