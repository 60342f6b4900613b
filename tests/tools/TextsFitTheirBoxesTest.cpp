// Every text a scene draws on a picture of its own (a dialog's panel, a
// question page, a button's plate) fits that picture: its lines, wrapped as
// the game wraps them and measured with the game's font, lie within the
// picture's width.
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/ImageLib.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using TestSupport::DemoDataPath;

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
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DemoDataPath("properties"))) {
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

// The font of a resource id, read once; its glyph picture is not needed to
// measure (the resource manager is not there to give it).
Tesmi::SimpleFont* FontOf(const Tables& tables, const std::string& fontId,
                          std::map<std::string, std::unique_ptr<Tesmi::SimpleFont>>& fonts) {
    std::unique_ptr<Tesmi::SimpleFont>& font = fonts[fontId];
    if (!font) {
        const auto fontPath = tables.fontPaths.find(fontId);
        if (fontPath == tables.fontPaths.end()) return nullptr;
        font = std::make_unique<Tesmi::SimpleFont>();
        font->Load(DemoDataPath(fontPath->second));
    }
    return font->CharWidth(L'W') > 0 ? font.get() : nullptr;
}

TEST(TextsFitTheirBoxes, EveryTextOnAPictureFitsItsPicture) {
    const Tables tables = ReadTables();
    std::vector<Placed> placed;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DemoDataPath("properties"))) {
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
        const auto picture = Tesmi::ImageLib::LoadImageByExtension(DemoDataPath(imagePath->second), false);
        ASSERT_NE(picture, nullptr) << imagePath->second;
        const float halfWidth = static_cast<float>(picture->mWidth) / 2, halfHeight = static_cast<float>(picture->mHeight) / 2;
        // Only a text whose point lies on the picture is drawn on it.
        if (std::fabs(p.x - p.imageX) > halfWidth || std::fabs(p.y - p.imageY) > halfHeight) continue;
        SCOPED_TRACE(p.scene + ": " + p.name + " (" + p.textId + ") on " + p.imageId);
        const std::string id = p.textId.rfind("L#", 0) == 0 ? p.textId.substr(2) : p.textId;
        if (id.empty()) continue;  // filled in at run time
        const auto text = tables.texts.find(id);
        ASSERT_NE(text, tables.texts.end()) << "no table holds the text";
        Tesmi::SimpleFont* font = FontOf(tables, p.fontId, fonts);
        ASSERT_NE(font, nullptr) << "no resource list holds a readable font " << p.fontId;
        Tesmi::Graphics g;
        g.SetFont(font);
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

// The element of the given kind and name anywhere in the tree, with the
// element holding it.
bool FindNamed(const Node& node, const std::string& kind, const std::string& name, const Node*& found,
               const Node*& parent) {
    for (const Node& child : node.children) {
        if (child.kind == kind && Attribute(child.tag, "name") == name) {
            found = &child;
            parent = &node;
            return true;
        }
        if (FindNamed(child, kind, name, found, parent)) return true;
    }
    return false;
}

int PictureWidth(const Tables& tables, const std::string& imageId) {
    const auto path = tables.imagePaths.find(imageId);
    if (path == tables.imagePaths.end()) return 0;
    const auto picture = Tesmi::ImageLib::LoadImageByExtension(DemoDataPath(path->second), false);
    return picture ? picture->mWidth : 0;
}

// A text the game fills in or draws at run time, or lays on a button it makes
// in code, in a box of fixed width.
struct RunTimeBox {
    std::string box;      // the box, as a failure names it
    std::string fontId;
    float width = 0;      // the width the text's lines have inside the box
    float wrap = 0;       // the width the game wraps at, or 0: one line
    std::vector<std::pair<std::string, std::string>> texts;  // (entry, text)
};

// The texts of the tables whose ids match.
std::vector<std::pair<std::string, std::string>> Entries(const Tables& tables, const std::string& pattern,
                                                         const std::string& suffix = "") {
    std::vector<std::pair<std::string, std::string>> out;
    const std::regex id(pattern);
    for (const auto& [key, text] : tables.texts)
        if (std::regex_match(key, id)) out.emplace_back(key, text + suffix);
    return out;
}

// A player's name of ten letters, each the font's widest letter or digit.
std::string WidestName(Tesmi::SimpleFont& font) {
    char widest = 'W';
    for (const char* set : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", "0123456789"})
        for (const char* c = set; *c; ++c)
            if (font.CharWidth(static_cast<wchar_t>(*c)) > font.CharWidth(static_cast<wchar_t>(widest))) widest = *c;
    return std::string(10, widest);
}

TEST(TextsFitTheirBoxes, EveryTextFilledAtRunTimeFitsItsBox) {
    const Tables tables = ReadTables();
    std::map<std::string, std::unique_ptr<Tesmi::SimpleFont>> fonts;
    std::vector<RunTimeBox> boxes;

    // Texts of scene elements the game fills in, on the picture beside them;
    // a centred text has the picture's width less twice its distance from
    // the picture's centre.
    struct Filled {
        const char* scene;
        const char* text;
        std::vector<std::pair<std::string, std::string>> texts;  // filled in below when empty
        bool playerName;
    };
    const auto trophyNames = Entries(tables, "TROPHIES_(?!BUTTON_)[A-Z0-9]+");
    ASSERT_GT(trophyNames.size(), 10u);
    const Filled filled[] = {
        {"SceneMainMenu.xml", "name", {}, true},
        {"SceneMainMenu.xml", "nameShadow", {}, true},
        {"ProfilesWidget.xml", "Name", {}, true},
        {"Menu.xml", "TrophyName", trophyNames, false},
    };
    for (const Filled& f : filled) {
        const Node tree = ReadTree(TestSupport::ReadFile(DemoDataPath(std::string("properties/") + f.scene)));
        const Node* text = nullptr;
        const Node* parent = nullptr;
        ASSERT_TRUE(FindNamed(tree, "text", f.text, text, parent)) << f.scene << " " << f.text;
        EXPECT_EQ(Attribute(text->tag, "sText"), "") << f.scene << " " << f.text << " is filled at run time";
        const auto picture = std::find_if(parent->children.begin(), parent->children.end(), [](const Node& n) {
            return n.kind == "Image" || n.kind == "ImageEx";
        });
        ASSERT_NE(picture, parent->children.end()) << f.scene << " " << f.text << " has no picture beside it";
        RunTimeBox box;
        box.box = std::string(f.scene) + " " + f.text + " on " + Attribute(picture->tag, "Path");
        box.fontId = Attribute(text->tag, "sFont");
        box.width = static_cast<float>(PictureWidth(tables, Attribute(picture->tag, "Path"))) -
                    2 * std::fabs(Number(text->tag, "transx") - Number(picture->tag, "transx"));
        box.texts = f.texts;
        if (f.playerName) {
            Tesmi::SimpleFont* font = FontOf(tables, box.fontId, fonts);
            ASSERT_NE(font, nullptr) << box.fontId;
            box.texts = {{"a player's name of 10 letters", WidestName(*font)}};
        }
        boxes.push_back(box);
    }

    // Button words laid on buttons the game makes in code, with the picture
    // the code gives them.
    struct OnButton {
        const char* scene;
        const char* text;
        const char* imageId;
    };
    const OnButton onButtons[] = {
        {"SceneMainMenu.xml", "button1_label", "IMAGE_GUI_IGM_CONTINUE"},
        {"SceneMainMenu.xml", "button2_label", "IMAGE_GUI_IGM_CONTINUE"},
        {"SceneMainMenu.xml", "button3_label", "IMAGE_GUI_IGM_CONTINUE"},
        {"SceneMainMenu.xml", "button4_label", "IMAGE_GUI_IGM_CONTINUE"},
        {"SceneMainMenu.xml", "button5_label", "IMAGE_GUI_IGM_CONTINUE"},
        {"ProfilesWidget.xml", "NewLabel", "IMAGE_MM_PLAYER_BUTT"},
        {"ProfilesWidget.xml", "DeleteLabel", "IMAGE_MM_PLAYER_BUTT"},
        {"SceneTrophies1.xml", "ExitLabel", "IMAGE_TROP_CVBUTT"},
        {"SceneTrophies1.xml", "ShowLabel", "IMAGE_TROP_CVBUTT"},
        {"SceneTrophies2.xml", "ExitLabel", "IMAGE_TROP_CVBUTT"},
        {"SceneTrophies2.xml", "ShowLabel", "IMAGE_TROP_CVBUTT"},
    };
    for (const OnButton& b : onButtons) {
        const Node tree = ReadTree(TestSupport::ReadFile(DemoDataPath(std::string("properties/") + b.scene)));
        const Node* text = nullptr;
        const Node* parent = nullptr;
        ASSERT_TRUE(FindNamed(tree, "text", b.text, text, parent)) << b.scene << " " << b.text;
        const std::string id = Attribute(text->tag, "sText").substr(2);
        const auto found = tables.texts.find(id);
        ASSERT_NE(found, tables.texts.end()) << b.scene << " " << b.text << ": " << id;
        RunTimeBox box;
        box.box = std::string(b.scene) + " " + b.text + " on the button's " + b.imageId;
        box.fontId = Attribute(text->tag, "sFont");
        box.width = static_cast<float>(PictureWidth(tables, b.imageId));
        box.texts = {{id, found->second}};
        boxes.push_back(box);
    }

    // The players list writes each name centred on its row's picture.
    {
        Tesmi::SimpleFont* font = FontOf(tables, "FONT_PLAYER_NAME_CHOOSE", fonts);
        ASSERT_NE(font, nullptr);
        boxes.push_back({"players list's row IMAGE_MM_PROFILES_BUTT", "FONT_PLAYER_NAME_CHOOSE",
                         static_cast<float>(PictureWidth(tables, "IMAGE_MM_PROFILES_BUTT")), 0,
                         {{"a player's name of 10 letters", WidestName(*font)}}});
    }

    // The trophy room's rows: the name (a counted trophy's with its count)
    // and the description, wrapped, in the column from x 285 to the points
    // at x 735.
    constexpr float kRowColumn = 450;
    boxes.push_back({"trophy room row's name", "FONT_TROPHY_LIST_FONT", kRowColumn, 0,
                     Entries(tables, "TROPHIES_(?!BUTTON_)[A-Z0-9]+", " : 40/40")});
    boxes.push_back({"trophy room row's description", "FONT_TROPHY_LIST_FONT", kRowColumn, kRowColumn,
                     Entries(tables, "TROPHIES_[A-Z0-9]+_INFO")});

    int checked = 0;
    for (const RunTimeBox& box : boxes) {
        SCOPED_TRACE(box.box);
        Tesmi::SimpleFont* font = FontOf(tables, box.fontId, fonts);
        ASSERT_NE(font, nullptr) << "no resource list holds a readable font " << box.fontId;
        ASSERT_GT(box.width, 0) << "no picture gives the box's width";
        ASSERT_FALSE(box.texts.empty());
        Tesmi::Graphics g;
        g.SetFont(font);
        for (const auto& [entry, text] : box.texts) {
            std::vector<std::wstring> lines;
            if (box.wrap > 0)
                g.WrapLines(Wide(text), box.wrap, lines);
            else
                lines.push_back(Wide(text));
            for (const std::wstring& line : lines)
                EXPECT_LE(font->StringWidth(line), box.width)
                    << entry << " \"" << text << "\" is " << font->StringWidth(line) << " px wide in a box of "
                    << box.width;
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
}

}  // namespace
