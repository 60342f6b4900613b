/*
 * Passes failed look-ups to one process-wide listener, unless the calling thread is inside an
 * Optional scope. An atomic flag mirrors whether a listener is set, so NoteMiss can leave before
 * taking the mutex.
 */
#include "core/LookupLog.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace Tesmi {
namespace LookupLog {
namespace {

std::atomic<bool> gListening{false};
std::mutex gMutex;
// A depth rather than a flag, so leaving an inner scope keeps the outer one in force.
thread_local int tOptionalDepth = 0;

Listener& TheListener() {
    static Listener listener;
    return listener;
}

}  // namespace

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::ScenePath: return "scene path";
    case Kind::Variable: return "variable";
    case Kind::Definition: return "definition";
    case Kind::Resource: return "resource";
    case Kind::Text: return "text";
    case Kind::File: return "file";
    }
    return "";
}

void SetListener(Listener listener) {
    std::lock_guard<std::mutex> lock(gMutex);
    gListening = static_cast<bool>(listener);
    TheListener() = std::move(listener);
}

Optional::Optional() { ++tOptionalDepth; }

Optional::~Optional() { --tOptionalDepth; }

void NoteMiss(Kind kind, const std::string& name) {
    if (!gListening || tOptionalDepth > 0) return;
    std::lock_guard<std::mutex> lock(gMutex);
    // Tested again under the mutex, since the listener may have been cleared after the flag was
    // read. It runs with the mutex held, so it must not call NoteMiss or SetListener itself.
    if (TheListener()) TheListener()(kind, name);
}

}  // namespace LookupLog
}  // namespace Tesmi
