#pragma once
// The hint button checked as a player sees it in a chapter.
#include "support/GameHarness.h"

#include <string>

namespace TestSupport {

// The hint button, once ready and with the chapter's texts closed, puts a
// new hint effect on the object of the current sub-location (effects already
// there, a pick-up's, do not count).
void ExpectHintAt(GameHarness& g, const std::string& object);

}  // namespace TestSupport
