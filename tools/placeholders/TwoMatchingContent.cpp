// The pair-matching minigame's content: its screen scene with the board, the
// stage counter's slots, the HUD's clip and the held item's clip; the four
// level files written by the engine-free generator and proven by its oracle;
// the tutorial texts; the question button's page; and the group
// "TwoMatchingMinigame" with the support, glow, counter and element pictures,
// the seven particles and the sounds.
#include "ContentTables.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "minigames/rules/TwoMatchingRules.h"

namespace Placeholders {
namespace {

// Each level: its name, seed and stage count; every stage holds 6 to 12 pictures.
struct Level {
    // Becomes the level's file name, as in First.xml.
    const char* name;
    // Together with the stage count and the piece limits, the input the level is generated from;
    // changing it asks the generator for another level.
    std::uint32_t seed;
    // The largest value in the table also sets how many counter slots the screen has.
    int stages;
};
const Level kLevels[] = {{"First", 5601, 4}, {"Second", 5602, 5}, {"Third", 5603, 6}, {"Fourth", 5604, 5}};
constexpr int kMinPieces = 6;
constexpr int kMaxPieces = 12;

// Gives 6 for the present table, from the third level. ScreenScene takes its slot count from here,
// so a longer level widens the counter without further edits.
int MostStages() {
    int most = 0;
    for (const Level& level : kLevels) most = std::max(most, level.stages);
    return most;
}

// The one place where a table row becomes generator settings. The writer and the solvability check
// in LevelFiles both go through it, so they always start from the same input.
Tesmi::TwoMatchingLevelPlan Plan(const Level& level) {
    return Tesmi::GenerateTwoMatchingLevel({level.seed, level.stages, kMinPieces, kMaxPieces});
}

// Makes a row whose tag is given as text, in the last field, instead of by a ClipKind of its own.
// The tag is passed on as spelled, capitals included: "Image" but "clip" and "text".
ClipRow Element(const char* element, const std::string& name, float x, float y, std::string attributes,
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

SceneFile ScreenScene() {
    SceneFile scene;
    scene.path = "properties/SceneTwoMatchingMinigame.xml";
    scene.clips = {Element("Image", "Background", 512, 384, "Path=\"IMAGE_MINIGAME_TWOMATCHING_BACKGROUND\""),
                   Element("clip", "Board", 0, 0, "")};
    // The stage counter along the top: one slot per stage of the longest level.
    const int slots = MostStages();
    // Centres the row on x 512 with 80 px between slots. For six slots the half width is 2.5
    // steps, so they run from 312 to 712, and the 64 px counter pictures leave 16 px between them.
    // The 2.0f matters: with whole numbers 5 / 2 would be 2 and the row would sit 40 px too far
    // right. Names count from Slot1.
    for (int i = 0; i < slots; ++i)
        scene.clips.push_back(Element("clip", "Slot" + std::to_string(i + 1),
                                      512 + (static_cast<float>(i) - (slots - 1) / 2.0f) * 80, 56, ""));
    scene.clips.push_back(Element("clip", "Menu", 0, 0, ""));
    scene.clips.push_back(Element("clip", "Picked", 0, 0, ""));
    return scene;
}

// The element pictures: a coloured disc with its number, one hue apart each.
std::vector<ImageRow> ElementPictures() {
    // Sixteen colours, indexed directly by picture, so kTwoMatchingPictureCount must not exceed 16
    // without more colours being added here.
    static const std::uint32_t kColours[] = {0xFFE04040, 0xFF40A0E0, 0xFF50C050, 0xFFE0C040, 0xFFA050D0, 0xFFE08030,
                                             0xFF40C0B0, 0xFFD060A0, 0xFF8080E0, 0xFFA0A040, 0xFF60E080, 0xFFC04060,
                                             0xFF4060C0, 0xFFE0A0A0, 0xFF80C0E0, 0xFFB08050};
    std::vector<ImageRow> rows;
    for (int i = 0; i < Tesmi::kTwoMatchingPictureCount; ++i) {
        char path[64];
        // Files count from 1 with two digits, so index 0 is Elem01.png. That path takes 29
        // characters, well within the buffer, and snprintf would cut a longer one rather than
        // overrun.
        std::snprintf(path, sizeof path, "images/twomatching/Elem%02d.png", i + 1);
        // The number drawn on the disc is the one in its file name, which makes a picture easy to
        // trace back to its file.
        rows.push_back({path, 96, 96, Fill::Ellipse, kColours[i], 0xFF202020, std::to_string(i + 1)});
    }
    return rows;
}

// Lists the fixed resources first and then appends one image per element picture. Sounds are named
// without the .ogg that the generated files carry.
std::vector<ResourceRow> GroupResources() {
    std::vector<ResourceRow> rows = {
        {ResourceKind::Image, "IMAGE_MINIGAME_TWOMATCHING_BACKGROUND", "images/twomatching/Background.png", ""},
        {ResourceKind::Image, "IMAGE_MINIGAME_TWOMATCHING_SUPPORT", "images/twomatching/Support.png", ""},
        {ResourceKind::Image, "IMAGE_MINIGAME_TWOMATCHING_GLOW1", "images/twomatching/Glow.png", ""},
        {ResourceKind::Image, "IMAGE_MINIGAME_TWOMATCHING_STAGE_COUNTER_SUPPORT", "images/twomatching/Counter.png",
         ""},
        {ResourceKind::Particle, "PARTICLE_FIND_TWO_MATCH_ONE_TYPED", "particles/TwoMatchSelect.xml", ""},
        {ResourceKind::Particle, "PARTICLE_FIND_TWO_MATCH_TWO_MATCHED", "particles/TwoMatchMatched.xml", ""},
        {ResourceKind::Particle, "PARTICLE_FIND_TWO_MATCH_DUST_ENTER_R", "particles/TwoMatchDustRight.xml", ""},
        {ResourceKind::Particle, "PARTICLE_FIND_TWO_MATCH_DUST_ENTER_L", "particles/TwoMatchDustLeft.xml", ""},
        {ResourceKind::Particle, "PARTICLE_FIND_TWO_MATCH_DUST_COAT", "particles/TwoMatchDustCoat.xml", ""},
        {ResourceKind::Particle, "PARTICLE_FIND_TWO_MATCH_DUST_COAT_SMALL", "particles/TwoMatchDustCoatSmall.xml",
         ""},
        {ResourceKind::Particle, "PARTICLE_FIND_TWO_MATCH_SHINY_STAR", "particles/TwoMatchShinyStar.xml", ""},
        {ResourceKind::Sound, "SOUND_MINIGAME_TWOMATCHING_GOOD_MATCH", "sounds/twomatching/GoodMatch", ""},
        {ResourceKind::Sound, "SOUND_MINIGAME_TWOMATCHING_BAD_MATCH", "sounds/twomatching/BadMatch", ""},
        {ResourceKind::Sound, "SOUND_MINIGAME_TWOMATCHING_END_LEVEL", "sounds/twomatching/EndLevel", ""},
        {ResourceKind::Sound, "SOUND_MINIGAME_TWOMATCHING_DUST", "sounds/twomatching/Dust", ""},
    };
    const std::vector<std::string> ids = Tesmi::TwoMatchingPictureIds();
    const std::vector<ImageRow> pictures = ElementPictures();
    // Pairs ids and pictures by index, so both lists must keep the same order and there must be a
    // picture for each id. The ids come from the rules code and are not spelled again here.
    for (std::size_t i = 0; i < ids.size(); ++i) rows.push_back({ResourceKind::Image, ids[i], pictures[i].path, ""});
    return rows;
}

// The question-hint page of the HUD's question button.
SceneFile QuestionHints() {
    SceneFile scene;
    scene.path = "properties/QuestionHints/Matching.xml";
    // The words are looked up by key, so TWOMATCHING_QUESTION_1 has to stay in the string table
    // that TwoMatchingContent fills.
    scene.clips = {Element("text", "Page1", 512, 384, "sText=\"L#TWOMATCHING_QUESTION_1\" sFont=\"FONT_DEFAULT\"")};
    return scene;
}

// Each row holds a path and two functions, one giving the XML and one the solvability check, so no
// level is generated while the list is built. Each function captures its own copy of the level and
// generates the plan anew when called. The check thus speaks for the written file only as long as
// equal settings give equal plans.
std::vector<XmlFileRow> LevelFiles() {
    std::vector<XmlFileRow> rows;
    for (const Level& level : kLevels)
        rows.push_back({std::string("properties/MinigameInstances/TwoMatchingLevels/") + level.name + ".xml",
                        [level] { return Tesmi::TwoMatchingLevelXml(Plan(level)); },
                        [level] { return Tesmi::TwoMatchingLevelSolvable(Plan(level)); }});
    return rows;
}

}  // namespace

// Puts the helpers' parts together with the fixed pictures, sounds, particles and texts. A file
// path made here must match the one in GroupResources, or its id would point at nothing made here.
ContentSet TwoMatchingContent() {
    ContentSet set;
    set.images = {
        {"images/twomatching/Background.png", 1024, 768, Fill::Gradient, 0xFF2A2418, 0xFF5A4A30, ""},
        {"images/twomatching/Support.png", 120, 120, Fill::Frame, 0xFF403020, 0xFFB09060, ""},
        {"images/twomatching/Glow.png", 150, 150, Fill::Ellipse, 0xC0FFF0A0, 0x00FFD040, ""},
        {"images/twomatching/Counter.png", 64, 64, Fill::Frame, 0xFF302418, 0xFFC0A070, ""},
    };
    // GroupResources makes this list again for its paths. The result depends on constants alone,
    // so both calls agree.
    const std::vector<ImageRow> pictures = ElementPictures();
    // Appended after the assignment above, which would otherwise wipe the element pictures out.
    set.images.insert(set.images.end(), pictures.begin(), pictures.end());
    set.sounds = {
        {"sounds/twomatching/GoodMatch.ogg", Wave::Chirp, 660, 300},
        {"sounds/twomatching/BadMatch.ogg", Wave::Sine, 180, 250},
        {"sounds/twomatching/EndLevel.ogg", Wave::Chirp, 880, 200},
        {"sounds/twomatching/Dust.ogg", Wave::Chirp, 300, 600},
    };
    // The right and left dust rows differ, apart from the file, in a single number, 4.7f against
    // 1.6f; keep the rest equal when tuning one of them.
    set.particles = {
        {"particles/TwoMatchSelect.xml", "Spark.png", 60, 1.0f, 0.3f, 0.6f, 0.0f, 6.3f, 5.0f, 20.0f, 0.5f, 0.1f,
         0xFFFFF0A0, 0x00FFC040, true},
        {"particles/TwoMatchMatched.xml", "Spark.png", 60, -1, 0.3f, 0.7f, 0.0f, 6.3f, 10.0f, 30.0f, 0.6f, 0.1f,
         0xFFFFFFC0, 0x00FFD060, true},
        {"particles/TwoMatchDustRight.xml", "Spark.png", 80, 1.2f, 0.8f, 1.4f, 4.7f, 0.6f, 200.0f, 400.0f, 1.2f, 0.4f,
         0xA0C0A080, 0x00806040, false},
        {"particles/TwoMatchDustLeft.xml", "Spark.png", 80, 1.2f, 0.8f, 1.4f, 1.6f, 0.6f, 200.0f, 400.0f, 1.2f, 0.4f,
         0xA0C0A080, 0x00806040, false},
        {"particles/TwoMatchDustCoat.xml", "Spark.png", 60, 1.0f, 0.8f, 1.6f, 0.0f, 6.3f, 20.0f, 80.0f, 1.5f, 0.8f,
         0x80B09070, 0x00806040, false},
        {"particles/TwoMatchDustCoatSmall.xml", "Spark.png", 60, 1.0f, 0.6f, 1.2f, 0.0f, 6.3f, 20.0f, 60.0f, 0.6f,
         0.3f, 0x80D0B090, 0x00806040, false},
        {"particles/TwoMatchShinyStar.xml", "Spark.png", 20, 0.8f, 0.5f, 1.0f, 0.0f, 6.3f, 5.0f, 15.0f, 1.5f, 0.2f,
         0xFFFFFFFF, 0x00FFF0C0, true},
    };
    // The group name and the picture ids are what other data refers to, such as the background's
    // Path in ScreenScene, so rename them together.
    set.resourceLists = {{"properties/TwoMatchingResources.xml", {{"TwoMatchingMinigame", GroupResources()}}}};
    set.stringTables = {{"properties/localized/TwoMatching.xml",
                         {{"TWOMATCHING_TUTORIAL_1", "Each board hides one pair of equal pictures. Find it!"},
                          {"TWOMATCHING_TUTORIAL_2", "This picture is one of the pair."},
                          {"TWOMATCHING_TUTORIAL_3", "And here is its twin."},
                          {"TWOMATCHING_TUTORIAL_4", "The pair fills the counter above. Find the pair of every board."},
                          {"TWOMATCHING_QUESTION_1",
                           "Every board shows one pair of equal pictures, some of them turned or mirrored. Press both "
                           "pictures of the pair to send it to the counter; a wrong pair shakes. Find the pair of "
                           "every board to finish."}}}};
    set.scenes = {ScreenScene(), QuestionHints()};
    // Stores the functions, not finished text; the levels are generated when these are called.
    set.xmlFiles = LevelFiles();
    // The chapter that opens the game loads its atlas list; the game packs no pictures into atlases.
    set.atlasSets.push_back({"properties/atlases/Minigame_TwoMatching_atlas.xml", {}});
    return set;
}

}  // namespace Placeholders
