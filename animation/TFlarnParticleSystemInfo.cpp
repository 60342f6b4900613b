#include "animation/TFlarnParticleSystemInfo.h"

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "resources/ipakstream.h"
#include "scenegraph/ArchiveInput.h"

namespace FLARN {

using namespace Tesmi;

namespace {

// The whole file, read through the file layer in one read and taken in one
// copy; false when it does not open.
bool ReadFileText(const std::string& path, std::string& text)
{
    ipakstream buffer;
    if (!buffer.Open(path))
        return false;
    text.resize(buffer.GetSize());
    if (!text.empty())
        buffer.sgetn(&text[0], static_cast<std::streamsize>(text.size()));
    return true;
}

// Reads "thePSinfo" from the text into a fresh description and hands it over
// only when the whole item was read; any error is a failure. The archive reads
// from a seekable copy so that every count can be checked against the bytes
// left. The XML archive's closing element is not checked here (the caller
// checks every element name).
template <class InArchive>
bool ReadWith(TFlarnParticleSystemInfo& out, const std::string& text, unsigned flags)
{
    std::istringstream in(text, std::ios::binary);
    try {
        TFlarnParticleSystemInfo info;
        ReadFromArchive<InArchive>(
            in, flags, [&info](InArchive& ar) { ar >> boost::serialization::make_nvp("thePSinfo", info); });
        out = std::move(info);
        return true;
    } catch (...) {
        return false;
    }
}

bool IsNameChar(char c) { return c != '>' && c != '/' && !std::isspace(static_cast<unsigned char>(c)); }

// Hands each element name of an XML text to `visit` in document order, end
// tags marked with a leading "/"; declarations and processing instructions are
// left out. Stops, returning false, when `visit` does.
template <class Visit>
bool ForEachTagName(const std::string& xml, Visit visit)
{
    for (std::size_t i = xml.find('<'); i != std::string::npos; i = xml.find('<', i + 1)) {
        std::size_t j = i + 1;
        if (j < xml.size() && (xml[j] == '?' || xml[j] == '!'))
            continue;
        const std::size_t start = j;
        if (j < xml.size() && xml[j] == '/')
            ++j;
        while (j < xml.size() && IsNameChar(xml[j]))
            ++j;
        if (!visit(std::string_view(xml).substr(start, j - start)))
            return false;
    }
    return true;
}

std::vector<std::string> TagNames(const std::string& xml)
{
    std::vector<std::string> names;
    ForEachTagName(xml, [&names](std::string_view name) {
        names.emplace_back(name);
        return true;
    });
    return names;
}

std::vector<std::string> WrittenTagNames(const TFlarnParticleSystemInfo& info)
{
    std::ostringstream expected;
    {
        boost::archive::xml_oarchive ar(expected);
        ar << boost::serialization::make_nvp("thePSinfo", info);
    }
    return TagNames(expected.str());
}

// The element names the archive writes for a description. They depend only on
// how many points its two lists hold (every other member is one element or an
// array of fixed length, and written text never holds a "<"), so those of
// short lists are made once for each pair of counts and kept for the run.
std::shared_ptr<const std::vector<std::string>> ExpectedTagNames(const TFlarnParticleSystemInfo& info)
{
    constexpr std::size_t kKeptPoints = 16;
    const std::pair<std::size_t, std::size_t> counts(info.mPolygonClipPoints.size(), info.mWayPoints.size());
    if (counts.first > kKeptPoints || counts.second > kKeptPoints)
        return std::make_shared<const std::vector<std::string>>(WrittenTagNames(info));
    static std::mutex mutex;
    static std::map<std::pair<std::size_t, std::size_t>, std::shared_ptr<const std::vector<std::string>>> kept;
    const std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<const std::vector<std::string>>& names = kept[counts];
    if (!names)
        names = std::make_shared<const std::vector<std::string>>(WrittenTagNames(info));
    return names;
}

// The archive's own tag check reads past the expected name when a tag in the
// file is longer, so the names are checked here instead: the text must name
// its elements exactly as the description read from it is written.
bool HasExpectedTags(const std::string& xml, const TFlarnParticleSystemInfo& info)
{
    const std::shared_ptr<const std::vector<std::string>> expected = ExpectedTagNames(info);
    std::size_t at = 0;
    return ForEachTagName(xml, [&](std::string_view name) {
               return at < expected->size() && (*expected)[at++] == name;
           }) &&
           at == expected->size();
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

namespace {

// Reads an XML archive from the file's text; `out` changes only on success.
bool ReadXmlText(TFlarnParticleSystemInfo& out, const std::string& text)
{
    TFlarnParticleSystemInfo info;
    if (!ReadWith<boost::archive::xml_iarchive>(info, text, boost::archive::no_xml_tag_checking))
        return false;
    try {
        if (!HasExpectedTags(text, info))
            return false;
    } catch (...) {
        return false;
    }
    out = std::move(info);
    return true;
}

// Reads a binary archive from the file's bytes; `out` changes only on success.
bool ReadBinaryText(TFlarnParticleSystemInfo& out, const std::string& text)
{
    return ReadWith<SaveIArchive>(out, text, 0);
}

}  // namespace

bool ReadDescriptionXml(TFlarnParticleSystemInfo& out, const std::string& path)
{
    std::string text;
    return ReadFileText(path, text) && ReadXmlText(out, text);
}

bool ReadDescriptionBinary(TFlarnParticleSystemInfo& out, const std::string& path)
{
    std::string text;
    return ReadFileText(path, text) && ReadBinaryText(out, text);
}

// The file is read once and tried as XML, then as binary.
bool ReadDescription(TFlarnParticleSystemInfo& out, const std::string& path, std::string* error)
{
    std::string text;
    const char* reason = nullptr;
    if (!ReadFileText(path, text))
        reason = "the file does not open";
    else if (!ReadXmlText(out, text) && !ReadBinaryText(out, text))
        reason = "it is damaged or no particle description";
    if (reason && error)
        *error = reason;
    return !reason;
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
