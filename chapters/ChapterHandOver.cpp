/*
 * Passes play from one chapter to the next in three steps: ask whether the next location can be
 * made, make it, then tie the swap of screens to the end of a command. The first two log the same
 * message when they fail, and a caller that gets false or null should leave the running chapter as
 * it is.
 */
#include "chapters/ChapterHandOver.h"

#include "core/DebugLog.h"
#include "scenegraph/TCommand.h"
#include "game/GamesBase.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"

namespace Tesmi {

namespace {

void LogMissing(const char* from, const std::string& next) {
    const std::string text = std::string("the hand-over from ") + (from ? from : "?") + " stays: no location " +
                             next + " can be made";
    WriteLogLine(kLogError, text.c_str());
    DebugPrintf("%s\n", text.c_str());
}

}  // namespace

bool HandOverCanStart(TesmiAppBase* app, const char* from, const std::string& next) {
    auto* game = dynamic_cast<GameApp*>(app);
    // An application that is not a GameApp counts as a missing location, so it is logged too.
    if (game && HasLocationMaker(next)) return true;
    LogMissing(from, next);
    return false;
}

std::shared_ptr<GamesBase> MakeHandOverLocation(TesmiAppBase* app, const char* from, const std::string& next) {
    auto* game = dynamic_cast<GameApp*>(app);
    std::shared_ptr<GamesBase> location = game ? MakeLocationByName(*game, next) : nullptr;
    if (!location) LogMissing(from, next);
    return location;
}

void ReplaceWhenDone(const boost::shared_ptr<TCommand>& command, GameApp* app, GamesBase& from,
                     const std::shared_ptr<Widget>& next) {
    if (!command) return;
    // The callbacks hold `from` as a bare pointer, so it must live until the command finishes;
    // `next` is kept alive by its callback.
    GamesBase* const leaving = &from;
    command->AddFinishCallback([leaving, app] {
        if (app) app->RemoveScreenLater(app->FindScreen(leaving));
    });
    command->AddFinishCallback([app, next] {
        if (app && next) app->PushScreenLater(next);
    });
    command->AddFinishCallback([leaving] { leaving->StatsGameFinished(true); });
}

}  // namespace Tesmi
