#pragma once
// Look-ups that found nothing: scene paths, scene variables, descriptions,
// resource ids, text ids and files opened for reading. The places that look
// them up note each miss here; a listener (a test's walkthrough) collects
// them. Without a listener a note costs one atomic load.
#include <functional>
#include <string>

namespace Tesmi {
namespace LookupLog {

enum class Kind { ScenePath, Variable, Definition, Resource, Text, File };

// "scene path", "variable", "definition", "resource", "text", "file".
const char* KindName(Kind kind);

using Listener = std::function<void(Kind, const std::string&)>;

// While one lives, the misses of its thread are not noted: a look-up the
// caller makes of something the content may leave out (an optional setting
// read with its default, a loader's probe of another form of a file), whose
// absence is no gap. Scopes nest.
class Optional {
public:
    Optional();
    ~Optional();
    Optional(const Optional&) = delete;
    Optional& operator=(const Optional&) = delete;
};

// The listener that hears every later miss, from any thread (one at a time);
// an empty one stops listening.
void SetListener(Listener listener);
void NoteMiss(Kind kind, const std::string& name);

}  // namespace LookupLog
}  // namespace Tesmi
