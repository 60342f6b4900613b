/*
 * Builds each XML file as one string by appending to it, with no XML library and no state kept
 * between calls. The public functions walk the rows in table order and lean on small helpers for
 * attributes, tags and numbers; scenes also recurse through ClipXml for nested clips. Values given
 * to Attribute are escaped on the way, while Tag and Extra copy their text as it is, so their
 * callers must pass valid XML. Particle descriptions follow a Boost serialization archive, whose
 * order of elements matters.
 */
#include "XmlContentFiles.h"

#include <cstdio>
#include <utility>

namespace Placeholders {
namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// There is no default case, so a compiler that warns of unhandled enumerators points here when a
// kind is added. The last return covers values outside the enum.
const char* ElementName(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::Image: return "Image";
    case ResourceKind::Sound: return "Sound";
    case ResourceKind::Font: return "Font";
    case ResourceKind::Music: return "Music";
    case ResourceKind::Particle: return "Particle";
    }
    return "";
}

// The Element kind brings its own name, which is how scene tables write elements such as InfFader
// or particle without a kind for each.
std::string ElementName(const ClipRow& clip) {
    switch (clip.kind) {
    case ClipKind::Clip: return "clip";
    case ClipKind::Image: return "Image";
    case ClipKind::Text: return "text";
    case ClipKind::Element: return clip.element;
    }
    return "";
}

// Starts with a space so that calls can be chained straight after an element name. The value is
// escaped and the name is not: id with a&b gives id="a&amp;b".
std::string Attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + EscapeXml(value) + "\"";
}

// Shortest text that reads back as the same float.
std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// The text already holds whole attributes with their quotes, so escaping it here would break them.
// Empty text adds nothing, not even the space.
std::string Extra(const std::string& attributes) {
    return attributes.empty() ? std::string() : " " + attributes;
}

// A clip element at the indent, self-closing without children.
std::string ClipXml(const ClipRow& clip, const std::string& indent) {
    // Kept in a variable because the opening and closing tags must carry the same name.
    const std::string element = ElementName(clip);
    std::string xml = indent + "<" + element + Attribute("name", clip.name) + Attribute("transx", Number(clip.x)) +
                      Attribute("transy", Number(clip.y)) + Extra(clip.attributes);
    if (clip.children.empty()) return xml + "/>\n";
    xml += ">\n";
    // Children are written whole, in row order, two spaces deeper than their parent, before the
    // parent's closing tag.
    for (const ClipRow& child : clip.children) xml += ClipXml(child, indent + "  ");
    return xml + indent + "</" + element + ">\n";
}

// A float as the archive writes it: ten significant digits in exponent form.
std::string ArchiveFloat(float value) {
    char buffer[32];
    // One digit before the point and nine after: 0.5 becomes 5.000000000e-01. Nine significant
    // digits are enough to read any float back exactly, and the longest result fits well within
    // the buffer.
    std::snprintf(buffer, sizeof buffer, "%.9e", static_cast<double>(value));
    return buffer;
}

// The value is not escaped, since most callers pass numbers; text from a table must go through
// EscapeXml first.
std::string Tag(const std::string& indent, const std::string& name, const std::string& value) {
    return indent + "<" + name + ">" + value + "</" + name + ">\n";
}

// The caller gives the opening tag because the first item carries class attributes and the later
// ones do not.
std::string ColourXml(const std::string& indent, const char* open, std::uint32_t argb) {
    // Shifts pick the bytes of 0xAARRGGBB and scale them to 0 to 1. For 0xFFFFC040, red is 255 /
    // 255 = 1, green 192 / 255, about 0.753, blue 64 / 255, about 0.251, and opacity 1, which is
    // written last.
    auto channel = [&](int shift) { return ArchiveFloat(static_cast<float>((argb >> shift) & 0xFF) / 255.0f); };
    return indent + open + "\n" + Tag(indent + "\t", "r", channel(16)) + Tag(indent + "\t", "g", channel(8)) +
           Tag(indent + "\t", "b", channel(0)) + Tag(indent + "\t", "a", channel(24)) + indent + "</item>\n";
}

}  // namespace

// Each input character is looked at once, so the & of an added entity is not escaped again.
// Calling this twice on the same text would do so and turn &amp; into &amp;amp;. Apostrophes can
// stay, since attributes here are quoted with double quotes.
std::string EscapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string ResourceListXml(const ResourceListFile& file) {
    std::string xml = std::string(kDeclaration) + "<ResourceManifest>\n";
    for (const ResourceSection& section : file.sections) {
        xml += "  <Resources" + Attribute("id", section.id) + ">\n";
        for (const ResourceRow& row : section.resources)
            xml += std::string("    <") + ElementName(row.kind) + Attribute("id", row.id) +
                   Attribute("path", row.path) + Extra(row.options) + "/>\n";
        xml += "  </Resources>\n";
    }
    return xml + "</ResourceManifest>\n";
}

// A picture in an atlas may answer to several ids, each written as its own element. A set without
// atlases, like that of the wheels, gives just the root element.
std::string AtlasSetXml(const AtlasSetFile& file) {
    std::string xml = std::string(kDeclaration) + "<AtlasSet>\n";
    for (const AtlasRow& atlas : file.atlases) {
        xml += "  <Atlas" + Attribute("width", std::to_string(atlas.width)) +
               Attribute("height", std::to_string(atlas.height)) + ">\n";
        for (const AtlasImageRow& image : atlas.images) {
            xml += "    <Image" + Attribute("path", image.path) + Attribute("X", std::to_string(image.x)) +
                   Attribute("Y", std::to_string(image.y)) + ">\n";
            for (const std::string& id : image.ids) xml += "      <ID" + Attribute("id", id) + "/>\n";
            xml += "    </Image>\n";
        }
        xml += "  </Atlas>\n";
    }
    return xml + "</AtlasSet>\n";
}

std::string StringTableXml(const StringTableFile& file) {
    std::string xml = std::string(kDeclaration) + "<Dataroot>\n";
    for (const TextRow& row : file.rows)
        xml += "  <Row><Id>" + EscapeXml(row.key) + "</Id><String>" + EscapeXml(row.text) +
               "</String></Row>\n";
    return xml + "</Dataroot>\n";
}

std::string SceneXml(const SceneFile& file) {
    std::string xml = std::string(kDeclaration) + "<scene>\n";
    // The library is left out when empty, while root and variables are written even without rows.
    if (!file.library.empty()) {
        xml += "  <library>\n";
        for (const ClipRow& clip : file.library) xml += ClipXml(clip, "    ");
        xml += "  </library>\n";
    }
    xml += "  <root>\n";
    for (const ClipRow& clip : file.clips) xml += ClipXml(clip, "    ");
    xml += "  </root>\n  <variables>\n";
    for (const VariableRow& variable : file.variables)
        xml += "    <var" + Attribute("name", variable.name) + Attribute("value", variable.value) + "/>\n";
    // Structs share the variables element and follow the plain variables. Their values become
    // attributes of one element, so names within a struct must differ, as XML forbids a repeated
    // attribute.
    for (const StructRow& row : file.structs) {
        xml += "    <struct" + Attribute("name", row.name);
        for (const VariableRow& value : row.values) xml += Attribute(value.name.c_str(), value.value);
        xml += "/>\n";
    }
    return xml + "  </variables>\n</scene>\n";
}

// Boost's XML archives are read in sequence, so the elements must keep this order and these names;
// rows cannot be moved or dropped without changing the format that the reader expects.
std::string ParticleXml(const ParticleRow& row) {
    const std::string in = "\t";
    const std::string in2 = "\t\t";
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
        "<!DOCTYPE boost_serialization>\n"
        "<boost_serialization signature=\"serialization::archive\" version=\"18\">\n"
        "<thePSinfo class_id=\"0\" tracking_level=\"0\" version=\"5\">\n";
    xml += Tag(in, "mTextureName", EscapeXml(row.texture));
    // The float fields are split into two tables because the flag bRelative, written as a plain
    // integer, comes between them.
    const std::pair<const char*, float> head[] = {
        {"nEmission", row.emission},         {"fLifetime", row.lifetime},
        {"fParticleLifeMin", row.particleLifeMin}, {"fParticleLifeMax", row.particleLifeMax},
        {"fDirection", row.direction},       {"fSpread", row.spread}};
    for (const auto& [name, value] : head) xml += Tag(in, name, ArchiveFloat(value));
    xml += Tag(in, "bRelative", "0");
    const std::pair<const char*, float> motion[] = {
        {"fSpeedMin", row.speedMin},  {"fSpeedMax", row.speedMax},  {"fGravityMin", 0},
        {"fGravityMax", 0},           {"fRadialAccelMin", 0},       {"fRadialAccelMax", 0},
        {"fTangentialAccelMin", 0},   {"fTangentialAccelMax", 0},   {"fSizeStart", row.sizeStart},
        {"fSizeEnd", row.sizeEnd},    {"fSizeVar", 0},              {"fSpinStart", 0},
        {"fSpinEnd", 0},              {"fSpinVar", 0}};
    for (const auto& [name, value] : motion) xml += Tag(in, name, ArchiveFloat(value));
    // Four colour keys of which the first two are used.
    xml += in + "<m_colors>\n" + Tag(in2, "count", "4");
    // Boost writes the class attributes on the first object of a class only, so the three later
    // colours use a bare item tag.
    xml += ColourXml(in2, "<item class_id=\"1\" tracking_level=\"0\" version=\"0\">", row.startColour);
    xml += ColourXml(in2, "<item>", row.endColour);
    xml += ColourXml(in2, "<item>", 0);
    xml += ColourXml(in2, "<item>", 0);
    xml += in + "</m_colors>\n";
    xml += in + "<m_colTimePeriods>\n" + Tag(in2, "count", "2") + Tag(in2, "item", ArchiveFloat(1.0f / 3.0f)) +
           Tag(in2, "item", ArchiveFloat(0.5f)) + in + "</m_colTimePeriods>\n";
    xml += Tag(in, "m_colorsActive", "2") + Tag(in, "fColorVar", ArchiveFloat(0)) + Tag(in, "fAlphaVar", ArchiveFloat(0));
    xml += Tag(in, "mbAdditiveBlend", row.additive ? "1" : "0");
    xml += in + "<vecLocation class_id=\"2\" tracking_level=\"0\" version=\"0\">\n" + Tag(in2, "x", ArchiveFloat(0)) +
           Tag(in2, "y", ArchiveFloat(0)) + in + "</vecLocation>\n";
    // Both point lists are empty but still written, because the reader expects them in their
    // place.
    for (const char* points : {"mPolygonClipPoints", "mWayPoints"})
        xml += in + "<" + points + ">\n" + Tag(in2, "count", "0") + Tag(in2, "item_version", "0") + in + "</" +
               points + ">\n";
    xml += Tag(in, "mPlayMode", "0") + Tag(in, "mPlayTime", ArchiveFloat(0)) + Tag(in, "m_emiterShape", "0") +
           Tag(in, "m_shapeSizeA", ArchiveFloat(0)) + Tag(in, "m_shapeSizeB", ArchiveFloat(0)) +
           Tag(in, "m_soundStartPath", "") + Tag(in, "m_soundEndPath", "") + Tag(in, "m_loopedSound", "0") +
           Tag(in, "m_delaySoundStart", ArchiveFloat(0));
    return xml + "</thePSinfo>\n</boost_serialization>\n";
}

}  // namespace Placeholders
