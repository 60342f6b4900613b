// Chapter G after the labyrinth: the dungeon G1 with its riddle doors and the
// doors to the cenote, the wheel with its axis and button, the face with its
// teeth and the rope's place, six circles, three figure slots with their
// closers, two paintings and four lianas; the cenote G2 with its door back,
// the list's place and its ten finds, the figures the list gives, the rock
// and lever, the stone, planks and raft, the water, columns, statue, tunnel
// with its arrow and the children's trace. Both scenes' texts, the
// critical-moment scene, the sounds, the groups with the atlas list, the
// music sets and cutscene 5.
#include "ChapterTable.h"
#include "ContentTables.h"

#include <string>

namespace Placeholders {

namespace {

// Fills the clips and slots of the scene it is handed and nothing else in it, so it can run before
// or after AddDungeonObjects, which fills other members. The clip list is assigned first and the
// loops append to it; an assignment moved below a loop would throw away what that loop had added.
void AddDungeonClips(ChapterScene& g1) {
    // The pictures of the wheel and the face are children of those clips, and their positions are
    // offsets from the parent: the teeth at 0, 50 on the face at 512, 170 come out at 512, 220.
    // Moving the wheel or the face therefore carries its pictures along.
    g1.clips = {{ChapterElement::Clip, "_root.FlyingBat", 0, 0},
                {ChapterElement::Image, "_root.Riddle", 820, 330, true, 130, 230, {}, "Letters of a riddle"},
                {ChapterElement::Clip, "_root.Wheel", 512, 600},
                {ChapterElement::Image, "_root.Wheel.Ok", 0, 0, false, 90, 90, {}, "Crank on the wheel"},
                {ChapterElement::Lit, "_root.Wheel." + UniqueName("Wheel", "Fader"), 0, 0, false, 110, 110},
                {ChapterElement::Clip, "_root.Face", 512, 170},
                {ChapterElement::Image, "_root.Face.Teeth", 0, 50, true, 120, 24, {}, "Stone teeth"},
                {ChapterElement::Lit, "_root.Face." + UniqueName("Face", "Fader"), 0, 0, false, 170, 150},
                {ChapterElement::Particle, "_root.Face.RopePar", 0, 80, false}};
    // The row is centred on x 512: n = 1 gives 362 and n = 6 gives 662, both 150 from the middle.
    // Circles 40 wide at a step of 60 leave gaps of 20. Another count needs another start value to
    // stay centred.
    for (int n = 1; n <= 6; ++n)
        g1.clips.push_back({ChapterElement::Lit, "_root.Circle" + std::to_string(n), 362 + 60 * (n - 1), 500, false,
                            40, 40});
    // One array places the holes, the covers, the opening particles and the figure slots, so a
    // column stays aligned when its x changes. The y of 400 is written out in each of the four and
    // has to be changed in all of them. The loops count from 1 because the number goes into the
    // clip's name, hence the index n - 1.
    const int slotX[3] = {400, 512, 624};
    // Each slot's hole, which its closer covers until the wheel turns.
    for (int n = 1; n <= 3; ++n)
        g1.clips.push_back({ChapterElement::Image, "_root.SlotHole" + std::to_string(n), slotX[n - 1], 400, true, 56, 56, {}, "Hole"});
    for (int n = 1; n <= 3; ++n) {
        // The cover is 64 by 64 against the hole's 56 by 56 and the slot's 60 by 60. A cover
        // smaller than the hole would leave its rim in view while the slot is still closed.
        g1.clips.push_back({ChapterElement::Image, "_root.Closer" + std::to_string(n), slotX[n - 1], 400, true, 64, 64, {}, "Stone cover"});
        g1.clips.push_back(
            {ChapterElement::Particle, "_root.SlotOpenPar" + std::to_string(n), slotX[n - 1], 400, false});
    }
    // The rows follow slotX from left to right, which ties the numbered clips to the shapes:
    // SlotHole2, Closer2 and SlotOpenPar2 belong to the spider at 512. Reordering the shapes means
    // changing the index in the row, not just the row's place in the list.
    g1.slots = {{"BirdSlot", "BirdSlotDef", "_root.Slots", slotX[0], 400, 60, 60, "Bird-shaped hollow"},
                {"SpiderSlot", "SpiderSlotDef", "_root.Slots", slotX[1], 400, 60, 60, "Spider-shaped hollow"},
                {"TurtleSlot", "TurtleSlotDef", "_root.Slots", slotX[2], 400, 60, 60, "Turtle-shaped hollow"}};
}

void AddDungeonObjects(ChapterScene& g1) {
    // The axis and the button belong to the wheel, so they too are offsets: the button at 0, -80
    // on the wheel at 512, 600 lands at 512, 520. The riddle doors repeat the position and size of
    // the _root.Riddle picture, 820, 330 and 130 by 230; change both together or the picture and
    // its active area drift apart.
    g1.objects = {
        {"Slot", "WheelSlotDef", "_root.Wheel", 0, 0, 50, 50, "Axis"},
        {"Button", "WheelButtonDef", "_root.Wheel", 0, -80, 40, 40, "Button"},
        {"Cenote", "DoorsCenoteDef", "_root.Doors", 180, 330, 130, 230, "Doors to the cenote"},
        {UniqueName("Doors", "Riddle"), "DoorsRiddleDef", "_root.Doors", 820, 330, 130, 230, "Doors with a riddle"},
    };
    // The literal "0" before the number gives 01 and 02, and would give 010 for a tenth painting.
    // The x values 330 and 694 lie 182 to either side of 512.
    for (int n = 1; n <= 2; ++n)
        g1.objects.push_back({UniqueName("Paintings", "0" + std::to_string(n)), "PaintingDef" + std::to_string(n),
                              "_root.Paintings", n == 1 ? 330 : 694, 190, 110, 140, "Painting"});
    // The bunches hang at x 240, 420, 600 and 780; at 90 wide and a step of 180 the gaps are as
    // wide as the lianas.
    for (int n = 1; n <= 4; ++n)
        g1.objects.push_back({UniqueName("Lianas", "0" + std::to_string(n)), "LianaDef" + std::to_string(n),
                              "_root.Lianas", 240 + 180 * (n - 1), 50, 90, 70, "Lianas"});
    // Of these items only the rope gets a place in the dungeon: 0, 80 on the face, the same offset
    // as the RopePar particle, so the two move together. The three figures share the kind Figure
    // but keep their own names and definitions, which is what tells a bird from a spider.
    g1.items = {{"Machete", "Machete", "MacheteDef", "", 0, 0, "Machete"},
                {"FigureBird", "Figure", "FigureBirdDef", "", 0, 0, "Bird figure"},
                {"FigureSpider", "Figure", "FigureSpiderDef", "", 0, 0, "Spider"},
                {"FigureTurtle", "Figure", "FigureTurtleDef", "", 0, 0, "Turtle"},
                {"Rope", "Rope", "RopeDef", "_root.Face", 0, 80, "Rope"},  {"Crank", "Crank", "CrankDef", "", 0, 0, "Crank"},
                {"Lever", "Lever", "LeverDef", "", 0, 0, "Lever"}};
    // The arrow stands on the cenote doors at 180, 330, and the minigame mark shares the riddle
    // doors' x of 820. Moving a door means moving its mark here as well.
    g1.hotSpots = {{"ArrowG2", "Arrow", 180, 330}, {"M1", "Minigame", 820, 200, 0}};
    g1.texts = {
        {"LeverCrankSlWarning", "G1_LEVER_CRANK_SLOT", "The lever does not fit the wheel's axis."},
        {"CrankOkHint", "G1_CRANK_OK", "The crank sits on the wheel's axis."},
        {"CrankMovedHint", "G1_CRANK_MOVED", "The wheel has turned: three slots are open."},
        {"FigureSlotsHint2", "G1_FIGURE_SLOTS_2", "An open slot, shaped for a figure."},
        {"FigureSlotWarning", "G1_FIGURE_SLOT_WARNING", "The slot is still closed."},
        {"CrankSlotWarning", "G1_CRANK_SLOT_WARNING", "The crank does not fit the slot."},
        {"LeverSlotWarning", "G1_LEVER_SLOT_WARNING", "The lever does not fit the slot."},
        {"FigureOkHint", "G1_FIGURE_OK", "The figure sits fast in its slot."},
        {"MacheteLianasHint", "G1_MACHETE_LIANAS", "The lianas are too tough for the machete."},
        {"Observation1", "G1_OBSERVATION_1", "Both paintings show a bird, a spider and a turtle."},
    };
    // These texts go by id alone, while the rows above also tie the id to a name of the scene's.
    // The two CUTSCENE5 ids are the ones Cutscene5() asks for, so renaming one here means renaming
    // it there. G1_Observation1 and G1_OBSERVATION_1 are two separate ids.
    g1.textIds = {{"G1_START_HINT", "A dungeon. Doors lead on, one of them locked by a riddle."},
                  {"G1_Observation1", "Paintings of three animals"},
                  {"G1_NOTE_OBS_1", "The paintings in the dungeon show a bird, a spider and a turtle."},
                  {"CUTSCENE5_TEXT1", "The raft carries us across the cenote into the tunnel."},
                  {"CUTSCENE5_TEXT2", "Beyond it a cave glitters with stalactites."}};
    // The start hint holds an id from textIds, not the sentence itself; the id has to exist there.
    // Numbers are given as strings too.
    g1.variables = {{"LocationStartHint", "G1_START_HINT"}, {"FishJumpCount", "0"}};
}

ChapterScene SceneG2() {
    // The scene's path and its group name MacroG2 are compared as plain strings in
    // ChapterGContent, which adds the points and the lamp's fire by them. A rename has to be made
    // in both places, since a failed match adds nothing and reports nothing.
    ChapterScene g2{"properties/SceneG2.xml", "G2", "properties/localized/G2.xml", "MacroG2"};
    g2.clips = {{ChapterElement::Clip, "_root.List", 157, 700},
                {ChapterElement::Image, "_root.Stone", 760, 320, true, 90, 70, {}, "Stone"},
                {ChapterElement::Lit, "_root.StalShadow", 760, 250, false, 120, 60},
                {ChapterElement::Image, "_root.Notch", 860, 320, true, 70, 60, {}, "Notched rock"},
                {ChapterElement::Clip, "_root.LeverImg", 860, 320},
                {ChapterElement::Image, "_root.LeverImg.Img", 0, 0, false, 20, 70, {}, "Lever"},
                // The water the raft is poled onto lies under it.
                {ChapterElement::Image, "_root.WaterImg", 340, 200, true, 120, 50, {}, "Dark water"},
                {ChapterElement::Image, "_root.Planks", 200, 320, true, 120, 50, {}, "Planks"},
                {ChapterElement::Clip, "_root.Raft", 200, 320},
                {ChapterElement::Image, "_root.Raft.A", 0, 0, false, 120, 50, {}, "Raft"},
                {ChapterElement::State, "_root.Raft.B", 0, 0, false, 120, 50, {}, "Raft"},
                {ChapterElement::State, "_root.Raft.RaftWater", 0, 20, false, 160, 30, {}, "Ripples"},
                {ChapterElement::Particle, "_root.Raft.dust", 0, 0, false},
                // Where the set-up puts the lamp's fire.
                {ChapterElement::Clip, "_root.Particles", 900, 120},
                {ChapterElement::Clip, "_root.Particles.Dust", 0, 0}};
    // An object with false at the end takes its look from a clip of the same place and size:
    // PlanksTrigg from Planks, Water from WaterImg. StoneTrigg stands on the notched rock at 860,
    // 320, where LeverOk and the Notch clip also are, and not on the stone at 760, 320.
    g2.objects = {
        {"DungeonDoor", "DungeonDoorDef", "_root", 512, 260, 140, 220, "Way back to the dungeon"},
        // The rock, the lever, the planks and the raft show through the scene's pictures of their states.
        {"StoneTrigg", "StoneTrigDef", "_root", 860, 320, 70, 60, "A rock with a notch", false},
        {"PlanksTrigg", "planks", "_root", 200, 320, 120, 50, "Loose planks", false},
        {"LeverOk", "LeverOkDef", "_root", 860, 320, 70, 60, "The lever in the rock", false},
        {"Water", "WaterDef", "_root", 340, 200, 120, 50, "Dark water", false},
        {"RaftBorder", "RaftBorderDef", "_root", 200, 320, 120, 50, "The raft", false},
        // Drawn by the raft's own pictures once it lies on the water.
        {"RaftWaterButton", "RaftWaterDef", "_root", 340, 200, 100, 40, "The raft on the water", false},
        {"Column1", "ColumnDef1", "_root", 50, 250, 60, 160, "A column"},
        {"Column2", "ColumnDef2", "_root", 974, 250, 60, 160, "A column"},
        {"Tunnel", "TunnelDef", "_root", 700, 110, 120, 110, "A tunnel across the water"},
        {"Statute", "StatuteDef", "_root", 870, 150, 90, 140, "A statue"},
        {"G2Trace", "G2TraceDef", "_root", 300, 110, 60, 50, "Footprints"},
    };
    // Both arrows repeat the centre of the object they belong to: the dungeon door at 512, 260 and
    // the tunnel at 700, 110.
    g2.hotSpots = {{"ArrowG1", "Arrow", 512, 260}, {"ArrowH1", "ArrowL", 700, 110}};
    // The loop below reads exactly ten entries. With the size fixed at 10, an eleventh word would
    // not compile, but a missing one would leave a null pointer at the end.
    const char* const finds[10] = {"Shell", "Feather", "Pot", "Bone", "Coin", "Mask", "Arrowhead", "Bead", "Comb", "Key"};
    for (int n = 1; n <= 10; ++n) {
        const std::string name = "Elem" + std::to_string(n);
        // Each find is a kind of its own, since the name serves as the kind too. Odd numbers lie
        // at y 530 and even ones at 420: Elem1 is at 90, 530, Elem2 at 182, 420 and Elem10 at 918,
        // 420.
        g2.items.push_back({name, name, name + "Def", "_root", 90 + 92 * (n - 1), n % 2 == 0 ? 420 : 530, finds[n - 1]});
        g2.texts.push_back({name, "G2_ELEM_" + std::to_string(n), finds[n - 1]});
    }
    g2.items.push_back({"Lever", "Lever", "LeverDef", "_root", 680, 640, "Lever"});
    // The figures the list gives start from here on their way into the bar.
    g2.items.push_back({"FigureBird", "Figure", "FigureBirdDef", "_root", 440, 640, "Bird figure"});
    g2.items.push_back({"FigureSpider", "Figure", "FigureSpiderDef", "_root", 512, 640, "Spider"});
    g2.items.push_back({"FigureTurtle", "Figure", "FigureTurtleDef", "_root", 584, 640, "Turtle"});
    // The ten find texts are already in the list, so these are inserted at its end; a plain
    // assignment here would drop them.
    g2.texts.insert(g2.texts.end(),
                    {{"RockMovedHint", "G2_ROCK_MOVED", "The lever sits fast in the rock's notch."},
                     {"MacheteRockWarning", "G2_MACHETE_ROCK", "The machete would break on the rock."},
                     {"RopeRockWarning", "G2_ROPE_ROCK", "There is nothing to tie the rope to."},
                     {"FigureRockWarning", "G2_FIGURE_ROCK", "The figure does not belong here."},
                     {"CrankRockWarning", "G2_CRANK_ROCK", "The crank does not fit the notch."},
                     {"PlanksHint2", "G2_PLANKS_2", "With the stone gone, the planks could be tied together."},
                     {"MachetePlanksWarning", "G2_MACHETE_PLANKS", "Cutting the planks would not help."},
                     {"WaterHint2", "G2_WATER_2", "The raft could carry someone across."},
                     {"RaftOnWaterUseHint", "G2_RAFT_ON_WATER", "The raft floats, ready to cross."},
                     {"ColumnHitWarning", "G2_COLUMN_HIT", "The column is stone through and through."},
                     {"Observation2", "G2_OBSERVATION_2", "The statue holds a bird, a spider and a turtle."},
                     {"ChildrenTrace", "G2_CHILDREN_TRACE", "Small footprints lead to the water."}});
    g2.textIds = {{"G2_START_HINT", "The cenote. Ten things lie hidden here."},
                  {"G2_Observation1", "The statue of three animals"},
                  {"G2_NOTE_OBS_1", "The statue by the cenote holds a bird, a spider and a turtle."},
                  {"G2_ChildrenTrace", "Footprints by the water"},
                  {"G2_CHILDREN_TRACE_NOTE1", "Small footprints lead down to the cenote's water."}};
    g2.variables = {{"LocationStartHint", "G2_START_HINT"}, {"StoneRot", "30"},   {"StoneTime", "0.8"},
                    {"LeverRot", "-40"},                    {"LeverTime", "0.5"}, {"RaftMoveTime", "2"}};
    return g2;
}

// The stone's move and the raft's place on the water, as point variables.
void AddCenotePoints(SceneFile& scene) {
    scene.structs.push_back({"StoneTrans", {{"x", "40"}, {"y", "-30"}}});
    // The same 340, 200 as WaterImg, Water and RaftWaterButton, so the raft comes to rest where
    // the player can click it. Moving the water means changing all four.
    scene.structs.push_back({"RaftWater", {{"x", "340"}, {"y", "200"}}});
}

CutsceneFile Cutscene5() {
    const auto text = [](const char* id, int y, const char* delay) {
        // The first literal is wrapped in std::string because two character pointers cannot be
        // added. For CUTSCENE5_TEXT1 the row begins sText="L#CUTSCENE5_TEXT1" positionX="512"
        // positionY="340". The arguments go in as they are, so a quote mark inside one would end
        // its attribute early.
        return CutsceneRow{"text", std::string("sText=\"L#") + id + "\" positionX=\"512\" positionY=\"" +
                                       std::to_string(y) + "\" darkBackground=\"true\" wordWrap=\"800\" delay=\"" +
                                       delay + "\" fadingTime=\"0.5\" time=\"2\""};
    };
    return {"properties/Cutscenes/Cutscene5.xml",
            {{"defaults", "frameTime=\"3\""},
             {"frame", "",
              {{"image", "name=\"IMAGE_CUTSCENE5_BACKGROUND\""},
               text("CUTSCENE5_TEXT1", 340, "0.2"),
               text("CUTSCENE5_TEXT2", 440, "0.8")}}}};
}

}  // namespace

ContentSet ChapterGContent() {
    ChapterScene g1{"properties/SceneG1.xml", "G1", "properties/localized/G1.xml", "MacroG1"};
    AddDungeonClips(g1);
    AddDungeonObjects(g1);
    // The scenes are copied into the table, so g1 has to be filled by both helpers before this
    // point; a later change to g1 would not reach the content.
    ChapterTable table{"G",
                       "properties/LocationGResources.xml",
                       {{"MacroG1", "properties/atlases/Location_G_atlas.xml"}, {"MacroG2", ""}, {"Cutscene5", ""}},
                       {g1, SceneG2()}};
    table.sounds = {
        {"SOUND_G_FIRE", "Fire", Wave::Sine, 90, 800},
        {"SND_MG_WHEEL_INTO_AXIS", "WheelIntoAxis", Wave::Sine, 260, 250},
        {"SOUNDG_STONE_MOVE_END", "StoneMoveEnd", Wave::Chirp, 180, 300},
        {"SND_MG_FIGURE_INSERT", "FigureInsert", Wave::Chirp, 520, 200},
        {"SND_MG_MOVE_LOOP", "MoveLoop", Wave::Sine, 120, 600},
        {"SND_MG_LEVER_MAKING", "LeverMaking", Wave::Chirp, 340, 250},
        {"SND_MG_LEVER_USE", "LeverUse", Wave::Chirp, 220, 400},
        {"SND_MG_RAFT_BUILD", "RaftBuild", Wave::Chirp, 300, 400},
        {"SND_MG_RAFT_ON_WATER", "RaftOnWater", Wave::Sine, 160, 600},
    };
    table.majorHint = {"properties/CryticMoments/G.xml", "The rope hangs from the face", 3};
    table.music = {{"TLocationG", "MUSIC_G", "LocationG"}, {"Cutscene5", "MUSIC_CUTSCENE5", "Cutscene5"}};
    // From here on additions go into the set, because the set has been made from the table and
    // later changes to the table would not show in it. The table is still read below for its
    // resource list path.
    ContentSet set = ChapterContent(table);
    // The loop takes scenes by reference, so that the edits land in the set. The names are
    // restored in both scenes, while the points go only to the scene whose path is the cenote's.
    for (SceneFile& scene : set.scenes) {
        RestorePlainNames(scene.clips);
        if (scene.path == "properties/SceneG2.xml") AddCenotePoints(scene);
    }
    // The cutscene's group holds its background.
    set.images.push_back({"images/chapterG/Cutscene5.png", 1024, 768, Fill::Gradient, 0xFF081010, 0xFF104020, ""});
    // The list is found by its path; without a match the background would be left out with no
    // error. The id IMAGE_CUTSCENE5_BACKGROUND is the one the cutscene's image row names, and the
    // file is the picture just added.
    for (ResourceListFile& list : set.resourceLists)
        if (list.path == table.resourceList)
            list.sections.push_back(
                {"Cutscene5",
                 {{ResourceKind::Image, "IMAGE_CUTSCENE5_BACKGROUND", "images/chapterG/Cutscene5.png", ""}}});
    // The lamp's fire, which the set-up puts on "_root.Particles.Dust" of G2.
    set.particles.push_back({"particles/chapterG/FireLamp.xml", "../Spark.png", 40, -1.0f, 0.4f, 0.9f, 0.0f, 1.2f,
                             30.0f, 80.0f, 0.6f, 0.2f, 0xFFFFA040, 0x00FF4000, true});
    // Unlike the cutscene's background, the fire joins a section that already exists, MacroG2, so
    // it belongs to the cenote's group. Its path has to equal that of the particle file pushed
    // just above.
    for (ResourceListFile& list : set.resourceLists)
        if (list.path == table.resourceList)
            for (auto& section : list.sections)
                if (section.id == "MacroG2")
                    section.resources.push_back({ResourceKind::Particle, "RIDDLE_PARTICLE_FIRE_LAMP",
                                                 "particles/chapterG/FireLamp.xml", ""});
    set.cutscenes.push_back(Cutscene5());
    return set;
}

}  // namespace Placeholders
