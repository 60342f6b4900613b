#pragma once
// What several of the shell's playthrough tests do and read alike: the Escape
// key, the room's welcome waited out, the screen log and the location's
// saved game, and a pixel of a read frame.
#include "profile/PlayerProfile.h"
#include "shell/DemoRoomScreen.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ShellPlaySteps {

using TestSupport::GameHarness;

constexpr int kEscape = 27;

// Waits out the welcome message, as a player reading it would.
inline void ReadWelcome(GameHarness& g) { g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f); }

inline bool Logged(const GameHarness& g, const std::string& line) {
    const auto& log = g.ScreenLog();
    return std::find(log.begin(), log.end(), line) != log.end();
}

// The profile's saved game of the location it plays.
inline std::string SavePath(GameHarness& g) {
    return g.UserFolder() + "/" + g.Profile()->GetFileName() + ".locsave";
}

// The pixel of a frame read back `frameWidth` pixels wide.
inline std::uint32_t Pixel(const std::vector<std::uint32_t>& frame, int frameWidth, int x, int y) {
    return frame[std::size_t(y) * std::size_t(frameWidth) + std::size_t(x)];
}

}  // namespace ShellPlaySteps
