#include "animation/TFlarnParticleSystemInfo.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <istream>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "resources/ipakstream.h"

namespace FLARN {

using namespace Tesmi;

namespace {

// Reads the whole file through the file layer into a fresh description and hands it over only when the whole item
// was read; any error, from the archive or elsewhere, is a failure.
template <class InArchive>
bool ReadWith(TFlarnParticleSystemInfo& out, const std::string& path)
{
    ipakstream buffer;
    if (!buffer.Open(path))
        return false;
    // The archives want a stream that syncs and seeks; the file's bytes are
    // handed to one that does.
    std::istringstream in(std::string(std::istreambuf_iterator<char>(&buffer), {}), std::ios::binary);
    try {
        TFlarnParticleSystemInfo info;
        InArchive ar(in);
        ar >> boost::serialization::make_nvp("thePSinfo", info);
        out = std::move(info);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

bool TFlarnParticleSystemInfo::operator==(const TFlarnParticleSystemInfo& o) const
{
    auto colorsEqual = [&] {
        for (int i = 0; i < kMaxColors; ++i)
            if (!(m_colors[i] == o.m_colors[i])) return false;
        return true;
    };
    return mTextureName == o.mTextureName && nEmission == o.nEmission && fLifetime == o.fLifetime &&
           fParticleLifeMin == o.fParticleLifeMin && fParticleLifeMax == o.fParticleLifeMax &&
           fDirection == o.fDirection && fSpread == o.fSpread && bRelative == o.bRelative &&
           fSpeedMin == o.fSpeedMin && fSpeedMax == o.fSpeedMax && fGravityMin == o.fGravityMin &&
           fGravityMax == o.fGravityMax && fRadialAccelMin == o.fRadialAccelMin &&
           fRadialAccelMax == o.fRadialAccelMax && fTangentialAccelMin == o.fTangentialAccelMin &&
           fTangentialAccelMax == o.fTangentialAccelMax && fSizeStart == o.fSizeStart && fSizeEnd == o.fSizeEnd &&
           fSizeVar == o.fSizeVar && fSpinStart == o.fSpinStart && fSpinEnd == o.fSpinEnd &&
           fSpinVar == o.fSpinVar && colorsEqual() && m_colTimePeriods[0] == o.m_colTimePeriods[0] &&
           m_colTimePeriods[1] == o.m_colTimePeriods[1] && m_colorsActive == o.m_colorsActive &&
           fColorVar == o.fColorVar && fAlphaVar == o.fAlphaVar && m_soundStartPath == o.m_soundStartPath &&
           m_soundEndPath == o.m_soundEndPath && m_loopedSound == o.m_loopedSound &&
           m_delaySoundStart == o.m_delaySoundStart && mbAdditiveBlend == o.mbAdditiveBlend &&
           vecLocation == o.vecLocation && mPolygonClipPoints == o.mPolygonClipPoints &&
           mWayPoints == o.mWayPoints && mPlayMode == o.mPlayMode && mPlayTime == o.mPlayTime &&
           m_emiterShape == o.m_emiterShape && m_shapeSizeA == o.m_shapeSizeA && m_shapeSizeB == o.m_shapeSizeB;
}

bool ReadDescriptionXml(TFlarnParticleSystemInfo& out, const std::string& path)
{
    return ReadWith<boost::archive::xml_iarchive>(out, path);
}

bool ReadDescriptionBinary(TFlarnParticleSystemInfo& out, const std::string& path)
{
    return ReadWith<SaveIArchive>(out, path);
}

bool ReadDescription(TFlarnParticleSystemInfo& out, const std::string& path)
{
    return ReadDescriptionXml(out, path) || ReadDescriptionBinary(out, path);
}

bool WriteDescription(const TFlarnParticleSystemInfo& info, const std::string& path, bool binary)
{
    std::ofstream file(path, binary ? std::ios::binary | std::ios::out : std::ios::out);
    if (!file)
        return false;
    try {
        if (binary) {
            SaveOArchive ar(file);
            ar << boost::serialization::make_nvp("thePSinfo", info);
        } else {
            boost::archive::xml_oarchive ar(file);
            ar << boost::serialization::make_nvp("thePSinfo", info);
        }
    } catch (...) {
        return false;
    }
    file.flush();
    return static_cast<bool>(file);
}

}  // namespace FLARN
