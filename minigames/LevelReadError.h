#pragma once
// The errors of the minigames' level readers: a text formatted printf-style
// into 1024 characters and raised; the reader catches it, together with
// conversion errors and any other exception, logs it after the level file's
// name and answers false. No text reaches the player.
#include <stdexcept>
#include <string>

namespace Tesmi {

class xLevelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int kLevelErrorLength = 1024;

[[noreturn]] void RaiseLevelError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Logs what an error raised while reading said.
void LogLevelError(const char* text);

// Logs "The level file 'path' cannot be read: " and the error's text.
void LogLevelFileError(const std::string& path, const char* text);

// Runs the reading of the level file at path; false, with the file's name and
// the error's text logged, when it raised anything.
template <class Read>
bool ReadLevelCatching(const std::string& path, Read&& read)
{
    try {
        read();
        return true;
    } catch (const std::exception& e) {
        LogLevelFileError(path, e.what());
    } catch (...) {
        LogLevelFileError(path, "unknown error");
    }
    return false;
}

}  // namespace Tesmi
