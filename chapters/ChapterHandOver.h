#pragma once
// A chapter's hand-over to the location that follows it. When that location
// cannot be made, the hand-over does not start: the chapter stays on the
// stack where the player can go on, and the log says which location is missing.
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

namespace Tesmi {

class GameApp;
class GamesBase;
class TCommand;
class TesmiAppBase;
class Widget;

// Whether the location of this class can be made; when not, logs that the
// hand-over from `from` stays. Ask it before anything of the hand-over runs.
bool HandOverCanStart(TesmiAppBase* app, const char* from, const std::string& next);

// A new location of this class, not yet pushed; null, logged as above, when
// it cannot be made.
std::shared_ptr<GamesBase> MakeHandOverLocation(TesmiAppBase* app, const char* from, const std::string& next);

// When the command finishes: `next` is pushed and `from` removed, and `from`
// is reported finished. The request made last runs first, so the removal is
// asked for before the push and `next` is on the stack before `from` goes.
// Nothing happens without a command.
void ReplaceWhenDone(const boost::shared_ptr<TCommand>& command, GameApp* app, GamesBase& from,
                     const std::shared_ptr<Widget>& next);

}  // namespace Tesmi
