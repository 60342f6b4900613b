/*
 * Builds one command-line text from separate arguments, so that splitting it by the Windows rules
 * gives the same arguments back.
 */
#include "platform/ProgramEntry.h"

namespace Platform {

std::string JoinCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) line += ' ';
        std::string arg = argv[i] ? argv[i] : "";
        // An empty argument needs quotes, or it would vanish between the spaces.
        bool quote = arg.empty() || arg.find_first_of(" \t\"") != std::string::npos;
        if (!quote) {
            line += arg;
            continue;
        }
        // Backslashes only escape when they precede a quote.
        line += '"';
        size_t backslashes = 0;
        for (char c : arg) {
            if (c == '\\') {
                ++backslashes;
            } else if (c == '"') {
                // Backslashes before a quote are doubled and one more escapes the quote.
                line.append(backslashes * 2 + 1, '\\');
                line += '"';
                backslashes = 0;
            } else {
                line.append(backslashes, '\\');
                line += c;
                backslashes = 0;
            }
        }
        // Doubled so that the closing quote is not escaped.
        line.append(backslashes * 2, '\\');
        line += '"';
    }
    return line;
}

}  // namespace Platform
