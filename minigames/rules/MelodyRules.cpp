/*
 * Turns melody text into notes and back, compares the player's strikes with them and works out
 * which sequence is due. Text goes through ParseMelodySequence, which leaves judging each token to
 * ReadNote; MelodyFromText adds the fall back to the built-in melody. The functions keep no state
 * between calls, so they need no fixed order.
 */
#include "minigames/rules/MelodyRules.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <boost/lexical_cast.hpp>

namespace Tesmi {

const char* const kDefaultMelodySequence = "0:1.5   2:0.5   1:1   3:0.8   2:0.5   5:1.5   7:1";

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The note of one token; false for a token that gives none.
bool ReadNote(const std::string& token, sMelodyNote& note)
{
    const std::size_t colon = token.find(':');
    if (colon == std::string::npos)
        return false;
    int index = 0;
    float pause = 0;
    // Each side must convert as a whole, without throwing: "1:2:3" splits at the first colon and
    // fails on "2:3".
    if (!boost::conversion::try_lexical_convert(token.substr(0, colon), index) ||
        !boost::conversion::try_lexical_convert(token.substr(colon + 1), pause))
        return false;
    // The conversion accepts "inf" and "nan" as floats, hence the test for a finite pause.
    if (index < 0 || index >= kStalactiteCount || !std::isfinite(pause) || pause < 0)
        return false;
    note.stalactite = index;
    note.pause = pause;
    return true;
}

}  // namespace

void ParseMelodySequence(const std::string& text, MelodySequence& out)
{
    out.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        std::size_t end = at;
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        sMelodyNote note;
        // After trailing blanks `end` equals `at`, and there is no token to read.
        if (end > at && ReadNote(text.substr(at, end - at), note))
            out.push_back(note);
        at = end;
    }
}

MelodySequence MelodyFromText(const std::string& text)
{
    MelodySequence melody;
    ParseMelodySequence(text, melody);
    if (melody.empty())
        ParseMelodySequence(kDefaultMelodySequence, melody);
    return melody;
}

std::string MelodySequenceText(const MelodySequence& melody)
{
    std::ostringstream text;
    for (std::size_t i = 0; i < melody.size(); ++i)
        text << (i > 0 ? " " : "") << melody[i].stalactite << ':' << melody[i].pause;
    return text.str();
}

bool IsMelodyPrefix(const std::vector<int>& input, const MelodySequence& melody)
{
    // Keeps melody[i] in range below; an empty input counts as a prefix.
    if (input.size() > melody.size())
        return false;
    for (std::size_t i = 0; i < input.size(); ++i)
        if (input[i] != melody[i].stalactite)
            return false;
    return true;
}

int ClampMelodiesLeft(int stored)
{
    return std::clamp(stored, 0, kMelodyCount);
}

int MelodyIndexFor(int melodiesLeft)
{
    // Clamping first keeps the difference within 0 to 3, so a stored 5 gives 0; the remainder
    // turns the 3 of a finished game into 0.
    return (kMelodyCount - ClampMelodiesLeft(melodiesLeft)) % kMelodyCount;
}

}  // namespace Tesmi
