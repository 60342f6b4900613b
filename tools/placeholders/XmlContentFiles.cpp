#include "XmlContentFiles.h"

#include <cstdio>

namespace Placeholders {
namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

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

const char* ElementName(ClipKind kind) {
    switch (kind) {
    case ClipKind::Clip: return "clip";
    case ClipKind::Image: return "Image";
    case ClipKind::Text: return "text";
    }
    return "";
}

std::string Attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + EscapeXml(value) + "\"";
}

// Shortest text that reads back as the same float.
std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

std::string Extra(const std::string& attributes) {
    return attributes.empty() ? std::string() : " " + attributes;
}

}  // namespace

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
    std::string xml = std::string(kDeclaration) + "<scene>\n  <root>\n";
    for (const ClipRow& clip : file.clips)
        xml += std::string("    <") + ElementName(clip.kind) + Attribute("name", clip.name) +
               Attribute("transx", Number(clip.x)) + Attribute("transy", Number(clip.y)) +
               Extra(clip.attributes) + "/>\n";
    xml += "  </root>\n  <variables>\n";
    for (const VariableRow& variable : file.variables)
        xml += "    <var" + Attribute("name", variable.name) + Attribute("value", variable.value) + "/>\n";
    return xml + "  </variables>\n</scene>\n";
}

}  // namespace Placeholders
