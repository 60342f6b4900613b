// Chapter I, the caves: the hall I1 with its two gates and their doorways,
// the broken stalactites, the barrel with the big rock behind it, the three
// statues, the child trace, the trap's hot spot and fourteen particle spots;
// I2 behind gate 1 with the bridge, the roots, the shelf and the long plank;
// I3 behind gate 2 with the islands, the raft, the relief, the gate out and
// the stone; the two searches (the stalactites and the cenote), the texts,
// the critical-moment scene, the sounds, the particles of the hall's chains,
// the fish of I2 and I3, cutscene 7, the groups with their atlas lists and
// the music set.
#include "ChapterTable.h"
#include "ContentTables.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Placeholders {

namespace {

// Builds a cutscene of one frame: a row of defaults, then the frame with the background picture
// and two lines of text as its children. The picture's id is listed by ChapterIContent in the
// section "Cutscene7", and the two text ids are filled in by SceneI3, so a name changed here has
// to change there as well.
CutsceneFile Cutscene7() {
    // Writes a text row's attributes by hand, each value in escaped quotes. The id gets the prefix
    // "L#", so CUTSCENE7_TEXT1 at 340 yields sText="L#CUTSCENE7_TEXT1" and positionY="340". The
    // delay comes as a string because std::to_string would write 0.2 as 0.200000.
    const auto text = [](const char* id, int y, const char* delay) {
        return CutsceneRow{"text", std::string("sText=\"L#") + id + "\" positionX=\"512\" positionY=\"" +
                                       std::to_string(y) + "\" darkBackground=\"true\" wordWrap=\"800\" delay=\"" +
                                       delay + "\" fadingTime=\"0.5\" time=\"2\""};
    };
    // The texts differ only in id, height and delay: the second stands 100 lower and has a delay
    // of 0.8 against 0.2, so it follows the first.
    return {"properties/Cutscenes/Cutscene7.xml",
            {{"defaults", "frameTime=\"3\""},
             {"frame", "",
              {{"image", "name=\"IMAGE_CUTSCENE7_BACKGROUND\""},
               text("CUTSCENE7_TEXT1", 340, "0.2"),
               text("CUTSCENE7_TEXT2", 440, "0.8")}}}};
}

// The particles of the hall's seven chains: green glints, eyes and smoke.
struct ChainParticle {
    // The resource id under which the section MacroI1 lists the particle.
    const char* id;
    // The bare file name, without folder or ending. ChapterIContent builds the path from it twice,
    // for the particle itself and for its entry in the resource list, and the two paths must come
    // out the same.
    const char* file;
    // The full colour with 0xFF in its top byte. The particle's second colour is derived from it
    // by clearing that byte.
    std::uint32_t colour;
};
// Read by two loops in ChapterIContent, one that makes the particle files and one that lists them,
// so a row added here reaches both.
const ChainParticle kChainParticles[] = {
    {"PAR_MI_GREEN_CRYS_1", "GreenCrys1", 0xFF60FF80}, {"PAR_MI_GREEN_CRYS_2", "GreenCrys2", 0xFF50E070},
    {"PAR_MI_GREEN_CRYS_3", "GreenCrys3", 0xFF80FFA0}, {"PAR_MI_GREEN_CRYS_4", "GreenCrys4", 0xFF40C060},
    {"PAR_MI_GREEN_CRYS_5", "GreenCrys5", 0xFFA0FFC0}, {"PAR_MI_EYE_BLINK", "EyeBlink", 0xFFFFE040},
    {"PAR_MI_EYE_SMALL_BLINK", "EyeSmallBlink", 0xFFFFC020}, {"PAR_MI_SMOKE_1", "Smoke1", 0xFFA0A0A0},
    {"PAR_MI_SMOKE_2", "Smoke2", 0xFF909090},          {"PAR_MI_SMOKE_3", "Smoke3", 0xFF808080}};

// The fish of the lake, with a picture of the chapter's own.
void AddFish(SceneFile& scene, int leftX, int rightX) {
    // A local copy, so the picture's name can be changed in the rows before any of them enters the
    // scene.
    std::vector<ClipRow> fish = FishClips();
    // Calls itself for the children of each row, which is why it is a std::function with a name
    // and captures by reference: a lambda declared with auto could not name itself. An empty list
    // of children ends the descent.
    const std::function<void(std::vector<ClipRow>&)> retarget = [&](std::vector<ClipRow>& rows) {
        for (ClipRow& row : rows) {
            const std::string from = "IMAGE_DEMO_FISH";
            // Finds the first occurrence only, so a row naming the picture twice would keep the
            // second name. A longer name that begins with the same words would have its beginning
            // replaced too.
            const std::string::size_type at = row.attributes.find(from);
            // Rows without the picture stay as they are. The test is needed because replace throws
            // when it is given npos as its position.
            if (at != std::string::npos) row.attributes.replace(at, from.size(), "IMAGE_I_FISH");
            retarget(row.children);
        }
    };
    // Has to run before the rows are copied into the scene, as later changes to this local list
    // would not reach it.
    retarget(fish);
    for (ClipRow& row : fish) scene.clips.push_back(row);
    for (VariableRow& variable : FishVariables()) scene.variables.push_back(variable);
    // The two points differ per scene only in x, which the caller passes; the heights 700 and 710
    // are fixed here. For I2 the points are 560, 700 and 760, 710.
    scene.structs.push_back({"FishJumpPos_1", {{"x", std::to_string(leftX)}, {"y", "700"}}});
    scene.structs.push_back({"FishJumpPos_2", {{"x", std::to_string(rightX)}, {"y", "710"}}});
}

// Places the hall's things by hand, and several of them share a spot: a gate's picture, its door
// object and its arrow have the same x and y. Moving one means moving the others. The lists are
// assigned first and extended by push_back afterwards; an assignment placed later would throw away
// what the loops added.
ChapterScene SceneI1() {
    ChapterScene i1{"properties/SceneI1.xml", "I1", "properties/localized/I1.xml", "MacroI1"};
    // The barrel has a picture for each of its two states, the whole one starting shown and the
    // broken one hidden, at nearly the same place. The big rock also starts hidden.
    i1.clips = {{ChapterElement::Image, "_root.Gate1", 250, 300, true, 150, 250, {}, "Gate"},
                {ChapterElement::Image, "_root.Gate2", 780, 300, true, 150, 250, {}, "Gate"},
                {ChapterElement::Image, "_root.BarrelWhole", 140, 560, true, 90, 110, {}, "An old barrel"},
                {ChapterElement::State, "_root.BarrelImg", 140, 550, false, 120, 140, {}, "Broken barrel"},
                {ChapterElement::Image, "_root.BigRock", 330, 560, false, 110, 80, {}, "A big rock"}};
    // Spaced by hand, 170 and then 200 apart, so the places can't be computed from n as those of
    // the particles are.
    const int boardX[3] = {60, 230, 430};
    for (int n = 1; n <= 3; ++n) {
        // One string serves as the clip's name and as the item's parent, which ties the two
        // together. The clip carries the position, so board 2 stands at 230, 470 while its item
        // stays at 0, 0 within it.
        const std::string clip = "_root.Board" + std::to_string(n);
        i1.clips.push_back({ChapterElement::Clip, clip, boardX[n - 1], 470});
        // The three boards share their first two names and are told apart by their definition,
        // Board1Def to Board3Def, and by their clip.
        i1.items.push_back({"Board", "Board", "Board" + std::to_string(n) + "Def", clip, 0, 0, "Board"});
    }
    // A zigzag along the ceiling: x runs from 60 for n = 1 to 60 + 70 * 13 = 970 for n = 14,
    // within a width of 1024, while odd numbers hang at 110 and even ones at 60.
    for (int n = 1; n <= 14; ++n)
        i1.clips.push_back({ChapterElement::Particle, "_root.Particle" + std::to_string(n), 60 + 70 * (n - 1),
                            n % 2 == 0 ? 60 : 110, false});
    i1.objects = {
        {"I2Door", "I2DoorDef", "_root", 250, 300, 150, 250, "Gate to the left cave"},
        {"I3Door", "I3DoorDef", "_root", 780, 300, 150, 250, "Gate to the lake"},
        {"BrokenStals", "BrokenStalsDef", "_root", 512, 130, 160, 90, "Broken stalactites"},
        {"Barrel", "BarrelDef", "_root", 140, 560, 90, 110, "An old barrel", false},
        {"I1Trace", "I1TraceDefDef", "_root", 940, 200, 60, 60, "Marks"},
        // The rock is its picture above, shown as the barrel is crushed: no
        // picture of its own lies over it with words whose edges show.
        {"BigRockTrigg", "BigRockTriggDef", "_root", 330, 560, 90, 60, "A big rock", false},
        {"Statute1", "Statute1Def", "_root", 430, 330, 60, 120, "A statue"},
        {"Statute2", "Statute2Def", "_root", 512, 330, 60, 120, "A statue"},
        {"Statute3", "Statute3Def", "_root", 594, 330, 60, 120, "A statue"},
    };
    i1.items.push_back({"Machete", "Machete", "MacheteDef", "", 0, 0, "Machete"});
    i1.items.push_back({"StalsAll", "StalsAll", "StalsAllDef", "", 0, 0, "Stalactites"});
    // The markers M2 and M3 stand 70 above the arrows of their gates, so that marker and arrow do
    // not cover each other.
    i1.hotSpots = {{"M1", "Minigame", 700, 570, 0}, {"M2", "Minigame", 250, 230, 0}, {"M3", "Minigame", 780, 230, 0},
                   {"ArrowI2", "Arrow", 250, 300}, {"ArrowI3", "Arrow", 780, 300}};
    i1.texts = {
        {"StatuteHint2", "I1_STATUTE_HINT_2", "The statues look towards the gates."},
        {"Trace1Hint1", "I1_TRACE_HINT_1", "Marks on the floor, too dark to make out."},
        {"Trace1Hint2", "I1_TRACE_HINT_2", "Small footprints: the children came this way."},
        {"MacheteStatuteWarning", "I1_MACHETE_STATUTE", "The machete would only blunt on the stone."},
        {"MacheteBarrelWarning", "I1_MACHETE_BARREL", "The barrel is bound with iron; the machete will not do."},
        {"MacheteStalsWarning", "I1_MACHETE_STALS", "The stalactites are too hard for the machete."},
    };
    // These entries have an id and words but no name of their own, unlike the texts above, so
    // whatever uses them must go by the id.
    i1.textIds = {{"I1_START_HINT", "A hall under the hill. Two gates lead on, both shut."},
                  {"I1_BROKEN_BARREL", "A broken barrel"},
                  {"I_SignHint0", "Footprints in the hall"},
                  {"I_NOTE_TRACE_1", "Small footprints lead through the hall towards the lake."}};
    // The value is a text id, not the words themselves, and must match an entry in textIds.
    i1.variables = {{"LocationStartHint", "I1_START_HINT"}};
    return i1;
}

// The bridge exists here in three layers at one place: the object that reacts, the picture of the
// broken bridge, and three boards that start hidden. Their coordinates have to be kept in step.
ChapterScene SceneI2() {
    ChapterScene i2{"properties/SceneI2.xml", "I2", "properties/localized/I2.xml", "MacroI2"};
    i2.objects = {
        {"Cliff", "CliffDef", "_root", 120, 300, 160, 300, "A sheer cliff"},
        {"Shelf", "ShelfDef", "_root", 900, 420, 160, 60, "The way back to the hall"},
        {"Roots", "RootsDef", "_root", 880, 200, 120, 150, "Thin roots", false},
        {"Island", "IslandDef", "_root", 700, 420, 140, 80, "A rock in the water"},
        // The broken bridge is its picture below, mended by the boards.
        {"Bridge", "BridgeDef", "_root", 420, 420, 200, 60, "A broken bridge", false},
        {"Stairs", "StairsDef", "_root", 300, 200, 100, 120, "Stairs in the rock"},
        {"Gate", "GateDef", "_root", 520, 150, 120, 140, "A gate in the rock"},
        {"Relief", "ReliefDef", "_root", 720, 150, 100, 100, "A relief"},
        {"PlankTrigg", "PlankTriggDef", "_root", 420, 500, 160, 50, "Where the bridge ends"},
    };
    i2.items = {{"LongPlank", "Plank", "LongPlankDef", "_root", 760, 540, "Plank"}, {"ThinRoots", "Roots", "ThinRootsDef", "", 0, 0, "Fine roots"}};
    // The roots' own picture, which the cut takes away, and the broken bridge.
    i2.clips = {{ChapterElement::Image, "_root.RootsImg", 880, 200, true, 120, 150, {}, "Thin roots"},
                {ChapterElement::Image, "_root.BrokenBridge", 420, 420, true, 200, 60, {}, "Collapsed bridge"}};
    // The boards stand at x = 353, 420 and 487. Each is 68 wide with a step of 67, so neighbours
    // overlap by one pixel and leave no gap, and together they cover the 200 wide bridge around x
    // = 420.
    for (int n = 1; n <= 3; ++n)
        i2.clips.push_back(
            {ChapterElement::Image, "_root.Board" + std::to_string(n), 286 + 67 * n, 420, false, 68, 60, {}, "Board", true});
    i2.hotSpots = {{"ArrowI1", "Arrow", 900, 420}};
    i2.texts = {
        {"AllBoardOK", "I2_ALL_BOARDS", "The bridge holds again; behind it lies a long plank."},
        {"RootsPickup", "I2_ROOTS_PICKUP", "Thin, tough roots: good for tying."},
        {"MacheteBridgeWarning", "I2_MACHETE_BRIDGE", "The bridge needs boards, not cuts."},
    };
    i2.textIds = {{"I2_START_HINT", "A cave behind the first gate, water below."},
                  {"I2_MENDED_BRIDGE", "A mended bridge"}};
    i2.variables = {{"LocationStartHint", "I2_START_HINT"}};
    return i2;
}

// The pictures Islands2, Islands3 and Islands4 share one place and size, 520, 460 and 140 by 70,
// because they are stages of the same island that take each other's place. The object Island2 lies
// on the same spot and must move with them.
ChapterScene SceneI3() {
    ChapterScene i3{"properties/SceneI3.xml", "I3", "properties/localized/I3.xml", "MacroI3"};
    i3.objects = {
        {"I1Trigg", "I1TriggDef", "_root", 80, 400, 110, 140, "The way back to the hall"},
        {"Cliff", "CliffDef", "_root", 940, 300, 140, 300, "A sheer cliff"},
        {"I3Island", "I3IslandDef", "_root", 300, 420, 150, 80, "A small island"},
        {"Island2", "Island2Def", "_root", 520, 460, 140, 70, "A flat island", false},
        {"BigIsland", "BigIslandDef", "_root", 760, 440, 180, 90, "A big island"},
        {"MovedRaft", "MovedRaftDef", "_root", 520, 540, 140, 50, "The raft", false},
        {"Bridge", "BridgeDef", "_root", 300, 300, 160, 50, "A rope bridge"},
        {"I3Gate", "I3GateDef", "_root", 760, 200, 140, 180, "A gate over the water"},
        {"Stairs", "StairsDef", "_root", 560, 200, 100, 120, "Stairs in the rock"},
        {"RootTrigg", "RootTriggDef", "_root", 120, 200, 100, 120, "A thick root", false},
        {"Relief", "ReliefDef", "_root", 400, 150, 100, 100, "A relief"},
    };
    i3.items = {{"Stone", "Stone", "StoneDef", "_root", 220, 600, "Stone"}, {"ThickRoot", "ThickRoot", "ThickRootDef", "", 0, 0, "Stout root"}};
    // The arrows sit on the objects I1Trigg and I3Gate, while the minigame's marker is raised 70
    // above the gate's arrow to stay clear of it.
    i3.hotSpots = {{"ArrowI1", "Arrow", 80, 400},
                   {"ArrowJ", "ArrowL", 760, 200},
                   {"GateMinigamepointer", "Minigame", 760, 130, 0}};
    // The thick root and the flat island are shown by their own pictures,
    // which the cut and the raft's steps hide and swap; the raft fades from
    // the island as it crosses.
    i3.clips = {{ChapterElement::Image, "_root.RootImg", 120, 200, true, 100, 120, {}, "A thick root"},
                {ChapterElement::Image, "_root.Islands1", 300, 420, true, 150, 80, {}, "Little islands"},
                {ChapterElement::Image, "_root.Islands2", 520, 460, false, 140, 70, {}, "A flat island"},
                {ChapterElement::Image, "_root.Islands3", 520, 460, false, 140, 70, {}, "Stalactites on the island"},
                {ChapterElement::FadeOut, "_root.Islands4", 520, 460, false, 140, 70, {}, "A raft"},
                {ChapterElement::FadeOut, "_root.IslandsStick", 520, 430, false, 160, 20, {}, "Stick on the raft"},
                {ChapterElement::State, "_root.Raft", 520, 540, false, 140, 50, {}, "The raft"}};
    // A text's name need only be unique within its scene: MacheteBridgeWarning also occurs in I2.
    // The ids differ by their prefix, I2_ or I3_.
    i3.texts = {
        {"MacheteReliefWarning1", "I3_MACHETE_RELIEF", "The relief is carved in hard stone."},
        {"MacheteBigIslandWarning", "I3_MACHETE_BIG_ISLAND", "Nothing on the island to cut."},
        {"MacheteBridgeWarning", "I3_MACHETE_BRIDGE", "Cutting the bridge would leave no way across."},
        {"RootPickup", "I3_ROOT_PICKUP", "A thick root, long enough to reach down into the cenote."},
        {"PlankIslands1Warning", "I3_PLANK_ISLANDS1", "The plank is too short to bridge the cenote."},
        {"MacheteIslands1Warning", "I3_MACHETE_ISLANDS1", "Nothing on the little island to cut."},
        {"HOWin", "I3_HO_WIN", "Whatever lay in the cenote is out now; the flat island can be reached."},
        {"StalsNeeded", "I3_STALS_NEEDED", "There is nothing to tie yet: the raft needs its logs first."},
        {"RaftFinished", "I3_RAFT_FINISHED", "The stalactites are tied together: a raft."},
        {"RaftStickNeeded", "I3_RAFT_STICK_NEEDED", "A raft, but nothing to push it with."},
        {"RaftStick", "I3_RAFT_STICK", "The long plank will do to push the raft."},
        {"MacheteIslands2Warning", "I3_MACHETE_ISLANDS2", "Cutting will not build a raft."},
        {"BoardIslands2Warning", "I3_BOARD_ISLANDS2", "One board will not carry anyone."},
        {"Reliefhint2", "I3_RELIEF_HINT_2", "The relief shows a gate over the water and a raft before it."},
    };
    // The last two entries are the words of Cutscene7, which refers to them by id; without them
    // its text rows would point at nothing here.
    i3.textIds = {{"I3_START_HINT", "An underground lake with islands and a gate beyond."},
                  {"I3_Observation1", "The relief over the lake"},
                  {"I3_NOTE_OBS_1", "The relief over the lake shows a raft crossing to the gate."},
                  {"CUTSCENE7_TEXT1", "Behind the gate the cave climbs towards daylight."},
                  {"CUTSCENE7_TEXT2", "Far ahead, small footprints lead into a square of old stones."}};
    i3.variables = {{"LocationStartHint", "I3_START_HINT"}};
    return i3;
}

// Uses the same text file as SceneI3 and CenoteSearch, so its ids carry the prefix I_HO2_ to keep
// them apart from theirs.
ChapterScene StalactiteSearch() {
    ChapterScene search{"properties/SceneI3_HO2.xml", "I3_HO2", "properties/localized/I3.xml", "MacroI_HOstalactits"};
    // Must be set before the next statement, which moves search away; after that only the returned
    // scene may be used.
    search.textIds = {{"I_HO2_STAL", "Stalactite"}, {"I_HO2_SHARD", "Shard"}};
    // Four things to find but two texts: the three stalactites share a name and an id and differ
    // only in where they lie.
    ChapterScene scene = HiddenObjectScene(std::move(search), {
        {"stal", "I_HO2_STAL", 240, 260},
        {"stal", "I_HO2_STAL", 760, 220},
        {"stal", "I_HO2_STAL", 520, 480},
        {"shard", "I_HO2_SHARD", 880, 460},
    });
    // Added to the finished scene, so it comes after the clips that HiddenObjectScene has put
    // there.
    scene.clips.push_back({ChapterElement::Clip, "_root.Picked", 0, 0});
    return scene;
}

// Built in the same steps as StalactiteSearch: texts first, then the move into HiddenObjectScene,
// then the extra clip. The shell occurs twice, so four things share three texts.
ChapterScene CenoteSearch() {
    ChapterScene search{"properties/SceneI3_HO.xml", "I3_HO", "properties/localized/I3.xml", "MacroI_HOcenote"};
    search.textIds = {{"I_HO_SHELL", "Shell"}, {"I_HO_BONE", "Bone"}, {"I_HO_FEATHER", "Feather"}};
    ChapterScene scene = HiddenObjectScene(std::move(search), {
        {"shell", "I_HO_SHELL", 260, 300},
        {"bone", "I_HO_BONE", 700, 260},
        {"feather", "I_HO_FEATHER", 480, 520},
        {"shell", "I_HO_SHELL", 860, 480},
    });
    scene.clips.push_back({ChapterElement::Clip, "_root.Picked", 0, 0});
    return scene;
}

}  // namespace

// Works in two stages. The table describes the chapter and ChapterContent turns it into a content
// set; then what the table does not hold is added to that set by hand: the fish, the chain
// particles and the cutscene.
ContentSet ChapterIContent() {
    // The macro names in the third entry repeat the last name given in each of the five scenes. A
    // scene renamed on one side only would lose its pairing with its atlas list.
    ChapterTable table{"I",
                       "properties/LocationIResources.xml",
                       {{"MacroI1", "properties/atlases/Location_I1_atlas.xml"},
                        {"MacroI2", "properties/atlases/Location_I2_atlas.xml"},
                        {"MacroI3", "properties/atlases/Location_I3_atlas.xml"},
                        {"MacroI_HOstalactits", "properties/atlases/Location_I_atlas_HO.xml"},
                        {"MacroI_HOcenote", ""}},
                       {SceneI1(), SceneI2(), SceneI3(), StalactiteSearch(), CenoteSearch()}};
    table.sounds = {{"SND_MI_BARREL_CRUSH", "BarrelCrush", Wave::Chirp, 160, 400},
                    {"SND_MI_MBRIDGE_REPAIR", "BridgeRepair", Wave::Chirp, 300, 250},
                    {"SND_MI_STALS_ISLANDS", "StalsIslands", Wave::Chirp, 500, 300},
                    {"SND_MI_ROOTS_STALS", "RootsStals", Wave::Chirp, 420, 250},
                    {"SND_MI_PLANK_RAFT", "PlankRaft", Wave::Chirp, 260, 250},
                    {"SND_MI_SWIM", "Swim", Wave::Sine, 120, 600}};
    table.majorHint = {"properties/CryticMoments/I.xml", "The raft is finished: the lake can be crossed", 3};
    table.music = {{"TLocationI", "MUSIC_I", "LocationI"}};
    // Sounds, major hint and music have to be in the table by now, as a change made to it
    // afterwards would not reach the set.
    ContentSet set = ChapterContent(table);

    // The chains' particles and the fish in the hall's group; cutscene 7's
    // picture in a group of its own, as every cutscene has: chapter K queues
    // it, while chapter I queues no cutscene group and its cutscene reads the
    // picture as it shows.
    set.images.push_back({"images/chapterI/Fish.png", 48, 20, Fill::Ellipse, 0xFF70B0D0, 0xFF205070, ""});
    // The path must equal the one in the section "Cutscene7" below, which ties the picture to the
    // id that the cutscene uses.
    set.images.push_back({"images/chapterI/Cutscene7.png", 1024, 768, Fill::Gradient, 0xFF081018, 0xFF304860, ""});
    // The mask keeps the tint and clears the top byte: 0xFF60FF80 becomes 0x0060FF80, so a
    // particle ends in its own colour, faded out.
    for (const ChainParticle& particle : kChainParticles)
        set.particles.push_back({std::string("particles/chapterI/") + particle.file + ".xml", "../Spark.png", 40, 1.0f,
                                 0.4f, 0.9f, 0.0f, 6.28f, 20.0f, 60.0f, 0.5f, 0.1f, particle.colour,
                                 particle.colour & 0x00FFFFFF, true});
    // Taken by reference, here and for the sections, since entries added to a copy would be lost.
    for (ResourceListFile& list : set.resourceLists) {
        // Only the chapter's own list is extended. If no path matched, nothing would be added and
        // no error would tell of it.
        if (list.path != table.resourceList) continue;
        for (ResourceSection& section : list.sections) {
            if (section.id == "MacroI1")
                for (const ChainParticle& particle : kChainParticles)
                    section.resources.push_back({ResourceKind::Particle, particle.id,
                                                 std::string("particles/chapterI/") + particle.file + ".xml", ""});
            // The id has to be the very name that AddFish writes into the fish's rows.
            if (section.id == "MacroI2")
                section.resources.push_back({ResourceKind::Image, "IMAGE_I_FISH", "images/chapterI/Fish.png", ""});
        }
        // Stands after the loop over the sections on purpose: push_back may move the vector's
        // elements, which would break a loop still running over them.
        list.sections.push_back(
            {"Cutscene7", {{ResourceKind::Image, "IMAGE_CUTSCENE7_BACKGROUND", "images/chapterI/Cutscene7.png", ""}}});
    }
    // Scenes are picked by path, so these strings must match the ones in SceneI2 and SceneI3. The
    // hall and the two searches match neither and get no fish.
    for (SceneFile& scene : set.scenes) {
        if (scene.path == "properties/SceneI2.xml") AddFish(scene, 560, 760);
        // The lake is wider than the water of I2: the two points lie 500 apart here and 200 apart
        // there.
        if (scene.path == "properties/SceneI3.xml") AddFish(scene, 380, 880);
    }
    set.cutscenes.push_back(Cutscene7());
    return set;
}

}  // namespace Placeholders
