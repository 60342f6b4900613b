#pragma once
// The observations a screen found before its saved game was written, counted
// again after the read: the statistics' record of the screen is not saved,
// and the finds are kept in the notebook alone.
#include <initializer_list>

namespace Tesmi {

class GamesBase;

// Sets the screen's record of observations found to the notebook's
// observations at those location codes.
void RecountObservationsFound(const GamesBase& screen, std::initializer_list<const char*> codes);

}  // namespace Tesmi
