// The pipe-rotation minigame's content: the group "RotateGame" with its
// pictures, particles and sounds, its texts, its question page, and the four
// scenes of chapters A, H, I and L. Each scene carries its levels as scene
// variables: the generator draws every level from a fixed seed and the
// oracles must solve it, and its hints must number a way from start to
// finish, before the scene is written.
#include "ContentTables.h"

#include "minigames/rules/RotateRules.h"

namespace Placeholders {
namespace {

namespace Rules = Tesmi::RotateRules;

ClipRow Element(const char* element, const std::string& name, float x, float y, std::string attributes = "",
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

ClipRow Picture(const std::string& name, float x, float y, const char* id, bool shown = true) {
    return Element("ImageEx", name, x, y, std::string("Path=\"") + id + "\"" + (shown ? "" : " visible=\"0\""));
}

ClipRow Fader(const std::string& name, float x, float y, const char* id, bool running, bool looping = true) {
    return Element("InfFader", name, x, y,
                   std::string("Path=\"") + id + "\" fFadeInTime=\"0.6\" fFadeOutTime=\"0.6\"" +
                       (looping ? "" : " Looping=\"0\"") + (running ? "" : " visible=\"0\""));
}

// One level of a scene: its size, its ends on the frame and the seed of its way.
struct LevelPlan {
    int width;
    int height;
    int startX, startY, endX, endY;
    std::uint32_t seed;
};

struct ScenePlan {
    const char* path;
    std::vector<LevelPlan> levels;
};

// The level's variables, refused unless both oracles solve what they say.
std::vector<Rules::Variable> CheckedLevel(const char* scene, int n, const LevelPlan& plan) {
    const Rules::Level drawn =
        Rules::GenerateLevel(plan.seed, plan.width, plan.height, plan.startX, plan.startY, plan.endX, plan.endY);
    // The hinges keep their places in their row (the game draws the level's
    // tube and outlet at its finish, wherever that lies).
    const int offsets[3] = {0, 0, 0};
    std::vector<Rules::Variable> variables = Rules::WriteLevel(n, drawn, offsets);
    const Rules::Level read = Rules::ReadWrittenLevel(n, variables);
    std::vector<int> turns;
    const bool small = read.width * read.height <= Rules::kBruteForceCells;
    if ((small && !Rules::SolveByBruteForce(read, turns)) || !Rules::SolveAlongFlow(read, turns) ||
        !Rules::HintsFormWay(read))
        throw std::runtime_error(std::string("the level ") + std::to_string(n) + " of " + scene +
                                 " has no solution its oracle can find");
    return variables;
}

SceneFile RotateScene(const ScenePlan& plan) {
    SceneFile scene;
    scene.path = plan.path;
    std::vector<ClipRow> hinges;
    std::vector<ClipRow> tubes;
    for (int m = 1; m <= 3; ++m) {
        const float x = static_cast<float>((m - 2) * 90);
        const std::string number = std::to_string(m);
        hinges.push_back(Picture("Hinge" + number, x, 0, "IMAGE_ROTATE_HINGE", false));
        // The rust covers the hinge steadily until the hinge is oiled.
        hinges.push_back(Fader("RustHinge" + number, x, 0, "IMAGE_ROTATE_RUST", true, false));
        // The glow shows the hinge of the first level until the game moves it.
        hinges.push_back(Fader("GlowHinge" + number, x, 0, "IMAGE_ROTATE_GLOW", m == 1));
        // Level m's tube shows alone; the game stands it at the level's finish.
        tubes.push_back(Picture("Base" + number, 0, 0, "IMAGE_ROTATE_TUBE_BASE"));
        tubes.push_back(Picture("Tube" + number, 0, -20, "IMAGE_ROTATE_TUBE"));
    }
    scene.clips = {
        Element("Image", "Background", 512, 384, "Path=\"IMAGE_ROTATE_BACKGROUND\""),
        Element("clip", "Rotate", 512, 300, "",
                {Picture("Spout", 0, -250, "IMAGE_ROTATE_SPOUT"),
                 Picture("OilAnim", 0, -250, "IMAGE_ROTATE_OIL_ANIM", false),
                 Picture("Oil", 0, -230, "IMAGE_ROTATE_OIL", false),
                 Element("clip", "Pipes", 0, 0),
                 Element("clip", "Out", 0, 235, "",
                         {Picture("OilAnim", 0, 0, "IMAGE_ROTATE_OIL_ANIM", false),
                          Picture("Oil", 0, 20, "IMAGE_ROTATE_OIL", false)}),
                 // Below the board and a finish tube standing under it, above
                 // the HUD's bottom panel.
                 Element("clip", "Hinges", 0, 340, "", hinges),
                 Element("clip", "FinalTubes", 0, 380, "", tubes)}),
        // Right of the board, above the HUD's "Hint ready" plate and compass.
        Element("clip", "ResetArea", 920, 440, "", {Picture("Wheel", 0, 0, "IMAGE_ROTATE_RESET")}),
        // Below the board's left side, beside the hinges: the spout moves to
        // the entry cell, anywhere along the board's top or left side.
        Element("text", "Title", 150, 600, "sText=\"L#ROTATE_TITLE\" sFont=\"FONT_DEFAULT\""),
        Element("clip", "Menu", 0, 0),
    };
    scene.variables = {{"Levels", std::to_string(plan.levels.size())}, {"bTutorial", "1"}};
    scene.structs = {{"ResetAreaDef",
                      {{"Hint", "L#ROTATE_RESET_HINT"},
                       {"Context", "L#ROTATE_RESET_CONTEXT"},
                       {"Width", "96"},
                       {"Height", "96"},
                       {"ClickSound", "SND_COMMON_CLICK"}}}};
    for (int n = 0; n < static_cast<int>(plan.levels.size()); ++n) {
        for (const Rules::Variable& v : CheckedLevel(plan.path, n, plan.levels[static_cast<std::size_t>(n)])) {
            if (v.fields.empty()) {
                scene.variables.push_back({v.name, v.value});
                continue;
            }
            StructRow row{v.name, {}};
            for (const auto& field : v.fields) row.values.push_back({field.first, field.second});
            scene.structs.push_back(row);
        }
    }
    return scene;
}

// A question page: the full screen with the game's explanation.
SceneFile QuestionPage() {
    SceneFile scene;
    scene.path = "properties/QuestionHints/Rotate.xml";
    scene.clips = {Element("Image", "Page", 512, 384, "Path=\"IMAGE_ROTATE_QUESTION\""),
                   Element("text", "Text", 512, 384, "sText=\"L#ROTATE_QUESTION\" sFont=\"FONT_DEFAULT\"")};
    return scene;
}

ResourceRow Image(const char* id, const char* file, const char* options = "") {
    return {ResourceKind::Image, id, std::string("images/rotate/") + file, options};
}

}  // namespace

ContentSet RotateContent() {
    ContentSet set;
    set.images = {
        {"images/rotate/Background.png", 1024, 768, Fill::Gradient, 0xFF20281C, 0xFF4A5A38, ""},
        {"images/rotate/Pipe1.png", 80, 80, Fill::PipeElbow, 0xFFC08040, 0xFF603010, ""},
        {"images/rotate/Pipe2.png", 80, 80, Fill::PipeStraight, 0xFF40A0C0, 0xFF104060, ""},
        {"images/rotate/Base.png", 80, 80, Fill::Frame, 0xFF303028, 0xFF707060, ""},
        {"images/rotate/Wheel.png", 80, 80, Fill::Ellipse, 0xFF806040, 0xFF403020, ""},
        {"images/rotate/Hinge.png", 64, 64, Fill::Ellipse, 0xFFD0D0D0, 0xFF808080, "Hinge"},
        {"images/rotate/Rust.png", 64, 64, Fill::Ellipse, 0xFFA05020, 0xFF602810, "Rusty hinge"},
        {"images/rotate/Glow.png", 72, 72, Fill::Ellipse, 0x80FFF080, 0x00FFF080, ""},
        {"images/rotate/TubeBase.png", 48, 16, Fill::Flat, 0xFF505050, 0, ""},
        {"images/rotate/Tube.png", 32, 40, Fill::Frame, 0xFFFFFFFF, 0xFF808080, ""},
        {"images/rotate/Spout.png", 64, 48, Fill::Frame, 0xFF707070, 0xFFB0B0B0, "Spout"},
        {"images/rotate/OilAnim.png", 128, 32, Fill::Gradient, 0xFF302010, 0xFF604020, ""},
        {"images/rotate/Oil.png", 32, 32, Fill::Ellipse, 0xFF302010, 0xFF100800, ""},
        {"images/rotate/Reset.png", 96, 96, Fill::Ellipse, 0xFF908070, 0xFF504030, "Reset"},
        {"images/rotate/Question.png", 1024, 768, Fill::Frame, 0xE0201810, 0xFFE0C090, ""},
    };
    set.sounds = {
        {"sounds/rotate/Turn.wav", Wave::Sine, 520, 120},
        {"sounds/rotate/Reset.wav", Wave::Chirp, 300, 250},
        {"sounds/rotate/Oil.ogg", Wave::Sine, 180, 1000},
        {"sounds/rotate/StageFinish.wav", Wave::Chirp, 660, 300},
    };
    set.particles = {
        {"particles/RotateReset.xml", "Spark.png", 60, 0.3f, 0.3f, 0.6f, 0.0f, 6.3f, 40, 90, 0.5f, 0.1f,
         0xFFE0D0A0, 0x00A08040, true},
        HintSpot("particles/RotateHint.xml", 0xFFFF40FF),
    };
    set.resourceLists = {{"properties/RotateResources.xml",
                          {{"RotateGame",
                            {
                                Image("IMAGE_ROTATE_BACKGROUND", "Background.png"),
                                Image("IMAGE_ROTATE_PIPE1", "Pipe1.png"),
                                Image("IMAGE_ROTATE_PIPE2", "Pipe2.png"),
                                Image("IMAGE_ROTATE_BASE", "Base.png"),
                                Image("IMAGE_ROTATE_WHEEL", "Wheel.png"),
                                Image("IMAGE_ROTATE_HINGE", "Hinge.png"),
                                Image("IMAGE_ROTATE_RUST", "Rust.png"),
                                Image("IMAGE_ROTATE_GLOW", "Glow.png"),
                                Image("IMAGE_ROTATE_TUBE_BASE", "TubeBase.png"),
                                Image("IMAGE_ROTATE_TUBE", "Tube.png"),
                                Image("IMAGE_ROTATE_SPOUT", "Spout.png"),
                                Image("IMAGE_ROTATE_OIL_ANIM", "OilAnim.png", "cols=\"4\""),
                                Image("IMAGE_ROTATE_OIL", "Oil.png"),
                                Image("IMAGE_ROTATE_RESET", "Reset.png"),
                                Image("IMAGE_ROTATE_QUESTION", "Question.png"),
                                {ResourceKind::Particle, "PARTICLE_ROT_RESET", "particles/RotateReset.xml", ""},
                                {ResourceKind::Particle, "PARTICLE_ROT_HINT", "particles/RotateHint.xml", ""},
                                {ResourceKind::Sound, "SND_ROT_TURN", "sounds/rotate/Turn", ""},
                                {ResourceKind::Sound, "SND_ROT_RESET", "sounds/rotate/Reset", ""},
                                {ResourceKind::Sound, "SND_ROT_OIL", "sounds/rotate/Oil", ""},
                                {ResourceKind::Sound, "SND_ROT_STAGE_FINISH", "sounds/rotate/StageFinish", ""},
                            }}}}};
    set.stringTables = {{"properties/localized/Rotate.xml",
                         {{"ROTATE_TITLE", "Turn the pipes"},
                          {"ROTATE_HINT_1", "Lead the oil from the spout to the white tube."},
                          {"ROTATE_HINT_2", "Click a pipe to turn it a quarter."},
                          {"ROTATE_HINT_3", "The wheel sets the pipes up again."},
                          {"ROTATE_HINT_4", "Each way you finish oils one hinge."},
                          {"ROTATE_HINT_6", "The question mark explains the game."},
                          {"ROTATE_HINT_7", "After a while you may skip the game here."},
                          {"ROTATE_RESET_HINT", "Set the pipes up again"},
                          {"ROTATE_RESET_CONTEXT", "Reset"},
                          {"ROTATE_QUESTION", "Turn the pipes until the oil runs from start to finish."}}}};
    // Chapter A plays only its second level; the others play three.
    const ScenePlan plans[] = {
        {"properties/SceneA_Rotate.xml", {{3, 3, 2, 0, 2, 4, 11}, {3, 3, 1, 0, 3, 4, 12}}},
        {"properties/SceneH_Rotate1.xml", {{3, 3, 2, 0, 2, 4, 21}, {5, 3, 1, 0, 4, 4, 22}, {5, 4, 2, 0, 3, 5, 23}}},
        {"properties/SceneI_Rotate.xml", {{3, 3, 0, 2, 4, 2, 31}, {5, 4, 1, 0, 4, 5, 32}, {5, 4, 3, 0, 3, 5, 33}}},
        {"properties/SceneL_Rotate.xml", {{3, 3, 1, 0, 3, 4, 41}, {5, 4, 0, 1, 6, 4, 42}, {5, 5, 3, 0, 2, 6, 43}}},
    };
    for (const ScenePlan& plan : plans) set.scenes.push_back(RotateScene(plan));
    set.scenes.push_back(QuestionPage());
    return set;
}

}  // namespace Placeholders
