/*
 * Takes a command line apart in plain text passes that share no state. One function cuts off the
 * program name, one looks for a single option, and one walks the text character by character,
 * handing each finished switch to a callback before it reads on.
 */
#include "core/CommandLineSwitches.h"

#include <cctype>

namespace Tesmi {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ArgumentsAfterProgramName(const std::string& commandLine, std::string& arguments) {
    std::size_t nameEnd = 0;
    if (!commandLine.empty() && commandLine[0] == '"') {
        nameEnd = commandLine.find('"', 1);
        if (nameEnd == std::string::npos) return false;
    }
    // For a quoted name the scan starts at the closing quote, so blanks inside the quotes are
    // passed over: "C:\My Games\a.exe" /x leaves /x.
    std::size_t blank = nameEnd;
    while (blank < commandLine.size() && !IsBlank(commandLine[blank])) ++blank;
    if (blank >= commandLine.size()) return false;
    arguments = commandLine.substr(blank + 1);
    return true;
}

bool TakeNamedOption(const std::string& text, const std::string& option, std::string& name) {
    const std::size_t at = text.find(option);
    if (at == std::string::npos) return false;
    const std::size_t start = at + option.size() + 1;  // past the separating character
    // The start can lie one past the end when the option closes the text, where substr would
    // throw.
    name = start < text.size() ? text.substr(start) : std::string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return true;
}

void SplitSwitches(const std::string& text, const SwitchHandler& handler) {
    std::string name, value;
    bool inQuotes = false;
    bool inValue = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        bool ended = false;
        // Quotes are dropped, not copied: a=1 "b=x y" gives a with 1, then b with x y.
        if (c == '"') {
            inQuotes = !inQuotes;
            ended = !inQuotes;
        } else if (IsBlank(c) && !inQuotes) {
            ended = true;
        } else if (c == '=') {
            inValue = true;
        } else {
            (inValue ? value : name) += c;
        }
        // The last character ends a switch too, as no blank need follow it.
        if (ended || i + 1 == text.size()) {
            if (!name.empty()) handler(name, value);
            name.clear();
            value.clear();
            inValue = false;
        }
    }
}

}  // namespace Tesmi
