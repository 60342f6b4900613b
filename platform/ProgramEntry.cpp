// The process entry: hands the joined command line to the Windows-shaped entry.
#include "platform/ProgramEntry.h"

int main(int argc, char** argv) {
    std::string commandLine = Platform::JoinCommandLine(argc - 1, argv + 1);
    return WinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
}
