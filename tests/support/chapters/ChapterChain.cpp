/*
 * Carries per-user files from one chapter's walkthrough to the next and sums up trophies for
 * comparing runs. A folder is read into a map from file name to bytes; seeding writes such a map
 * into the harness's folder before a run, and the check after a run compares two maps and either
 * reports or replaces the kept one. Both sides find the kept folder through ChainFolder, so
 * TESMI_TEST_DATA moves them together. The trophy functions build on each other: the digest trims
 * rows that TrophyRow made, and so depends on their layout.
 */
#include "support/chapters/ChapterChain.h"

#include "profile/CatalogueTrophies.h"
#include "profile/PlayerProfile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace TestSupport {

namespace {

std::string TestDataFolder() {
    const char* folder = std::getenv("TESMI_TEST_DATA");
    return folder ? folder : "tests/data";
}

// Not recursive: subfolders are skipped and the key is the bare file name. A folder that cannot be
// opened gives an empty map rather than an exception, which SeedFromChain takes as a missing link.
UserFiles ReadFolder(const std::string& folder) {
    UserFiles files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path().string());
    return files;
}

// Where two files first differ, for the failure's text.
std::string Difference(const std::string& kept, const std::string& made) {
    // The four-iterator form stops at the end of the shorter string, so a file that only grew is
    // handled: "abc" kept and "abcd" made gives 3, counted from zero.
    const auto at = std::mismatch(kept.begin(), kept.end(), made.begin(), made.end());
    std::ostringstream out;
    out << kept.size() << " bytes kept, " << made.size() << " made, first difference at byte "
        << (at.first - kept.begin());
    return out.str();
}

}  // namespace

std::string ChainFolder(const std::string& location) { return TestDataFolder() + "/chain/" + location; }

UserFiles ReadUserFiles(const GameHarness& game) { return ReadFolder(game.UserFolder()); }

bool SeedFromChain(GameHarness& game, const std::string& location) {
    const UserFiles files = ReadFolder(ChainFolder(location));
    if (files.empty()) {
        ADD_FAILURE() << "no link of the chapter chain at " << ChainFolder(location)
                      << ": the walkthrough of the chapter before makes it when run with TESMI_RENEW_CHAIN=1";
        return false;
    }
    // No separator is added, so this relies on UserFolder() ending in one. ChainFolder has none at
    // its end, which is why ExpectChainLink adds "/" itself.
    for (const auto& [name, bytes] : files) WriteFile(game.UserFolder() + name, bytes);
    return true;
}

void ExpectChainLink(const UserFiles& files, const std::string& location, const std::string& test) {
    const std::string folder = ChainFolder(location);
    const UserFiles kept = ReadFolder(folder);
    if (kept == files) return;
    const char* renew = std::getenv("TESMI_RENEW_CHAIN");
    if (renew && std::string(renew) == "1") {
        std::error_code ignored;
        // Cleared first so that a file the walkthrough no longer makes does not stay behind and
        // keep the link mismatching. The folder itself goes too, so WriteFile has to create it
        // again.
        fs::remove_all(folder, ignored);
        for (const auto& [name, bytes] : files) WriteFile(folder + "/" + name, bytes);
        std::printf("renewed the chapter chain's link %s\n", folder.c_str());
        return;
    }
    std::ostringstream out;
    for (const auto& [name, bytes] : files) {
        const auto it = kept.find(name);
        if (it == kept.end())
            out << "  " << name << ": not kept\n";
        else if (it->second != bytes)
            out << "  " << name << ": " << Difference(it->second, bytes) << "\n";
    }
    // The loop above covers new and changed files; this one adds those that exist only in the
    // link.
    for (const auto& [name, bytes] : kept)
        if (files.count(name) == 0) out << "  " << name << ": kept, not made\n";
    ADD_FAILURE() << "the per-user files this walkthrough ends with differ from the chapter chain's link " << folder
                  << ", where the next chapter's walkthrough starts:\n"
                  << out.str()
                  << "If the change is meant, renew the link and commit it with the change:\n"
                  << "  TESMI_RENEW_CHAIN=1 scripts/test -R '" << test << "'\n"
                  << "then run the next chapter's walkthrough, which starts from it.";
}

std::string SavedGameLocation(const GameHarness& game, const std::vector<std::string>& locations) {
    std::string bytes;
    for (const auto& [name, file] : ReadUserFiles(game))
        if (EndsWith(name, ".locsave")) bytes = file;
    // npos is the largest size_t, so the first hit is always smaller, while a name that is not
    // found yields npos and can never replace a hit.
    std::size_t first = std::string::npos;
    std::string found;
    for (const std::string& name : locations) {
        // A record begins with its class name's length and the name.
        const std::uint32_t length = static_cast<std::uint32_t>(name.size());
        // The four length bytes, in the machine's own byte order, stop a name from matching inside
        // a longer one: "TLocationB" is sought with length 10, so a record of an 11-letter name
        // starting the same way does not match.
        const std::size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&length), 4) + name);
        if (at < first) {
            first = at;
            found = name;
        }
    }
    return found;
}

bool NoUserFileSetAside(const GameHarness& game) {
    for (const std::string& file : game.UserFiles())
        if (file.find(".bad") != std::string::npos) return false;
    return true;
}

// Kinds of trophy without a counter give 0, the same as a counter that has not moved.
int TrophyCounter(const Tesmi::Trophy& trophy) {
    if (const auto* progress = dynamic_cast<const Tesmi::ProgressTrophy*>(&trophy)) return progress->GetTotal();
    if (const auto* sum = dynamic_cast<const Tesmi::TimeSumTrophy*>(&trophy)) return sum->GetTotal();
    if (const auto* each = dynamic_cast<const Tesmi::TimeEachTrophy*>(&trophy)) return each->GetTotal();
    return 0;
}

// The counter must stay the last field, since DigestBeyondSpeed cuts a row at its last space. A
// trophy that is not a TrophyBase shows 0 for both flags.
std::string TrophyRow(const Tesmi::Trophy& trophy) {
    const auto* base = dynamic_cast<const Tesmi::TrophyBase*>(&trophy);
    std::ostringstream out;
    out << trophy.GetId() << " " << (base && base->IsFinished()) << " " << (base && base->IsFailed()) << " "
        << TrophyCounter(trophy);
    return out.str();
}

ChapterDigest DigestBeyondSpeed(const ChapterDriver& driver, const GameHarness& game) {
    ChapterDigest digest = driver.Digest();
    if (const std::shared_ptr<Tesmi::PlayerProfile> profile = game.Profile())
        for (const auto& trophy : profile->mTrophies) {
            if (const auto* speed = dynamic_cast<const Tesmi::SpeedTrophy*>(trophy.get())) {
                // Only a finished speed trophy has its points taken off; an unfinished one is just
                // left out of the rows.
                if (speed->IsFinished()) digest.points -= speed->GetPoints();
                continue;
            }
            // A timed trophy's count follows the play time, which restarts at each Continue.
            std::string row = TrophyRow(*trophy);
            // Drops the counter and the space before it: a row ending in " 1 0 5" then ends in " 1
            // 0", so the flags are still compared.
            if (dynamic_cast<const Tesmi::TimeSumTrophy*>(trophy.get()) ||
                dynamic_cast<const Tesmi::TimeEachTrophy*>(trophy.get()))
                row = row.substr(0, row.rfind(' '));
            digest.trophies.push_back(row);
        }
    return digest;
}

}  // namespace TestSupport
