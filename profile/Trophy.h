#pragma once
// An achievement of one player profile: it listens to the statistics events.
// Profiles store their trophies through pointers to this base; the trophy
// kinds derive from it.
#include "profile/StatsListener.h"

#include <vector>

namespace Tesmi {

class Trophy : public StatsListener {
public:
    Trophy();
    Trophy(const Trophy& other);
    Trophy& operator=(const Trophy&) = default;
    ~Trophy() override;

    // The trophy's index in the catalogue; a profile holds one trophy per id.
    virtual int GetId() const = 0;

    template <class Archive>
    void serialize(Archive&, unsigned int) {}

    // While one exists, every trophy made is noted. The archive library
    // makes a stored trophy before it reads the trophy's record and loses it
    // when that record is damaged, since nothing owns it yet; after a failed
    // read, and once the partly read profile is gone, DeleteUnowned deletes
    // the trophies that are still alive. Main thread only.
    class LoadScope {
    public:
        LoadScope();
        ~LoadScope();
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;

        void DeleteUnowned();

    private:
        friend class Trophy;
        std::vector<Trophy*> mMade;
        LoadScope* mOuter;
    };

private:
    static LoadScope* sLoadScope;
};

}  // namespace Tesmi
