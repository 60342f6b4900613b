/*
 * Reads a trap stage file into a TrapBoard and a count of stages left. The root is read first,
 * since it sets the board size that the pieces are then placed on; its children follow in file
 * order, pieces going to the board and hints to its solution. Bad input raises a level error from
 * whatever depth it is found at, and ReadLevelCatching around the whole read turns that into a
 * false answer. Nothing is rolled back, so a caller that gets false may hold a partly filled
 * board.
 */
#include "minigames/Trap/TrapLevelFile.h"

#include <cmath>
#include <cstring>

#include <boost/lexical_cast.hpp>

#include "minigames/LevelReadError.h"
#include "minigames/rules/TrapLevelText.h"
#include "resources/XMLParser.h"

namespace Tesmi {

namespace {

const char* NameOf(const XMLElement& element) { return element.GetName() ? element.GetName() : ""; }

// An empty text counts as blank too, since the loop then finds nothing to object to.
bool IsBlank(const std::wstring& text) {
    for (const wchar_t c : text)
        if (c != L' ' && c != L'\t' && c != L'\r' && c != L'\n') return false;
    return true;
}

const char* Required(const XMLElement& element, const char* name) {
    const char* text = nullptr;
    if (!element.GetAttribute(name, text)) RaiseLevelError("the attribute '%s' is missing", name);
    return text;
}

// The attribute's name is passed along just for the error text, so that a wrong number can be
// traced to its place in the file.
int ToInt(const char* text, const char* name) {
    int value = 0;
    if (!TrapParseInt(text, value)) RaiseLevelError("the attribute '%s' has the wrong value '%s'", name, text);
    return value;
}

// A finite decimal number.
float ToFloat(const char* text, const char* name) {
    float value = 0;
    // The conversion also accepts texts such as "inf" and "nan", so the result is tested for being
    // finite as well.
    if (!boost::conversion::try_lexical_convert(text, value) || !std::isfinite(value))
        RaiseLevelError("the attribute '%s' has the wrong value '%s'", name, text);
    return value;
}

// A flag true only for the exact text "true".
bool IsTrue(const XMLElement& element, const char* name) {
    const char* text = nullptr;
    return element.GetAttribute(name, text) && std::strcmp(text, "true") == 0;
}

// Presence alone decides and the value is not looked at: destroyed="false" sets the flag just as
// destroyed="true" does. IsTrue is the test that reads the value.
bool Present(const XMLElement& element, const char* name) {
    const char* text = nullptr;
    return element.GetAttribute(name, text);
}

int PieceKind(const XMLElement& element) {
    static const struct {
        const char* name;
        int kind;
    } kPieces[] = {{"Character", kTrapCharacter},     {"FigureFire", kTrapFigureFire}, {"FigureSmall", kTrapFigureSmall},
                   {"Obstacle", kTrapObstacle},        {"Crystals", kTrapCrystals},     {"FigureWithRock", kTrapFigureWithRock}};
    for (const auto& piece : kPieces)
        if (element.IsNamed(piece.name)) return piece.kind;
    // ReadChildren takes 0 as "not a piece" and goes on to try the element as a hint, so no kind
    // in the table may be 0.
    return 0;
}

// The code is the position in the table: "g" gives 0, "d" 1, "l" 2 and "p" 3. The match is exact,
// so "G" gives -1.
int DirectionCode(const char* text) {
    static const char* const kCodes[] = {"g", "d", "l", "p"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(text, kCodes[i]) == 0) return i;
    return -1;
}

class TrapLevelReader {
public:
    TrapLevelReader(TrapBoard& board, int& stagesLeft) : mBoard(board), mStagesLeft(stagesLeft) {}

    bool ReadFile(const std::string& path) {
        XMLParser parser;
        if (!parser.OpenFile(path, 1, true)) RaiseLevelError("the file cannot be opened");
        XMLElement element;
        while (parser.NextElement(element)) {
            // Line breaks or indentation ahead of the root may arrive as a text element; they are
            // passed over, while other text there is an error.
            if (element.GetType() == XMLElement::TYPE_TEXT && IsBlank(element.GetValue())) continue;
            if (element.GetType() != XMLElement::TYPE_START) RaiseLevelError("unexpected element '%s'", NameOf(element));
            if (!element.IsNamed("TrapLevelDefinition"))
                RaiseLevelError("expected the element 'TrapLevelDefinition' but found '%s'", NameOf(element));
            ReadRoot(element);
            ReadChildren(parser);
            return true;
        }
        if (parser.HasError()) RaiseLevelError("%s", parser.GetErrorText().c_str());
        // A file that ends without a root and without a parser error raises nothing; the false
        // answer is the sole sign of it.
        return false;
    }

private:
    void ReadRoot(const XMLElement& root) {
        // Both attributes are fetched and converted before either is stored, so a bad stages_left
        // leaves the board's size as it was.
        const char* dimension = Required(root, "dimention");
        const char* stagesLeft = Required(root, "stages_left");
        const int n = ToInt(dimension, "dimention");
        const int left = ToInt(stagesLeft, "stages_left");
        // Refused before anything changes: no negative or giant boards.
        if (n < 1 || n > kTrapMaxDimension) RaiseLevelError("the board size %d is out of range", n);
        mStagesLeft = left;
        mBoard.SetBoardSize(n);
    }

    void ReadChildren(XMLParser& parser) {
        XMLElement element;
        // Counts the open elements below the root: a direct child is read at depth 1, and a hint
        // inside another at 2. The root's own end tag takes the count to -1, which does no harm as
        // nothing follows it.
        int depth = 0;
        while (parser.NextElement(element)) {
            if (element.GetType() == XMLElement::TYPE_END) {
                --depth;
                continue;
            }
            if (element.GetType() != XMLElement::TYPE_START) continue;
            ++depth;
            // The kind is tested at whatever depth the element stands, so a piece inside another
            // element is placed like a direct child.
            if (const int kind = PieceKind(element))
                ReadPiece(element, kind);
            else if (element.IsNamed("Hint"))
                ReadHint(element, depth > 1);
            else
                RaiseLevelError("unexpected element '%s'", NameOf(element));
        }
        if (parser.HasError()) RaiseLevelError("%s", parser.GetErrorText().c_str());
    }

    void ReadPiece(const XMLElement& element, int kind) {
        TrapCell cell;
        cell.kind = kind;
        // The file counts rows and columns from 1 and the board from 0, so row="1" is stored as 0.
        cell.row = ToInt(Required(element, "row"), "row") - 1;
        cell.column = ToInt(Required(element, "col"), "col") - 1;
        const char* text = nullptr;
        if (element.GetAttribute("distance", text)) cell.distance = ToInt(text, "distance");
        cell.vertical = IsTrue(element, "vertical");
        // An unknown direction makes no emitter.
        if (element.GetAttribute("dir", text)) mBoard.AddEmitter(cell.column, cell.row, DirectionCode(text));
        cell.notMovable = Present(element, "not_movable");
        cell.destroyed = Present(element, "destroyed");
        if (element.GetAttribute("block_fire", text) && !TrapReadBlockFire(text, cell))
            RaiseLevelError("the attribute '%s' has the wrong value '%s'", "block_fire", text);
        if (element.GetAttribute("banned_places", text) && !TrapReadBannedPlaces(text, cell))
            RaiseLevelError("the attribute '%s' has the wrong value '%s'", "banned_places", text);
        // Placed last, because the cell is handed over with its rules filled in.
        mBoard.PlacePiece(cell);
    }

    void ReadHint(const XMLElement& element, bool nested) {
        TrapHintMove move;
        const char* text = nullptr;
        if (element.GetAttribute("number", text)) move.number = ToInt(text, "number");
        // Hint coordinates are shifted to start at 0 like the pieces' cells, but remain floats:
        // sx="2.5" becomes 1.5.
        move.sx = ToFloat(Required(element, "sx"), "sx") - 1;
        move.sy = ToFloat(Required(element, "sy"), "sy") - 1;
        move.dx = ToFloat(Required(element, "dx"), "dx") - 1;
        move.dy = ToFloat(Required(element, "dy"), "dy") - 1;
        move.over = IsTrue(element, "over");
        std::vector<TrapHintMove>& solution = mBoard.Solution();
        // A nested hint joins the latest solution move, which is the hint it stands in. Hints
        // nested deeper join that same move, as alternatives are not given alternatives of their
        // own here.
        if (!nested)
            solution.push_back(move);
        // An alternative before any solution move has nothing to belong to.
        else if (!solution.empty())
            solution.back().alternatives.push_back(move);
    }

    // Both references are the caller's objects and are written directly; the reader is a temporary
    // that lives for one ReadFile call.
    TrapBoard& mBoard;
    int& mStagesLeft;
};

}  // namespace

bool ReadTrapLevelFile(const std::string& path, TrapBoard& board, int& stagesLeft) {
    bool read = false;
    const bool clean = ReadLevelCatching(path, [&] { read = TrapLevelReader(board, stagesLeft).ReadFile(path); });
    // Both are needed: clean is false after a raised error, while read stays false when the file
    // simply had no root.
    return clean && read;
}

}  // namespace Tesmi
