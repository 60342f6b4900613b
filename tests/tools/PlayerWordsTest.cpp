// Every word the game shows a player on a thing, a picture's label or an
// object's hover text, says what the thing is in the words of the text
// tables: never the name the code finds the thing by.
#include "tools/placeholders/ChapterTable.h"
#include "tools/placeholders/ContentTables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <cstdint>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

struct ShownText {
    std::string where;  // the picture's file, or the scene and the hover text's id
    std::string text;
    std::string name;   // the code name of the thing it is shown on
};

struct Words {
    std::vector<ShownText> shown;             // every picture label and hover text
    std::vector<std::string> unknown;         // hover texts whose id no text table holds
    std::map<std::string, std::string> texts;  // the text tables: id -> text
    std::map<std::string, const Placeholders::ImageRow*> pictures;  // by path, into the sets read
};

// A picture's thing: its file's name without the scene's key and the marks
// of an item's pictures ("images/chapterE/E2_BowlWaterDefIcon.png" -> "BowlWater").
std::string PictureName(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    name = name.substr(0, name.rfind('.'));
    name = name.substr(name.find('_') + 1);
    for (const char* mark : {"Icon", "Def", "Picture", "Img"})
        if (name.size() > std::strlen(mark) && name.compare(name.size() - std::strlen(mark), std::string::npos, mark) == 0)
            name.erase(name.size() - std::strlen(mark));
    return name;
}

Words ReadWords(const std::vector<Placeholders::ContentSet>& sets) {
    Words words;
    for (const Placeholders::ContentSet& set : sets)
        for (const Placeholders::StringTableFile& table : set.stringTables)
            for (const Placeholders::TextRow& row : table.rows) words.texts[row.key] = row.text;
    for (const Placeholders::ContentSet& set : sets) {
        for (const Placeholders::ImageRow& row : set.images) {
            words.pictures[row.path] = &row;
            if (!row.label.empty()) words.shown.push_back({row.path, row.label, PictureName(row.path)});
        }
        for (const Placeholders::SceneFile& scene : set.scenes)
            for (const Placeholders::StructRow& definition : scene.structs)
                for (const Placeholders::VariableRow& value : definition.values) {
                    if (value.name != "Context" || value.value.rfind("L#", 0) != 0) continue;
                    const std::string id = value.value.substr(2);
                    const auto text = words.texts.find(id);
                    if (text == words.texts.end()) {
                        words.unknown.push_back(scene.path + " " + id);
                        continue;
                    }
                    // "<KEY>_<NAME>_CONTEXT": the thing's name in capitals.
                    std::string name = id.substr(0, id.rfind("_CONTEXT"));
                    name = name.substr(name.find('_') + 1);
                    if (name.size() > 3 && name.compare(name.size() - 3, 3, "DEF") == 0) name.erase(name.size() - 3);
                    words.shown.push_back({scene.path + " " + id, text->second, name});
                }
    }
    return words;
}

// Letters only, in lower case: "Eye_Blue" and "Eye blue" read alike.
std::string Letters(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::isalpha(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A number glued to a name tells clips apart ("Piece10", "Piece 10", "R 4");
// a count reads before the words it counts ("Use 10 items").
const std::regex kGlued("[A-Za-z][0-9]|\\b[A-Za-z]+ [0-9]+\\b(?![ -]?[A-Za-z])");

// The code names of every thing the content shows, in letters: each
// picture's and each hover text's thing ("Closer1" -> "closer").
std::set<std::string> CodeNames(const Words& words) {
    std::set<std::string> names;
    for (const ShownText& s : words.shown) names.insert(Letters(s.name));
    for (const auto& [path, row] : words.pictures) names.insert(Letters(PictureName(path)));
    names.erase("");
    return names;
}

// English words the text tables use as the player's word for a thing that a
// code name also spells ("Machete" on the machete, "Key" on G2's tenth
// find): a shown word that is a code name passes only if it is one of these.
// A word joins the list only where the tables call the thing so in the
// player's words; "closer" (G1's stone covers) and "sliders" (B's sliding
// stones) are code only.
const std::set<std::string> kPlayersWords = {
    "a", "alcove", "axe", "axis", "balance", "barrel", "bat", "bird", "board", "bottle", "bowl", "branch", "bridge",
    "button", "cabinet", "casket", "cave", "cenote", "ceramics", "chest", "chink", "circle", "cliff", "cloths",
    "coin", "column", "corridor", "crank", "crystal", "cubby", "door", "doormat", "doors", "emerald", "engine",
    "excavations", "exit", "eyes", "face", "feather", "fence", "figure", "fire", "fish", "footprint", "fruits",
    "gate", "gem", "glow", "grill", "hall", "hammer", "hand", "handle", "handprints", "hat", "hinge", "hole", "ice",
    "island", "islands", "key", "kidnappers", "lamp", "lava", "lever", "lianas", "lightning", "machete", "mask",
    "masks", "menu", "minigame", "notch", "note", "oil", "ok", "opal", "painting", "paintings", "passage", "path",
    "pedestal", "piece", "pincers", "pipe", "planks", "push", "pylon", "raft", "rat", "relief", "reset", "riddle",
    "rock", "root", "roots", "rope", "ruby", "ruins", "scale", "settings", "shadow", "shed", "shelf", "sign",
    "skeleton", "skip", "slot", "small", "snake", "spade", "spatula", "spider", "spout", "stairs", "stalactite",
    "start", "statue", "statues", "step", "stick", "stone", "symbol", "table", "target", "teeth", "tents",
    "toolbox", "tooth", "traces", "tunnel", "water", "web", "wheel",
};
// English words that are the player's word for one thing only, where a code
// name elsewhere spells them: the word, then the end of the thing's code
// name in letters.
const std::map<std::string, std::string> kPlayersWordsOfOneThing = {
    {"closer", "closeup"},  // the demo room's "Look closer"
};

bool NameEndsIn(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Why a shown text reads as code, or empty: a word of it is its thing's code
// name or another thing's and not a player's word the tables use, or the
// whole text spells its thing's code name out ("Bowl water" on BowlWater).
std::string CodeNameFault(const ShownText& s, const std::set<std::string>& codeNames) {
    if (s.text.find(' ') != std::string::npos && Letters(s.text) == Letters(s.name))
        return "spells out the code name " + s.name;
    std::string word;
    for (std::size_t i = 0; i <= s.text.size(); ++i) {
        const unsigned char c = i < s.text.size() ? static_cast<unsigned char>(s.text[i]) : ' ';
        if (std::isalpha(c)) {
            word += static_cast<char>(std::tolower(c));
            continue;
        }
        if (c == '\'' && !word.empty()) continue;  // "child's" reads as "childs", no code name
        const auto ofOne = kPlayersWordsOfOneThing.find(word);
        const bool playersWord =
            kPlayersWords.count(word) || (ofOne != kPlayersWordsOfOneThing.end() && NameEndsIn(Letters(s.name), ofOne->second));
        if (!word.empty() && codeNames.count(word) && !playersWord)
            return "\"" + word + "\" is " + (word == Letters(s.name) ? "its code name" : "a code name") +
                   ", not a player's word";
        word.clear();
    }
    return "";
}

// Every hover text is a text table's row. No shown text is a code name, its
// thing's or another's, unless the tables use the word as the player's word
// for the thing; no text of the tables glues a number to a name.
TEST(PlayerWords, NoShownTextIsACodeName) {
    const Words words = ReadWords(Placeholders::AllContent());
    ASSERT_GT(words.shown.size(), 500u);
    const std::set<std::string> codeNames = CodeNames(words);
    for (const std::string& where : words.unknown) ADD_FAILURE() << where << ": no text table holds it";
    for (const ShownText& s : words.shown) {
        SCOPED_TRACE(s.where + ": \"" + s.text + "\"");
        EXPECT_EQ(CodeNameFault(s, codeNames), "");
        EXPECT_FALSE(std::regex_search(s.text, kGlued)) << "a number glued to a name";
    }
    for (const auto& [id, text] : words.texts)
        EXPECT_FALSE(std::regex_search(text, kGlued)) << id << ": \"" << text << "\" glues a number to a name";
}

// Shown texts that are code names, one word or several, fail; the player's
// words pass, a code name among them too.
TEST(PlayerWords, ACodeNameShownFailsInOneWordOrMore) {
    const std::set<std::string> codeNames = {"closer", "sliders", "machete", "bowlwater", "key", "elem",
                                             "tentchest", "g", "gem", "closeup"};
    const struct {
        ShownText shown;
        bool fails;
    } cases[] = {
        {{"images/chapterG/G1_Closer1.png", "Closer", "Closer"}, true},
        {{"images/chapterB/B_sliders.png", "Sliders", "sliders"}, true},
        {{"properties/SceneB.xml B_SLIDERS_CONTEXT", "Sliders", "SLIDERS"}, true},
        {{"images/chapterG/G1_Lid.png", "Closer", "Lid"}, true},  // another thing's code name
        {{"images/chapterG/G1_Lid.png", "Closer lid", "Lid"}, true},
        {{"properties/SceneE2.xml E2_BOWLWATERDEF_CONTEXT", "Bowl water", "BOWLWATER"}, true},
        {{"properties/SceneA.xml A_TENTCHEST_CONTEXT", "Tentchest", "TENTCHEST"}, true},
        {{"images/room/GemIcon.png", "G", "Gem"}, true},  // a letter that names other things in code
        {{"images/chapterG/G1_Closer1.png", "Stone cover", "Closer"}, false},
        {{"properties/SceneDemoRoom.xml DEMO_ROOM_CLOSE_UP_CONTEXT", "Look closer", "CLOSE_UP"}, false},
        {{"images/chapterB/B_sliders.png", "Sliding stones", "sliders"}, false},
        {{"properties/SceneA.xml A_MACHETEDEF_CONTEXT", "Machete", "MACHETE"}, false},
        {{"properties/SceneG2.xml G2_ELEM10DEF_CONTEXT", "Key", "ELEM10"}, false},
        {{"properties/SceneE2.xml E2_BOWLWATERDEF_CONTEXT", "Full bowl", "BOWLWATER"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodeNameFault(c.shown, codeNames).empty(), !c.fails)
            << c.shown.where << " \"" << c.shown.text << "\": " << CodeNameFault(c.shown, codeNames);
}

// The things a player met named by the code: each reads now as the thing it
// is, its picture and its hover text alike.
TEST(PlayerWords, ThingsOnceNamedByTheCodeReadAsWhatTheyAre) {
    const Words words = ReadWords(Placeholders::AllContent());
    std::map<std::string, std::string> shown;
    for (const ShownText& s : words.shown) shown[s.where] = s.text;
    const std::pair<const char*, const char*> cases[] = {
        {"images/chapterD23/D2_Top.png", "Stone lintel"},
        {"images/chapterD23/D2_Leaves.png", "Doors of the cubbies"},
        {"images/chapterD23/D2_teeth1.png", "Toothed lock"},
        {"images/chapterD23/D2_Cuby2Picture.png", "Cubby"},
        {"images/chapterD23/D3_Button1__off.png", "Sun"},
        {"images/chapterD23/D3_Button10__off.png", "Key"},
        {"properties/SceneD3.xml D3_BUTTON1_CONTEXT", "Button"},
        {"images/chapterD23/D3_Leaves.png", "Doors of the cubby"},
        {"images/chapterD/D1_Shadow.png", "A passing shadow"},
        {"properties/SceneE1.xml E1_STATUTEDEF_CONTEXT", "Statue"},
        {"properties/SceneE1.xml E1_E1BUTTON_CONTEXT", "Stone button"},
        {"images/chapterE/E1_Gate1Particle.png", "Glowing dust"},
        {"properties/SceneE5.xml E5_R1DEF_CONTEXT", "Red flower"},
        {"properties/SceneE5.xml E5_Y2DEF_CONTEXT", "Yellow fig"},
        {"properties/SceneF1.xml F1_GOLDKEYADEF_CONTEXT", "Small key"},
        {"properties/SceneF1.xml F1_GOLDKEYBDEF_CONTEXT", "Big key"},
        {"images/chapterG/G1_Teeth.png", "Stone teeth"},
        {"images/chapterG/G2_Elem1Def.png", "Shell"},
        {"properties/SceneG2.xml G2_ELEM10DEF_CONTEXT", "Key"},
        {"images/chapterH/H1_Fragment1.png", "Tip"},
        {"images/chapterH/H3_GateKeyAct2Picture.png", "Keyhole"},
        {"properties/SceneH3.xml H3_AMETYST1DEF_CONTEXT", "Amethyst"},
        {"properties/SceneH3.xml H3_RUBIN4DEF_CONTEXT", "Ruby"},
        {"properties/SceneI1.xml I1_STALSALLDEF_CONTEXT", "Stalactites"},
        {"properties/SceneJ1.xml J1_PIECE1DEF_CONTEXT", "Shield"},
        {"properties/SceneJ1.xml J1_PIECE9DEF_CONTEXT", "Child's toy"},
        {"properties/SceneK1.xml K1_K1POSTUMENT1_CONTEXT", "A pedestal"},
        {"images/chapterK/K2_Baloon1.png", "Missed!"},
        {"properties/SceneB.xml B_EYE_BLUE_CONTEXT", "Blue eye socket"},
        {"images/chapterB/B_sliders.png", "Sliding stones"},
        {"properties/SceneE2.xml E2_BOWLWATERDEF_CONTEXT", "Full bowl"},
        {"properties/SceneE1.xml E1_ROOTSTICKDEF_CONTEXT", "Root club"},
        {"images/chapterG/G1_Closer1.png", "Stone cover"},
        {"images/trap/Step.png", "Explorer"},
        {"images/trap/Small.png", "Statue"},
    };
    for (const auto& [where, text] : cases) {
        ASSERT_EQ(shown.count(where), 1u) << where;
        EXPECT_EQ(shown[where], text) << where;
    }
}

// A search list's line names what its finds show: each find of D3's, E4's,
// E5's, G2's and H3's lists reads as its line says, and a line that names a
// colour is a find painted in that colour.
TEST(PlayerWords, EveryFindShowsWhatItsLineNames) {
    const std::vector<Placeholders::ContentSet> sets = Placeholders::AllContent();
    const Words words = ReadWords(sets);
    const auto text = [&](const std::string& id) {
        const auto found = words.texts.find(id);
        return found == words.texts.end() ? std::string("(no text " + id + ")") : found->second;
    };
    // The buttons' lines name the sign each bears.
    for (int n = 1; n <= 10; ++n) {
        const std::string sign = words.pictures.at("images/chapterD23/D3_Button" + std::to_string(n) + "__off.png")->label;
        EXPECT_EQ(text("D3_BUTTON_" + std::to_string(n)), sign + " button");
    }
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(text("G2_ELEM" + std::to_string(n) + "DEF_CONTEXT"), text("G2_ELEM_" + std::to_string(n)));
    for (const char* animal : {"Bat", "Bird", "Spider", "Snake"}) {
        std::string upper = animal;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(text("E4_" + upper + std::to_string(n) + "DEF_CONTEXT") + "s", text(std::string("E4_HO_") + animal));
    }

    // The colour a line names, as the find's picture must show it.
    struct Hue {
        const char* name;
        bool (*fits)(int r, int g, int b);
    };
    const Hue red{"red", [](int r, int g, int b) { return r > 0xA0 && r > 2 * g && r > 2 * b; }};
    const Hue darkRed{"dark red", [](int r, int g, int b) { return r <= 0xA0 && r > 0x40 && r > 2 * g && r > 2 * b; }};
    const Hue green{"green", [](int r, int g, int b) { return g > r + 0x30 && g > b + 0x30; }};
    const Hue yellow{"yellow", [](int r, int g, int b) { return r > 0xA0 && g > 0xA0 && b < r / 2; }};
    const Hue purple{"purple", [](int r, int g, int b) { return b > g + 0x40 && r > g + 0x30; }};
    const Hue pale{"pale", [](int r, int g, int b) { return r > 0xC0 && g > 0xC0 && b > 0xC0; }};
    struct Line {
        const char* scene;  // the picture's file begins with it
        const char* type;
        const char* textId;
        const char* word;  // the colour's word in the line
        Hue hue;
        int count;
    };
    const Line lines[] = {
        {"images/chapterE/E5_", "R", "E5_HO_R", "Red", red, 4},
        {"images/chapterE/E5_", "RR", "E5_HO_RR", "Dark red", darkRed, 4},
        {"images/chapterE/E5_", "G", "E5_HO_G", "Green", green, 4},
        {"images/chapterE/E5_", "Y", "E5_HO_Y", "Yellow", yellow, 4},
        {"images/chapterH/H3_", "Ametyst", "H3_GEM_AMETYSTS", "Amethyst", purple, 4},
        {"images/chapterH/H3_", "Emerald", "H3_GEM_EMERALDS", "Emerald", green, 4},
        {"images/chapterH/H3_", "Opal", "H3_GEM_OPALS", "Opal", pale, 4},
        {"images/chapterH/H3_", "Rubin", "H3_GEM_RUBINS", "Rub", red, 4},
    };
    for (const Line& line : lines) {
        EXPECT_EQ(text(line.textId).rfind(line.word, 0), 0u) << line.textId << " reads \"" << text(line.textId) << "\"";
        for (int n = 1; n <= line.count; ++n)
            for (const char* file : {"Def.png", "DefIcon.png"}) {
                const std::string path = line.scene + std::string(line.type) + std::to_string(n) + file;
                SCOPED_TRACE(path);
                ASSERT_EQ(words.pictures.count(path), 1u);
                const std::uint32_t colour = words.pictures.at(path)->top;
                EXPECT_TRUE(line.hue.fits(static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                                          static_cast<int>(colour & 0xFF)))
                    << "painted " << std::hex << colour << ", not " << line.hue.name;
                EXPECT_EQ(words.pictures.at(path)->label.rfind(line.word, 0), 0u)
                    << "\"" << words.pictures.at(path)->label << "\" for the line \"" << text(line.textId) << "\"";
            }
    }
}

}  // namespace

namespace {

// The text rows of a cutscene file, however deep they sit.
void CutsceneTextIds(const std::vector<Placeholders::CutsceneRow>& rows, std::vector<std::string>& ids) {
    const std::regex text("sText=\"L#([^\"]+)\"");
    for (const Placeholders::CutsceneRow& row : rows) {
        std::smatch m;
        if (row.element == "text" && std::regex_search(row.attributes, m, text)) ids.push_back(m[1]);
        CutsceneTextIds(row.children, ids);
    }
}

// Every story cutscene tells its part in words of the tables: none is only a
// picture with the Skip button.
TEST(PlayerWords, EveryStoryCutsceneCarriesItsWords) {
    const std::vector<Placeholders::ContentSet> sets = Placeholders::AllContent();
    const Words words = ReadWords(sets);
    const std::regex story("properties/Cutscenes/Cutscene([0-9]+)\\.xml");
    std::set<int> told;
    for (const Placeholders::ContentSet& set : sets)
        for (const Placeholders::CutsceneFile& file : set.cutscenes) {
            std::smatch m;
            if (!std::regex_match(file.path, m, story)) continue;
            std::vector<std::string> ids;
            CutsceneTextIds(file.sections, ids);
            EXPECT_FALSE(ids.empty()) << file.path << " shows no words";
            for (const std::string& id : ids) EXPECT_EQ(words.texts.count(id), 1u) << file.path << ": " << id;
            if (!ids.empty()) told.insert(std::stoi(m[1]));
        }
    EXPECT_EQ(told.count(1), 1u) << "cutscene 1, the game's opening";
    EXPECT_GE(told.size(), 8u);
}

}  // namespace

namespace {

// Each critical-moment screen speaks of the step that shows it: the shed
// opened (A), the four eyes set (B), the third wheel found (D), the stone
// button held down (E), the axe held in E4 (E), the gold search won (F), the
// third figure set (G), the corridor opened (H), the raft finished (I), the
// tenth piece set (J), the lightning ended (K).
TEST(PlayerWords, EveryCriticalMomentSpeaksOfItsStep) {
    const std::vector<Placeholders::ContentSet> sets = Placeholders::AllContent();
    const Words words = ReadWords(sets);
    const std::pair<const char*, const char*> moments[] = {
        {"images/chapterA/MajorHint.png", "shed"},      {"images/chapterB/MajorHint.png", "eyes"},
        {"images/chapterD/MajorHint.png", "wheels"},    {"images/chapterE/MajorHint.png", "button"},
        {"images/chapterE/AxeHint.png", "axe"},         {"images/chapterMF/MajorHint.png", "key"},
        {"images/chapterG/MajorHint.png", "rope"},      {"images/chapterH/MajorHint.png", "corridor"},
        {"images/chapterI/MajorHint.png", "raft"},      {"images/chapterJ/MajorHint.png", "pieces"},
        {"images/chapterK/MajorHint.png", "lightning"},
    };
    for (const auto& [path, step] : moments) {
        ASSERT_EQ(words.pictures.count(path), 1u) << path;
        const std::string& label = words.pictures.at(path)->label;
        EXPECT_NE(label.find(step), std::string::npos) << path << " reads \"" << label << "\", not of the " << step;
    }
}

}  // namespace

namespace {

// The clip of that name anywhere under the rows.
const Placeholders::ClipRow* FindClipRow(const std::vector<Placeholders::ClipRow>& rows, const std::string& name) {
    for (const Placeholders::ClipRow& row : rows) {
        if (row.name == name) return &row;
        if (const Placeholders::ClipRow* found = FindClipRow(row.children, name)) return found;
    }
    return nullptr;
}

// The chest of each riddle shows the item its chapter gives when it opens:
// a wheel in D, the oil in F, the crank in G.
TEST(PlayerWords, TheRiddlesChestShowsTheItemItsChapterGives) {
    const std::vector<Placeholders::ContentSet> sets = Placeholders::AllContent();
    const Words words = ReadWords(sets);
    std::map<std::string, std::string> paths;  // resource id -> file
    for (const Placeholders::ContentSet& set : sets)
        for (const Placeholders::ResourceListFile& list : set.resourceLists)
            for (const Placeholders::ResourceSection& section : list.sections)
                for (const Placeholders::ResourceRow& row : section.resources) paths[row.id] = row.path;
    const std::pair<const char*, const char*> chests[] = {
        {"properties/SceneRiddle_D.xml", "Wheel"}, {"properties/SceneRiddle_F.xml", "Oil"},
        {"properties/SceneRiddle_G.xml", "Crank"}};
    for (const auto& [scenePath, prize] : chests) {
        SCOPED_TRACE(scenePath);
        const Placeholders::SceneFile* scene = nullptr;
        for (const Placeholders::ContentSet& set : sets)
            for (const Placeholders::SceneFile& file : set.scenes)
                if (file.path == scenePath) scene = &file;
        ASSERT_NE(scene, nullptr);
        const Placeholders::ClipRow* item = FindClipRow(scene->clips, "Item");
        ASSERT_NE(item, nullptr);
        std::smatch m;
        const std::regex path("Path=\"([^\"]+)\"");
        ASSERT_TRUE(std::regex_search(item->attributes, m, path));
        ASSERT_EQ(paths.count(m[1]), 1u) << m[1];
        ASSERT_EQ(words.pictures.count(paths[m[1]]), 1u) << paths[m[1]];
        EXPECT_EQ(words.pictures.at(paths[m[1]])->label, prize);
    }
}

}  // namespace

namespace {

// The notebook's chapter headings name the places their chapters play in, as
// the chapters' own start texts call them.
TEST(PlayerWords, TheNotebooksHeadingsNameTheirChaptersPlaces) {
    const std::vector<Placeholders::ContentSet> sets = Placeholders::AllContent();
    const Words words = ReadWords(sets);
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::pair<const char*, const char*> headings[] = {
        {"NOTE_CHAPTER_NAME_1", "A_START_HINT"}, {"NOTE_CHAPTER_NAME_2", "D1_START_HINT"},
        {"NOTE_CHAPTER_NAME_3", "E1_START_HINT"}, {"NOTE_CHAPTER_NAME_4", "G2_START_HINT"},
        {"NOTE_CHAPTER_NAME_8", "L1_START_HINT"}};
    for (const auto& [heading, start] : headings) {
        ASSERT_EQ(words.texts.count(heading), 1u) << heading;
        ASSERT_EQ(words.texts.count(start), 1u) << start;
        const std::string& title = words.texts.at(heading);
        const std::string place = lower(title.substr(title.rfind(' ') + 1));
        EXPECT_NE(lower(words.texts.at(start)).find(place), std::string::npos)
            << heading << " \"" << title << "\" against " << start << " \"" << words.texts.at(start) << "\"";
    }
}

}  // namespace
