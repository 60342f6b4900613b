// Feeds arbitrary splash lists to the splash screen's reader, then runs the
// schedule it made to its end.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "shell/TSplashScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const std::string folder = [] {
        const std::string path = "/tmp/fuzz_splash_" + std::to_string(getpid());
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
        return path;
    }();
    std::FILE* out = std::fopen(Tesmi::TSplashScreen::kSplashFile, "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    auto screen = std::make_shared<Tesmi::TSplashScreen>(nullptr);
    screen->OnAttached(nullptr);
    // Long lists are cut short: a few steps reach every kind of scheduled step.
    for (int i = 0; i < 8 && !screen->IsDone(); ++i) screen->UpdateElapsed(1.0f);
    return 0;
}
