/*
 * Rebuilds the command line from the kernel's argument record, in which a zero byte ends each
 * argument.
 */
#include "platform/WinCommandLine.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ProgramEntry.h"

namespace {

// The process's arguments as the kernel recorded them, program name included.
std::string ReadCommandLine() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < raw.size()) {
        std::size_t end = raw.find('\0', start);
        // A last argument without its zero byte still counts.
        if (end == std::string::npos) end = raw.size();
        arguments.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> pointers;
    // Pointers are taken only after the list is complete, because growing it could move the
    // strings.
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    return Platform::JoinCommandLine(static_cast<int>(pointers.size()), pointers.data());
}

}  // namespace

LPCSTR GetCommandLineA() {
    // Read once, so the returned pointer stays valid between calls.
    static const std::string commandLine = ReadCommandLine();
    return commandLine.c_str();
}
