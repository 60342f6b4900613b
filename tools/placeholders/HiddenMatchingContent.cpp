// The hidden-matching minigame's content: its screen scene with the board,
// the two stage counters and the HUD's clip; the level file written by the
// engine-free writer and proven by the board oracle; the tutorial texts and
// the question page; and the group "HiddenMatchingElements" with the hole,
// the plate opening over four cells, the face, the twelve symbols, the
// counter pictures, four particles and the chest's sounds.
#include "Canvas.h"
#include "ContentTables.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "minigames/rules/HiddenMatchingRules.h"

namespace Placeholders {
namespace {

// Stage 1 a 3 x 3 board, stage 2 a 4 x 4 one.
const std::vector<Tesmi::HiddenMatchingLevel> kLevels = {{3, 3}, {4, 4}};
// The seeds the oracle deals each level's boards with.
constexpr std::uint32_t kOracleSeeds[] = {5901, 5902, 5903, 5904};

constexpr float kCounterX = 920, kFirstCounterY = 250, kCounterStepY = 170;

ClipRow Element(const char* element, const std::string& name, float x, float y, std::string attributes,
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

std::string SymbolPath(int symbol) { return "images/hiddenmatching/Symbol" + std::to_string(symbol + 1) + ".png"; }

SceneFile ScreenScene() {
    SceneFile scene;
    scene.path = "properties/SceneHiddenMatchingElements.xml";
    scene.clips = {Element("Image", "Background", 512, 384, "Path=\"IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_BACKGROUND\""),
                   Element("clip", "Board", 0, 0, "")};
    std::vector<ClipRow> counters;
    for (int n = 1; n <= Tesmi::HiddenMatching::kStageCount; ++n)
        counters.push_back(Element(
            "clip", std::to_string(n), 0, kCounterStepY * static_cast<float>(n - 1), "",
            {Element("ImageEx", "base", 0, 0, "Path=\"IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_COUNTER\""),
             Element("ImageEx", "image", 0, 0, "Path=\"IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_COUNTER_LIT\" visible=\"0\""),
             Element("clip", "particle", 0, 0, "")}));
    scene.clips.push_back(Element("clip", "StageCounter", kCounterX, kFirstCounterY, "", counters));
    scene.clips.push_back(Element("clip", "Menu", 0, 0, ""));
    scene.variables = {{"BoardSize", "4"}};
    return scene;
}

// The question button's page of the game.
SceneFile QuestionHints() {
    SceneFile scene;
    scene.path = "properties/QuestionHints/HiddenMatchingEl.xml";
    scene.clips = {Element("text", "Text", 512, 384,
                           "sText=\"L#HIDDEN_MATCH_EL_QUESTION_HINT\" sFont=\"FONT_DEFAULT\"")};
    return scene;
}

ParticleRow Effect(const char* path, float emission, float lifetime, std::uint32_t start, std::uint32_t end) {
    return {path, "Spark.png", emission, lifetime, 0.3f, 0.7f, 0.0f, 6.3f, 30.0f, 80.0f, 0.6f, 0.2f,
            start, end, true};
}

ResourceListFile Resources() {
    const char* const prefix = "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_";
    std::vector<ResourceRow> rows = {
        {ResourceKind::Image, std::string(prefix) + "BACKGROUND", "images/hiddenmatching/Chest.png", ""},
        {ResourceKind::Image, std::string(prefix) + "BACKGROUND_HOLE", "images/hiddenmatching/Hole.png", ""},
        {ResourceKind::Image, std::string(prefix) + "GOLDEN_PLATE", "images/hiddenmatching/Plate.png",
         "cols=\"4\" anim=\"once\" framedelay=\"3\""},
        {ResourceKind::Image, std::string(prefix) + "FACE", "images/hiddenmatching/Face.png", ""},
        {ResourceKind::Image, std::string(prefix) + "COUNTER", "images/hiddenmatching/Counter.png", ""},
        {ResourceKind::Image, std::string(prefix) + "COUNTER_LIT", "images/hiddenmatching/CounterLit.png", ""},
    };
    for (int s = 0; s < Tesmi::HiddenMatching::kSymbolCount; ++s)
        rows.push_back({ResourceKind::Image, std::string(prefix) + "SYMBOL_" + std::to_string(s + 1), SymbolPath(s), ""});
    for (const ResourceRow& row : std::vector<ResourceRow>{
             {ResourceKind::Particle, "PARTICLE_9NC", "particles/HiddenMatchHint.xml", ""},
             {ResourceKind::Particle, "PARTICLE_HIDDEN_EL_CHEST_MATCH", "particles/HiddenMatchMatch.xml", ""},
             {ResourceKind::Particle, "PARTICLE_HIDDEN_EL_CHEST_POINTS", "particles/HiddenMatchPoints.xml", ""},
             {ResourceKind::Particle, "PARTICLE_HIDDEN_EL_CHEST_COUNTER", "particles/HiddenMatchCounter.xml", ""},
             {ResourceKind::Sound, "SOUND_HIDDEN_EL_CHEST_REVEAL", "sounds/hiddenmatching/Reveal", ""},
             {ResourceKind::Sound, "SOUND_HIDDEN_EL_CHEST_HIDE", "sounds/hiddenmatching/Hide", ""},
             {ResourceKind::Sound, "SOUND_HIDDEN_EL_CHEST_MATCH", "sounds/hiddenmatching/Match", ""},
             {ResourceKind::Sound, "SOUND_HIDDEN_EL_CHEST_MATCH_FLY", "sounds/hiddenmatching/MatchFly", ""},
             {ResourceKind::Sound, "SOUND_HIDDEN_EL_CHEST_NEW_STAGE", "sounds/hiddenmatching/NewStage", ""},
             {ResourceKind::Sound, "SOUND_HIDDEN_EL_CHEST_STAGE_FINISH", "sounds/hiddenmatching/StageFinish", ""},
         })
        rows.push_back(row);
    return {"properties/HiddenMatchingResources.xml", {{"HiddenMatchingElements", rows}}};
}

// Every level's board is dealt with several seeds and must pass the oracle.
bool LevelsSound() {
    for (const Tesmi::HiddenMatchingLevel& level : kLevels)
        for (std::uint32_t seed : kOracleSeeds)
            if (!Tesmi::HiddenMatchingBoardSound(level.columns, level.rows, seed)) return false;
    return true;
}

// The plate's four cells, closed to open: a gold diamond with a dark rim and
// a question mark's dot and bar, inside its 120-pixel cell so that plates of
// neighbouring cells (half a cell apart on the turned board) stay apart; it
// slides up out of the cell by a quarter more in each cell, so that the last
// shows the hole below.
void PaintPlate(Canvas& canvas) {
    constexpr int kCell = 120, kHalf = kCell / 2, kReach = kHalf - 2, kRim = 7;
    constexpr std::uint32_t kGold = 0xFFE8C040, kRimColour = 0xFF6A4A10, kMark = 0xFF8A6A20;
    for (int frame = 0; frame < 4; ++frame) {
        const int shown = kCell * (4 - frame) / 4;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                std::uint32_t colour = 0;
                // The plate's lower part, as it slides up.
                const int py = y + (kCell - shown);
                const int reach = std::abs(x - kHalf) + std::abs(py - kHalf);
                if (y < shown && reach <= kReach) {
                    const bool rim = reach > kReach - kRim;
                    const bool mark = frame == 0 && std::abs(x - kHalf) < 8 &&
                                      ((py > 30 && py < 70) || (py > 82 && py < 96));
                    colour = rim ? kRimColour : mark ? kMark : kGold;
                }
                canvas.Set(frame * kCell + x, y, colour);
            }
    }
}

}  // namespace

ContentSet HiddenMatchingContent() {
    ContentSet set;
    set.images = {
        {"images/hiddenmatching/Chest.png", 1024, 768, Fill::Gradient, 0xFF3A2810, 0xFF6A4A20, ""},
        {"images/hiddenmatching/Hole.png", 120, 120, Fill::Frame, 0xFF140C04, 0xFF403018, ""},
        // Four cells from the closed plate to the open one, darker as it opens.
        {"images/hiddenmatching/Plate.png", 480, 120, Fill::Flat, 0, 0, "", &PaintPlate},
        {"images/hiddenmatching/Face.png", 120, 120, Fill::Ellipse, 0xFFE0B060, 0xFF704010, "Face"},
        {"images/hiddenmatching/Counter.png", 80, 80, Fill::Frame, 0xFF302010, 0xFFA08050, ""},
        {"images/hiddenmatching/CounterLit.png", 80, 80, Fill::Ellipse, 0xFFFFE080, 0x00FFC040, ""},
    };
    static const std::uint32_t kColours[] = {0xFFE04040, 0xFF40A0E0, 0xFF50C050, 0xFFE0C040, 0xFFA050D0, 0xFFE08030,
                                             0xFF40C0B0, 0xFFD060A0, 0xFF8080E0, 0xFFA0A040, 0xFF60E080, 0xFFC04060};
    for (int s = 0; s < Tesmi::HiddenMatching::kSymbolCount; ++s)
        set.images.push_back({SymbolPath(s), 72, 72, Fill::Ellipse, kColours[s], 0xFF202020, std::to_string(s + 1)});
    set.sounds = {
        {"sounds/hiddenmatching/Reveal.ogg", Wave::Chirp, 520, 200},
        {"sounds/hiddenmatching/Hide.ogg", Wave::Chirp, 260, 200},
        {"sounds/hiddenmatching/Match.ogg", Wave::Chirp, 700, 300},
        {"sounds/hiddenmatching/MatchFly.ogg", Wave::Chirp, 900, 400},
        {"sounds/hiddenmatching/NewStage.ogg", Wave::Sine, 440, 400},
        {"sounds/hiddenmatching/StageFinish.ogg", Wave::Chirp, 330, 500},
    };
    set.particles = {
        HintMark("particles/HiddenMatchHint.xml", 0xFF40FFFF),
        Effect("particles/HiddenMatchMatch.xml", 60, 0.5f, 0xFFFFF0A0, 0x00FFC040),
        Effect("particles/HiddenMatchPoints.xml", 80, 1.5f, 0xFFFFE060, 0x00FF8020),
        Effect("particles/HiddenMatchCounter.xml", 40, 0.8f, 0xFFFFFFFF, 0x00FFE080),
    };
    set.resourceLists = {Resources()};
    set.stringTables = {{"properties/localized/HiddenMatchingElements.xml",
                         {{"HIDDEN_MATCH_EL_TUTORIAL_2", "Under every plate lies a symbol. Open this plate."},
                          {"HIDDEN_MATCH_EL_TUTORIAL_3", "Now open another plate to find its twin."},
                          {"HIDDEN_MATCH_EL_TUTORIAL_4", "A pair! Equal symbols leave the lid."},
                          {"HIDDEN_MATCH_EL_TUTORIAL_5", "No pair: the plates close again. Remember the symbols."},
                          {"HIDDEN_MATCH_EL_TUTORIAL_6", "Every pair fills the stage counter. Clear both lids."},
                          {"HIDDEN_MATCH_EL_QUESTION_HINT", "Open the plates two at a time and find the pairs."}}}};
    set.scenes = {ScreenScene(), QuestionHints()};
    set.xmlFiles = {{"properties/MinigameInstances/HiddenMatchingElements/LevelsDefinition.xml",
                     [] { return Tesmi::HiddenMatchingLevelsXml(kLevels); }, [] { return LevelsSound(); }}};
    set.atlasSets.push_back({"properties/atlases/Minigame_HiddenMatching_atlas.xml", {}});
    return set;
}

}  // namespace Placeholders
