// Every text a scene draws on a picture of its own (a dialog's panel, a
// question page, a button's plate) fits that picture: its lines, wrapped as
// the game wraps them and measured with the game's font, lie within the
// picture's width.
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/ImageLib.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

std::string DataPath(const std::string& relative) { return TestSupport::DemoDataFolder() + "/" + relative; }

std::wstring Wide(const std::string& utf8) {
    // The tables' texts are ASCII but for a few letters; those count as one glyph each.
    std::wstring out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<wchar_t>(c);
        } else if ((c & 0xC0) != 0x80) {
            out += L'?';
        }
    }
    return out;
}

std::string Attribute(const std::string& tag, const char* name) {
    const std::regex pattern(std::string("\\s") + name + "=\"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(tag, m, pattern) ? m[1].str() : std::string();
}

float Number(const std::string& tag, const char* name) {
    const std::string value = Attribute(tag, name);
    return value.empty() ? 0.0f : std::stof(value);
}

// One element of a scene file with the elements inside it.
struct Node {
    std::string kind;
    std::string tag;
    std::vector<Node> children;
};

// The elements of an XML text, nested as written (declarations and comments left out).
Node ReadTree(const std::string& xml) {
    Node root;
    std::vector<Node*> open{&root};
    const std::regex tags("<(/?)([A-Za-z_][A-Za-z0-9_]*)([^>]*?)(/?)>");
    for (std::sregex_iterator it(xml.begin(), xml.end(), tags), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (!m[1].str().empty()) {
            if (open.size() > 1) open.pop_back();
            continue;
        }
        open.back()->children.push_back({m[2].str(), m[3].str(), {}});
        if (m[4].str().empty()) open.push_back(&open.back()->children.back());
    }
    return root;
}

struct Tables {
    std::map<std::string, std::string> texts;        // text id -> text
    std::map<std::string, std::string> imagePaths;   // image id -> file
    std::map<std::string, std::string> fontPaths;    // font id -> file
};

Tables ReadTables() {
    Tables t;
    const std::regex row("<Id>([^<]*)</Id><String>([^<]*)</String>");
    const std::regex image("<Image id=\"([^\"]+)\" path=\"([^\"]+)\"");
    const std::regex font("<Font id=\"([^\"]+)\" path=\"([^\"]+)\"");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataPath("properties"))) {
        if (entry.path().extension() != ".xml") continue;
        const std::string text = TestSupport::ReadFile(entry.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it)
            t.texts[(*it)[1]] = (*it)[2];
        for (std::sregex_iterator it(text.begin(), text.end(), image), end; it != end; ++it)
            t.imagePaths[(*it)[1]] = (*it)[2];
        for (std::sregex_iterator it(text.begin(), text.end(), font), end; it != end; ++it)
            t.fontPaths[(*it)[1]] = (*it)[2];
    }
    return t;
}

// A text on a picture, with what it says and where both lie.
struct Placed {
    std::string scene;
    std::string name;
    std::string textId;
    std::string fontId;
    float x, y, wrap;
    std::string imageId;
    float imageX, imageY;
};

// Texts whose picture is a sibling element drawn around the text's point.
void CollectTextsOnPictures(const Node& node, const std::string& scene, std::vector<Placed>& out) {
    for (const Node& text : node.children) {
        if (text.kind != "text") continue;
        for (const Node& picture : node.children) {
            if (picture.kind != "ImageEx" && picture.kind != "Image") continue;
            out.push_back({scene, Attribute(text.tag, "name"), Attribute(text.tag, "sText"), Attribute(text.tag, "sFont"),
                           Number(text.tag, "transx"), Number(text.tag, "transy"), Number(text.tag, "WordWrap"),
                           Attribute(picture.tag, "Path"), Number(picture.tag, "transx"),
                           Number(picture.tag, "transy")});
        }
    }
    for (const Node& child : node.children) CollectTextsOnPictures(child, scene, out);
}

TEST(TextsFitTheirBoxes, EveryTextOnAPictureFitsItsPicture) {
    const Tables tables = ReadTables();
    std::vector<Placed> placed;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataPath("properties"))) {
        if (entry.path().extension() != ".xml") continue;
        const std::string xml = TestSupport::ReadFile(entry.path().string());
        if (xml.find("<text ") == std::string::npos) continue;
        CollectTextsOnPictures(ReadTree(xml), entry.path().filename().string(), placed);
    }
    std::map<std::string, std::unique_ptr<Tesmi::SimpleFont>> fonts;
    int checked = 0;
    for (const Placed& p : placed) {
        const auto imagePath = tables.imagePaths.find(p.imageId);
        if (imagePath == tables.imagePaths.end()) continue;  // an atlas region: no picture of its own
        const auto picture = Tesmi::ImageLib::LoadImageByExtension(DataPath(imagePath->second), false);
        ASSERT_NE(picture, nullptr) << imagePath->second;
        const float halfWidth = static_cast<float>(picture->mWidth) / 2, halfHeight = static_cast<float>(picture->mHeight) / 2;
        // Only a text whose point lies on the picture is drawn on it.
        if (std::fabs(p.x - p.imageX) > halfWidth || std::fabs(p.y - p.imageY) > halfHeight) continue;
        SCOPED_TRACE(p.scene + ": " + p.name + " (" + p.textId + ") on " + p.imageId);
        const std::string id = p.textId.rfind("L#", 0) == 0 ? p.textId.substr(2) : p.textId;
        if (id.empty()) continue;  // filled in at run time
        const auto text = tables.texts.find(id);
        ASSERT_NE(text, tables.texts.end()) << "no table holds the text";
        const auto fontPath = tables.fontPaths.find(p.fontId);
        ASSERT_NE(fontPath, tables.fontPaths.end()) << "no resource list holds the font " << p.fontId;
        std::unique_ptr<Tesmi::SimpleFont>& font = fonts[p.fontId];
        if (!font) {
            font = std::make_unique<Tesmi::SimpleFont>();
            // The glyph picture is not needed to measure: the resource manager is not there to give it.
            font->Load(DataPath(fontPath->second));
        }
        ASSERT_GT(font->CharWidth(L'W'), 0) << fontPath->second;
        Tesmi::Graphics g;
        g.SetFont(font.get());
        std::vector<std::wstring> lines;
        g.WrapLines(Wide(text->second), p.wrap > 0 ? p.wrap : 1024.0f, lines);
        for (const std::wstring& line : lines) {
            const float half = font->StringWidth(line) / 2;
            EXPECT_LE(std::fabs(p.x - p.imageX) + half, halfWidth)
                << "\"" << text->second << "\" is " << 2 * half << " px wide on a picture of " << picture->mWidth;
        }
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

}  // namespace
