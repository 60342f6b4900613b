#pragma once
// An achievement of one player profile: it listens to the statistics events.
// Profiles store their trophies through pointers to this base; the trophy
// kinds derive from it.
#include "profile/StatsListener.h"

namespace Tesmi {

class Trophy : public StatsListener {
public:
    // The trophy's index in the catalogue; a profile holds one trophy per id.
    virtual int GetId() const = 0;

    template <class Archive>
    void serialize(Archive&, unsigned int) {}
};

}  // namespace Tesmi
