// The melody game of chapter H: a cave with eight stalactites over the
// water, each with a note of its own pitch, three ice pieces that drop as
// melodies are completed, the machete cursor, the three melodies and the
// tutorial's texts, in the resource group "MacroHGame".
#include "ContentTables.h"
#include "minigames/rules/MelodyRules.h"

#include <string>
#include <utility>

namespace Placeholders {
namespace {

using Tesmi::MelodySequence;

// Each melody strikes different stalactites; the first starts on the first
// stalactite, the one the tutorial points at.
const MelodySequence kMelodies[Tesmi::kMelodyCount] = {
    {{0, 0.6f}, {3, 0.6f}, {5, 0.4f}, {2, 0.8f}, {7, 1.0f}},
    {{4, 0.5f}, {1, 0.5f}, {6, 0.7f}, {3, 0.5f}, {0, 0.5f}, {5, 1.0f}},
    {{2, 0.5f}, {6, 0.4f}, {7, 0.4f}, {1, 0.6f}, {4, 0.5f}, {0, 0.5f}, {3, 0.8f}, {5, 1.0f}},
};

// A C major scale, one note per stalactite.
const int kPitches[Tesmi::kStalactiteCount] = {262, 294, 330, 349, 392, 440, 494, 523};

// The eight stalactites stand at x = 164, 268 and so on up to 164 + 7 * 104 = 892. With pictures
// 56 wide, the step leaves 48 pixels between neighbours.
constexpr float kStalactiteX0 = 164, kStalactiteStep = 104, kStalactiteY = 250;
// Used for the generated picture as well as for the Width and Height in the scene's structs, so
// the two change together.
constexpr int kStalactiteWidth = 56, kStalactiteHeight = 240;
// Tied to the water picture in OrderScene, which is 128 high and placed at y = 704: taken about
// its middle, its upper edge is 704 - 64 = 640. Move one and the other has to follow.
constexpr float kWaterLevel = 640;

// Puts the arguments into the field order of ClipRow, where the element's tag comes last.
// Attributes and children are taken by value and moved on, so nested lists can be written in
// place.
ClipRow Element(const char* element, const std::string& name, float x, float y, std::string attributes,
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

// Fills a ParticleRow in which only the path, emission, lifetime and the two colours vary; the
// remaining values are shared by whatever is built through here.
ParticleRow Effect(const char* path, float emission, float lifetime, std::uint32_t start, std::uint32_t end) {
    return {path, "Spark.png", emission, lifetime, 0.3f, 0.7f, 0.0f, 1.6f, 40.0f, 90.0f, 0.6f, 0.2f,
            start, end, true};
}

// Builds the scene from the rules' own counts, kMelodyCount and kStalactiteCount. Names count from
// 1 while the arrays count from 0, so each loop shifts by one in one direction or the other.
SceneFile OrderScene() {
    SceneFile scene;
    scene.path = "properties/SceneH_Order.xml";
    scene.clips = {Element("Image", "Background", 512, 384, "Path=\"IMAGE_ORDER_MG_BACKGROUND\""),
                   Element("Image", "Water", 512, 704, "Path=\"IMAGE_ORDER_MG_WATER\"")};
    // One ice piece per melody, at x = 300, 512 and 724. Despite the shared prefix, "Stal1Bkg" is
    // an ice piece and has nothing to do with the position of the stalactite clip "Stal1".
    for (int piece = 1; piece <= Tesmi::kMelodyCount; ++piece)
        scene.clips.push_back(Element("clip", "Stal" + std::to_string(piece) + "Bkg", 300.0f + 212.0f * float(piece - 1),
                                      540, "", {Element("ImageEx", "Picture", 0, 0, "Path=\"IMAGE_ORDER_MG_ICE\"")}));
    // Each stalactite yields three entries linked by name: for k = 3, the clips "Stal3Img" and
    // "Stal3", both at x = 164 + 2 * 104 = 372, and the struct "Stal3Def".
    for (int k = 1; k <= Tesmi::kStalactiteCount; ++k) {
        const float x = kStalactiteX0 + kStalactiteStep * float(k - 1);
        const std::string name = "Stal" + std::to_string(k);
        scene.clips.push_back(Element("clip", name + "Img", x, kStalactiteY, "",
                                      {Element("ImageEx", "Picture", 0, 0, "Path=\"IMAGE_ORDER_MG_STALACTITE\"")}));
        // Carries no picture of its own; it shares the position of the "Img" clip, and its size
        // comes from the struct of the same name with "Def" added.
        scene.clips.push_back(Element("clip", name, x, kStalactiteY, ""));
        scene.structs.push_back({name + "Def",
                                 {{"Width", std::to_string(kStalactiteWidth)},
                                  {"Height", std::to_string(kStalactiteHeight)},
                                  {"ClickSound", ""}}});
    }
    scene.clips.push_back(Element("clip", "Items", 0, 0, ""));
    scene.clips.push_back(Element("clip", "Menu", 0, 0, ""));
    // Writes the melodies as the variables "Sequence1" to "Sequence3". The stalactite numbers
    // inside kMelodies count from 0, so a 0 there means the clip "Stal1".
    for (int k = 0; k < Tesmi::kMelodyCount; ++k)
        scene.variables.push_back({"Sequence" + std::to_string(k + 1), Tesmi::MelodySequenceText(kMelodies[k])});
    // The cast to int gives "640"; to_string on the float would give "640.000000".
    scene.variables.push_back({"WaterLevel", std::to_string(int(kWaterLevel))});
    // The stalactites' sway and bob, at the game's own defaults.
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"OscilationDamping", "0.05"},
                                      {"OscilationScale", "5"},
                                      {"OscilationSpeed", "100"},
                                      {"IcycleMoveSpeed", "50"},
                                      {"IcycleMoveTime", "1"}})
        scene.variables.push_back({name, value});
    // The values are text keys, not texts; they have to match entries of the string table in
    // MelodyContent.
    for (int k = 1; k <= 3; ++k)
        scene.variables.push_back({"TutorialHint" + std::to_string(k), "ORDER_HINT_" + std::to_string(k)});
    return scene;
}

// The question button's page of the melody game.
SceneFile QuestionHints() {
    SceneFile scene;
    scene.path = "properties/QuestionHints/Order.xml";
    // The part after "L#" is the key ORDER_QUESTION_HINT, whose text stands in MelodyContent's
    // string table.
    scene.clips = {Element("text", "Text", 512, 384, "sText=\"L#ORDER_QUESTION_HINT\" sFont=\"FONT_DEFAULT\"")};
    return scene;
}

// Ties the resource names used by the scene to file paths. The pictures and particles repeat the
// paths that MelodyContent generates, extension included, so renaming a file means changing both
// places. Sound paths leave the extension out.
ResourceListFile Resources() {
    std::vector<ResourceRow> rows = {
        {ResourceKind::Image, "IMAGE_ORDER_MG_MACHETE_CURSOR", "images/order/Machete.png", ""},
        {ResourceKind::Image, "IMAGE_ORDER_MG_BACKGROUND", "images/order/Cave.png", ""},
        {ResourceKind::Image, "IMAGE_ORDER_MG_WATER", "images/order/Water.png", ""},
        {ResourceKind::Image, "IMAGE_ORDER_MG_STALACTITE", "images/order/Stalactite.png", ""},
        {ResourceKind::Image, "IMAGE_ORDER_MG_ICE", "images/order/Ice.png", ""},
    };
    // Yields "SND_ORDER_SOUND1" for "sounds/order/Note1" and so on; MelodyContent makes the
    // matching "Note1.wav".
    for (int k = 1; k <= Tesmi::kStalactiteCount; ++k)
        rows.push_back({ResourceKind::Sound, "SND_ORDER_SOUND" + std::to_string(k),
                        "sounds/order/Note" + std::to_string(k), ""});
    for (const ResourceRow& row : std::vector<ResourceRow>{
             {ResourceKind::Sound, "SND_ORDER_PLAY_MELODY", "sounds/order/PlayMelody", ""},
             {ResourceKind::Sound, "SND_ORDER_BAD_MOVE", "sounds/order/BadMove", ""},
             {ResourceKind::Sound, "SND_ORDER_COUNTER", "sounds/order/Counter", ""},
             {ResourceKind::Particle, "PARTICLE_DORVEL_H_SOUND_EFFECT_GOOD", "particles/OrderGood.xml", ""},
             {ResourceKind::Particle, "PARTICLE_DORVEL_H_SOUND_EFFECT_BAD", "particles/OrderBad.xml", ""},
             {ResourceKind::Particle, "PARTICLE_DORVEL_H_WATER_SPARKLE", "particles/OrderSparkle.xml", ""},
         })
        rows.push_back(row);
    // Puts all rows into the single group "MacroHGame".
    return {"properties/MelodyResources.xml", {{"MacroHGame", rows}}};
}

}  // namespace

// Collects everything the game needs into one ContentSet: the files to generate, the resource list
// that names them, the texts and the two scenes. The parts refer to each other only through
// matching strings, so a mistyped path or key is not caught when this compiles.
ContentSet MelodyContent() {
    ContentSet set;
    set.images = {
        {"images/order/Machete.png", 40, 40, Fill::Ellipse, 0xFFD0D8E0, 0xFF606870, ""},
        {"images/order/Cave.png", 1024, 768, Fill::Gradient, 0xFF102030, 0xFF203850, ""},
        {"images/order/Water.png", 1024, 128, Fill::Gradient, 0xFF2060A0, 0xFF102848, ""},
        {"images/order/Stalactite.png", kStalactiteWidth, kStalactiteHeight, Fill::Ellipse, 0xFFE0F0FF, 0xFF80A0C0, ""},
        {"images/order/Ice.png", 120, 60, Fill::Ellipse, 0xFFF0F8FF, 0xFFA0C8E8, "Ice"},
    };
    // Note k takes kPitches[k - 1], so "Note1.wav" sounds at 262 and "Note8.wav" at 523, an octave
    // higher.
    for (int k = 1; k <= Tesmi::kStalactiteCount; ++k)
        set.sounds.push_back({"sounds/order/Note" + std::to_string(k) + ".wav", Wave::Sine, kPitches[k - 1], 300});
    // PlayMelody is an .ogg file and the others are .wav; the list in Resources need not tell them
    // apart, as it gives no extensions.
    for (const SoundRow& row : std::vector<SoundRow>{{"sounds/order/PlayMelody.ogg", Wave::Chirp, 300, 500},
                                                     {"sounds/order/BadMove.wav", Wave::Sine, 140, 250},
                                                     {"sounds/order/Counter.wav", Wave::Sine, 880, 120}})
        set.sounds.push_back(row);
    set.particles = {
        // A struck stalactite is marked green, a wrong one red.
        HintMark("particles/OrderGood.xml", 0xFF60FF80),
        HintMark("particles/OrderBad.xml", 0xFFFF5030),
        Effect("particles/OrderSparkle.xml", 80, 0.5f, 0xFFFFFFFF, 0x0080C0FF),
    };
    set.resourceLists = {Resources()};
    // The keys here are those that OrderScene and QuestionHints refer to, so renaming one means
    // changing it there as well.
    set.stringTables = {{"properties/localized/Order.xml",
                         {{"ORDER_HINT_1", "Listen: the stalactites sing when they are struck."},
                          {"ORDER_HINT_2", "Strike a stalactite to hear the melody."},
                          {"ORDER_HINT_3", "Now strike the stalactites in the order you heard."},
                          {"ORDER_HINT_4", "A wrong stalactite plays the melody again. Three melodies free the way."},
                          {"ORDER_QUESTION_HINT", "Strike the stalactites in the order of the melody."}}}};
    set.scenes = {OrderScene(), QuestionHints()};
    return set;
}

}  // namespace Placeholders
