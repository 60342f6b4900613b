// Chapter B, the temple entrance: the entrance scene with the stone face's
// four eyes, the snakes, the wall, the statue, the trunk, the gate with its
// lock and every clip, fader, picture, hot spot and scene text the location
// looks up; its hidden-object scene, its texts, the gate's major-hint scene,
// cutscene 2, its sounds, particles, resource group and music set.
#include "ChapterTable.h"
#include "ContentTables.h"

#include <utility>

namespace Placeholders {

namespace {

// Assembles the content of chapter B from hand-written tables and returns it as one ContentSet.
// EntranceScene and SearchScene each fill a ChapterScene, ChapterBContent puts both into a
// ChapterTable with the sounds, hint and music, and ChapterContent turns that table into the set.
// What the table does not carry, namely the snakes' eye pictures, two particle effects and the
// cutscene, is then added to the finished set. That last step finds its place by resource list
// path and section id, so these strings have to agree with the ones in the table.
ChapterScene EntranceScene() {
    ChapterScene entrance{"properties/SceneB.xml", "B", "properties/localized/B.xml"};
    entrance.hud = false;
    using E = ChapterElement;
    // Rows that stand for one spot repeat its coordinates, as nothing links them: the fang's glow
    // and its hidden picture are both at 330, 470, and so is Tooth_Place among the objects. The
    // flag after the position tells whether a row starts visible, so TreeTrunk_2 waits hidden on
    // the very spot of TreeTrunk_1. GateGlow is a child of Gate, so its 0, 0 counts from the gate.
    entrance.clips = {
        {E::Clip, "_root.Gate", 512, 300},
        {E::Fader, "_root.Gate.GateGlow", 0, 0, true, 220, 260},
        {E::Image, "_root.sliders", 512, 420, true, 160, 90, {}, "Sliding stones"},
        {E::Image, "_root.Statue", 180, 420, true, 80, 160, {}, "Statue"},
        {E::Image, "_root.TreeTrunk_1", 600, 610, true, 160, 70, {}, "Fallen trunk"},
        {E::Image, "_root.TreeTrunk_2", 600, 610, false, 160, 70, {}, "Fallen trunk"},
        {E::Image, "_root.Temple_Hole", 120, 620, true, 90, 70, {}, "Dark hole"},
        {E::Fader, "_root.ToothGlow", 330, 470, true, 50, 50},
        {E::Fader, "_root.ScaleGlow", 700, 470, true, 50, 50},
        {E::Fader, "_root.EyeGGlow", 420, 150, true, 50, 50},
        {E::Fader, "_root.EyeBGlow", 470, 150, true, 50, 50},
        {E::Fader, "_root.EyeOGlow", 560, 150, true, 50, 50},
        {E::Fader, "_root.EyeWGlow", 610, 150, true, 50, 50},
        {E::Image, "_root.Sign_Pole_1", 300, 560, false, 30, 90, {}, "Signpost"},
        {E::Image, "_root.Sign_Pole_2", 360, 560, false, 30, 90, {}, "Signpost"},
        {E::Image, "_root.Sign_Pole_3", 660, 560, false, 30, 90, {}, "Signpost"},
        {E::Image, "_root.Sign_Pole_4", 720, 560, false, 30, 90, {}, "Signpost"},
        {E::Clip, "_root.StoneSymbol_1", 300, 520},
        {E::Clip, "_root.StoneSymbol_2", 360, 520},
        {E::Image, "_root.SnakeToothOK", 330, 470, false, 60, 60, {}, "Fang"},
        {E::Image, "_root.SnakeScaleOK", 700, 470, false, 60, 60, {}, "Scale"},
        {E::Clip, "_root.Sign_Particle_1", 300, 520},
        {E::Clip, "_root.Sign_Particle_2", 360, 520},
        {E::Clip, "_root.Sign_Particle_3", 660, 520},
        {E::Clip, "_root.Sign_Particle_4", 720, 520},
        {E::Clip, "_root.Snake_1_Eyes_Fader", 300, 400},
        {E::Clip, "_root.Snake_2_Eyes_Fader", 730, 400},
        {E::Fader, "_root.ChildrenTraceImg", 880, 420, true, 70, 40},
        {E::Clip, "_root.FlyingBat", 0, 0},
        {E::Clip, "_root.EnteranceGameItems", 0, 0},
        {E::Clip, "_root.Picked", 0, 0},
        {E::Clip, "_root.EnteranceGameInventory", kInventoryX, kInventoryY},
        {E::Clip, "_root.Menu", 0, 0},
    };
    // Symbols 3 and 4 are objects, while 1 and 2 are plain clips above; each of the four has its
    // Sign_Particle clip at the same position, so a symbol and its particle move together.
    entrance.objects = {
        {"GateButt", "GateButtDef", "_root", 512, 330, 200, 240, "Temple gate"},
        {"Snake_1", "Snake1Def", "_root", 300, 420, 90, 160, "Stone snake"},
        {"Snake_2", "Snake2Def", "_root", 730, 420, 90, 160, "Stone snake"},
        {"Tooth_Place", "ToothPlaceDef", "_root", 330, 470, 40, 40, "Jaw"},
        {"Scale", "ScaleDef", "_root", 700, 470, 60, 40, "Missing scale"},
        {"StoneLocker", "StoneLockerDef", "_root", 120, 620, 90, 70, "Cracked wall"},
        {"ChildrenTrace", "ChildrenTraceDef", "_root", 880, 420, 70, 40, "Small footprints"},
        {"UseTrunk_ShowOrCrystal", "TrunkDef", "_root", 600, 610, 160, 70, "Hollow trunk"},
        {"UseStatue_ShowTooth", "SmallStatDef", "_root", 180, 420, 80, 160, "Small statue"},
        {"StoneSymbol_3", "StoneSymbol3Def", "_root", 660, 520, 40, 40, "Symbol"},
        {"StoneSymbol_4", "StoneSymbol4Def", "_root", 720, 520, 40, 40, "Symbol"},
    };
    // Each socket has the position of its glow clip, for example Eye_Green and EyeGGlow at 420,
    // 150, and its 44 by 44 area lies within the glow's 50 by 50. There are as many sockets as
    // items of the Crystal kind below.
    entrance.slots = {
        {"Eye_Green", "EyeGDef", "_root", 420, 150, 44, 44, "Green eye socket"},
        {"Eye_Blue", "EyeBDef", "_root", 470, 150, 44, 44, "Blue eye socket"},
        {"Eye_Orange", "EyeODef", "_root", 560, 150, 44, 44, "Orange eye socket"},
        {"Eye_White", "EyeWDef", "_root", 610, 150, 44, 44, "White eye socket"},
    };
    // Names and captions differ here: StoneL is the item captioned Scale and StoneK the one
    // captioned Tooth, whereas the object named Scale is the place captioned Missing scale.
    entrance.items = {
        {"BlCrys", "Crystal", "BlCrysDef", "_root", 240, 600, "Sapphire"},
        {"StoneL", "Game", "StoneLDef", "_root", 820, 330, "Scale"},
        {"Rock", "Game", "RockDef", "_root", 60, 500, "Rock"},
        {"Stick", "Game", "StickDef", "_root", 430, 610, "Stick"},
        {"StoneK", "Game", "StoneKDef", "_root", 150, 520, "Tooth"},
        // Laid where the location puts them: their clips stand at (0, 0).
        {"WhCrys", "Crystal", "WhCrysDef", "_root", 0, 0, "Pearl"},
        {"OrCrys", "Crystal", "OrCrysDef", "_root", 0, 0, "Amber"},
        {"GreenCrys", "Crystal", "GreenCrysDef", "_root", 0, 0, "Emerald"},
        {"Machete", "Machete", "MacheteDef", "_root", 0, 0, "Machete"},
    };
    entrance.hotSpots = {{"GateMinigamepointer", "Minigame", 512, 240, 0}, {"MacroC", "ArrowL", 512, 200}};
    // These rows have a name of their own besides the string id; the rows of textIds below have
    // just the id and the text.
    entrance.texts = {
        {"Holehint2", "B_HOLE_HINT_2", "Something glitters behind the broken wall."},
        {"CristalsIncorect", "B_CRISTALS_INCORECT", "The eyes stay dark: a crystal is in the wrong eye."},
        {"ChildrenTrace", "B_CHILDREN_TRACE", "Small footprints lead into the temple."},
        {"TutorialHint6", "B_TUTORIAL_HINT_6", "The notebook keeps every trace. Open it."},
    };
    // B_ChildrenTrace and B_CHILDREN_TRACE above are two separate ids with different texts, so
    // their case matters. B_CUTSCENE_2 is kept here for SecondCutscene, which refers to it by id.
    entrance.textIds = {
        {"B_START_HINT", "The temple's gate is shut. The stone face is missing its eyes."},
        {"B_ENTER", "Enter the temple"},
        {"B_S_CHILDREN_TRACE_NOTE", "The children went into the temple."},
        {"B_ChildrenTrace", "Small footprints"},
        {"B_CUTSCENE_2", "The gate opens into the dark of the temple."},
    };
    // The start hint is given by its string id, which has to be among the textIds above, not by
    // the text itself.
    entrance.variables = {{"LocationStartHint", "B_START_HINT"}, {"MajorHintSnd", "SND_COMMON_HMMM_01"}};
    return entrance;
}

// The search behind the gate: five finds of three kinds.
ChapterScene SearchScene() {
    // The search shares the entrance's string file, so its ids carry the prefix B_HO_ to stay
    // distinct from the entrance's.
    ChapterScene search{"properties/SceneB_HO.xml", "B_HO", "properties/localized/B.xml"};
    search.textIds = {{"B_HO_MASK", "Mask"}, {"B_HO_BEAD", "Bead"}, {"B_HO_BOWL", "Bowl"}};
    // The ids have to be set before this call, because search is moved from and must not be used
    // afterwards. Finds of one kind repeat both name and string id: two masks, two beads and one
    // bowl make the five.
    ChapterScene scene = HiddenObjectScene(std::move(search), {
        {"mask", "B_HO_MASK", 260, 280},
        {"mask", "B_HO_MASK", 720, 240},
        {"bead", "B_HO_BEAD", 500, 500},
        {"bead", "B_HO_BEAD", 880, 440},
        {"bowl", "B_HO_BOWL", 360, 580},
    });
    // The item held on the cursor is drawn in this clip.
    scene.clips.push_back({ChapterElement::Clip, "_root.Picked", 0, 0});
    return scene;
}

// One frame with a background and one line of text. The text is named by its id after "L#", so the
// words are changed in the entrance's textIds and not here.
CutsceneFile SecondCutscene() {
    return {"properties/Cutscenes/Cutscene2.xml",
            {{"defaults", "frameTime=\"3\""},
             {"frame",
              "",
              {{"image", "name=\"IMAGE_CUTSCENE_BACKGROUND\""},
               {"text", "sText=\"L#B_CUTSCENE_2\" positionX=\"512\" positionY=\"384\" darkBackground=\"true\" "
                        "wordWrap=\"800\" fadingTime=\"0.5\" time=\"2\""}}}}};
}

}  // namespace

ContentSet ChapterBContent() {
    ChapterTable table{"B",
                       "properties/LocationBResources.xml",
                       {{"EntranceGame", "properties/atlases/Location_B_atlas.xml"},
                        {"SlidersGame", "properties/atlases/Minigame_Sliders_atlas.xml"},
                        {"Cutscene2", "properties/atlases/Cutscene2_atlas.xml"}},
                       {EntranceScene(), SearchScene()}};
    // The three birds share wave and last value and differ in the number between, 1500, 1650 and
    // 1800, which keeps their calls apart.
    table.sounds = {
        {"SOUND_BIRD_1", "Bird1", Wave::Chirp, 1500, 200},
        {"SOUND_BIRD_2", "Bird2", Wave::Chirp, 1650, 200},
        {"SOUND_BIRD_3", "Bird3", Wave::Chirp, 1800, 200},
        {"SOUND_ANIMAL_1", "Animal1", Wave::Chirp, 280, 300},
        {"SOUND_STONE_MOVE", "StoneMove", Wave::Sine, 110, 600},
        {"SOUND_STONE_MOVE_END", "StoneMoveEnd", Wave::Sine, 90, 200},
        {"SOUND_WOOD", "Wood", Wave::Sine, 250, 200},
        {"SOUND_WALL_EXPLO", "WallExplo", Wave::Chirp, 120, 400},
        {"SND_COMMON_SNAKE_TOOTH_IN", "SnakeToothIn", Wave::Chirp, 600, 250},
        {"SND_COMMON_SNAKE_SCALE_IN", "SnakeScaleIn", Wave::Chirp, 640, 250},
    };
    table.majorHint = {"properties/CryticMoments/B.xml", "The stone face's eyes shine", 3};
    table.music = {{"TLocationB", "MUSIC_B", "LocationB"}};
    // The table has to be complete by now; everything below changes the set itself.
    ContentSet set = ChapterContent(table);

    // The pictures and particles the location names by fixed ids.
    for (ResourceListFile& list : set.resourceLists) {
        // The list and the section are found by literal strings that repeat those of the table. If
        // one of them is changed on one side only, the loop passes over everything and the eyes
        // and particles are left out without an error.
        if (list.path != "properties/LocationBResources.xml") continue;
        for (ResourceSection& section : list.sections) {
            if (section.id != "EntranceGame") continue;
            // Snake "1" gives the file SnakeEyes1.png and the id IMAGE_ENTERANCE_SNAKE_1_EYES_ON.
            // The spelling ENTERANCE belongs to the fixed id and must stay, though the particles
            // below are spelled ENTRANCE.
            for (const char* snake : {"1", "2"}) {
                const std::string file = std::string("images/chapterB/SnakeEyes") + snake + ".png";
                // The same file string goes into the picture and its resource row, so the two
                // cannot drift apart. Appending is harmless to the loops, which walk other vectors
                // than the ones that grow here.
                set.images.push_back({file, 60, 30, Fill::Ellipse, 0xFFFF4020, 0xFFA01000, ""});
                section.resources.push_back(
                    {ResourceKind::Image, std::string("IMAGE_ENTERANCE_SNAKE_") + snake + "_EYES_ON", file, ""});
            }
            const std::pair<const char*, std::uint32_t> particles[] = {
                {"ENTRANCE_CRYS_BAD", 0xFFFF3020}, {"ENTRANCE_SIGN_SPARKLE", 0xFFFFE080}};
            for (const auto& [name, colour] : particles) {
                // The name yields both path and id: ENTRANCE_CRYS_BAD becomes
                // particles/chapterB/ENTRANCE_CRYS_BAD.xml and PARTICLE_ENTRANCE_CRYS_BAD.
                const std::string path = std::string("particles/chapterB/") + name + ".xml";
                // The mask clears the top byte and keeps the rest, so 0xFFFF3020 is paired with
                // 0x00FF3020, the same colour with zero alpha.
                set.particles.push_back({path, "../Spark.png", 40, 1.0f, 0.4f, 0.9f, 0.0f, 6.28f, 30.0f, 80.0f,
                                         0.6f, 0.2f, colour, colour & 0x00FFFFFFu, true});
                section.resources.push_back({ResourceKind::Particle, std::string("PARTICLE_") + name, path, ""});
            }
        }
    }
    // The table names this atlas for the group Cutscene2; the group has no item icons, so the list
    // is empty.
    set.atlasSets.push_back({"properties/atlases/Cutscene2_atlas.xml", {}});
    // This assignment replaces the whole list, so a further cutscene has to go into these braces
    // or be appended after this line.
    set.cutscenes = {SecondCutscene()};
    return set;
}

}  // namespace Placeholders
