// The sliding-block minigame's content: its scene, pictures, sounds,
// particles, texts, question hints and the fifteen level files, each made by
// the level generator and proven by the oracle.
#include <map>
#include <utility>

#include "ContentTables.h"
#include "minigames/rules/SlidersRules.h"

namespace Placeholders {
namespace {

using Tesmi::Sliders::GenerateLevel;
using Tesmi::Sliders::Level;
using Tesmi::Sliders::SolveByOracle;

// The four board clips share this point, so they lie exactly on one another. With the BoardSize of
// 448 set below, 288 + 448 / 2 = 512, the x at which the background picture is placed.
constexpr int kBoardX = 288, kBoardY = 110;
constexpr int kOracleLimit = 200000;

// The attributes are raw XML text whose quotes the caller writes itself; nothing is escaped here.
// The tag goes last because it follows the children in ClipRow's field order.
ClipRow Element(const char* element, const std::string& name, float x, float y, std::string attributes,
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

// A hidden picture gets a second attribute, and the leading space keeps the two apart: id X with
// shown false gives Path="X" visible="0".
ClipRow Picture(const std::string& name, float x, float y, const std::string& id, bool shown = true) {
    return Element("ImageEx", name, x, y, "Path=\"" + id + "\"" + (shown ? "" : " visible=\"0\""));
}

ClipRow Particle(const std::string& name, const char* id) {
    return Element("particle", name, 0, 0, std::string("Path=\"") + id + "\" Paused=\"1\"");
}

// Emission, lifetime and the two colours are what sets this minigame's effects apart; the picture
// and the other numbers are fixed here, so a change to them reaches all six effects in
// SlidersContent.
ParticleRow Effect(const char* path, float emission, float lifetime, std::uint32_t start, std::uint32_t end) {
    return {path, "Spark.png", emission, lifetime, 0.4f, 0.9f, 0.0f, 6.3f, 20.0f, 60.0f, 0.6f, 0.2f,
            start, end, true};
}

// The scene is built from the inside out: the board's children and the hint clips are collected
// first, then hung under root2 and root3. The image and particle ids used here must also stand in
// Resources(), which ties them to files, and each L# text needs its key in the string table of
// SlidersContent.
SceneFile SlidersScene() {
    SceneFile scene;
    scene.path = "properties/SceneSlidersMinigame.xml";
    std::vector<ClipRow> board = {
        Element("clip", "BoardBackground", kBoardX, kBoardY, ""),
        Element("clip", "BoardBackgroundTemp", kBoardX, kBoardY, ""),
        Element("clip", "Board", kBoardX, kBoardY, ""),
        Element("clip", "BoardTemp", kBoardX, kBoardY, ""),
    };
    // One counter for each of the three stages, at y 180, 290 and 400. The frame shows from the
    // start, while the picture "im" inside it starts hidden.
    for (int n = 1; n <= 3; ++n) {
        const float y = 180.0f + 110.0f * static_cast<float>(n - 1);
        board.push_back(Element("clip", "StageCounter" + std::to_string(n), 880, y, "",
                                {Picture("Frame", 0, 0, "IMAGE_MINIGAME_SLIDERS_COUNTER_FRAME"),
                                 Picture("im", 0, 0, "IMAGE_MINIGAME_SLIDERS_COUNTER", false)}));
    }
    // The picture and the empty button clip are separate elements at the same point, so moving one
    // means moving the other.
    board.push_back(Picture("ResetPicture", 130, 600, "IMAGE_MINIGAME_SLIDERS_RESET"));
    board.push_back(Element("clip", "ResetButton", 130, 600, ""));
    std::vector<ClipRow> hints;
    // Each hint starts hidden and carries its own arrow and two paused particles.
    for (int n = 1; n <= 4; ++n)
        hints.push_back(Element("clip", "Hint" + std::to_string(n), 0, 0, "visible=\"0\"",
                                {Picture("Arrow", 0, 0, "IMAGE_MINIGAME_SLIDERS_HINT_ARROW"),
                                 Particle("par", "PARTICLE_SLIDERS_HINT"),
                                 Particle("parTail", "PARTICLE_SLIDERS_HINT_TAIL")}));
    // Board and hints are copied into their parent rows here, so a clip added to either vector
    // after this statement would not reach the scene.
    scene.clips = {Picture("Background", 512, 384, "IMAGE_MINIGAME_SLIDERS_BACKGROUND"),
                   Element("clip", "root2", 0, 0, "", board),
                   Element("clip", "root3", 0, 0, "", hints),
                   Element("clip", "Items", 0, 0, ""),
                   Element("clip", "Inventory", kInventoryX, kInventoryY, ""),
                   Element("clip", "Menu", 0, 0, ""),
                   Element("clip", "Picked", 0, 0, "")};
    // The numbers depend on one another: 448 / 64 gives 7 cells, the side of the largest board in
    // kStages, and the tile count must match the IMAGE_MINIGAME_SLIDERS_TILE_ ids that Resources()
    // adds.
    scene.variables = {{"BoardCellSize", "64"},
                       {"BoardSize", "448"},
                       {"SlidingSpeed", "8"},
                       {"StageCountersFadingTime", "2"},
                       {"NoOfDifferentTiles", "3"}};
    // Width and height repeat the 96 x 96 size of Reset.png in SlidersContent, so a resized
    // picture needs new numbers here too.
    scene.structs = {{"ResetDef",
                      {{"Hint", "L#SLIDERS_RESET_HINT"},
                       {"Context", "L#SLIDERS_RESET_CONTEXT"},
                       {"Width", "96"},
                       {"Height", "96"},
                       {"ClickSound", "SND_COMMON_CLICK"}}}};
    return scene;
}

// The question-hint pages of the HUD's question button.
SceneFile QuestionHints() {
    // The page holds only a text key; the words stand under SLIDERS_QUESTION_1 in the string table
    // of SlidersContent, and a renamed key must change in both places.
    SceneFile scene;
    scene.path = "properties/QuestionHints/Sliders.xml";
    scene.clips = {Element("text", "Page1", 512, 384, "sText=\"L#SLIDERS_QUESTION_1\" sFont=\"FONT_DEFAULT\"")};
    return scene;
}

// Stage 1 of a set on a 5 x 5 board, stage 2 on 6 x 6, stage 3 on 7 x 7,
// each needing more moves than the one before; made once, when first
// written. The seeds are ones whose levels the generator finds quickly.
struct StageRule {
    // Also the number at the end of the matching KEY_LOCK image id in Resources().
    int dimension;
    int minMoves;
    int maxBlocks;
    // Indexed by set, so there is one seed for each name in LevelFiles' kSets.
    std::uint32_t seeds[5];
};
// The row index is the stage less one. A row's seeds were picked for its other three numbers, so
// changing one of those calls for choosing the seeds again.
const StageRule kStages[] = {{5, 4, 7, {1, 2, 3, 4, 5}},
                             {6, 6, 9, {1, 3, 4, 7, 10}},
                             {7, 6, 13, {21, 90, 99, 115, 139}}};

// Takes a set from 0 to 4 and a stage from 1 to 3, and checks neither before indexing the tables.
// The level is generated on the first request and kept until the program ends. The returned
// reference stays valid while further levels are added, because a std::map does not move its
// elements on insertion.
const Level& StageLevel(int set, int stage) {
    static std::map<std::pair<int, int>, Level> made;
    auto found = made.find({set, stage});
    if (found == made.end()) {
        const StageRule& rule = kStages[stage - 1];
        // emplace returns an iterator and a flag; taking the iterator lets a new level and a kept
        // one leave through the same return.
        found = made.emplace(std::make_pair(set, stage),
                             GenerateLevel(rule.seeds[set], rule.dimension, rule.minMoves, rule.maxBlocks))
                    .first;
    }
    return found->second;
}

// Each row holds two functions instead of finished data: one writes the level's XML, the other
// asks the oracle whether it can be solved. Both go through StageLevel, so the level that is
// checked is the very one that is written. Set 0, stage 1, for example, becomes
// SlidersMinigameLevel_Zero_1.xml, made from seed 1 on the 5 x 5 board.
std::vector<XmlFileRow> LevelFiles() {
    // The position of a name is the set number that picks the seed, so reordering the names would
    // give the files other levels.
    static const char* const kSets[] = {"Zero", "First", "Second", "Third", "Fourth"};
    std::vector<XmlFileRow> rows;
    for (int set = 0; set < 5; ++set) {
        for (int stage = 1; stage <= 3; ++stage) {
            // Set and stage are captured by value because the functions run after the loops have
            // ended; references to the loop variables would then dangle.
            rows.push_back({"properties/MinigameInstances/SlidersMinigameLevels/SlidersMinigameLevel_" +
                                std::string(kSets[set]) + "_" + std::to_string(stage) + ".xml",
                            [set, stage] { return Tesmi::Sliders::WriteLevelXml(StageLevel(set, stage)); },
                            [set, stage] { return SolveByOracle(StageLevel(set, stage), kOracleLimit).solvable; }});
        }
    }
    return rows;
}

// Ties the ids that the scene uses to file paths. Image and particle paths carry their extension,
// but sound paths leave it out, although SlidersContent creates those files as .wav.
std::vector<ResourceRow> Resources() {
    std::vector<ResourceRow> rows = {
        {ResourceKind::Image, "IMAGE_MINIGAME_SLIDERS_BACKGROUND", "images/sliders/Background.jpg", ""},
        {ResourceKind::Image, "IMAGE_MINIGAME_SLIDERS_BLOCK_2", "images/sliders/Block2.png", ""},
        {ResourceKind::Image, "IMAGE_MINIGAME_SLIDERS_BLOCK_3", "images/sliders/Block3.png", ""},
        {ResourceKind::Image, "IMAGE_MINIGAME_SLIDERS_KEY", "images/sliders/Key.png", ""},
        {ResourceKind::Image, "IMAGE_MINIGAME_SLIDERS_ARROW", "images/sliders/Arrow.png", ""},
        {ResourceKind::Image, "IMAGE_MINIGAME_SLIDERS_ARROW2", "images/sliders/ArrowDown.png", ""},
        {ResourceKind::Image, "IMAGE_MINIGAME_SLIDERS_COUNTER", "images/sliders/Counter.png", ""},
        {ResourceKind::Image, "IMAGE_MINIGAME_SLIDERS_COUNTER_FRAME", "images/sliders/CounterFrame.png", ""},
        {ResourceKind::Image, "IMAGE_MINIGAME_SLIDERS_RESET", "images/sliders/Reset.png", ""},
        {ResourceKind::Image, "IMAGE_MINIGAME_SLIDERS_HINT_ARROW", "images/sliders/HintArrow.png", ""},
        {ResourceKind::Sound, "SOUND_SLIDERS_RESET", "sounds/sliders/Reset", ""},
        {ResourceKind::Sound, "SOUND_SLIDERS_MOVING_BLOCK", "sounds/sliders/MovingBlock", ""},
        {ResourceKind::Sound, "SOUND_SLIDERS_KEYBLOCK_TO_CUBBY", "sounds/sliders/KeyblockToCubby", ""},
        {ResourceKind::Sound, "SOUND_SLIDERS_KEY_FLYING", "sounds/sliders/KeyFlying", ""},
        {ResourceKind::Sound, "SOUND_SLIDERS_KEY_ON_PLACE", "sounds/sliders/KeyOnPlace", ""},
        {ResourceKind::Particle, "PARTICLE_SLIDERS_CREATE_BOARD", "particles/SlidersCreateBoard.xml", ""},
        {ResourceKind::Particle, "PARTICLE_SLIDERS_KEY_GLOW_1", "particles/SlidersKeyGlow.xml", ""},
        {ResourceKind::Particle, "PARTICLE_SLIDERS_KNOCKER", "particles/SlidersKnocker.xml", ""},
        {ResourceKind::Particle, "PARTICLE_SLIDERS_KEY_FLYING_1", "particles/SlidersKeyFlying.xml", ""},
        {ResourceKind::Particle, "PARTICLE_SLIDERS_HINT", "particles/SlidersHint.xml", ""},
        {ResourceKind::Particle, "PARTICLE_SLIDERS_HINT_TAIL", "particles/SlidersHintTail.xml", ""},
    };
    // The upper bound must agree with NoOfDifferentTiles in SlidersScene.
    for (int tile = 1; tile <= 3; ++tile)
        rows.push_back({ResourceKind::Image, "IMAGE_MINIGAME_SLIDERS_TILE_" + std::to_string(tile),
                        "images/sliders/Tile" + std::to_string(tile) + ".png", ""});
    // The lock number is the board's dimension, so these bounds follow the first column of
    // kStages.
    for (int lock = 5; lock <= 7; ++lock)
        rows.push_back({ResourceKind::Image, "IMAGE_MINIGAME_SLIDERS_KEY_LOCK_" + std::to_string(lock),
                        "images/sliders/KeyLock" + std::to_string(lock) + ".png", ""});
    return rows;
}

}  // namespace

// A picture, sound or particle appears twice in the set: as a row here that describes the file to
// make, and as a row in Resources() that gives it an id. A renamed path has to change in both.
ContentSet SlidersContent() {
    ContentSet set;
    // Several sizes come from the board's measures. The blocks are 8 pixels short of their
    // 64-pixel cells: 2 * 64 - 8 = 120 and 3 * 64 - 8 = 184 high, 64 - 8 = 56 wide. The key locks
    // are one cell wide on their own board: 448 / 5, 448 / 6 and 448 / 7 round to 90, 75 and 64.
    set.images = {
        {"images/sliders/Background.jpg", 1024, 768, Fill::Gradient, 0xFF2A2218, 0xFF5A4A30, ""},
        {"images/sliders/Block2.png", 56, 120, Fill::Frame, 0xFF8A6A40, 0xFFD0B080, ""},
        {"images/sliders/Block3.png", 56, 184, Fill::Frame, 0xFF7A5A30, 0xFFD0B080, ""},
        {"images/sliders/Key.png", 40, 40, Fill::Ellipse, 0xFFFFE060, 0xFFB08010, ""},
        {"images/sliders/Arrow.png", 40, 32, Fill::ArrowUp, 0xE0FFFFFF, 0xFF304080, ""},
        {"images/sliders/ArrowDown.png", 40, 32, Fill::ArrowUp, 0xFFFFE060, 0xFF6080FF, ""},
        {"images/sliders/Counter.png", 48, 48, Fill::Ellipse, 0xFFFFE060, 0xFFB08010, ""},
        {"images/sliders/CounterFrame.png", 64, 64, Fill::Frame, 0x80302010, 0xFFB09060, ""},
        {"images/sliders/Reset.png", 96, 96, Fill::Ellipse, 0xFF905030, 0xFF502010, "Reset"},
        // Points the way a block slides: left as drawn, turned for the others.
        {"images/sliders/HintArrow.png", 48, 24, Fill::ArrowLeft, 0xE060FF60, 0xFF1C5A1C, ""},
        {"images/sliders/Tile1.png", 64, 64, Fill::Frame, 0xFF403828, 0xFF605040, ""},
        {"images/sliders/Tile2.png", 64, 64, Fill::Frame, 0xFF483E2C, 0xFF605040, ""},
        {"images/sliders/Tile3.png", 64, 64, Fill::Frame, 0xFF3C3424, 0xFF605040, ""},
        {"images/sliders/KeyLock5.png", 90, 60, Fill::Frame, 0xFF202020, 0xFF806040, ""},
        {"images/sliders/KeyLock6.png", 75, 60, Fill::Frame, 0xFF202020, 0xFF806040, ""},
        {"images/sliders/KeyLock7.png", 64, 60, Fill::Frame, 0xFF202020, 0xFF806040, ""},
    };
    // The numbers are the frequency in hertz and the length in milliseconds. A chirp climbs to
    // about double its frequency, so Reset runs from 300 to nearly 600 Hz.
    set.sounds = {
        {"sounds/sliders/Reset.wav", Wave::Chirp, 300, 200},
        {"sounds/sliders/MovingBlock.wav", Wave::Sine, 180, 150},
        {"sounds/sliders/KeyblockToCubby.wav", Wave::Sine, 240, 400},
        {"sounds/sliders/KeyFlying.wav", Wave::Chirp, 600, 300},
        {"sounds/sliders/KeyOnPlace.wav", Wave::Sine, 880, 150},
    };
    set.particles = {
        Effect("particles/SlidersCreateBoard.xml", 80, 0.5f, 0xFFFFF0C0, 0x00FFC060),
        Effect("particles/SlidersKeyGlow.xml", 60, 0.8f, 0xFFFFF080, 0x00FFC000),
        Effect("particles/SlidersKnocker.xml", 60, 0.3f, 0xFFFFFFFF, 0x00C0C0C0),
        Effect("particles/SlidersKeyFlying.xml", 80, -1, 0xFFFFF080, 0x00FFC000),
        Effect("particles/SlidersHint.xml", 60, -1, 0xFF80FF80, 0x0040C040),
        Effect("particles/SlidersHintTail.xml", 30, -1, 0xC080FF80, 0x0040C040),
    };
    set.resourceLists = {{"properties/SlidersResources.xml", {{"SlidersGame", Resources()}}}};
    // Keys stand here without the L# prefix that the scenes put before them.
    set.stringTables = {{"properties/localized/Sliders.xml",
                         {{"SLIDERS_TUT_LAUNCH", "Slide the blocks to free the key and drop it into the cubby."},
                          {"SLIDERS_TUT_MOVE_BLOCK", "Press an arrow at the end of a block to slide it."},
                          {"SLIDERS_TUT_CANTSTOP", "A block slides until it meets an obstacle; it cannot stop halfway."},
                          {"SLIDERS_TUT_CUBBY", "The key block leaves through the exit into this cubby."},
                          {"SLIDERS_TUT_RESET", "The Reset button starts the stage again."},
                          {"SLIDERS_RESET_HINT", "Start the stage again"},
                          {"SLIDERS_RESET_CONTEXT", "Reset"},
                          {"SLIDERS_QUESTION_1", "Slide the key block down through the exit in the bottom wall."}}}};
    set.scenes = {SlidersScene(), QuestionHints()};
    // No level is generated at this point; that waits until a row's function is called.
    set.xmlFiles = LevelFiles();
    // The atlas list the screens that hold the board load; it places no pictures yet.
    set.atlasSets.push_back({"properties/atlases/Minigame_Sliders_atlas.xml", {}});
    return set;
}

}  // namespace Placeholders
