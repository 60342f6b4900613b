/*
 * Passes noted texts to one listener and tags each with its thread's current owner name.
 */
#include "core/ShownTextLog.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace Tesmi {
namespace ShownTextLog {
namespace {

std::atomic<bool> gListening{false};
std::mutex gMutex;
thread_local std::string tOwner;

Listener& TheListener() {
    static Listener listener;
    return listener;
}

}  // namespace

Owner::Owner(const std::string& owner) : mOuter(std::move(tOwner)) { tOwner = owner; }

Owner::~Owner() { tOwner = std::move(mOuter); }

void SetListener(Listener listener) {
    std::lock_guard<std::mutex> lock(gMutex);
    gListening = static_cast<bool>(listener);
    TheListener() = std::move(listener);
}

void Note(const std::string& id, const std::wstring& text, bool fromTable) {
    if (!gListening || text.empty()) return;
    std::lock_guard<std::mutex> lock(gMutex);
    // Tested again because the listener may have been cleared before the lock was taken. It runs
    // with the mutex held, so it must not call SetListener or note a text itself.
    if (TheListener()) TheListener()({id, text, fromTable, tOwner});
}

}  // namespace ShownTextLog
}  // namespace Tesmi
