// Chapter K, the lava temple: the hall K1 with the four figure pedestals and
// their essences, the crystal pylons and the lightning between them, the
// gate, four paintings, the ornaments, the decorations and two secret doors
// with their minigames' hot spots and arrows; the lava chamber seen from
// K2 and from K3 with its altars, heads, targets, gates and the way back;
// the texts, the critical-moment scene, cutscene 8, the sounds, the
// essences' particles, the groups with their atlas lists and both music sets.
#include "ChapterTable.h"
#include "ContentTables.h"

#include <string>
#include <vector>

namespace Placeholders {

namespace {

// Centres of the four pedestals, read as kPedestalX[n - 1] for n from 1 to 4. The essence
// particles, essence objects, pedestal pictures and figure slots all take their x from here, so
// one change moves them together. The values mirror about the middle: 512 - 200 = 824 - 512 = 312,
// and 512 - 390 = 634 - 512 = 122.
const int kPedestalX[4] = {200, 390, 634, 824};

// Fills one scene row by row; names and words are checked later, when ChapterContent builds the
// table. Rows may go to the different lists in any sequence, because the builder takes clips
// first, then objects, slots, items and hot spots. Within the clip list the sequence counts: a
// later clip is drawn over an earlier one.
ChapterScene SceneK1() {
    ChapterScene k1{"properties/SceneK1.xml", "K1", "properties/localized/K1.xml", "MacroK1"};
    // The gate with the lightning across it, and the handprints its click
    // reveals; each pylon over the stump its breaking leaves; each secret
    // door over the passage its sliding opens.
    k1.clips = {{ChapterElement::Image, "_root.GateImg", 512, 250, true, 150, 180, {}, "Gate"},
                {ChapterElement::Image, "_root.Handprints", 470, 365, false, 70, 40, {}, "Handprints"},
                {ChapterElement::Image, "_root.Lightning", 512, 250, true, 300, 40, {}, "Lightning"},
                {ChapterElement::Image, "_root.PylonStump1", 90, 340, true, 80, 100, {}, "Broken pylon"},
                {ChapterElement::Image, "_root.PylonStump2", 934, 340, true, 80, 100, {}, "Broken pylon"},
                {ChapterElement::Image, "_root.Pylon1", 90, 300, true, 80, 180, {}, "Crystal pylon"},
                {ChapterElement::Image, "_root.Pylon2", 934, 300, true, 80, 180, {}, "Crystal pylon"},
                {ChapterElement::Image, "_root.Passage1", 310, 290, true, 90, 150, {}, "Passage"},
                {ChapterElement::Image, "_root.Passage2", 714, 290, true, 90, 150, {}, "Passage"},
                {ChapterElement::Particle, "_root.Pylon1Expl", 90, 300, false},
                {ChapterElement::Particle, "_root.Pylon2Expl", 934, 300, false},
                {ChapterElement::Image, "_root.Door1", 310, 290, true, 90, 150, {}, "Door"},
                {ChapterElement::Image, "_root.Door2", 714, 290, true, 90, 150, {}, "Door"}};
    // Hidden at first, as the last value is false. They stand at y 395, the height of the essence
    // objects added below, so each effect shows where its essence does.
    for (int n = 1; n <= 4; ++n)
        k1.clips.push_back(
            {ChapterElement::Particle, "_root.Essence" + std::to_string(n), kPedestalX[n - 1], 395, false});

    // A false at the end means that AddScene makes no picture for the object. The pylons, the gate
    // and the secret doors already have theirs among the clips, at the same place and size, and a
    // change to one of these must be repeated in the other. The paintings and ornaments have no
    // such clip and get a picture here.
    k1.objects = {
        {"K1Pylon1", "K1Pylon1Def", "_root", 90, 300, 80, 180, "A crystal pylon", false},
        {"K1Pylon2", "K1Pylon2Def", "_root", 934, 300, 80, 180, "A crystal pylon", false},
        {"K1Gate", "K1GateDef", "_root", 512, 250, 150, 180, "A gate held by lightning", false},
        {"K1Painting1", "K1Painting1Def", "_root", 170, 125, 110, 70, "A painting of fire"},
        {"K1Painting2", "K1Painting2Def", "_root", 290, 125, 110, 70, "A painting of water"},
        {"K1Painting3", "K1Painting3Def", "_root", 734, 125, 110, 70, "A painting of a bird"},
        {"K1Painting4", "K1Painting4Def", "_root", 854, 125, 110, 70, "A painting of a man"},
        {"K1SecretDoor1", "K1SecretDoor1Def", "_root", 310, 290, 90, 150, "A wall with a seam", false},
        {"K1SecretDoor2", "K1SecretDoor2Def", "_root", 714, 290, 90, 150, "A wall with a seam", false},
        {"K1Ornaments", "K1OrnamentsDef", "_root", 512, 62, 240, 30, "Ornaments"},
    };
    // Fifteen figures, 50 apart, from x 200 to 200 + 50 * 14 = 900; at 36 wide they leave 14 free
    // between neighbours. They share one label, but each needs its own name and definition, since
    // a repeated description or text id stops the build.
    for (int i = 0; i <= 14; ++i)
        k1.objects.push_back({"HumanDeco" + std::to_string(i), "HumanDeco" + std::to_string(i) + "Def", "_root",
                              200 + 50 * i, 22, 36, 28, "Man"});
    // The carvings are unevenly spaced, so their places are listed instead of computed. The loop
    // runs to 7 and reads decoX[i - 1]; another carving needs both a value here and a higher
    // bound.
    const int decoX[7] = {170, 210, 390, 640, 800, 850, 990};
    for (int i = 1; i <= 7; ++i)
        k1.objects.push_back({"Deco" + std::to_string(i), "Deco" + std::to_string(i) + "Def", "_root", decoX[i - 1],
                              190, 30, 30, "Carving"});
    // The essences rise over the pedestals once every figure stands on its own.
    for (int n = 1; n <= 4; ++n)
        k1.objects.push_back({"K1EssenceB" + std::to_string(n), "K1EssenceB" + std::to_string(n) + "Def", "_root",
                              kPedestalX[n - 1], 395, 50, 50, "Essence", true, false});
    // The pedestals need pictures of their own because a slot gets only an empty clip from the
    // builder. Each spans y 440 to 500, and the essence above it ends at 395 + 25 = 420, so 20
    // stay free between them.
    for (int n = 1; n <= 4; ++n)
        k1.clips.push_back({ChapterElement::Image, "_root.Pedestal" + std::to_string(n), kPedestalX[n - 1], 470, true, 70, 60, {}, "Pedestal"});
    // The slots share place and size with the pedestal pictures above. Unlike objects, they are
    // described without a click sound.
    for (int n = 1; n <= 4; ++n)
        k1.slots.push_back({"K1Postument" + std::to_string(n), "K1Postument" + std::to_string(n) + "Def", "_root",
                            kPedestalX[n - 1], 470, 70, 60, "A pedestal"});

    // The four figures lie in the hall and so name a parent and a place. The machete and the
    // essences have an empty parent: AddItem gives them a description, a lying picture and an
    // icon, but no clip in the scene.
    k1.items = {{"HO_Human", "Figure", "HO_HumanDef", "_root", 120, 575, "Figure"},
                {"HO_Fish", "Figure", "HO_FishDef", "_root", 330, 575, "Fish figure"},
                {"HO_Fire", "Figure", "HO_FireDef", "_root", 560, 575, "Fire figure"},
                {"HO_Bird", "Figure", "HO_BirdDef", "_root", 740, 580, "Bird figure"},
                {"Machete", "Machete", "MacheteDef", "", 0, 0, "Machete"},
                {"FireEssence", "Essence", "FireEssenceDef", "", 0, 0, "Fire orb"},
                {"WaterEssence", "Essence", "WaterEssenceDef", "", 0, 0, "Water orb"},
                {"AirEssence", "Essence", "AirEssenceDef", "", 0, 0, "Air orb"},
                {"EarthEssence", "Essence", "EarthEssenceDef", "", 0, 0, "Earth orb"}};
    // The minigame markers stay exactly here. The arrows are put on the very centres of
    // K1SecretDoor1 and K1SecretDoor2, and must be: ClickAreaUnderMarker finds the door by equal
    // coordinates after the marker has been moved off the words. If a door moves, its arrow has to
    // move with it.
    k1.hotSpots = {{"M1", "Minigame", 512, 180, 0}, {"M2", "Minigame", 310, 230, 0}, {"M3", "Minigame", 714, 230, 0},
                   {"ArrowK2", "Arrow", 310, 290}, {"ArrowK3", "Arrow", 714, 290}};
    // Each row does two things in AddScene: it sets the scene variable to the text id with "L#"
    // before it, and it adds the words under that id to the hall's string table.
    k1.texts = {
        {"GateHint2", "K1_GATE_HINT_2", "The lightning is gone; the gate can be opened."},
        {"GateHint3", "K1_GATE_HINT_3", "Small handprints on the gate: the children were here."},
        // What an opened secret door reads when hovered.
        {"OpenDoorContext", "K1_OPEN_DOOR", "An open secret door"},
        {"EssenceDeny", "K1_ESSENCE_DENY", "One essence at a time: it burns the hands."},
        {"Observation1", "K1_OBSERVATION_1", "Fire pours into a stone bowl."},
        {"Observation2", "K1_OBSERVATION_2", "A fish leaps from a wave."},
        {"Observation3", "K1_OBSERVATION_3", "A bird carries the wind."},
        {"Observation4", "K1_OBSERVATION_4", "A man kneels on the earth."},
        {"MacheteGateWarning", "K1_MACHETE_GATE", "The machete will not move the gate."},
        {"MachetePaintingsWarning", "K1_MACHETE_PAINTINGS", "The paintings should stay as they are."},
        {"MacheteDeco1Warning", "K1_MACHETE_DECO", "The carvings are harder than the blade."},
        {"MachetePedestalWarning", "K1_MACHETE_PEDESTAL", "The pedestal waits for a figure, not a blade."},
    };
    // These rows only add words to the string table; no scene variable points to them, so whatever
    // shows them has to know the id itself.
    k1.textIds = {{"K1_NOTE_PAINTING_OBS_1", "The painting of fire"},
                  {"K1_NOTE_PAINTING_OBS_2", "The painting of water"},
                  {"K1_NOTE_PAINTING_OBS_3", "The painting of the bird"},
                  {"K1_NOTE_PAINTING_OBS_4", "The painting of the man"},
                  {"K1_DoorsHint", "Handprints on the gate"},
                  {"K1_NOTE_TRACE", "Small handprints on the temple's gate: the children passed here."}};
    return k1;
}

// K2 and K3 look at the lava chamber from either door: the same things,
// named after their side, the way back on the side of their door.
ChapterScene LavaChamber(const std::string& key, int backX) {
    // Everything that differs in name is derived from the key: "K2" gives properties/SceneK2.xml,
    // the string table K2.xml and the group MacroK2. That group must be listed in ChapterKContent,
    // or the build stops at an unknown group.
    const std::string path = "properties/Scene" + key + ".xml";
    ChapterScene k{path, key, "properties/localized/" + key + ".xml", "Macro" + key};
    // The hidden door goes to the side opposite the way back: backX 80 puts it at 950, and backX
    // 944 puts it at 74.
    const int doorX = backX < 512 ? 950 : 74;
    // The key in front of the names also keeps objects apart from clips of the same scene: the
    // object K2Target and the clip Target are siblings and need different names and picture ids.
    // Kidnappers goes without it, since picture ids carry the scene key anyway. The bridge asks
    // for no picture because its fading clip below is the picture.
    k.objects = {
        {key + "Altar", key + "AltarDef", "_root", 512, 470, 160, 90, "An altar over the lava"},
        {key + "Bridge", key + "BridgeDef", "_root", 512, 340, 300, 36, "A stone bridge", false},
        {key + "Stairs", key + "StairsDef", "_root", 850, 470, 100, 90, "Stairs"},
        {key + "BigHead", key + "BigHeadDef", "_root", 200, 240, 100, 120, "A big stone head"},
        {key + "BigHead2", key + "BigHead2Def", "_root", 824, 240, 100, 120, "A big stone head"},
        {key + "Gate", key + "GateDef", "_root", 512, 190, 150, 140, "A gate beyond the lava"},
        {key + "Target", key + "TargetDef", "_root", 512, 70, 60, 60, "Target"},
        {key + "SecretDoor", key + "SecretDoorDef", "_root", doorX, 470, 70, 120, "Hidden door"},
        {key + "HeadB", key + "HeadBDef", "_root", 350, 140, 70, 70, "A small head"},
        {"Kidnappers", "KidnappersDef", "_root", 680, 130, 90, 90, "The kidnappers"},
        {key + "GotoK1", key + "GotoK1Def", "_root", backX, 380, 90, 120, "Back to the hall"},
    };
    // Put on the centre of the GotoK1 object, which is how the builder ties the two together. The
    // words on that object's picture then push the marker up from y 380 to 380 - 24 - 32 - 2 =
    // 322, and the object's click area grows to reach it.
    k.hotSpots = {{"ArrowK1", "Arrow", backX, 380}};
    // What both sides see fall: the target and the bridge; the lava's blows
    // and the kidnapper's hand beyond it.
    k.clips = {{ChapterElement::Image, "_root.Target", 512, 70, true, 60, 60, {}, "Target"},
               {ChapterElement::Image, "_root.TargetAnim", 512, 70, false, 60, 60, {}, "Struck target"},
               {ChapterElement::State, "_root.TargetDown", 512, 300, false, 64, 60, {}, "Fallen target"},
               // The bridge is its own picture, which the blast fades away.
               {ChapterElement::FadeOut, "_root.Bridge", 512, 340, true, 300, 36, {}, "A stone bridge"},
               {ChapterElement::Particle, "_root.Splash", 512, 380, false},
               {ChapterElement::Image, "_root.KidnapperHand", 680, 130, true, 30, 60, {}, "Hand"}};
    // Four hidden bursts along the lava, at x 150, 390, 630 and 870.
    for (int n = 1; n <= 4; ++n)
        k.clips.push_back({ChapterElement::Particle, "_root.lavaBlow_" + std::to_string(n), 150 + 240 * (n - 1), 420,
                           false});
    // The variable names are the same in both scenes, as each scene file keeps its own variables;
    // the text ids carry the key.
    k.texts = {{"MacheteAltarWarning", key + "_MACHETE_ALTAR", "The altar wants no blade."},
               {"MacheteTargetWarning", key + "_MACHETE_TARGET", "The target is far out of reach."},
               {"MacheteBigheadWarning", key + "_MACHETE_BIGHEAD", "The stone head shrugs off the blade."},
               {"MacheteHeadsWarning", key + "_MACHETE_HEADS", "The heads are too hard to cut."}};
    return k;
}

// Starts from the shared chamber with the way back on the left and adds what is seen from this
// side alone. The additions are appended, so they are drawn over the shared clips.
ChapterScene SceneK2() {
    ChapterScene k2 = LavaChamber("K2", 80);
    // The two balloons share one place and start hidden. The lit heads may go without a label,
    // which the builder demands just for pictures, states and fade-outs. The path's four points
    // become PX0 to PY3 and begin at 300, 600, where Projectile1 stands.
    const std::vector<ChapterClip> shots = {
        {ChapterElement::Particle, "_root.Projectile1", 300, 600, false},
        {ChapterElement::Particle, "_root.Projectile2", 724, 600, false},
        {ChapterElement::Particle, "_root.Explosion", 512, 70, false},
        {ChapterElement::Particle, "_root.SnakeFire", 512, 90, false},
        {ChapterElement::Image, "_root.Baloon1", 300, 520, false, 160, 60, {}, "Missed!"},
        {ChapterElement::Image, "_root.Baloon2", 300, 520, false, 160, 60, {}, "Help!"},
        {ChapterElement::Lit, "_root.HeadR1", 824, 240, false, 100, 120},
        {ChapterElement::Lit, "_root.HeadR2", 824, 300, false, 60, 60},
        {ChapterElement::Image, "_root.HeadL1", 200, 240, true, 100, 120, {}, "Stone head"},
        // The missing shot's way: up past the target and down into the lava.
        {ChapterElement::Bezier, "_root.Bezier1", 0, 0, true, 0, 0, {{300, 600}, {360, 120}, {620, 60}, {700, 460}}}};
    k2.clips.insert(k2.clips.end(), shots.begin(), shots.end());
    const char* const elements[4] = {"Fire", "Water", "Air", "Earth"};
    // One hidden particle for each element, all at the same spot 30 above the altar's centre.
    for (const char* element : elements)
        k2.clips.push_back({ChapterElement::Particle, std::string("_root.") + element + "Particle", 512, 440, false});
    // The columns stand at x 200, 512 and 824, which are the places of the left head, the target
    // and the right head. Each has an effect at y 240 and a second one 120 higher.
    for (int n = 1; n <= 3; ++n) {
        k2.clips.push_back({ChapterElement::Particle, "_root.Effect" + std::to_string(n), 200 + 312 * (n - 1), 240,
                            false});
        k2.clips.push_back({ChapterElement::Particle, "_root.EffectUp" + std::to_string(n), 200 + 312 * (n - 1), 120,
                            false});
    }
    // How far the heads turn, in degrees.
    k2.variables.push_back({"Rotation", "30"});
    // Appended, not assigned: LavaChamber has already put the four machete warnings into this
    // list, and an assignment would drop them.
    k2.texts.push_back({"NothingHappened", "K2_NOTHING_HAPPENED", "The essence burns away, and nothing happens."});
    k2.texts.push_back({"Observation1", "K2_OBSERVATION_1", "The stone heads look away from the target."});
    k2.texts.push_back({"Observation2", "K2_OBSERVATION_2", "The target hangs over the bridge."});
    // Assigning is fine here, as LavaChamber leaves this list empty. The two CUTSCENE8 rows are
    // the words that Cutscene8() names by id, so an id must be changed in both places.
    k2.textIds = {{"K2_Kidnapers", "Across the lava, the kidnappers lead the children away."},
                  {"K2_NOTE_TRACE", "The kidnappers seen beyond the lava"},
                  {"CUTSCENE8_TEXT1", "Beyond the secret door lies a chamber of lava."},
                  {"CUTSCENE8_TEXT2", "On the far side the kidnappers drag the children on."},
                  {"K2_FIRE_ON_ALTAR", "The fire flies wide of the target and drops into the lava."},
                  {"K2_GATE_HINT1", "A gate beyond the lava, out of reach."},
                  {"K2_NOTE_OBS_1", "The heads and the target"},
                  {"K2_OmbrakelGates", "The gate beyond the lava"},
                  {"K2_NOTE_OBS_GATE", "The gate beyond the lava"},
                  {"K2_TURNED_HEAD", "A turned stone head"}};
    return k2;
}

// The chamber from the other door: the way back is on the right. The heads swap roles with K2:
// here the left ones light up and the right one is a plain picture. The equal clip names do no
// harm, as picture ids begin with the scene key.
ChapterScene SceneK3() {
    ChapterScene k3 = LavaChamber("K3", 944);
    // Appended so that the arrow back to the hall stays in the list.
    k3.hotSpots.push_back({"M1", "Minigame", 512, 400, 0});
    // The names run from 2 to 4 and the places follow from the number: x 500, 560 and 620.
    for (int n = 2; n <= 4; ++n)
        k3.clips.push_back({ChapterElement::Lit, "_root.CatEyes" + std::to_string(n), 380 + 60 * n, 160, false, 30, 14});
    k3.clips.push_back({ChapterElement::Image, "_root.Baloon", 724, 520, false, 160, 60, {}, "The heads turn!"});
    k3.clips.push_back({ChapterElement::Particle, "_root.HeadParticle", 512, 200, false});
    k3.clips.push_back({ChapterElement::Lit, "_root.HeadL1", 200, 240, false, 100, 120});
    k3.clips.push_back({ChapterElement::Lit, "_root.HeadL2", 200, 300, false, 60, 60});
    k3.clips.push_back({ChapterElement::Image, "_root.HeadR1", 824, 240, true, 100, 120, {}, "Stone head"});
    return k3;
}

// One frame with a background and two lines of text. The image name has to match the resource id
// that ChapterKContent adds to the Cutscene8 section, and the texts come from K2's string table.
CutsceneFile Cutscene8() {
    CutsceneRow frame{"frame", "", {{"image", "name=\"IMAGE_CUTSCENE8_BACKGROUND\""}}};
    const char* const delays[] = {"0.2", "0.8"};
    // The first line stands at y 340 with a delay of 0.2, the second at 440 with 0.8, so they
    // appear one after the other. The text ids are built from n, so more lines need more delays
    // and more text rows.
    for (int n = 1; n <= 2; ++n)
        frame.children.push_back({"text", "sText=\"L#CUTSCENE8_TEXT" + std::to_string(n) + "\" positionX=\"512\" positionY=\"" +
                                              std::to_string(240 + 100 * n) +
                                              "\" darkBackground=\"true\" wordWrap=\"800\" delay=\"" + delays[n - 1] +
                                              "\" fadingTime=\"0.5\" time=\"2\""});
    return {"properties/Cutscenes/Cutscene8.xml", {{"defaults", "frameTime=\"3\""}, frame}};
}

}  // namespace

// Builds the chapter in two stages: the table goes through ChapterContent, then what the table has
// no column for is added to the finished set. The builder's checks for repeated ids don't reach
// rows added in the second stage, so their ids have to be kept unique by hand.
ContentSet ChapterKContent() {
    // The first group, MacroK1, has an extra role: the builder puts the chapter's sounds, its
    // music and the critical-moment picture there.
    ChapterTable table{"K",
                       "properties/LocationKResources.xml",
                       {{"MacroK1", "properties/atlases/Location_K1_atlas.xml"},
                        {"MacroK2", "properties/atlases/Location_K2_atlas.xml"},
                        {"MacroK3", "properties/atlases/Location_K3_atlas.xml"}},
                       {SceneK1(), SceneK2(), SceneK3()}};
    // Each file name becomes sounds/chapterK/<name>, with .ogg added for the file itself. The
    // sounds for picking, dropping and gathering are not listed, because the builder adds them to
    // a chapter that has items.
    table.sounds = {{"SND_MK_LAVA", "Lava", Wave::Sine, 70, 2000},
                    {"SND_MK_CRYSTALS", "Crystals", Wave::Sine, 880, 2000},
                    {"SND_MK_FIGURE_INSERT", "FigureInsert", Wave::Chirp, 520, 200},
                    {"SND_MK_ESSENCE_SPAWN", "EssenceSpawn", Wave::Chirp, 1200, 400},
                    {"SND_MK_CRYSTALS_CRUSH", "CrystalsCrush", Wave::Chirp, 300, 500},
                    {"SND_MK_FIRE_BLOW", "FireBlow", Wave::Chirp, 400, 400},
                    {"SND_MK_FIRE_TO_LAVA", "FireToLava", Wave::Chirp, 150, 400},
                    {"SND_MK_WATER_BLOW", "WaterBlow", Wave::Chirp, 600, 400},
                    {"SND_MK_AIR_BLOW", "AirBlow", Wave::Chirp, 900, 400},
                    {"SND_MK_EARTH_BLOW", "EarthBlow", Wave::Chirp, 200, 400},
                    {"SND_MK_BRIDGE_CRUSH", "BridgeCrush", Wave::Chirp, 120, 600},
                    {"SND_MK_CAPTURED", "Captured", Wave::Chirp, 330, 600},
                    {"SND_MK_STATUTE_MOVE", "StatuteMove", Wave::Sine, 90, 800}};
    table.majorHint = {"properties/CryticMoments/K.xml", "The lightning dies: the gate is free", 3};
    table.music = {{"TLocationK", "MUSIC_K", "LocationK"}, {"TLocationK_2", "MUSIC_K_2", "LocationK2"}};
    // The table has to be complete at this point; later changes to it would not reach the set.
    ContentSet set = ChapterContent(table);

    // The essences' glow, which follows an essence taken from its pedestal.
    const char* const elements[4] = {"FIRE", "WATER", "AIR", "EARTH"};
    // In the order of the elements above, as both arrays are read with the same index.
    const std::uint32_t colours[4] = {0xFFFF6020, 0xFF3080FF, 0xFFE0F0FF, 0xFF70A040};
    set.images.push_back({"images/chapterK/Cutscene8.png", 1024, 768, Fill::Gradient, 0xFF200800, 0xFF803010, ""});
    // The set's lists are searched by path for the one this table asked for. Its MacroK1 section
    // exists by now, since the hall's background alone gives that group a resource.
    for (ResourceListFile& list : set.resourceLists) {
        if (list.path != table.resourceList) continue;
        for (ResourceSection& section : list.sections)
            if (section.id == "MacroK1")
                for (int e = 0; e < 4; ++e)
                    section.resources.push_back({ResourceKind::Particle,
                                                 std::string("PARTICLE_MK_ESSENCE_") + elements[e],
                                                 std::string("particles/chapterK/Essence") + elements[e] + ".xml",
                                                 ""});
        // Stands after the loop over the sections on purpose: adding a section inside it could
        // move the vector's storage and break the iteration. The cutscene gets a section of its
        // own, apart from the groups of the table.
        list.sections.push_back({"Cutscene8",
                                 {{ResourceKind::Image, "IMAGE_CUTSCENE8_BACKGROUND", "images/chapterK/Cutscene8.png",
                                   ""}}});
    }
    // The file names must match those registered in the MacroK1 section above, so both loops build
    // them from the same array. The last colour is the first with its top byte cleared: 0xFFFF6020
    // becomes 0x00FF6020.
    for (int e = 0; e < 4; ++e)
        set.particles.push_back({std::string("particles/chapterK/Essence") + elements[e] + ".xml", "../Spark.png", 30,
                                 -1.0f, 0.3f, 0.7f, 0.0f, 6.3f, 10.0f, 30.0f, 0.5f, 0.1f, colours[e],
                                 colours[e] & 0x00FFFFFFu, true});
    set.cutscenes.push_back(Cutscene8());
    return set;
}

}  // namespace Placeholders
