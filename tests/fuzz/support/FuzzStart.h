#pragma once
// The start every fuzz target shares: libFuzzer writes its artefacts
// (crash-, leak-, timeout- and oom- files) into a folder of the target's own
// under the temporary folder, never into the working folder, which may be
// the source tree or its data/. A target with a start of its own defines
// TesmiFuzzInitialize, which runs after that.
#include <string>

namespace FuzzStart {

// Adds the flag ("-name=value") to the command line unless one of that name is given.
void AddFlagUnlessGiven(int* argc, char*** argv, const std::string& flag);

// "<temporary folder>/tesmi-fuzz-<program name>/", made.
std::string ArtefactFolder(const char* program);

}  // namespace FuzzStart

extern "C" int TesmiFuzzInitialize(int* argc, char*** argv) __attribute__((weak));
