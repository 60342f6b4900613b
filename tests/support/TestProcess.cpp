#include "support/TestProcess.h"

#include <algorithm>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {

int RunTestProcess(const std::string& fullName, const Environment& environment)
{
    // Everything is made before the fork: between fork and exec a child of a
    // process with threads may only make plain system calls.
    std::vector<std::string> variables;
    const auto replaced = [&](const std::string& entry) {
        const std::string name = entry.substr(0, entry.find('='));
        // A shard of this program's tests may not hold the one test.
        if (name == "GTEST_TOTAL_SHARDS" || name == "GTEST_SHARD_INDEX" || name == "GTEST_SHARD_STATUS_FILE")
            return true;
        return std::any_of(environment.begin(), environment.end(),
                           [&](const auto& variable) { return variable.first == name; });
    };
    for (char** entry = environ; *entry; ++entry)
        if (!replaced(*entry))
            variables.emplace_back(*entry);
    for (const auto& [name, value] : environment)
        variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = "test-process", all = "--gtest_also_run_disabled_tests", filter = "--gtest_filter=" + fullName;
    char* argv[] = {program.data(), all.data(), filter.data(), nullptr};

    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        execve("/proc/self/exe", argv, envp.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace TestSupport
