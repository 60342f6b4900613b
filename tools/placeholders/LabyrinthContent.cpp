// The arrow labyrinth: its scene with the level's place, the key and arrow
// pictures, the start button and the tutorial point; the two level files
// the generator makes and the solver wins; the tile set, the character,
// particles, sounds, texts and question page, in the resource group
// "Labirynth".
#include "Canvas.h"
#include "ContentTables.h"

#include <algorithm>

#include "minigames/rules/LabyrinthRules.h"

namespace Placeholders {
namespace {

constexpr int kCells[2] = {12, 9};
constexpr int kKeys = 3;
constexpr unsigned kLevelSeeds[2] = {1, 2};
// The level's clip: a 12 x 9 level of 80-pixel cells centred here starts
// at (32, -8), so that of its rows only the walled rim lies under the HUD's
// top buttons and bottom panel.
constexpr float kLabX = 512, kLabY = 352;

// The half-cells at the board's lower right that the HUD's hint button, its
// gears and its "Hint ready" label cover: half-cell columns 19 to 21 of rows
// 14 and 15 (the column to their right is the rim).
constexpr int kHudCornerColumns[2] = {19, 21}, kHudCornerRows[2] = {14, 15};

// The generator's level with the corner under the HUD walled, so that every
// free half-cell shows and takes clicks; the first seed from the level's own
// (stepping by the number of levels) whose level keeps its exit and keys out
// of the corner and is still won.
Tesmi::LabLevelData Level(int index) {
    for (unsigned seed = kLevelSeeds[index];; seed += 2) {
        Tesmi::LabLevelData level = Tesmi::GenerateLabLevel(seed, kCells[0], kCells[1], kKeys);
        if (level.exitY >= kHudCornerRows[0] && level.exitY <= kHudCornerRows[1])
            continue;
        bool keyInCorner = false;
        for (int y = kHudCornerRows[0]; y <= kHudCornerRows[1]; ++y)
            for (int x = kHudCornerColumns[0]; x <= kHudCornerColumns[1]; ++x) {
                const std::size_t at = static_cast<std::size_t>(level.Columns() * y + x);
                keyInCorner = keyInCorner || level.keys[at] != 0;
                level.walls[at] = 1;
            }
        std::vector<Tesmi::LabArrow> arrows;
        if (!keyInCorner && Tesmi::SolveLabLevel(level, arrows, 200000) == Tesmi::LabSolveEnd::Won && !arrows.empty())
            return level;
    }
}

ClipRow Element(const char* element, const std::string& name, float x, float y, std::string attributes,
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

ParticleRow Effect(const char* path, float emission, float lifetime, std::uint32_t start, std::uint32_t end) {
    return {path, "Spark.png", emission, lifetime, 0.3f, 0.7f, 0.0f, 6.2f, 20.0f, 60.0f, 0.5f, 0.2f,
            start, end, true};
}

SceneFile LabyrinthScene() {
    // The tutorial point lies on the half-cell of the first arrow the
    // solver lays on the first level.
    const Tesmi::LabLevelData level = Level(0);
    std::vector<Tesmi::LabArrow> arrows;
    Tesmi::SolveLabLevel(level, arrows);
    const int pointX = arrows.empty() ? 6 : arrows.front().x, pointY = arrows.empty() ? 4 : arrows.front().y;
    const float originX = kLabX - 40.0f * kCells[0], originY = kLabY - 40.0f * kCells[1];

    SceneFile scene;
    scene.path = "properties/SceneLabirynth.xml";
    scene.clips = {
        Element("Image", "Background", 512, 384, "Path=\"IMAGE_LAB_BACKGROUND\""),
        Element("clip", "Lab", kLabX, kLabY, ""),
        Element("clip", "PlayerShift", 12, 12, ""),
        Element("clip", "FancyKey", 0, 0, "visible=\"0\"",
                {Element("ImageEx", "Picture", 0, 0, "Path=\"IMAGE_LAB_KEY\""),
                 Element("particle", "Sparkle", 0, 0, "Path=\"PARTICLE_LAB_KEY_SPAWN\" Paused=\"1\"")}),
        Element("clip", "FancyArrow", 0, 0, "visible=\"0\"",
                {Element("ImageEx", "Picture", 0, 0, "Path=\"IMAGE_LAB_ARROW\"")}),
        Element("clip", "ArrowTutorialPoint", originX + 40.0f * pointX + 20, originY + 40.0f * pointY + 20, ""),
        Element("clip", "StartButton", 64, 400, ""),
        Element("clip", "Items", 0, 0, ""),
        Element("clip", "Menu", 0, 0, ""),
    };
    scene.structs = {{"StartBtnDef", {{"Image", "IMAGE_LAB_START"}, {"Context", "L#LABIRYNTH_START"}}},
                     {"ArrowTutorialPointDef", {{"Width", "40"}, {"Height", "40"}, {"ClickSound", ""}}}};
    return scene;
}

SceneFile QuestionHints() {
    SceneFile scene;
    scene.path = "properties/QuestionHints/Labirynth.xml";
    scene.clips = {Element("text", "Text", 512, 384, "sText=\"L#LABIRYNTH_QUESTION_HINT\" sFont=\"FONT_DEFAULT\"")};
    return scene;
}

ResourceListFile Resources() {
    std::vector<ResourceRow> rows = {
        {ResourceKind::Image, "IMAGE_LAB_BACKGROUND", "images/labyrinth/Background.jpg", ""},
        {ResourceKind::Image, "IMAGE_LAB_TILESET", "images/labyrinth/Tiles.png", "rows=\"4\" cols=\"4\""},
        {ResourceKind::Image, "IMAGE_LAB_CHAR", "images/labyrinth/Walker.png", "cols=\"4\""},
        {ResourceKind::Image, "IMAGE_LAB_KEY", "images/labyrinth/Key.png", ""},
        {ResourceKind::Image, "IMAGE_LAB_ARROW", "images/labyrinth/Arrow.png", ""},
        {ResourceKind::Image, "IMAGE_LAB_START", "images/labyrinth/Start.png", ""},
        {ResourceKind::Particle, "PARTICLE_LAB_ARROW", "particles/LabArrow.xml", ""},
        {ResourceKind::Particle, "PARTICLE_LAB_KEY_SPAWN", "particles/LabKeySpawn.xml", ""},
        {ResourceKind::Particle, "PARTICLE_LAB_KEY_COLLECT", "particles/LabKeyCollect.xml", ""},
        {ResourceKind::Particle, "PARTICLE_LAB_ARROW_DISAPPEAR", "particles/LabArrowDisappear.xml", ""},
    };
    for (const char* sound : {"HINT", "MOVING", "RESET", "KEY_SPAWN", "KEY_COLLECT", "ARROW_SET", "ARROW_TURN",
                              "ARROW_COLLECT", "BAD_MOVE"})
        rows.push_back({ResourceKind::Sound, std::string("SOUND_LAB_") + sound, std::string("sounds/labyrinth/") + sound, ""});
    return {"properties/LabyrinthResources.xml", {{"Labirynth", rows}}};
}

// The tile set: 4 x 4 cells of 80 pixels, cell i showing the quarters its
// tile index stands for as wall (dark stone) or floor (light sand). The
// level draws a cell 11 pixels left of and below its place, so the
// quarters are painted that much the other way.
void PaintTiles(Canvas& canvas) {
    constexpr int kCell = 80, kHalf = kCell / 2, kShift = 11;
    constexpr std::uint32_t kWall = 0xFF282420, kWallEdge = 0xFF504840, kFloor = 0xFFE0D0A0;
    for (int pattern = 0; pattern < 16; ++pattern) {
        const int quarter[4] = {pattern & 1, (pattern >> 1) & 1, (pattern >> 2) & 1, (pattern >> 3) & 1};
        const int index = Tesmi::LabTileIndexOf(quarter[0], quarter[1], quarter[2], quarter[3]);
        const int left = (index % 4) * kCell, top = (index / 4) * kCell;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const int cx = std::clamp(x - kShift, 0, kCell - 1), cy = std::clamp(y + kShift, 0, kCell - 1);
                const bool wall = quarter[(cy / kHalf) * 2 + cx / kHalf] != 0;
                const bool edge = (cx % kHalf) < 3 || (cy % kHalf) < 3;
                canvas.Set(left + x, top + y, wall ? (edge ? kWallEdge : kWall) : kFloor);
            }
    }
}

}  // namespace

ContentSet LabyrinthContent() {
    ContentSet set;
    set.images = {
        {"images/labyrinth/Background.jpg", 1024, 768, Fill::Gradient, 0xFF203020, 0xFF101810, ""},
        {"images/labyrinth/Tiles.png", 320, 320, Fill::Flat, 0xFFE0D0A0, 0, "", &PaintTiles},
        {"images/labyrinth/Walker.png", 96, 24, Fill::Ellipse, 0xFFFFE0A0, 0xFFC08040, "", {}, 4},
        {"images/labyrinth/Key.png", 24, 24, Fill::Ellipse, 0xFFFFE040, 0xFFA08000, ""},
        {"images/labyrinth/Arrow.png", 36, 36, Fill::ArrowUp, 0xFF40FF60, 0xFF104018, ""},
        {"images/labyrinth/Start.png", 96, 48, Fill::Frame, 0xFF406080, 0xFF80C0FF, "Start"},
    };
    int frequency = 320;
    for (const char* sound : {"HINT", "MOVING", "RESET", "KEY_SPAWN", "KEY_COLLECT", "ARROW_SET", "ARROW_TURN",
                              "ARROW_COLLECT", "BAD_MOVE"}) {
        set.sounds.push_back({std::string("sounds/labyrinth/") + sound + ".wav", Wave::Sine, frequency, 150});
        frequency += 45;
    }
    set.particles = {
        Effect("particles/LabArrow.xml", 60, -1, 0xFFC0FFC0, 0x0040FF80),
        Effect("particles/LabKeySpawn.xml", 80, 0.3f, 0xFFFFF0A0, 0x00FFC040),
        Effect("particles/LabKeyCollect.xml", 80, 0.3f, 0xFFFFFFFF, 0x00FFE080),
        Effect("particles/LabArrowDisappear.xml", 60, 0.3f, 0xFFA0FFA0, 0x0040A040),
    };
    set.resourceLists = {Resources()};
    set.stringTables = {{"properties/localized/Labirynth.xml",
                         {{"LABIRYNTH_HINT_1", "Lead the traveller through the labyrinth: he walks straight on by himself."},
                          {"LABIRYNTH_HINT_2", "He must collect every key before he reaches the exit."},
                          {"LABIRYNTH_HINT_3", "Click a free place to lay an arrow; click it again to turn it."},
                          {"LABIRYNTH_HINT_4", "When the arrows are laid, press the start button."},
                          {"LABIRYNTH_NOT_ENOUGH_KEYS", "The exit stays shut: a key is still missing."},
                          {"LABIRYNTH_DEAD_END", "A dead end: the traveller walks back to the start."},
                          {"LABIRYNTH_START", "Start"},
                          {"LABIRYNTH_QUESTION_HINT", "Lay arrows so that the traveller takes every key and reaches the exit."}}}};
    set.scenes = {LabyrinthScene(), QuestionHints()};
    for (int index = 0; index < 2; ++index)
        set.byteFiles.push_back({"properties/MinigameInstances/Labirynth/" + std::to_string(index + 1) + ".bin",
                                 [index] { return Tesmi::WriteLabLevelFile(Level(index)); },
                                 [index] {
                                     std::vector<Tesmi::LabArrow> arrows;
                                     return Tesmi::SolveLabLevel(Level(index), arrows) == Tesmi::LabSolveEnd::Won;
                                 }});
    return set;
}

}  // namespace Placeholders
