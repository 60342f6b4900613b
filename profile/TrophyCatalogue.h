#pragma once
// The nineteen trophies every profile carries: their classes, texts, icons,
// points from the properties scene and parameters from
// "properties\Trophies.xml".
#include <memory>

namespace Tesmi {

class PlayerProfile;
class TrophyBase;

constexpr int kTrophyCount = 19;
extern const char* const kTrophyParametersFile;

// Builds the catalogue's trophies and adds each one whose id the profile
// lacks, in id order. A missing or unreadable parameters file, or a missing
// parameter, gives the default of the catalogue.
void CreateTrophies(const std::shared_ptr<PlayerProfile>& profile);
// Drops the profile's trophies that are not finished (they stop hearing
// events at once), then creates them anew after the finished ones.
void ResetUnfinishedTrophies(const std::shared_ptr<PlayerProfile>& profile);

}  // namespace Tesmi
