#pragma once
// The hints' searches pinned: a test writes one line per board it asks (what
// the search answered, how many expansions it took, the moves it found) and
// compares them with the lines kept in tests/data/hints/<name>.txt, so that a
// change to the search that alters any answer on those boards shows where.
// TESMI_RENEW_HINTS=1 writes the kept lines anew (after a change meant to
// alter the answers).
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "minigames/rules/SlidersRules.h"
#include "support/TestSupport.h"

namespace PinnedHints {

inline std::string KeptFile(const std::string& name)
{
    const char* folder = std::getenv("TESMI_TEST_DATA");
    return std::string(folder ? folder : "tests/data") + "/hints/" + name + ".txt";
}

// "<state> <steps>:" then each move as block, sign and cells ("3+2").
inline std::string SlidersLine(const Tesmi::Sliders::HintResult& hint)
{
    std::ostringstream line;
    line << hint.state << ' ' << hint.steps << ':';
    for (const Tesmi::SlidersMove& move : hint.path)
        line << ' ' << move.block << (move.positive ? '+' : '-') << move.cells;
    return line.str();
}

// The clicks, 0-based wheels.
inline std::string WheelsLine(const std::vector<int>& clicks)
{
    std::ostringstream line;
    line << clicks.size() << ':';
    for (const int click : clicks)
        line << ' ' << click;
    return line.str();
}

// Compares the lines with the kept ones, naming the first that differ.
inline void ExpectKept(const std::string& name, const std::vector<std::string>& lines)
{
    std::string made;
    for (const std::string& line : lines)
        made += line + "\n";
    const std::string file = KeptFile(name);
    const char* renew = std::getenv("TESMI_RENEW_HINTS");
    if (renew != nullptr && std::string(renew) == "1") {
        TestSupport::WriteFile(file, made);
        return;
    }
    const std::string kept = TestSupport::ReadFile(file);
    if (kept == made)
        return;
    std::istringstream keptLines(kept);
    std::string keptLine;
    std::size_t at = 0;
    bool more = false;
    while ((more = static_cast<bool>(std::getline(keptLines, keptLine))) && at < lines.size() && keptLine == lines[at])
        ++at;
    ADD_FAILURE() << file << ": " << lines.size() << " lines made, they differ from the kept ones at line " << at + 1
                  << ":\n  kept: " << (more ? keptLine : std::string("(none)"))
                  << "\n  made: " << (at < lines.size() ? lines[at] : std::string("(none)"));
}

}  // namespace PinnedHints
