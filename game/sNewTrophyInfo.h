#pragma once
// One queued trophy announcement: the trophy's display name and the seconds
// left before its pop-up may show (exactly 0 once it has been shown).
#include <string>

#include <boost/serialization/export.hpp>
#include <boost/serialization/string.hpp>

namespace Tesmi {

struct sNewTrophyInfo {
    static constexpr float kInitialDelay = 1.0f;

    sNewTrophyInfo() = default;
    sNewTrophyInfo(std::wstring name, float delay) : mName(std::move(name)), mDelay(delay) {}
    virtual ~sNewTrophyInfo() = default;

    std::wstring mName;
    float mDelay = kInitialDelay;

    // Saved delay first, then the name.
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& mDelay& mName;
    }
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::sNewTrophyInfo, "sNewTrophyInfo")
