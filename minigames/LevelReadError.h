#pragma once
// The errors of the minigames' level readers: a text formatted printf-style
// into 1024 characters (the readers' texts are Polish, in the Windows-1250
// code page) and raised; the reader catches it, together with conversion
// errors and any other exception, logs the text and answers false. No text
// reaches the player.
#include <stdexcept>

namespace Tesmi {

class xLevelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int kLevelErrorLength = 1024;

[[noreturn]] void RaiseLevelError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Logs what an error raised while reading said.
void LogLevelError(const char* text);

// Runs the reading; false, with the error's text logged, when it raised anything.
template <class Read>
bool ReadLevelCatching(Read&& read)
{
    try {
        read();
        return true;
    } catch (const std::exception& e) {
        LogLevelError(e.what());
    } catch (...) {
        LogLevelError("unknown error");
    }
    return false;
}

}  // namespace Tesmi
