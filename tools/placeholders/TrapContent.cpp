// The trap minigame's content: its scene, pictures, sounds, particles and
// texts in the group "TrapMiniGame", and the stage files, three for each of
// the levels H, I and L, their solutions found by the oracle and written as
// "Hint" moves.
#include "Canvas.h"
#include "ContentTables.h"

#include <cstdint>
#include <string>
#include <vector>

#include "minigames/rules/TrapOracle.h"

using namespace Tesmi;

namespace Placeholders {

namespace {

// Level H teaches: stage 1 starts with a free step up, then right; in stage 2
// a shot breaks the crystal barrier; stage 3 has a statue to stop a fire line
// and a figure that must not reach the last column.
std::vector<TrapStageSpec> LevelH() {
    TrapStageSpec first = TrapStageFromRows({"OOOOO",
                                             "..S.O",
                                             "CO..O",
                                             "OO.OO",
                                             "OO..."},
                                            3);
    TrapStageSpec second = TrapStageFromRows({"r...X.",
                                              ".S....",
                                              "C.....",
                                              "...O..",
                                              "......",
                                              "..O..."},
                                             2);
    TrapPieceSpec& barrier = TrapPieceAt(second, 5, 1);
    barrier.distance = 5;
    barrier.vertical = true;
    TrapStageSpec third = TrapStageFromRows({"...d...",
                                             ".......",
                                             "..R..O.",
                                             "C....S.",
                                             ".O.....",
                                             "...O...",
                                             "......."},
                                            1);
    TrapPieceAt(third, 6, 4).bannedPlaces = "7,4;6,3";
    return {first, second, third};
}

// The first seed from `seed` on whose stage the oracle finds a way that
// moves at least two figures.
TrapStageSpec GeneratedStage(std::uint32_t seed, int dimension, int stagesLeft) {
    for (;; ++seed) {
        TrapStageSpec spec = GenerateTrapStage(seed, dimension, stagesLeft);
        TrapSolution solution;
        if (SolveTrapBoard(TrapBoardFromSpec(spec, nullptr), solution, 60000) && solution.figureMoves.size() >= 2)
            return spec;
    }
}

void AddStage(ContentSet& set, const std::string& level, int stage, const TrapStageSpec& spec) {
    TrapSolution solution;
    const bool solved = SolveTrapBoard(TrapBoardFromSpec(spec, nullptr), solution);
    const std::string xml = solved ? TrapLevelXml(spec, TrapSolutionHints(spec, solution)) : std::string();
    set.xmlFiles.push_back({"properties/MinigameInstances/Trap/TrapMinigameLevel_" + level + "_Stage_" +
                                std::to_string(stage) + ".xml",
                            [xml] { return xml; }, [solved] { return solved; }});
}

ClipRow Element(const char* element, const std::string& name, float x, float y, std::string attributes = "",
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

ClipRow Group(const std::string& name, float x, float y, std::vector<ClipRow> children = {}) {
    return Element("clip", name, x, y, "", std::move(children));
}

ClipRow Picture(const std::string& name, float x, float y, const std::string& image) {
    return Element("ImageEx", name, x, y, "Path=\"" + image + "\"");
}

ClipRow Arrow(const std::string& name, float x, float y, int degrees) {
    return Element("ImageEx", name, x, y,
                   "Path=\"IMAGE_MINIGAME_TRAP_ARROW\" rotate=\"" + std::to_string(degrees) + "\"");
}

// A dark point on the left of the fire figure's disc, from its middle to the
// picture's edge: the muzzle the figure shoots from.
void PaintFireMuzzle(Canvas& canvas) {
    const int middle = canvas.height / 2;
    for (int x = 0; x < canvas.width / 3; ++x) {
        const int reach = (x * canvas.height / 4) / (canvas.width / 3);
        for (int y = middle - reach; y <= middle + reach; ++y) canvas.Set(x, y, 0xFF501000);
    }
}

// The board's frame: the board group that shakes, the arrows around the
// heroine, the lever and the three lightning barriers right of the board.
SceneFile TrapScene() {
    SceneFile scene;
    scene.path = "properties/SceneTrap.xml";
    const float boardX = 430, boardY = 400;
    std::vector<ClipRow> tremble = {
        Group("Character", 0, 0),
        Group("BoardBlocks", boardX, boardY),
        Group("BoardEffects", boardX, boardY),
        // Right of the barriers, clear of the HUD's hint button and panel.
        Group("Lever", 970, 400, {Picture("Picture", 0, 0, "IMAGE_MINIGAME_TRAP_LEVER")}),
        Group("StageLightnings", 0, 0),
        Group("LightningsOnStage", 0, 0),
    };
    for (int barrier = 1; barrier <= 3; ++barrier) {
        const float x = 680 + 70.0f * static_cast<float>(barrier);
        tremble.push_back(Group("stage_" + std::to_string(barrier) + "a", x, 250));
        tremble.push_back(Group("stage_" + std::to_string(barrier) + "b", x, 550));
    }
    scene.clips = {
        Picture("Background", 512, 384, "IMAGE_MINIGAME_TRAP_BACKGROUND"),
        Group("tremble", 0, 0, tremble),
        // The arrow picture points up; each step's copy is turned its way.
        Group("Arrows", 0, 0,
              {Arrow("1", 0, -70, 0), Arrow("2", 0, 70, 180), Arrow("3", -70, 0, 90), Arrow("4", 70, 0, -90)}),
        Group("Menu", 0, 0, {Group("Menu", 0, 0)}),
    };
    scene.variables = {{"BoardSize", "420"},
                       {"BadMove", "L#TRAP_BAD_MOVE"},
                       {"Restart", "L#TRAP_RESTART"},
                       {"TUTORIAL_1", "L#TRAP_TUTORIAL_1"},
                       {"TUTORIAL_2", "L#TRAP_TUTORIAL_2"},
                       {"TUTORIAL_3", "L#TRAP_TUTORIAL_3"},
                       {"TUTORIAL_4", "L#TRAP_TUTORIAL_4"},
                       {"TUTORIAL_5", "L#TRAP_TUTORIAL_5"},
                       {"TUTORIAL_6", "L#TRAP_TUTORIAL_6"},
                       {"TUTORIAL_8", "L#TRAP_TUTORIAL_8"},
                       {"TUTORIAL_9", "L#TRAP_TUTORIAL_9"}};
    scene.structs = {{"LeverBtnDef", {{"Image", "IMAGE_MINIGAME_TRAP_LEVER"}, {"Context", "L#TRAP_LEVER"}}}};
    return scene;
}

ResourceRow Image(const std::string& id, const std::string& file, const std::string& options = "") {
    return {ResourceKind::Image, id, "images/trap/" + file, options};
}

ResourceRow Sound(const std::string& id, const std::string& file) {
    return {ResourceKind::Sound, id, "sounds/trap/" + file, ""};
}

ResourceRow Particle(const std::string& id, const std::string& file) {
    return {ResourceKind::Particle, id, "particles/Trap" + file, ""};
}

void AddScreenContent(ContentSet& set) {
    set.images = {
        {"images/trap/Background.jpg", 1024, 768, Fill::Gradient, 0xFF202830, 0xFF405060, ""},
        {"images/trap/BlockRed.png", 96, 96, Fill::Frame, 0xFF803028, 0xFFC06050, ""},
        {"images/trap/BlockWhite.png", 96, 96, Fill::Frame, 0xFFC0B8A8, 0xFFF0E8D8, ""},
        {"images/trap/EndRed.png", 96, 96, Fill::Frame, 0xFF702848, 0xFFE070A0, "End"},
        {"images/trap/EndWhite.png", 96, 96, Fill::Frame, 0xFFB0A0C0, 0xFFF0E0FF, "End"},
        {"images/trap/Small.png", 96, 96, Fill::Ellipse, 0xFFA0A0A0, 0xFF505050, "Statue"},
        {"images/trap/Rock.png", 96, 96, Fill::Ellipse, 0xFF907050, 0xFF403020, "Rock"},
        {"images/trap/Obstacle.png", 96, 96, Fill::Frame, 0xFF303030, 0xFF101010, "X"},
        // The figure is turned to the way it shoots; unturned it shoots left,
        // so its muzzle, a dark point, is on the left.
        // Its word is written on each side: one reads upright at its foot however it is turned.
        {"images/trap/Fire.png", 96, 96, Fill::Ellipse, 0xFFFF9040, 0xFFA02000, "Fire", PaintFireMuzzle, 1, true},
        {"images/trap/Crystal.png", 96, 96, Fill::Ellipse, 0xFFA0E0FF, 0xFF2080C0, "Crystal"},
        // The heroine's step and push animations, four frames each; she turns
        // the way she walks, so her word is written on each side as well.
        {"images/trap/Step.png", 384, 96, Fill::Ellipse, 0xFFFFE0A0, 0xFFC08040, "Explorer", {}, 4, true},
        {"images/trap/Push.png", 384, 96, Fill::Ellipse, 0xFFFFC0A0, 0xFFC06040, "Push", {}, 4, true},
        {"images/trap/Bolt.png", 256, 24, Fill::Gradient, 0xFFE0F0FF, 0xFF60A0FF, ""},
        {"images/trap/BoltSpark.png", 192, 48, Fill::Ellipse, 0xFFFFFFFF, 0x0060A0FF, "", {}, 4},
        {"images/trap/Arrow.png", 60, 64, Fill::ArrowUp, 0xFF60C060, 0xFF203820, ""},
        {"images/trap/ArrowGlow.png", 60, 64, Fill::Ellipse, 0xC0FFFFA0, 0x00FFFF40, ""},
        {"images/trap/Hand.png", 64, 64, Fill::Ellipse, 0xFFFFD0B0, 0xFFC08060, "Hand"},
        {"images/trap/Lever.png", 64, 128, Fill::Frame, 0xFF605040, 0xFFC0A080, "Lever"},
        // A fire line, stretched along the cells a fire figure burns: a
        // see-through band, so that what stands in the line still shows.
        {"images/trap/FireLine.png", 64, 16, Fill::Gradient, 0x90FF6010, 0x90FFC020, ""},
    };
    const char* sounds[][2] = {{"SOUND_MINIGAME_TRAP_MOVING", "Moving.ogg"},
                               {"SOUND_MINIGAME_TRAP_FIRE_LINE", "FireLine.ogg"},
                               {"SOUND_MINIGAME_TRAP_MOVE_LOOP", "MoveLoop.ogg"},
                               {"SOUND_MINIGAME_TRAP_MOVE_START", "MoveStart.ogg"},
                               {"SOUND_MINIGAME_TRAP_FIREBALL_HIT_STATUE", "HitStatue.ogg"},
                               {"SOUND_MINIGAME_TRAP_CRYSTAL_CRUSH", "CrystalCrush.ogg"},
                               {"SOUND_MINIGAME_TRAP_FIRE_BLOW", "FireBlow.ogg"},
                               {"SOUND_MINIGAME_TRAP_BRIDGE_CRUSH", "BridgeCrush.ogg"},
                               {"SOUND_MINIGAME_TRAP_STATUE_CRUSH", "StatueCrush.ogg"},
                               {"SOUND_MINIGAME_TRAP_NEW_STAGE", "NewStage.ogg"},
                               {"SOUND_MINIGAME_TRAP_RESET", "Reset.ogg"},
                               {"SOUND_MINIGAME_TRAP_HINT", "Hint.ogg"}};
    int frequency = 300;
    std::vector<ResourceRow> resources = {
        Image("IMAGE_MINIGAME_TRAP_BACKGROUND", "Background.jpg"),
        Image("IMAGE_MINIGAME_TRAP_BLOCK_RED", "BlockRed.png"),
        Image("IMAGE_MINIGAME_TRAP_BLOCK_WHITE", "BlockWhite.png"),
        Image("IMAGE_MINIGAME_TRAP_END_RED", "EndRed.png"),
        Image("IMAGE_MINIGAME_TRAP_END_WHITE", "EndWhite.png"),
        Image("IMAGE_MINIGAME_TRAP_STATUE_1", "Small.png"),
        Image("IMAGE_MINIGAME_TRAP_STATUE_2", "Rock.png"),
        Image("IMAGE_MINIGAME_TRAP_STATUE_3", "Obstacle.png"),
        Image("IMAGE_MINIGAME_TRAP_STATUE_4", "Fire.png"),
        Image("IMAGE_MINIGAME_TRAP_STATUE_5", "Crystal.png"),
        Image("IMAGE_MINIGAME_TRAP_STEP_ANIM", "Step.png", "cols=\"4\" anim=\"once\" framedelay=\"6\""),
        Image("IMAGE_MINIGAME_TRAP_PUSH_ANIM", "Push.png", "cols=\"4\" anim=\"once\" framedelay=\"6\""),
        Image("IMAGE_MINIGAME_TRAP_BOLT_1", "Bolt.png"),
        Image("IMAGE_MINIGAME_TRAP_BOLT_2", "BoltSpark.png", "cols=\"4\" anim=\"loop\" framedelay=\"5\""),
        Image("IMAGE_MINIGAME_TRAP_ARROW", "Arrow.png"),
        Image("IMAGE_MINIGAME_TRAP_ARROW_GLOW", "ArrowGlow.png"),
        Image("IMAGE_MINIGAME_TRAP_HAND", "Hand.png"),
        Image("IMAGE_MINIGAME_TRAP_LEVER", "Lever.png"),
        Image("IMAGE_MINIGAME_TRAP_FIRE_LINE", "FireLine.png"),
    };
    for (const auto& sound : sounds) {
        set.sounds.push_back({std::string("sounds/trap/") + sound[1], Wave::Chirp, frequency, 200});
        std::string file = sound[1];
        resources.push_back(Sound(sound[0], file.substr(0, file.size() - 4)));
        frequency += 40;
    }
    const char* particles[][2] = {{"PARTICLE_TRAP_FIRE_ON_FIGURE", "FireOnFigure.xml"},
                                  {"PARTICLE_TRAP_FIRE_FIGURE", "Fireball.xml"},
                                  {"PARTICLE_TRAP_TAVIK_ON_LINE", "FlareOnLine.xml"},
                                  {"PARTICLE_TRAP_STATUE_DESTROY", "StatueDestroy.xml"},
                                  {"PARTICLE_TRAP_NEW_LEVEL", "NewLevel.xml"},
                                  {"PARTICLE_TRAP_NEW_BOARD", "NewBoard.xml"},
                                  {"PARTICLE_TRAP_CRYSTAL_FLARE", "CrystalFlare.xml"}};
    for (const auto& particle : particles) {
        set.particles.push_back({std::string("particles/Trap") + particle[1], "Spark.png", 40, 1.0f, 0.3f, 0.7f,
                                 0.0f, 6.3f, 10.0f, 40.0f, 0.5f, 0.1f, 0xFFFFC080, 0x00FF4000, true});
        resources.push_back(Particle(particle[0], particle[1]));
    }
    set.particles.push_back(HintSpot("particles/TrapHint.xml", 0xFF40FFFF));
    resources.push_back(Particle("PARTICLE_TRAP_HINT", "Hint.xml"));
    set.resourceLists = {{"properties/TrapResources.xml", {{"TrapMiniGame", resources}}}};
    set.stringTables = {{"properties/localized/Trap.xml",
                         {{"TRAP_BAD_MOVE", "The fire would burn you there."},
                          {"TRAP_RESTART", "This cannot be solved any more: pull the lever to start again."},
                          {"TRAP_LAST_MOVE_HINT", "Only the way out is left."},
                          {"TRAP_LEVER", "Lever: start the board again"},
                          {"TRAP_TUTORIAL_1", "Lead the heroine to the right edge of the board."},
                          {"TRAP_TUTORIAL_2", "The arrows move her. Step up."},
                          {"TRAP_TUTORIAL_3", "Now step right."},
                          {"TRAP_TUTORIAL_4", "Push the figures out of your way."},
                          {"TRAP_TUTORIAL_5", "Fire figures shoot at what turns up in their line."},
                          {"TRAP_TUTORIAL_6", "Push this figure into the fire's line."},
                          {"TRAP_TUTORIAL_8", "Stuck? The lever starts the board again."},
                          {"TRAP_TUTORIAL_9", "The question mark explains the rules."}}}};
    set.scenes = {TrapScene()};
}

}  // namespace

ContentSet TrapContent() {
    ContentSet set;
    AddScreenContent(set);
    const std::vector<TrapStageSpec> h = LevelH();
    for (int stage = 1; stage <= 3; ++stage) AddStage(set, "H", stage, h[stage - 1]);
    const int sizes[] = {5, 6, 6};
    for (int stage = 1; stage <= 3; ++stage) {
        AddStage(set, "I", stage, GeneratedStage(100u * stage, sizes[stage - 1], 4 - stage));
        AddStage(set, "L", stage, GeneratedStage(1000u * stage, sizes[stage - 1] + 1, 4 - stage));
    }
    // The atlas lists the chapters that hold a trap load; they place no pictures yet.
    set.atlasSets.push_back({"properties/atlases/Minigame_Trap_atlas.xml", {}});
    set.atlasSets.push_back({"properties/atlases/Minigame_trap_hiddenMatching.xml", {}});
    return set;
}

}  // namespace Placeholders
