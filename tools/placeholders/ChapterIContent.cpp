// Chapter I, the caves: the hall I1 with its two gates and their doorways,
// the broken stalactites, the barrel with the big rock behind it, the three
// statues, the child trace, the trap's hot spot and fourteen particle spots;
// I2 behind gate 1 with the bridge, the roots, the shelf and the long plank;
// I3 behind gate 2 with the islands, the raft, the relief, the gate out and
// the stone; the two searches (the stalactites and the cenote), the texts,
// the critical-moment scene, the sounds, the groups with their atlas lists
// and the music set.
#include "ChapterTable.h"
#include "ContentTables.h"

#include <string>

namespace Placeholders {

namespace {

ChapterScene SceneI1() {
    ChapterScene i1{"properties/SceneI1.xml", "I1", "properties/localized/I1.xml", "MacroI1"};
    i1.clips = {{ChapterElement::Image, "_root.Gate1", 250, 300, true, 150, 250},
                {ChapterElement::Image, "_root.Gate2", 780, 300, true, 150, 250},
                {ChapterElement::Fader, "_root.BarrelImg", 140, 540, false, 120, 140},
                {ChapterElement::Image, "_root.BigRock", 330, 560, false, 110, 80}};
    const int boardX[3] = {60, 230, 430};
    for (int n = 1; n <= 3; ++n) {
        const std::string clip = "_root.Board" + std::to_string(n);
        i1.clips.push_back({ChapterElement::Clip, clip, boardX[n - 1], 470});
        i1.items.push_back({"Board", "Board", "Board" + std::to_string(n) + "Def", clip, 0, 0});
    }
    for (int n = 1; n <= 14; ++n)
        i1.clips.push_back({ChapterElement::Particle, "_root.Particle" + std::to_string(n), 60 + 70 * (n - 1),
                            n % 2 == 0 ? 60 : 110, false});
    i1.objects = {
        {"I2Door", "I2DoorDef", "_root", 250, 300, 150, 250, "Gate to the left cave"},
        {"I3Door", "I3DoorDef", "_root", 780, 300, 150, 250, "Gate to the lake"},
        {"BrokenStals", "BrokenStalsDef", "_root", 512, 130, 160, 90, "Broken stalactites"},
        {"Barrel", "BarrelDef", "_root", 140, 560, 90, 110, "An old barrel"},
        {"I1Trace", "I1TraceDefDef", "_root", 940, 200, 60, 60, "Marks on the floor"},
        {"BigRockTrigg", "BigRockTriggDef", "_root", 330, 560, 90, 60, "A big rock"},
        {"Statute1", "Statute1Def", "_root", 430, 330, 60, 120, "A statue"},
        {"Statute2", "Statute2Def", "_root", 512, 330, 60, 120, "A statue"},
        {"Statute3", "Statute3Def", "_root", 594, 330, 60, 120, "A statue"},
    };
    i1.items.push_back({"Machete", "Machete", "MacheteDef"});
    i1.items.push_back({"StalsAll", "StalsAll", "StalsAllDef"});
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
    i1.textIds = {{"I1_START_HINT", "A hall under the hill. Two gates lead on, both shut."},
                  {"I_SignHint0", "Footprints in the hall"},
                  {"I_NOTE_TRACE_1", "Small footprints lead through the hall towards the lake."}};
    i1.variables = {{"LocationStartHint", "I1_START_HINT"}};
    return i1;
}

ChapterScene SceneI2() {
    ChapterScene i2{"properties/SceneI2.xml", "I2", "properties/localized/I2.xml", "MacroI2"};
    i2.objects = {
        {"Cliff", "CliffDef", "_root", 120, 300, 160, 300, "A sheer cliff"},
        {"Shelf", "ShelfDef", "_root", 900, 420, 160, 60, "The way back to the hall"},
        {"Roots", "RootsDef", "_root", 880, 200, 120, 150, "Thin roots"},
        {"Island", "IslandDef", "_root", 700, 420, 140, 80, "A rock in the water"},
        {"Bridge", "BridgeDef", "_root", 420, 420, 200, 60, "A broken bridge"},
        {"Stairs", "StairsDef", "_root", 300, 200, 100, 120, "Stairs in the rock"},
        {"Gate", "GateDef", "_root", 520, 150, 120, 140, "A gate in the rock"},
        {"Relief", "ReliefDef", "_root", 720, 150, 100, 100, "A relief"},
        {"PlankTrigg", "PlankTriggDef", "_root", 420, 500, 160, 50, "Where the bridge ends"},
    };
    i2.items = {{"LongPlank", "Plank", "LongPlankDef", "_root", 860, 560}, {"ThinRoots", "Roots", "ThinRootsDef"}};
    i2.hotSpots = {{"ArrowI1", "Arrow", 900, 420}};
    i2.textIds = {{"I2_START_HINT", "A cave behind the first gate, water below."}};
    i2.variables = {{"LocationStartHint", "I2_START_HINT"}};
    return i2;
}

ChapterScene SceneI3() {
    ChapterScene i3{"properties/SceneI3.xml", "I3", "properties/localized/I3.xml", "MacroI3"};
    i3.objects = {
        {"I1Trigg", "I1TriggDef", "_root", 80, 400, 110, 140, "The way back to the hall"},
        {"Cliff", "CliffDef", "_root", 940, 300, 140, 300, "A sheer cliff"},
        {"I3Island", "I3IslandDef", "_root", 300, 420, 150, 80, "A small island"},
        {"Island2", "Island2Def", "_root", 520, 460, 140, 70, "A flat island"},
        {"BigIsland", "BigIslandDef", "_root", 760, 440, 180, 90, "A big island"},
        {"MovedRaft", "MovedRaftDef", "_root", 520, 540, 140, 50, "The raft"},
        {"Bridge", "BridgeDef", "_root", 300, 300, 160, 50, "A rope bridge"},
        {"I3Gate", "I3GateDef", "_root", 760, 200, 140, 180, "A gate over the water"},
        {"Stairs", "StairsDef", "_root", 560, 200, 100, 120, "Stairs in the rock"},
        {"RootTrigg", "RootTriggDef", "_root", 120, 200, 100, 120, "A thick root"},
        {"Relief", "ReliefDef", "_root", 400, 150, 100, 100, "A relief"},
    };
    i3.items = {{"Stone", "Stone", "StoneDef", "_root", 220, 600}, {"ThickRoot", "ThickRoot", "ThickRootDef"}};
    i3.hotSpots = {{"ArrowI1", "Arrow", 80, 400}, {"ArrowJ", "ArrowL", 760, 200}};
    i3.texts = {
        {"MacheteReliefWarning1", "I3_MACHETE_RELIEF", "The relief is carved in hard stone."},
        {"MacheteBigIslandWarning", "I3_MACHETE_BIG_ISLAND", "Nothing on the island to cut."},
        {"MacheteBridgeWarning", "I3_MACHETE_BRIDGE", "Cutting the bridge would leave no way across."},
    };
    i3.textIds = {{"I3_START_HINT", "An underground lake with islands and a gate beyond."}};
    i3.variables = {{"LocationStartHint", "I3_START_HINT"}};
    return i3;
}

ChapterScene StalactiteSearch() {
    ChapterScene search{"properties/SceneI3_HO2.xml", "I3_HO2", "properties/localized/I3.xml", "MacroI_HOstalactits"};
    search.textIds = {{"I_HO2_STAL", "Stalactite"}, {"I_HO2_SHARD", "Shard"}};
    ChapterScene scene = HiddenObjectScene(std::move(search), {
        {"stal", "I_HO2_STAL", 240, 260},
        {"stal", "I_HO2_STAL", 760, 220},
        {"stal", "I_HO2_STAL", 520, 480},
        {"shard", "I_HO2_SHARD", 880, 460},
    });
    scene.clips.push_back({ChapterElement::Clip, "_root.Picked", 0, 0});
    return scene;
}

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

ContentSet ChapterIContent() {
    ChapterTable table{"I",
                       "properties/LocationIResources.xml",
                       {{"MacroI1", "properties/atlases/Location_I1_atlas.xml"},
                        {"MacroI2", "properties/atlases/Location_I2_atlas.xml"},
                        {"MacroI3", "properties/atlases/Location_I3_atlas.xml"},
                        {"MacroI_HOstalactits", "properties/atlases/Location_I_atlas_HO.xml"},
                        {"MacroI_HOcenote", ""}},
                       {SceneI1(), SceneI2(), SceneI3(), StalactiteSearch(), CenoteSearch()}};
    table.sounds = {{"SND_MI_BARREL_CRUSH", "BarrelCrush", Wave::Chirp, 160, 400}};
    table.majorHint = {"properties/CryticMoments/I.xml", "The stone breaks what iron cannot", 3};
    table.music = {{"TLocationI", "MUSIC_I", "LocationI"}};
    return ChapterContent(table);
}

}  // namespace Placeholders
