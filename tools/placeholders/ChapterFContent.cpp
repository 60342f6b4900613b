// Chapter F, the flooded hall: the F1 scene with three masks on their hooks
// and their flashes, three stairs with their sliding parts and shadow, two
// lockers with doors and minigame hot spots, the web, the figure, the hidden
// chest with its faders, sparks and glowing eyes, the gate with its key, the
// bowl and six golds, the fish in the water; the hall's texts, the
// critical-moment scene, the bowl cursor, the hall's sounds, its group with
// the atlas lists the chapter reads and its music set.
#include "ChapterTable.h"
#include "ContentTables.h"

#include <functional>
#include <cctype>
#include <string>

namespace Placeholders {

namespace {

// The masks' hooks stand in a row above the water and the gate.
const int kHookX[3] = {300, 512, 724};
constexpr int kHookY = 150;
// The stairs stand back against the left wall, one above the other.
const int kStairsY[3] = {300, 440, 580};
// How a player tells the three masks, stairs and the two lockers apart.
const char* const kPlaces[3] = {"left", "middle", "right"};
const char* const kHeights[3] = {"upper", "middle", "lower"};

void AddMechanism(ChapterScene& f1) {
    for (int n = 1; n <= 3; ++n) {
        const std::string k = std::to_string(n);
        const int x = kHookX[n - 1];
        f1.clips.push_back({ChapterElement::Image, "_root.Mask" + k, x, kHookY, true, 70, 80, {}, "Mask"});
        f1.clips.push_back({ChapterElement::Image, "_root.MaskFlash" + k, x, kHookY, true, 48, 48, {}, "Glint"});
        // Wide enough for the hook's words on one line.
        f1.objects.push_back({"F1MaskHook" + k, "F1MaskHook" + k + "Def", "_root", x, kHookY + 70, 150, 40,
                              std::string("Hook of the ") + kPlaces[n - 1] + " mask"});
        const int y = kStairsY[n - 1];
        f1.clips.push_back({ChapterElement::Image, "_root.Stairs" + k, 60, y, true, 80, 30, {}, "Step"});
        // The foot lies under the stairs' picture, wide enough for its words on one line.
        f1.objects.push_back({"F1Stairs" + k + "A", "F1Stairs" + k + "ADef", "_root", 67, y + 34, 130, 30,
                              std::string("Foot of the ") + kHeights[n - 1] + " stairs"});
        f1.objects.push_back({"F1Stairs" + k + "B", "F1Stairs" + k + "BDef", "_root", 150, y, 70, 30,
                              std::string(1, static_cast<char>(std::toupper(kHeights[n - 1][0]))) +
                                  (kHeights[n - 1] + 1) + " stairs"});
    }
    f1.clips.push_back({ChapterElement::Lit, "_root.StairsShadow", 110, 330, true, 120, 40});
}

void AddLockersAndChest(ChapterScene& f1) {
    const int lockerX[2] = {220, 820};
    for (int n = 1; n <= 2; ++n) {
        const std::string k = std::to_string(n);
        const int x = lockerX[n - 1];
        f1.objects.push_back(
            {"F1Locker" + k, "F1Locker" + k + "Def", "_root", x, 300, 90, 90, n == 1 ? "Left locker" : "Right locker"});
        f1.clips.push_back({ChapterElement::Image, "_root.LockerDoor" + k, x, 300, true, 90, 90, {}, "Locker"});
    }
    // Locker 1's pairs and locker 2's riddle; the gate leads to the labyrinth.
    f1.hotSpots = {{"M1", "Minigame", 512, 340, 0}, {"M2", "Minigame", 220, 240, 0}, {"M3", "Minigame", 820, 240, 0}};
    // The chest half hidden in the wall slides into its place as the masks
    // reveal it and fades out under the chest proper, which covers it whole;
    // the chest object has no picture of its own, so nothing shows it before.
    f1.clips.push_back({ChapterElement::FadeOut, "_root.Chest1", 640, 620, true, 100, 70, {}, "Half-hidden chest"});
    // The chest proper, revealed, and over it the open chest that takes its
    // place: each fades in once and holds.
    f1.clips.push_back({ChapterElement::State, "_root.Chest2", 615, 615, false, 150, 80, {}, "Chest"});
    f1.clips.push_back({ChapterElement::State, "_root.Chest3", 615, 615, false, 150, 80, {}, "Open chest"});
    f1.clips.push_back({ChapterElement::Particle, "_root.ChestPar1", 580, 650, true});
    f1.clips.push_back({ChapterElement::Particle, "_root.ChestPar2", 640, 650, true});
    f1.clips.push_back({ChapterElement::Lit, "_root.EyesGlow1", 900, 350, false, 50, 20});
    f1.objects.push_back({"F1Chest", "F1ChestDef", "_root", 615, 615, 150, 80, "Chest", false});
}

void AddWebFigureAndGate(ChapterScene& f1) {
    // The web is its own picture, which the cut fades away.
    f1.clips.push_back({ChapterElement::FadeOut, "_root.Web", 400, 560, true, 140, 100, {}, "Spider web"});
    f1.objects.push_back({"F1Web", "F1WebDef", "_root", 400, 560, 140, 100, "Spider web", false});
    f1.objects.push_back({"F1Figure", "F1FigureDef", "_root", 900, 450, 90, 160, "Stone figure"});
    f1.clips.push_back({ChapterElement::Image, "_root.Gate", 512, 420, true, 160, 160, {}, "Gate"});
    f1.clips.push_back({ChapterElement::Clip, "_root.Gate.KeyScaler", 0, 20});
    f1.clips.push_back({ChapterElement::Image, "_root.Gate.KeyScaler.Key", 0, 0, false, 24, 40, {}, "Key"});
    f1.objects.push_back({"F1Gate", "F1GateDef", "_root", 512, 420, 160, 160, "Gate"});
}

void AddItems(ChapterScene& f1) {
    f1.items = {{"Machete", "Machete", "MacheteDef", "", 0, 0, "Machete"},
                {"Oil", "Oil", "OilDef", "_root", 820, 380, "Oil"},
                {"SilverKey", "SilverKey", "SilverKeyDef", "_root", 220, 380, "Locker key"},
                {"GoldKeyA", "GoldKeyA", "GoldKeyADef", "", 0, 0, "Small key"},
                {"GoldKeyB", "GoldKeyB", "GoldKeyBDef", "", 0, 0, "Big key"},
                {"Bowl", "Bowl", "BowlDef", "_root", 160, 640, "Bowl"}};
    // Above the bar, clear of the other objects.
    const int gold[6][2] = {{260, 500}, {470, 640}, {720, 500}, {740, 640}, {120, 520}, {340, 440}};
    for (int n = 1; n <= 6; ++n) {
        const std::string k = std::to_string(n);
        f1.items.push_back(
            {"Gold" + k, "Gold", "Gold" + k + "Def", "_root", gold[n - 1][0], gold[n - 1][1], "Coin", 0xFFE8C030});
    }
}

void AddTexts(ChapterScene& f1) {
    f1.texts = {
        {"HO_Gold", "F1_HO_GOLD", "Golden coins"},
        {"Observation1", "F1_OBSERVATION1", "The figure holds a bowl over the water."},
        {"TooHighHint", "F1_TOO_HIGH", "It is too high to reach from here."},
        {"OiledHint", "F1_OILED", "The oil loosens the rusty hook."},
        {"OilMaskWarning", "F1_OIL_MASK_WARNING", "This mask turns freely already."},
        {"GoldKeyAMaskWarning", "F1_GOLD_KEY_A_MASK_WARNING", "The key fits no mask."},
        {"GoldKeyBMaskWarning", "F1_GOLD_KEY_B_MASK_WARNING", "The big key fits no mask."},
        {"MacheteMaskWarning", "F1_MACHETE_MASK_WARNING", "The blade would only scratch the mask."},
        {"MacheteStairsWarning", "F1_MACHETE_STAIRS_WARNING", "The stairs are solid stone."},
        {"MacheteStatuteWarning", "F1_MACHETE_STATUTE_WARNING", "The figure must not be damaged."},
        {"OilStatuteWarning", "F1_OIL_STATUTE_WARNING", "The figure needs no oil."},
        {"WebCutHint", "F1_WEB_CUT", "The machete cuts the web away."},
        {"ChestOpenHint", "F1_CHEST_OPEN", "The chest is open."},
        {"ChestCloseHint", "F1_CHEST_CLOSED", "The chest is locked."},
        {"GoldKeyFoundA", "F1_GOLD_KEY_FOUND_A", "A small key, and the bowl can gather the coins."},
        {"GoldKeyFoundB", "F1_GOLD_KEY_FOUND_B", "A small key. Something could gather the coins."},
        {"GoldHint1", "F1_GOLD_HINT_1", "The coin slips through the fingers."},
        {"GoldHint2", "F1_GOLD_HINT_2", "The bowl can gather the coins."},
        {"BowlHint1", "F1_BOWL_HINT_1", "The bowl will hold the coins."},
        {"MacheteChestWarning", "F1_MACHETE_CHEST_WARNING", "The chest will not be forced."},
        {"OilChestWarning", "F1_OIL_CHEST_WARNING", "The lock is not rusty."},
        {"BowlChestWarning", "F1_BOWL_CHEST_WARNING", "The bowl does not open the chest."},
        {"GateGoldKeyAWarning", "F1_GATE_GOLD_KEY_A_WARNING", "This key does not fit the gate."},
        {"GateSilverKeyWarning", "F1_GATE_SILVER_KEY_WARNING", "The locker key is too small for the gate."},
        {"BowlGateWarning", "F1_BOWL_GATE_WARNING", "The bowl does not open the gate."},
        {"MacheteGateWarning", "F1_MACHETE_GATE_WARNING", "The gate is too strong for the blade."},
        {"GateHint1", "F1_GATE_HINT_1", "The gate has a keyhole."},
    };
    f1.textIds = {{"F1_NOTE_OBS", "A figure in the flooded hall holds a bowl over the water."}};
}

// The fish of the room's ambient life, jumping in the hall's water with a picture of the hall's own.
void AddFish(SceneFile& scene) {
    std::vector<ClipRow> fish = FishClips();
    const std::function<void(std::vector<ClipRow>&)> retarget = [&](std::vector<ClipRow>& rows) {
        for (ClipRow& row : rows) {
            const std::string from = "IMAGE_DEMO_FISH";
            const std::string::size_type at = row.attributes.find(from);
            if (at != std::string::npos) row.attributes.replace(at, from.size(), "IMAGE_F1_FISH");
            retarget(row.children);
        }
    };
    retarget(fish);
    for (ClipRow& row : fish) scene.clips.push_back(row);
    for (VariableRow& variable : FishVariables()) scene.variables.push_back(variable);
    scene.structs.push_back({"FishJumpPos_1", {{"x", "300"}, {"y", "740"}}});
    scene.structs.push_back({"FishJumpPos_2", {{"x", "760"}, {"y", "745"}}});
}

}  // namespace

ContentSet ChapterFContent() {
    ChapterScene f1{"properties/SceneF1.xml", "F1", "properties/localized/F1.xml", "MacroFGame"};
    AddMechanism(f1);
    AddLockersAndChest(f1);
    AddWebFigureAndGate(f1);
    AddItems(f1);
    AddTexts(f1);
    ChapterTable table{"MF", "properties/LocationFResources.xml",
                       {{"MacroFGame", "properties/atlases/Location_F_atlas.xml"}}, {f1}};
    table.sounds = {
        {"SND_MF_WATER", "Water", Wave::Sine, 80, 1200},
        {"SND_MF_RUSTY_MASK", "RustyMask", Wave::Chirp, 180, 300},
        {"SND_MF_MASK_ROTATE", "MaskRotate", Wave::Sine, 220, 400},
        {"SND_MF_STAIRS_MOVE", "StairsMove", Wave::Sine, 120, 500},
        {"SND_MF_CHEST_SLIDE", "ChestSlide", Wave::Chirp, 160, 500},
        {"SND_MF_OIL_MASK", "OilMask", Wave::Chirp, 700, 250},
        {"SND_MF_WEB_CUT", "WebCut", Wave::Chirp, 1200, 150},
        {"SND_MF_KEY_ROTATE", "KeyRotate", Wave::Sine, 500, 300},
    };
    table.majorHint = {"properties/CryticMoments/F.xml", "The golden coins give up a key to the gate", 3};
    table.music = {{"TLocationF", "MUSIC_F", "LocationF"}};
    ContentSet set = ChapterContent(table);

    // The masks' flashes play four frames once; the bowl is the cursor of the gold search.
    set.images.push_back({"images/chapterMF/BowlCursor.png", 40, 32, Fill::Ellipse, 0xFFD0B060, 0xFF806020, ""});
    set.images.push_back({"images/chapterMF/Fish.png", 48, 20, Fill::Ellipse, 0xFF60A0E0, 0xFF204880, ""});
    for (ImageRow& image : set.images)
        if (image.path.find("F1_MaskFlash") != std::string::npos) image.width *= 4;
    for (ResourceListFile& list : set.resourceLists) {
        if (list.path != table.resourceList) continue;
        for (ResourceSection& section : list.sections) {
            if (section.id != "MacroFGame") continue;
            for (ResourceRow& row : section.resources)
                if (row.id.rfind("IMAGE_F1_MASKFLASH", 0) == 0) row.options = "cols=\"4\" anim=\"once\" framedelay=\"6\"";
            section.resources.push_back({ResourceKind::Image, "IMAGE_MF_BOWL_CURSOR", "images/chapterMF/BowlCursor.png", ""});
            section.resources.push_back({ResourceKind::Image, "IMAGE_F1_FISH", "images/chapterMF/Fish.png", ""});
        }
    }
    for (SceneFile& scene : set.scenes) {
        if (scene.path != "properties/SceneF1.xml") continue;
        AddFish(scene);
        // The gold search's list, on the HUD's list bar: after the HUD's
        // clip, so that the bar does not cover it.
        scene.clips.push_back({ClipKind::Clip, "List", 157, 700, ""});
    }
    // The labyrinth's group has no item icons: its atlas list is empty.
    set.atlasSets.push_back({"properties/atlases/Minigame_Labirynth_atlas.xml", {}});
    return set;
}

}  // namespace Placeholders
