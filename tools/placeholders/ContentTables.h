#pragma once
// The rows the placeholder generator turns into content files. A screen adds
// its content by adding rows to a ContentSet (see DemoContent.cpp); every path
// is relative to the data folder and written with "/".
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Placeholders {

struct Canvas;

// Where a screen's "Inventory" clip stands: the bar's cells (60 wide, items
// 24 below the clip) then lie over the HUD's thirteen gear frames.
constexpr int kInventoryX = 90;
constexpr int kInventoryY = 684;

enum class Fill {
    Flat,      // one colour
    Gradient,  // top colour to bottom colour
    Ellipse,   // a gradient ellipse on transparent ground
    Frame,     // a flat panel with a lighter border
    // An arrow on transparent ground filling the picture, its tip at the
    // middle of the named edge; the border colour outlines it.
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    // A pipe on a faint tile: a band of the top colour, edged by the border
    // colour, from the middle to the edges it opens to (up and left; up
    // and down).
    PipeElbow,
    PipeStraight
};

// A picture with a readable label; the format follows the extension
// (".png", ".tga", ".jpg" or ".gif").
struct ImageRow {
    std::string path;
    int width;
    int height;
    Fill fill;
    std::uint32_t top;     // 0xAARRGGBB
    std::uint32_t bottom;  // 0xAARRGGBB; ignored by Flat
    std::string label;     // empty: no label
    // When set, paints over the fill, before the label: for pictures the
    // fills cannot draw.
    std::function<void(Canvas&)> paint = {};
    int columns = 1;       // animation cells side by side; a frame borders each
    // The label written along each side, each copy's foot towards its edge,
    // in place of one in the middle: for a figure the game turns by quarter
    // turns, whose words then read upright at its foot whichever way it faces.
    bool labelEachWay = false;
    // The label in the upper half of the picture, its foot at the middle: for
    // an item's bar picture, whose lower left the bar covers with the count
    // of a stack.
    bool labelHigh = false;
};

// A bitmap font rendered from the free font: "<name>.txt" and its glyph
// picture "_<name>.png" in the same folder.
struct FontRow {
    std::string path;  // the font-definition file
    int pixelSize;
};

enum class Wave { Silence, Sine, Chirp };

// A sound file; the format follows the extension (".wav" or ".ogg").
struct SoundRow {
    std::string path;
    Wave wave;
    int frequency;  // Hz; the start frequency of a chirp
    int lengthMs;
};

// One entry of a resource list section.
enum class ResourceKind { Image, Sound, Font, Music, Particle };

struct ResourceRow {
    ResourceKind kind;
    std::string id;
    std::string path;
    std::string options;  // further attributes written as they stand, e.g. rows="2" cols="4"
};

struct ResourceSection {
    std::string id;  // also the resource group's name
    std::vector<ResourceRow> resources;
};

struct ResourceListFile {
    std::string path;
    std::vector<ResourceSection> sections;
};

// One region of an atlas texture and the image records placed there.
struct AtlasImageRow {
    std::string path;
    int x;
    int y;
    std::vector<std::string> ids;
};

struct AtlasRow {
    int width;
    int height;
    std::vector<AtlasImageRow> images;
};

struct AtlasSetFile {
    std::string path;
    std::vector<AtlasRow> atlases;
};

struct TextRow {
    std::string key;
    std::string text;  // UTF-8
};

// A string table in the flat layout.
struct StringTableFile {
    std::string path;
    std::vector<TextRow> rows;
};

// Element writes the element named in `element`, so any clip element of the
// scene format can be written.
enum class ClipKind { Clip, Image, Text, Element };

// One clip element under the scene's root or library, with its children.
// attributes are written as they stand.
struct ClipRow {
    ClipKind kind;
    std::string name;
    float x;
    float y;
    std::string attributes;  // e.g. Path="IMAGE_DOOR" or sText="L#TITLE" sFont="FONT_MAIN"
    std::vector<ClipRow> children = {};
    std::string element = {};  // the element's name for ClipKind::Element
};

struct VariableRow {
    std::string name;
    std::string value;
};

// A "struct" variable: one attribute per named value, written in row order.
struct StructRow {
    std::string name;
    std::vector<VariableRow> values;
};

struct SceneFile {
    std::string path;
    std::vector<ClipRow> clips;
    std::vector<VariableRow> variables;
    std::vector<StructRow> structs = {};
    std::vector<ClipRow> library = {};  // the "library" section; none when empty
};

// A particle description file (the effect's archive in its XML form): an
// emitter of textured particles whose colour goes from `startColour` to
// `endColour` over each particle's life.
struct ParticleRow {
    std::string path;
    std::string texture;  // relative to the description's folder
    float emission;       // particles per second
    float lifetime;       // seconds the emitter runs; -1 for ever
    float particleLifeMin;
    float particleLifeMax;
    float direction;  // radians, 0 up
    float spread;     // radians
    float speedMin;
    float speedMax;
    float sizeStart;
    float sizeEnd;
    std::uint32_t startColour;  // 0xAARRGGBB
    std::uint32_t endColour;    // 0xAARRGGBB
    bool additive;
};

// The particles a minigame's hint spawns on what it points at: large sparks
// of the colour, kept near their place for about a second, drawn over the
// board without adding up to white on light ground.
inline ParticleRow HintMark(const std::string& path, std::uint32_t colour) {
    return {path, "Spark.png", 90, 1.2f, 0.6f, 1.0f, 0.0f, 6.3f, 5.0f, 25.0f, 3.0f, 1.5f, colour,
            colour & 0x00FFFFFF, false};
}

// The same, held within one board cell of about 60 pixels: for a hint that
// marks one piece among its neighbours.
inline ParticleRow HintSpot(const std::string& path, std::uint32_t colour) {
    return {path, "Spark.png", 90, 1.5f, 0.6f, 1.0f, 0.0f, 6.3f, 0.5f, 1.5f, 1.8f, 1.0f, colour,
            colour & 0x00FFFFFF, false};
}

// A minigame's level file in its byte format, or an XML level file, written
// by the minigame's own engine-free level writer (minigames/rules). The
// level's brute-force oracle, when there is one, must solve it before the
// file is written.
struct ByteFileRow {
    std::string path;
    std::function<std::vector<std::uint8_t>()> write;
    std::function<bool()> solvable = {};
};

struct XmlFileRow {
    std::string path;
    std::function<std::string()> write;
    std::function<bool()> solvable = {};
};

// What the row's writer writes; refuses, naming the file, a level its oracle
// cannot solve.
template <class Row>
auto CheckedLevelFile(const Row& row) -> decltype(row.write()) {
    if (row.solvable && !row.solvable())
        throw std::runtime_error("the level " + row.path + " has no solution its oracle can find");
    return row.write();
}

// A cutscene element ("defaults", "frame", "skipRanges", an item, "move",
// ...) with its attributes written as they stand and its children.
struct CutsceneRow {
    std::string element;
    std::string attributes;
    std::vector<CutsceneRow> children = {};
};

// A cutscene file: a "cutscene" root holding the section rows.
struct CutsceneFile {
    std::string path;
    std::vector<CutsceneRow> sections;
};

// A text file written as it stands (lists of the program's own formats).
struct TextFileRow {
    std::string path;
    std::string text;
};

// Everything one screen (or the demo) brings with it.
struct ContentSet {
    std::vector<ImageRow> images;
    std::vector<FontRow> fonts;
    std::vector<SoundRow> sounds;
    std::vector<ResourceListFile> resourceLists;
    std::vector<AtlasSetFile> atlasSets;
    std::vector<StringTableFile> stringTables;
    std::vector<SceneFile> scenes;
    std::vector<ParticleRow> particles = {};
    std::vector<ByteFileRow> byteFiles = {};
    std::vector<XmlFileRow> xmlFiles = {};
    std::vector<CutsceneFile> cutscenes = {};
    std::vector<TextFileRow> textFiles = {};
};

// Every content set the generator writes.
std::vector<ContentSet> AllContent();

// The trophy room's content.
ContentSet TrophyRoomContent();

// The demo room's content and the common resources of game screens.
ContentSet DemoRoomContent();

// The in-game HUD's scene, pictures and hint particles.
ContentSet HudContent();

// The main menu's pictures, the pointer hint's pictures and the count font.
ContentSet ShellContent();

// The demo room's minigame hall: its scene with a hot spot per minigame.
ContentSet MinigameHallContent();
// The text id of a hall spot's name ("DEMO_HALL_SPOT_" + spot) and the names
// of all spots, rows of the demo room's table.
std::string HallSpotTextId(const std::string& spot);
std::vector<TextRow> MinigameHallTexts();
// The intro and credits cutscenes with their scenes, pictures, texts and music sets.
ContentSet CutsceneContent();
std::string CutsceneXml(const CutsceneFile& file);
// The trap's question pages and the room's ambient bat and fish; the fish's
// clips, variables and jump places join the room's scene.
ContentSet AmbientContent();
std::vector<ClipRow> FishClips();
std::vector<VariableRow> FishVariables();
std::vector<StructRow> FishPlaces();
// The main menu's scene with its profile frames, the profile chooser and the options dialog.
ContentSet MenuContent();
// The start-up road's lists, groups, atlases, texts, splash list and music sets.
ContentSet StartupContent();
// The notebook's scene, texts, fonts, pictures and sounds, and the HUD's notebook and trophy sounds.
ContentSet NotebookContent();
// The pipe-rotation minigame's group, texts, question page and scenes with their levels.
ContentSet RotateContent();
// The melody game of chapter H: its scene, group, texts and question page.
ContentSet MelodyContent();
// The sliding-block minigame's scene, pictures, sounds, texts and level files.
ContentSet SlidersContent();
// The pair-matching minigame's scene, level files, texts and group.
ContentSet TwoMatchingContent();
// The trap minigame's stage files, proven by its oracle.
ContentSet TrapContent();
// The wheels minigame's scene, texts, question hints, pictures, sounds and particles.
ContentSet WheelsContent();

// The letter riddle of the ancient chest: its scenes, group, texts and question page.
ContentSet RiddleContent();
// The memory board of chapter C: its scene, group, texts, question page and atlas list.
ContentSet MemoBoardContent();
// The hidden-matching minigame's scene, level file, texts, question page and group.
ContentSet HiddenMatchingContent();
// The arrow labyrinth's scene, level files, tile set, texts and question page.
ContentSet LabyrinthContent();
// Chapter A, the excavation camp (ChapterAContent.cpp).
ContentSet ChapterAContent();
// Chapter B, the temple entrance (ChapterBContent.cpp).
ContentSet ChapterBContent();
// Chapter D's sub-locations D2 and D3 (ChapterD23Content.cpp).
ContentSet ChapterD23Content();
// Chapter D's location, its D1 scene and what its set-up needs (ChapterDContent.cpp).
ContentSet ChapterDContent();
// Chapter E's five scenes, texts, cutscene 4 and groups (ChapterEContent.cpp).
ContentSet ChapterEContent();
// Chapter G's dungeon and the cenote's door, list and finds (ChapterGContent.cpp).
ContentSet ChapterGContent();
// Chapter F, the flooded hall (ChapterFContent.cpp).
ContentSet ChapterFContent();
// Chapter H's three caves (ChapterHContent.cpp).
ContentSet ChapterHContent();
// Chapter I, the caves: three scenes, two searches and their texts (ChapterIContent.cpp).
ContentSet ChapterIContent();
// Chapter J, the square of twelve statues and its search (ChapterJContent.cpp).
ContentSet ChapterJContent();
// Chapter K, the lava temple: three scenes, cutscene 8 and their texts (ChapterKContent.cpp).
ContentSet ChapterKContent();
// Chapter L, the last courtyard: one scene, cutscenes 9 and 10 and their texts (ChapterLContent.cpp).
ContentSet ChapterLContent();

}  // namespace Placeholders
