/*
 * Rebuilds one screen's count of found observations by going through the notebook's notes and
 * matching their locations against the given codes.
 */
#include "game/ObservationRecount.h"

#include <cstddef>
#include <cstring>

#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "shell/NotebookInfo.h"

namespace Tesmi {

void RecountObservationsFound(const GamesBase& screen, std::initializer_list<const char*> codes)
{
    const std::shared_ptr<PlayerProfile>& profile = GamesBase::GetCurrentProfile();
    const std::shared_ptr<GameStatsCollector> stats = profile ? profile->GetStatsCollector() : nullptr;
    const std::shared_ptr<sLevelInfo> level = stats ? stats->FindLevelInfo(screen.GetInstanceId()) : nullptr;
    TesmiAppBase* app = screen.GetApp();
    const NotebookInfo* notebook = app ? app->GetNotebookInfo() : nullptr;
    // Without a statistics record or a notebook, the old count stays as it is.
    if (!level || !notebook)
        return;
    const auto& locations = notebook->GetLocations();
    int found = 0;
    for (const sNotebookNote& note : notebook->GetNotes()) {
        if (!(note.mKind & NotebookInfo::kObservation) || note.mLocation < 0 ||
            static_cast<std::size_t>(note.mLocation) >= locations.size())
            continue;
        // Each matching code adds one, so the codes must differ: a code listed twice would count
        // its notes twice.
        for (const char* code : codes)
            if (locations[static_cast<std::size_t>(note.mLocation)].mCode == code)
                ++found;
    }
    // Set, not added to, so a repeated recount gives the same number.
    level->mObservationsFound = found;
}

}  // namespace Tesmi
