#include "FuzzStart.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace FuzzStart {

void AddFlagUnlessGiven(int* argc, char*** argv, const std::string& flag) {
    const std::size_t name = flag.find('=');
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], flag.c_str(), name + 1) == 0) return;
    // The command line libFuzzer reads from now on; kept for the process.
    static std::vector<std::unique_ptr<std::vector<char>>> kept;
    static std::vector<char*> args;
    kept.push_back(std::make_unique<std::vector<char>>(flag.begin(), flag.end()));
    kept.back()->push_back('\0');
    // A second flag extends the list the first one made: copied out first.
    std::vector<char*> next(*argv, *argv + *argc);
    next.push_back(kept.back()->data());
    next.push_back(nullptr);
    args.swap(next);
    *argv = args.data();
    *argc += 1;
}

std::string ArtefactFolder(const char* program) {
    namespace fs = std::filesystem;
    const char* temporary = std::getenv("TMPDIR");
    const fs::path folder = fs::path(temporary && *temporary ? temporary : "/tmp") /
                            ("tesmi-fuzz-" + fs::path(program ? program : "target").filename().string());
    std::error_code error;
    fs::create_directories(folder, error);
    return folder.string() + "/";
}

}  // namespace FuzzStart

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Both name where an artefact goes; the folder given is taken as it is.
    bool exact = false;
    for (int i = 1; i < *argc; ++i) exact = exact || std::strncmp((*argv)[i], "-exact_artifact_path=", 21) == 0;
    if (!exact) FuzzStart::AddFlagUnlessGiven(argc, argv, "-artifact_prefix=" + FuzzStart::ArtefactFolder((*argv)[0]));
    return TesmiFuzzInitialize ? TesmiFuzzInitialize(argc, argv) : 0;
}
