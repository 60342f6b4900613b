#pragma once
// An achievement of one player profile. Profiles store their trophies through
// pointers to this base; the trophy kinds derive from it.
namespace Tesmi {

class Trophy {
public:
    virtual ~Trophy() = default;

    template <class Archive>
    void serialize(Archive&, unsigned int) {}
};

}  // namespace Tesmi
