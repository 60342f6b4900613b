// Chapter L, the last courtyard: L1 with the toolbox, the two doormats, the
// outer doors and their locks, the fence and its grill, the chest, the
// figures, the inner doors and their handle, the rat, the two minigame hot
// spots, the texts and warnings; cutscenes 9 and 10 with their group and
// atlas list, the sounds and the music set.
#include "ChapterTable.h"
#include "ContentTables.h"

#include <string>

namespace Placeholders {

namespace {

// Most things here appear twice in the clips: a picture shown from the start and a hidden State of
// the same place and size for what comes after. The State stands later in the list and so covers
// the picture once started, without the picture having to be hidden. A new pair must keep that
// order and the matching numbers.
ChapterScene SceneL1() {
    ChapterScene l1{"properties/SceneL1.xml", "L1", "properties/localized/L1.xml", "MacroLGame"};
    // What the toolbox, the doormat, the doors, the fence and the chest look
    // like before; the states their steps start are drawn over them for good.
    l1.clips = {{ChapterElement::Image, "_root.ToolBoxImg", 150, 560, true, 110, 70, {}, "An old toolbox"},
                {ChapterElement::State, "_root.ToolBox", 150, 560, false, 110, 70, {}, "An empty toolbox"},
                {ChapterElement::Image, "_root.DoormatImg", 512, 650, true, 140, 40, {}, "Doormat"},
                {ChapterElement::Image, "_root.DoorsImg", 512, 400, true, 180, 240, {}, "Outer doors"},
                {ChapterElement::Image, "_root.FenceImg", 820, 420, true, 150, 200, {}, "Fence"},
                {ChapterElement::Image, "_root.InnerDoors", 512, 200, true, 120, 180, {}, "Doors further in"},
                {ChapterElement::Image, "_root.ChestImg", 680, 570, true, 120, 80, {}, "A chest with a turning lock"},
                {ChapterElement::State, "_root.Mat1", 512, 650, false, 140, 40, {}, "Doormat, turned over"},
                {ChapterElement::State, "_root.Mat2", 512, 650, false, 140, 40, {}, "Doormat, turned over"},
                {ChapterElement::State, "_root.LockA", 470, 440, false, 48, 30, {}, "Open lock"},
                {ChapterElement::State, "_root.LockB", 550, 440, false, 48, 30, {}, "Open lock"},
                {ChapterElement::State, "_root.DoorsC", 512, 400, false, 180, 240, {}, "Open doors"},
                {ChapterElement::State, "_root.DoorsO", 512, 400, false, 180, 240, {}, "Open doors"},
                {ChapterElement::State, "_root.Grill", 820, 420, false, 150, 200, {}, "Cut fence"},
                {ChapterElement::State, "_root.Chest", 680, 570, false, 120, 80, {}, "Open chest"},
                // Where the handle belongs glows until it is set.
                {ChapterElement::Fader, "_root.Handle", 512, 230, true, 30, 30},
                {ChapterElement::State, "_root.Handle2", 512, 230, false, 30, 30, {}, "Handle"},
                {ChapterElement::State, "_root.Door2", 512, 200, false, 120, 180, {}, "Open inner doors"},
                {ChapterElement::Image, "_root.rat", 700, 640, true, 40, 20, {}, "Rat"}};
    // All but L1Figures pass false, as their looks are among the clips above; the figures have no
    // clip there, so the builder makes their picture. The two doormat objects cover the same spot
    // and differ in name and definition, which gives each its own hint.
    l1.objects = {
        {"L1Toolbox", "L1ToolboxDef", "_root", 150, 560, 110, 70, "An old toolbox", false},
        {"L1Doormat", "L1DoormatDef", "_root", 512, 650, 140, 40, "A doormat", false},
        {"L1Doormat2", "L1Doormat2Def", "_root", 512, 650, 140, 40, "The doormat, turned over", false},
        {"L1Chest", "L1ChestDef", "_root", 680, 570, 120, 80, "A chest with a turning lock", false},
        {"L1Figures", "L1FiguresDef", "_root", 300, 330, 110, 120, "A group of figures"},
        {"L1Doors2", "L1Doors2Def", "_root", 512, 200, 120, 180, "The inner doors, without a handle", false},
        {"L1Fence", "L1FenceDef", "_root", 820, 420, 150, 200, "A fence with a grill", false},
        {"L1Doors", "L1DoorsDef", "_root", 512, 400, 180, 240, "The outer doors with two locks", false},
    };
    // The key alone names a parent, so it is the one item with a clip in the courtyard. The others
    // get just a description and pictures. The machete's definition is also used in chapter K, but
    // its ids begin with the scene key, so the two don't clash.
    l1.items = {{"Key", "Key", "KeyDef", "_root", 612, 655, "Key"},
                {"Machete", "Machete", "MacheteDef", "", 0, 0, "Machete"},
                {"Pincers", "Pincers", "PincersDef", "", 0, 0, "Pincers"},
                {"DoorHandle", "DoorHandle", "DoorHandleDef", "", 0, 0, "Handle"}};
    // One marker above the chest and one at the top of the inner doors. Being minigame markers,
    // they are not moved off the words of the pictures around them.
    l1.hotSpots = {{"M1", "Minigame", 680, 510, 0}, {"M2", "Minigame", 512, 120, 0}};
    l1.texts = {
        {"ChestHint2", "L1_CHEST_HINT2", "Nothing more to find here."},
        {"MatUseHint", "L1_MAT_USE", "A key lay under the doormat."},
        {"DoorOpenHint", "L1_DOOR_OPEN", "The outer doors swing open."},
        {"PincersDoorsWarning", "L1_PINCERS_DOORS", "The pincers cannot open these locks."},
        {"MacheteFenceWarning", "L1_MACHETE_FENCE", "The machete only bounces off the grill."},
        {"TrapWinHint", "L1_TRAP_WIN", "The trap is undone: the inner doors are free."},
        {"CantGoHint", "L1_CANT_GO", "The doors are still trapped."},
        {"LevelWin", "L1_LEVEL_WIN", "The children are found: the way home is open."},
        {"MacheteToolboxWarning", "L1_MACHETE_TOOLBOX", "No need to hack at the toolbox."},
        {"MacheteFiguresWarning", "L1_MACHETE_FIGURES", "The figures are too fine for the machete."},
        {"MacheteDoormatWarning", "L1_MACHETE_DOORMAT", "Cutting the doormat would help nobody."},
        {"PincersDoormatWarning", "L1_PINCERS_DOORMAT", "The pincers find nothing to grip."},
    };
    // Words without a variable of their own, read by their id; L1_START_HINT is the id that the
    // variable below names.
    l1.textIds = {{"L1_START_HINT", "A quiet courtyard before the last doors."},
                  {"L1_OPEN_CHEST", "An open chest"},
                  {"L1_INNER_DOOR", "The inner doors are open; a handle is all they need."}};
    // Written to the scene file just as it stands, with the bare id, whereas the rows in l1.texts
    // get "L#" put before theirs.
    l1.variables = {{"LocationStartHint", "L1_START_HINT"}};
    return l1;
}

// Builds either cutscene from its number. For 9 the frame shows IMAGE_CUTSCENE9_BACKGROUND and the
// text CUTSCENE9_TEXT1, and the file is Cutscene9.xml. ChapterLContent has to supply the image and
// the text under exactly these ids.
CutsceneFile ChapterCutscene(int number) {
    const std::string n = std::to_string(number);
    CutsceneRow frame{"frame", "", {{"image", "name=\"IMAGE_CUTSCENE" + n + "_BACKGROUND\""}}};
    frame.children.push_back({"text", "sText=\"L#CUTSCENE" + n +
                                          "_TEXT1\" positionX=\"512\" positionY=\"380\" darkBackground=\"true\" "
                                          "wordWrap=\"800\" delay=\"0.2\" fadingTime=\"0.5\" time=\"2\""});
    return {"properties/Cutscenes/Cutscene" + n + ".xml", {{"defaults", "frameTime=\"3\""}, frame}};
}

}  // namespace

// The courtyard goes through ChapterContent first; the cutscenes' pictures, section, atlas list
// and texts are then added to the finished set, where the builder's checks for repeats no longer
// apply.
ContentSet ChapterLContent() {
    ChapterTable table{"L",
                       "properties/LocationLResources.xml",
                       {{"MacroLGame", "properties/atlases/Location_L_atlas.xml"}},
                       {SceneL1()}};
    // The builder adds SND_L_PICK, SND_L_DROP and SND_L_GATHER by itself, because the courtyard
    // has items. A sound listed here under one of those ids would stop the build.
    table.sounds = {{"SND_ML_GETTING_TOOL", "GettingTool", Wave::Chirp, 600, 300},
                    {"SND_ML_KEY_REVEAL", "KeyReveal", Wave::Chirp, 1000, 300},
                    {"SND_ML_FENCE_CUT", "FenceCut", Wave::Chirp, 300, 300},
                    {"SND_L_DOOR_OPENED", "DoorOpened", Wave::Sine, 200, 600}};
    table.music = {{"TLocationL", "MUSIC_L", "LocationL"}};
    ContentSet set = ChapterContent(table);

    // Both cutscenes share one resource section. The pass for 9 finds no such section and makes it
    // with its image; the pass for 10 finds it and appends.
    for (int n : {9, 10}) {
        // The same id that ChapterCutscene builds for its frame; if the two differ, the frame
        // names an image that no section lists.
        const std::string id = "IMAGE_CUTSCENE" + std::to_string(n) + "_BACKGROUND";
        const std::string file = "images/chapterL/Cutscene" + std::to_string(n) + ".png";
        set.images.push_back({file, 1024, 768, Fill::Gradient, 0xFF102030, 0xFF406080, ""});
        for (ResourceListFile& list : set.resourceLists) {
            if (list.path != table.resourceList) continue;
            bool found = false;
            for (ResourceSection& section : list.sections)
                if (section.id == "Cutscene_9_10") {
                    section.resources.push_back({ResourceKind::Image, id, file, ""});
                    found = true;
                }
            // Done after the loop over the sections, since adding one during the loop could
            // invalidate its iterators.
            if (!found) list.sections.push_back({"Cutscene_9_10", {{ResourceKind::Image, id, file, ""}}});
        }
        set.cutscenes.push_back(ChapterCutscene(n));
    }
    // The builder writes atlas lists for the table's groups alone, so the cutscenes' section gets
    // its list here, with no atlas in it.
    set.atlasSets.push_back({"properties/atlases/Cutscene_9_10_atlas.xml", {}});
    // Cutscene 9 plays before the chapter's own texts are read: its texts
    // join the cutscenes' table, read at start.
    set.stringTables.push_back({"properties/localized/Cutscenes.xml",
                                {{"CUTSCENE9_TEXT1", "The trail ends at a walled courtyard."},
                                 {"CUTSCENE10_TEXT1", "Behind the last doors the children wait, safe at last."}}});
    return set;
}

}  // namespace Placeholders
