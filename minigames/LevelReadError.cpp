/*
 * Formats a level reader's error into a bounded buffer and throws it, and writes caught errors to
 * the log as warnings.
 */
#include "minigames/LevelReadError.h"

#include <cstdarg>

#include "core/DebugLog.h"
#include "platform/CRuntime.h"

namespace Tesmi {

void RaiseLevelError(const char* format, ...)
{
    char text[kLevelErrorLength];
    va_list args;
    va_start(args, format);
    const int length = Platform::CrtVsnprintf(text, sizeof text, format, args);
    va_end(args);
    // A text that filled the buffer has no terminator.
    if (length < 0 || length >= kLevelErrorLength)
        text[kLevelErrorLength - 1] = '\0';
    // The exception copies the text, so the local buffer may go as the stack unwinds.
    throw xLevelError(text);
}

void LogLevelError(const char* text)
{
    WriteLogLine(kLogWarning, text);
}

void LogLevelFileError(const std::string& path, const char* text)
{
    LogLevelError(("The level file '" + path + "' cannot be read: " + text).c_str());
}

}  // namespace Tesmi
