#pragma once
// Stand-ins for the programs a script runs, written into a test's folder.
#include <sys/stat.h>

#include <string>

#include "support/TestSupport.h"

namespace StandInTools {

// An executable shell script at the path.
inline void WriteTool(const std::string& path, const std::string& body) {
    TestSupport::WriteFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
}

}  // namespace StandInTools
