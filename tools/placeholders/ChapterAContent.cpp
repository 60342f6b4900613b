// Chapter A, the excavation camp: its camp scene with every object, item,
// clip, fader, picture, hot spot and scene text the location looks up, its
// hidden-object scene, its texts, the shed's major-hint scene, its sounds,
// its resource group with the atlas list and its music set.
#include "ChapterTable.h"
#include "ContentTables.h"

#include <string>
#include <utility>

namespace Placeholders {

namespace {

// The tent's chest is "chest" beside the chests' "Chest"; the table names
// pictures and texts by the upper-cased name, so its row has a name of its
// own and its clip is renamed afterwards.
const char* const kTentChestRow = "TentChest";

void RenameClip(std::vector<ClipRow>& rows, const std::string& from, const std::string& to) {
    for (ClipRow& row : rows) {
        if (row.name == from) row.name = to;
        RenameClip(row.children, from, to);
    }
}

ChapterScene CampScene() {
    ChapterScene camp{"properties/SceneA.xml", "A", "properties/localized/A.xml"};
    camp.clips = {
        {ChapterElement::Clip, "_root.tent", 0, 0},
        {ChapterElement::Clip, "_root.dig", 0, 0},
        {ChapterElement::Clip, "_root.chests", 0, 0},
        // The overgrowth stands over the path until the machete cuts it, then
        // fades out once; the cleared path comes in over it and holds.
        {ChapterElement::FadeOut, "_root.Jungle", 120, 420, true, 200, 160, {}, "Overgrown path"},
        {ChapterElement::State, "_root.PathOpen", 120, 420, false, 200, 160, {}, "Cleared path"},
        // The opened lid, chest and shed lie over the closed ones they replace.
        {ChapterElement::Clip, "_root.casket", 690, 420, false},
        {ChapterElement::Image, "_root.casket.OpenLid", 0, 0, true, 60, 40, {}, "Open casket"},
        {ChapterElement::Image, "_root.BoxOpened", 720, 590, false, 120, 80, {}, "Open chest"},
        {ChapterElement::Image, "_root.DoorsOpened", 420, 330, false, 100, 150, {}, "Open shed"},
        {ChapterElement::Clip, "_root.TorchClip", 470, 300},
        {ChapterElement::Particle, "_root.TorchClip.TorchParticle", 0, 0, false},
        {ChapterElement::Image, "_root.birdsL", 650, 40, true, 40, 20, {}, "Birds"},
        {ChapterElement::Image, "_root.birdsR", 200, 40, true, 40, 20, {}, "Birds"},
        {ChapterElement::Image, "_root.birdsU", 500, 60, true, 40, 20, {}, "Birds"},
    };
    camp.objects = {
        {"path", "PathDef", "_root.tent", 120, 420, 160, 140, "Overgrown path"},
        {"traces", "TracesDef", "_root.tent", 260, 620, 90, 50, "Traces"},
        {"tents", "TentsDef", "_root.tent", 560, 250, 220, 150, "Tents"},
        {"shed", "ShedDef", "_root.tent", 420, 330, 100, 150, "Shed"},
        {"cloths", "ClothsDef", "_root.tent", 720, 330, 90, 70, "Cloths"},
        {"table", "TableDef", "_root.tent", 640, 470, 150, 70, "Table"},
        {kTentChestRow, "TentChestDef", "_root.tent", 800, 460, 70, 50, "Camp chest"},
        {"bottle", "BottleDef", "_root.tent", 580, 440, 30, 50, "Bottle"},
        {"casket", "CasketDef", "_root.tent", 690, 420, 60, 40, "Casket"},
        {"wallRuins", "WallRuins", "_root.dig", 300, 200, 160, 90, "Ruined wall"},
        {"ruins", "Ruins", "_root.dig", 150, 250, 110, 70, "Ruins"},
        {"statues2", "Statues2", "_root.dig", 960, 330, 60, 110, "Statues"},
        {"statues3", "Statues3", "_root.dig", 900, 260, 60, 100, "Statues"},
        {"ceramics", "Ceramics", "_root.dig", 330, 520, 90, 60, "Ceramics"},
        {"spade", "SpadleDef", "_root.dig", 440, 600, 40, 90, "Spade"},
        {"spatula1", "SpatulaDef1", "_root.dig", 500, 660, 40, 30, "Spatula"},
        {"spatula2", "SpatulaDef2", "_root.dig", 550, 660, 40, 30, "Spatula"},
        {"smallbrush", "SmallBrushDef", "_root.dig", 610, 660, 30, 30, "Brush"},
        {"largebrush", "LargeBrushDef", "_root.dig", 660, 660, 56, 30, "Broad brush"},
        {"Chest", "ChestDef", "_root.chests", 720, 590, 120, 80, "Chest"},
        {"Excavations", "ExcavationsDef", "_root", 200, 560, 170, 110, "Excavations"},
    };
    camp.items = {{"ChestKey", "ChestKey", "ChestKeyDef", "", 0, 0, "Iron key"},
                  {"ShedKey", "ShedKey", "ShedKeyDef", "", 0, 0, "Rusty key"},
                  {"Machete", "Machete", "MacheteDef", "", 0, 0, "Machete"}};
    camp.hotSpots = {{"M1", "Minigame", 690, 380, 0}, {"MacroB", "ArrowL", 120, 360}};
    camp.texts = {
        {"BottleWarning", "A_BOTTLE_WARNING", "The bottle is not worth the blade."},
        {"FuriedWarning", "A_FURIED_WARNING", "The camp's things need no cutting."},
        {"RelicsWarning", "A_RELICS_WARNING", "The relics must not be damaged."},
        {"KeyNotFit", "A_KEY_NOT_FIT", "This key does not fit."},
        {"ChestWarning", "A_CHEST_WARNING", "Cutting will not open the chest."},
        {"ChestWarning2", "A_CHEST_WARNING_2", "The machete will not open the chest."},
        {"ChestOpenedWarning", "A_CHEST_OPENED_WARNING", "The chest is open already."},
        {"OpenedChestContext", "A_OPENED_CHEST_CONTEXT", "An empty chest."},
        {"CasketWarningA", "A_CASKET_WARNING_A", "The casket must not be broken."},
        {"CasketWarningB", "A_CASKET_WARNING_B", "The casket is open already."},
        {"CasketKeyWarning", "A_CASKET_KEY_WARNING", "The casket has no keyhole."},
        {"CasketOpenedWarning", "A_CASKET_OPENED_WARNING", "The casket is open."},
        {"CasketKey2Warning", "A_CASKET_KEY2_WARNING", "This key belongs to the shed."},
        {"ShedWarning1", "A_SHED_WARNING_1", "The shed's door is too strong for the blade."},
        {"ShedWarning2", "A_SHED_WARNING_2", "The shed is open."},
        {"ShedOpenedWarning", "A_SHED_OPENED_WARNING", "The shed is open already."},
        {"OpenedShedHint", "A_OPENED_SHED_HINT", "The open shed."},
        {"PathCleared", "A_PATH_CLEARED", "The path is free."},
        {"PathCleared2", "A_PATH_CLEARED_2", "The path is free; someone went this way."},
        {"PathDenseHint", "A_PATH_DENSE_HINT", "The path is overgrown."},
        {"ClearedPathContext", "A_CLEARED_PATH_CONTEXT", "Cleared path"},
        {"NeedTorchWarning", "A_NEED_TORCH_WARNING", "It is too dark to go on without a torch."},
        {"EmptyTentHint", "A_EMPTY_TENT_HINT", "The tents are empty."},
        {"SignHint2", "A_SIGN_HINT_2", "Footprints lead to the path."},
        {"Observation1", "A_OBSERVATION_1", "The wall is older than the camp."},
        {"Observation2", "A_OBSERVATION_2", "The statues face the jungle."},
        {"Observation3", "A_OBSERVATION_3", "The ceramics bear the same sign."},
        {"TutorialHint1", "A_TUTORIAL_HINT_1", "Click the chest."},
        {"TutorialHint2", "A_TUTORIAL_HINT_2", "Click the excavations to search them."},
        {"TutorialHint9", "A_TUTORIAL_HINT_9", "Observations go into the notebook."},
    };
    camp.textIds = {
        {"A_OPEN_CHEST", "An open chest"},
        {"A_OPEN_SHED", "An open shed"},
        {"A_OPEN_CASKET", "An open casket"},
        {"A_START_HINT", "The camp is deserted. Find out where everybody went."},
        {"A_NOTE_TRACE_1", "The cloths were left in a hurry."},
        {"A_NOTE_TRACE_2", "Footprints lead into the jungle."},
        {"A_NOTE_OBS_1", "The wall ruins."},
        {"A_NOTE_OBS_2", "The statues."},
        {"A_NOTE_OBS_3", "The ceramics."},
        {"A_Observation1", "Ruined wall"},
        {"A_Observation2", "Statues"},
        {"A_Observation3", "Ceramics"},
        {"A_SignHint0", "Cloths"},
        {"A_SignHint1", "Footprints"},
    };
    camp.variables = {{"LocationStartHint", "A_START_HINT"}, {"MajorHintSnd", "SND_COMMON_HMMM_01"}};
    return camp;
}

// The search behind "Excavations": five finds of three kinds.
ChapterScene SearchScene() {
    ChapterScene search{"properties/SceneA_HO.xml", "A_HO", "properties/localized/A.xml"};
    search.textIds = {{"A_HO_SHARD", "Shard"}, {"A_HO_COIN", "Coin"}, {"A_HO_IDOL", "Idol"}};
    ChapterScene scene = HiddenObjectScene(std::move(search), {
        {"shard", "A_HO_SHARD", 240, 300},
        {"shard", "A_HO_SHARD", 700, 260},
        {"coin", "A_HO_COIN", 520, 480},
        {"coin", "A_HO_COIN", 860, 420},
        {"idol", "A_HO_IDOL", 380, 560},
    });
    // The item held on the cursor is drawn in this clip.
    scene.clips.push_back({ChapterElement::Clip, "_root.Picked", 0, 0});
    return scene;
}

// Cutscene 1, shown over the camp on a profile's first entry: one frame of
// its background picture with the story's first two lines.
CutsceneFile Cutscene1() {
    const auto text = [](const char* id, int y, const char* delay) {
        return CutsceneRow{"text", std::string("sText=\"L#") + id + "\" positionX=\"512\" positionY=\"" +
                                       std::to_string(y) + "\" darkBackground=\"true\" wordWrap=\"800\" delay=\"" +
                                       delay + "\" fadingTime=\"0.5\" time=\"2\""};
    };
    return {"properties/Cutscenes/Cutscene1.xml",
            {{"defaults", "frameTime=\"3\""},
             {"frame", "",
              {{"image", "name=\"IMAGE_CUTSCENE1_BACKGROUND\""},
               text("CUTSCENE1_TEXT1", 340, "0.2"),
               text("CUTSCENE1_TEXT2", 440, "0.8")}}}};
}

}  // namespace

ContentSet ChapterAContent() {
    ChapterTable table{"A",
                       "properties/LocationAResources.xml",
                       {{"CampGame", "properties/atlases/Location_A_atlas.xml"},
                        {"RotateGame", "properties/atlases/Minigame_Rotate_atlas.xml"},
                        {"Cutscene1", "properties/atlases/Cutscene1_atlas.xml"}},
                       {CampScene(), SearchScene()}};
    table.majorHint = {"properties/CryticMoments/A.xml", "The shed holds a torch", 3};
    table.music = {{"TLocationA", "MUSIC_A", "LocationA"}};
    ContentSet set = ChapterContent(table);
    for (SceneFile& scene : set.scenes)
        if (scene.path == "properties/SceneA.xml") RenameClip(scene.clips, kTentChestRow, "chest");
    // The cutscene's picture in its own group; the rotation game's and the
    // cutscene's atlas lists, which the camp loads, place no pictures yet.
    set.images.push_back({"images/chapterA/Cutscene1.png", 1024, 768, Fill::Gradient, 0xFF081008, 0xFF204020, ""});
    for (ResourceListFile& list : set.resourceLists)
        if (list.path == table.resourceList)
            list.sections.push_back({"Cutscene1",
                                     {{ResourceKind::Image, "IMAGE_CUTSCENE1_BACKGROUND",
                                       "images/chapterA/Cutscene1.png", ""}}});
    set.atlasSets.push_back({"properties/atlases/Minigame_Rotate_atlas.xml", {}});
    set.atlasSets.push_back({"properties/atlases/Cutscene1_atlas.xml", {}});
    set.cutscenes.push_back(Cutscene1());
    // Its words are in the cutscenes' table, which the game reads at its start.
    set.stringTables.push_back(
        {"properties/localized/Cutscenes.xml",
         {{"CUTSCENE1_TEXT1", "Deep in the jungle lies the camp of a dig."},
          {"CUTSCENE1_TEXT2", "One morning its tents stand empty, and the children are gone."}}});
    // The idle help text lives with the other tutorial texts.
    set.stringTables.push_back(
        {"properties/localized/Tutorial.xml",
         {{"A_TUTORIAL_HINT_10", "Stuck? The hint button shows what to do next."}}});
    return set;
}

}  // namespace Placeholders
