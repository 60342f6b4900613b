/*
 * Holds one particle effect as plain data and carries it to and from Boost archives. One serialize
 * template both saves and loads, so the order of its statements is the layout of a record, and the
 * version number picks the branches for older records. The two point lists pass through a thin
 * wrapper with its own save and load. The read functions fill a fresh description and hand it over
 * after success.
 */
#pragma once
// The description of a particle effect and its archive form (class version 5;
// versions 0 to 5 are read). Every field starts at zero so that a description
// that fails to read leaves nothing half-set.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/serialization/array.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

#include "animation/FlarnTypes.h"
#include "animation/SavedFlag.h"
#include "core/TPoint.h"
#include "scenegraph/SaveArchive.h"

namespace FLARN {

using Tesmi::SaveIArchive;
using Tesmi::SaveOArchive;
using Tesmi::SerializeFlag;
using Tesmi::TPoint;

using PointList = std::vector<TPoint<int>>;

// A new member needs a place in serialize behind a higher class version, and one in operator==,
// which lists the members by hand.
struct TFlarnParticleSystemInfo {
    std::string mTextureName;
    float nEmission = 0;
    float fLifetime = 0;
    float fParticleLifeMin = 0, fParticleLifeMax = 0;
    float fDirection = 0;
    float fSpread = 0;
    bool bRelative = false;
    float fSpeedMin = 0, fSpeedMax = 0;
    float fGravityMin = 0, fGravityMax = 0;
    float fRadialAccelMin = 0, fRadialAccelMax = 0;
    float fTangentialAccelMin = 0, fTangentialAccelMax = 0;
    float fSizeStart = 0, fSizeEnd = 0, fSizeVar = 0;
    float fSpinStart = 0, fSpinEnd = 0, fSpinVar = 0;
    flarnColor m_colors[4];
    float m_colTimePeriods[2] = {0, 0};
    std::int32_t m_colorsActive = 0;
    float fColorVar = 0, fAlphaVar = 0;
    std::string m_soundStartPath, m_soundEndPath;
    bool m_loopedSound = false;
    float m_delaySoundStart = 0;
    bool mbAdditiveBlend = false;
    flarnVector vecLocation;
    PointList mPolygonClipPoints;
    PointList mWayPoints;
    std::int32_t mPlayMode = 0;
    float mPlayTime = 0;
    std::int32_t m_emiterShape = 0;
    float m_shapeSizeA = 0, m_shapeSizeB = 0;

    // The number of colour keys that the simulation may use: 2..4.
    static constexpr std::int32_t kMinColors = 2;
    // Also the loop bound of operator==, so it must match the length of m_colors.
    static constexpr std::int32_t kMaxColors = 4;

    template <class Archive>
    void serialize(Archive& ar, unsigned version);

    // Compares floats exactly, so a NaN in a float member makes a description unequal even to
    // itself. All four colours count, also those past m_colorsActive.
    bool operator==(const TFlarnParticleSystemInfo& o) const;
};

// The point lists in the standard collection layout (count, item version,
// items), read item by item so that a count larger than the input allocates
// nothing ahead of the items actually present.
struct PointListItems {
    // Borrowed, not owned: the list must outlive the archive call that uses the wrapper.
    PointList* points;
};

template <class Archive>
void save(Archive& ar, const PointListItems& list, unsigned)
{
    const boost::serialization::collection_size_type count(list.points->size());
    const boost::serialization::item_version_type itemVersion(0);
    ar << boost::serialization::make_nvp("count", count);
    ar << boost::serialization::make_nvp("item_version", itemVersion);
    for (const TPoint<int>& p : *list.points)
        ar << boost::serialization::make_nvp("item", p);
}

// Replaces the contents of the list. The item version is read to keep the stream in step and has
// no other use here.
template <class Archive>
void load(Archive& ar, PointListItems& list, unsigned)
{
    boost::serialization::collection_size_type count(0);
    boost::serialization::item_version_type itemVersion(0);
    ar >> boost::serialization::make_nvp("count", count);
    ar >> boost::serialization::make_nvp("item_version", itemVersion);
    // A point counts as two 32-bit numbers, 8 bytes, so a count of 1000 needs 8000 bytes of input.
    // The check is compiled for the binary archive alone; in XML a count that is too large ends in
    // a failed read once the items run out.
    if constexpr (std::is_same_v<Archive, SaveIArchive>)
        ar.CheckCount(count, 2 * sizeof(std::int32_t));
    list.points->clear();
    for (std::size_t i = 0; i < count; ++i) {
        TPoint<int> p;
        ar >> boost::serialization::make_nvp("item", p);
        list.points->push_back(p);
    }
}

template <class Archive>
void serialize(Archive& ar, PointListItems& list, unsigned version)
{
    boost::serialization::split_free(ar, list, version);
}

template <class Archive>
void TFlarnParticleSystemInfo::serialize(Archive& ar, unsigned version)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("mTextureName", mTextureName);
    // Before version 3 this value was saved as a whole number under another element name, so it
    // passes through a local integer.
    if (version >= 3) {
        ar& make_nvp("nEmission", nEmission);
    } else {
        std::int32_t emission = static_cast<std::int32_t>(nEmission);
        ar& make_nvp("emission", emission);
        nEmission = static_cast<float>(emission);
    }
    ar& make_nvp("fLifetime", fLifetime) & make_nvp("fParticleLifeMin", fParticleLifeMin) &
        make_nvp("fParticleLifeMax", fParticleLifeMax) & make_nvp("fDirection", fDirection) &
        make_nvp("fSpread", fSpread);
    SerializeFlag(ar, "bRelative", bRelative);
    ar& make_nvp("fSpeedMin", fSpeedMin) &
        make_nvp("fSpeedMax", fSpeedMax) & make_nvp("fGravityMin", fGravityMin) &
        make_nvp("fGravityMax", fGravityMax) & make_nvp("fRadialAccelMin", fRadialAccelMin) &
        make_nvp("fRadialAccelMax", fRadialAccelMax) & make_nvp("fTangentialAccelMin", fTangentialAccelMin) &
        make_nvp("fTangentialAccelMax", fTangentialAccelMax) & make_nvp("fSizeStart", fSizeStart) &
        make_nvp("fSizeEnd", fSizeEnd) & make_nvp("fSizeVar", fSizeVar) & make_nvp("fSpinStart", fSpinStart) &
        make_nvp("fSpinEnd", fSpinEnd) & make_nvp("fSpinVar", fSpinVar);
    // Versions 0 and 1 held two colours and neither periods nor an active count, so those are
    // filled in here. m_colors[2] and m_colors[3] keep what they had.
    if (version <= 1) {
        ar& make_nvp("m_colors[0]", m_colors[0]) & make_nvp("m_colors[1]", m_colors[1]);
        m_colTimePeriods[0] = 0.33333334f;
        m_colTimePeriods[1] = 0.5f;
        m_colorsActive = 2;
    } else if (version <= 4) {
        // Versions 2 to 4 saved each colour and period as an element of its own; version 5 saves
        // the arrays whole.
        for (flarnColor& c : m_colors)
            ar& make_nvp("m_colors[i]", c);
        for (float& p : m_colTimePeriods)
            ar& make_nvp("m_colTimePeriods[i]", p);
    } else {
        ar& make_nvp("m_colors", m_colors) & make_nvp("m_colTimePeriods", m_colTimePeriods);
    }
    if (version >= 2)
        ar& make_nvp("m_colorsActive", m_colorsActive);
    // Comes after both ways of setting the count, so a loaded description stays within 2 to 4: a
    // saved 0 becomes 2 and a saved 9 becomes 4. Saving writes the value as it is.
    if constexpr (Archive::is_loading::value) {
        if (m_colorsActive < kMinColors) m_colorsActive = kMinColors;
        if (m_colorsActive > kMaxColors) m_colorsActive = kMaxColors;
    }
    PointListItems clipPoints{&mPolygonClipPoints};
    PointListItems wayPoints{&mWayPoints};
    ar& make_nvp("fColorVar", fColorVar) & make_nvp("fAlphaVar", fAlphaVar);
    SerializeFlag(ar, "mbAdditiveBlend", mbAdditiveBlend);
    ar& make_nvp("vecLocation", vecLocation) &
        make_nvp("mPolygonClipPoints", clipPoints) & make_nvp("mWayPoints", wayPoints) &
        make_nvp("mPlayMode", mPlayMode) & make_nvp("mPlayTime", mPlayTime);
    // A version 0 record leaves these three untouched; they are zero when the description is
    // fresh.
    if (version >= 1)
        ar& make_nvp("m_emiterShape", m_emiterShape) & make_nvp("m_shapeSizeA", m_shapeSizeA) &
            make_nvp("m_shapeSizeB", m_shapeSizeB);
    if (version >= 4) {
        ar& make_nvp("m_soundStartPath", m_soundStartPath) & make_nvp("m_soundEndPath", m_soundEndPath);
        SerializeFlag(ar, "m_loopedSound", m_loopedSound);
        ar& make_nvp("m_delaySoundStart", m_delaySoundStart);
    } else {
        // Older records have no sound fields, so they are reset here in case the object held some
        // before loading.
        m_soundStartPath.clear();
        m_soundEndPath.clear();
        m_loopedSound = false;
        m_delaySoundStart = 0;
    }
}

// Reads "thePSinfo" from an XML archive, with its header; false when the file
// does not open or anything goes wrong. `out` changes only on success.
bool ReadDescriptionXml(TFlarnParticleSystemInfo& out, const std::string& path);
// The same from a binary archive.
bool ReadDescriptionBinary(TFlarnParticleSystemInfo& out, const std::string& path);
// XML first, then binary; on failure, why it failed goes to `error` when one
// is given.
bool ReadDescription(TFlarnParticleSystemInfo& out, const std::string& path, std::string* error = nullptr);
// Writes "thePSinfo" at version 5; false when the file cannot be written.
bool WriteDescription(const TFlarnParticleSystemInfo& info, const std::string& path, bool binary);

}  // namespace FLARN

// The version is stored with the data and comes back as serialize's version argument, so a change
// of layout needs a higher number and a branch for the old one. The wrapper is stored without
// class information or tracking: with tracking, its short-lived stack address could be taken for
// an object already seen.
BOOST_CLASS_VERSION(FLARN::TFlarnParticleSystemInfo, 5)
BOOST_CLASS_IMPLEMENTATION(FLARN::PointListItems, boost::serialization::object_serializable)
BOOST_CLASS_TRACKING(FLARN::PointListItems, boost::serialization::track_never)
