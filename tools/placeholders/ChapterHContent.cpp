// Chapter H, three caves: the stalactite hall H1 with its thin and thick
// stalactites, fragments over the water, the small chest, the relief, four
// pedestals with their figures' places and the corridor behind its doors;
// the hall of chests H2 with its stairs and lying key and stones; the gate
// hall H3 with its gate, key holes, paintings, trace, sixteen gems, the
// small key and the list's place. The three scenes' texts, the
// critical-moment scene, the sounds, the groups with their atlas lists and
// the music set.
#include "ChapterTable.h"
#include "ContentTables.h"

#include <cstdint>
#include <string>

namespace Placeholders {

namespace {

CutsceneFile Cutscene6() {
    // The same row as chapter G's cutscene uses, but a separate copy local to this function: a
    // change to the text style has to be made in both. CUTSCENE6_TEXT2 gives
    // sText="L#CUTSCENE6_TEXT2" at positionY="440" with delay="0.8".
    const auto text = [](const char* id, int y, const char* delay) {
        return CutsceneRow{"text", std::string("sText=\"L#") + id + "\" positionX=\"512\" positionY=\"" +
                                       std::to_string(y) + "\" darkBackground=\"true\" wordWrap=\"800\" delay=\"" +
                                       delay + "\" fadingTime=\"0.5\" time=\"2\""};
    };
    // The strings here lead to three other places: the image id is defined in the Cutscene6
    // section that ChapterHContent adds, the two text ids stand in H1's textIds, and the rows
    // inside the frame inherit nothing from this function beyond what text() writes.
    return {"properties/Cutscenes/Cutscene6.xml",
            {{"defaults", "frameTime=\"3\""},
             {"frame", "",
              {{"image", "name=\"IMAGE_CUTSCENE6_BACKGROUND\""},
               text("CUTSCENE6_TEXT1", 340, "0.2"),
               text("CUTSCENE6_TEXT2", 440, "0.8")}}}};
}

ChapterScene SceneH1() {
    ChapterScene h1{"properties/SceneH1.xml", "H1", "properties/localized/H1.xml", "MacroH1"};
    // ChestImg starts shown and ChestOpened hidden, at one position and size, so opening the chest
    // can swap one for the other without a jump. The doors picture likewise has the box of the
    // Corridor object, 880, 380 and 140 by 240.
    h1.clips = {{ChapterElement::Clip, "_root.Bat", 0, 0},
                {ChapterElement::Image, "_root.Stalback", 300, 170, true, 180, 120, {}, "Stalactites"},
                {ChapterElement::Image, "_root.StarsOnStalactites", 300, 110, true, 160, 30, {}, "Starry stalactites"},
                {ChapterElement::Clip, "_root.HighlightPos", 300, 220},
                {ChapterElement::Image, "_root.ChestImg", 560, 600, true, 90, 70, {}, "A small chest"},
                {ChapterElement::Image, "_root.ChestOpened", 560, 600, false, 90, 70, {}, "Open chest", true},
                {ChapterElement::Image, "_root.Doors", 880, 380, true, 140, 240, {}, "Doors"}};
    // The three stalactites hang at x 300, 360 and 420; at 36 wide they leave gaps of 24. Their
    // names Stal1 to Stal3 are built from the counter.
    for (int n = 1; n <= 3; ++n)
        h1.clips.push_back(
            {ChapterElement::Image, "_root.Stal" + std::to_string(n), 240 + 60 * n, 230, true, 36, 150, {}, "Stalactite"});
    // Four tips at x 275, 325, 375 and 425, on a step of 50 rather than the stalactites' 60, so
    // they do not line up one to one with the three above.
    for (int n = 1; n <= 4; ++n)
        h1.clips.push_back(
            {ChapterElement::Image, "_root.Fragment" + std::to_string(n), 225 + 50 * n, 330, true, 24, 40, {}, "Tip"});
    // The figures start hidden and use the same 330 + 110 * n as the pedestals, giving 440, 550,
    // 660 and 770. They sit at y 410, 60 above the pedestals' 470. Change the formula in both
    // loops or a figure will stand beside its pedestal.
    for (int n = 1; n <= 4; ++n)
        h1.clips.push_back(
            {ChapterElement::Image, "_root.Pedestal" + std::to_string(n) + "Img", 330 + 110 * n, 410, false, 40, 60, {},
             "Figure"});
    // The small chest has false at the end because ChestImg and ChestOpened draw it; the object
    // gives only the place to act on.
    h1.objects = {{"ThinStal", "ThinStalDef", "_root", 300, 230, 170, 200, "Thin stalactites"},
                  {"ThickStal", "ThickStalDef", "_root", 110, 380, 130, 260, "Thick stalactites"},
                  {"Chest", "ChestDef", "_root", 560, 600, 90, 70, "A small chest", false},
                  {"Relief", "ReliefDef", "_root", 540, 200, 120, 110, "A relief"},
                  {"Corridor", "CorridorDef", "_root", 880, 380, 140, 240, "The corridor"}};
    // The number in the name, in the definition and in the figure's clip is the same: Pedestal3
    // goes with PedestalDef3 and Pedestal3Img, at x 660.
    for (int n = 1; n <= 4; ++n)
        h1.objects.push_back({"Pedestal" + std::to_string(n), "PedestalDef" + std::to_string(n), "_root",
                              330 + 110 * n, 470, 60, 70, "A pedestal"});
    // The key and the two stones lie in this hall; the machete and the figure are listed without a
    // place. The stones' numbers run on in H2 with Stone3 and Stone4, which makes four of the kind
    // Stone for the four steps of the stairs there.
    h1.items = {{"Machete", "Machete", "MacheteDef", "", 0, 0, "Machete"},
                {"Statute", "Statute", "StatuteDef", "", 0, 0, "Figure"},
                {"Key", "Key", "KeyDef", "_root", 200, 620, "Key"},
                {"Stone1", "Stone", "Stone1Def", "_root", 700, 640, "Stone"},
                {"Stone2", "Stone", "Stone2Def", "_root", 760, 560, "Stone"}};
    // The arrows stand on the objects that lead on: ArrowH2 on the thick stalactites at 110, 380
    // and ArrowH3 on the corridor at 880, 380, with the minigame mark 130 above it.
    h1.hotSpots = {{"M1", "Minigame", 880, 250, 0}, {"ArrowH2", "Arrow", 110, 380}, {"ArrowH3", "Arrow", 880, 380}};
    h1.texts = {
        {"StalHit", "H1_STAL_HIT", "The stalactites ring and sway; pieces fall into the water."},
        {"PlayStalsHint2", "H1_STALS_DOWN", "The thin stalactites are down."},
        {"ThickStalWarning1", "H1_THICK_STAL_1", "The machete would break on stalactites this thick."},
        {"ThickStalWarning2", "H1_THICK_STAL_2", "A stone will not move them."},
        {"ChestCloWarning", "H1_CHEST_CLOSED", "The machete cannot pry the little chest open."},
        {"ChestOpeWarning", "H1_CHEST_OPEN", "The chest is open already."},
        {"WrongKey", "H1_WRONG_KEY", "This key is far too big for the little lock."},
        {"WrongKey2", "H1_WRONG_KEY_2", "The chest is open; the key is not needed here."},
        {"ReliefWarning1", "H1_RELIEF_WARNING", "Better not to damage the relief."},
        {"Observation1", "H1_OBSERVATION_1", "The relief shows four figures on four pedestals."},
        {"PedestalOk", "H1_PEDESTAL_OK", "The figure stands on its pedestal."},
        {"PedestalWarning1", "H1_PEDESTAL_1", "A stone does not belong on the pedestal."},
        {"PedestalWarning2", "H1_PEDESTAL_2", "The machete does not belong on the pedestal."},
        {"CheesWin", "H1_TRAP_WON", "The way through the corridor is free."},
    };
    // Cutscene 6's two texts are kept with this hall's, though the cutscene speaks of what lies
    // behind the gate in H3. Cutscene6() names them by these ids.
    h1.textIds = {{"H1_GO_TO_H2", "Through the stalactites"},
                  {"H1_FIGURE_ON_PEDESTAL", "A figure on its pedestal"},
                  {"CUTSCENE6_TEXT1", "Behind the gate a river runs into the dark."},
                  {"CUTSCENE6_TEXT2", "The child's footprints lead along its bank."},
                  {"H_Observation1", "The relief of four figures"},
                  {"H_NOTE_OBS_1", "The relief in the stalactite hall shows four figures on four pedestals."}};
    h1.variables = {{"StalWaveXSpeed", "20"}, {"StalWaveXScale", "4"}, {"WaterLevel", "600"}};
    return h1;
}

ChapterScene SceneH2() {
    ChapterScene h2{"properties/SceneH2.xml", "H2", "properties/localized/H2.xml", "MacroH2"};
    // The chests and the stairs show through the scene's pictures of their states.
    h2.objects = {{"Chest1", "ChestDef1", "_root", 260, 400, 110, 90, "A chest", false},
                  {"Chest2", "ChestDef2", "_root", 512, 400, 110, 90, "A chest", false},
                  {"Chest3", "ChestDef3", "_root", 780, 280, 110, 90, "A chest high up", false},
                  {"Stairs", "StairsDef", "_root", 780, 470, 160, 110, "Broken stairs", false},
                  {"Entrance", "EntranceDef", "_root", 90, 400, 120, 260, "Back to the stalactites"}};
    // Where the ambient bat flies from, as in H1.
    h2.clips.push_back({ChapterElement::Clip, "_root.Bat", 0, 0});
    // Each chest shut, and open over it once opened; the broken stairs, and
    // the four steps built over them one stone at a time.
    const int chestX[3] = {260, 512, 780};
    // The x values come from chestX, but the objects above carry the same numbers by hand, so a
    // moved chest needs both changed.
    for (int n = 1; n <= 3; ++n) {
        const std::string k = std::to_string(n);
        // The third chest stands at y 280 and the others at 400, which is why n == 3 is tested for
        // the height and for the hover text. For n = 3 this makes _root.Chest3Shut at 780, 280,
        // shown from the start.
        h2.clips.push_back({ChapterElement::Image, "_root.Chest" + k + "Shut", chestX[n - 1], n == 3 ? 280 : 400, true,
                            110, 90, {}, n == 3 ? "A chest high up" : "A chest"});
        // Same position and size as the shut picture but hidden at first, so the opened chest
        // covers the shut one exactly.
        h2.clips.push_back({ChapterElement::Image, "_root.Chest" + k + "Img", chestX[n - 1], n == 3 ? 280 : 400, false,
                            110, 90, {}, "Open chest", true});
    }
    h2.clips.push_back({ChapterElement::Image, "_root.StairsBroken", 780, 469, true, 140, 100, {}, "Broken stairs"});
    // Step n sits at y 529 - 24 * n: 505, 481, 457 and 433, from the bottom up. At 26 high the
    // steps overlap by 2, so no gap shows between them, and together they reach from 420 to 518,
    // within the broken stairs' 419 to 519.
    for (int n = 1; n <= 4; ++n)
        h2.clips.push_back(
            {ChapterElement::Image, "_root.Stairs" + std::to_string(n), 780, 529 - 24 * n, false, 140, 26, {}, "Step", true});
    h2.items = {{"Statute", "Statute", "StatuteDef", "", 0, 0, "Figure"},
                {"Key", "Key", "KeyDef", "_root", 400, 620, "Key"},
                {"Stone3", "Stone", "Stone3Def", "_root", 600, 640, "Stone"},
                {"Stone4", "Stone", "Stone4Def", "_root", 710, 630, "Stone"}};
    // The minigame marks stand 70 above their chests: 330 over 400 for the first two and 210 over
    // 280 for the high one.
    h2.hotSpots = {{"ArrowH1", "Arrow", 90, 400},
                   {"M1", "Minigame", 260, 330, 0},
                   {"M2", "Minigame", 512, 330, 0},
                   {"M3", "Minigame", 780, 210, 0}};
    h2.texts = {{"EmptyChest", "H2_EMPTY_CHEST", "An empty chest."},
                {"GotStatute", "H2_GOT_STATUTE", "A small stone figure lay in the chest."},
                {"ChestsWarning1", "H2_CHEST_MACHETE", "The machete cannot pry the chest open."},
                {"StairsFinished", "H2_STAIRS_DONE", "The stairs reach the high chest now."}};
    // An opened chest's hover text, by id: a saved game keeps the scene's
    // variables as they were when it was saved.
    h2.textIds = {{"H2_OPEN_CHEST", "An open chest"}, {"H2_BUILT_STAIRS", "Stairs"}};
    return h2;
}

ChapterScene SceneH3() {
    ChapterScene h3{"properties/SceneH3.xml", "H3", "properties/localized/H3.xml", "MacroH3"};
    h3.clips = {{ChapterElement::Clip, "_root.Bat", 0, 0},
                {ChapterElement::Clip, "_root.List", 157, 700},
                {ChapterElement::Image, "_root.Gate", 512, 280, true, 260, 280, {}, "Gate"},
                {ChapterElement::Lit, "_root.Masks", 512, 200, false, 200, 80},
                {ChapterElement::Clip, "_root.MasksParticles", 470, 170},
                {ChapterElement::Clip, "_root.GateGems", 512, 460}};
    // The sockets are offsets from GateGems at 512, 460: 80 * n - 160 gives -80, 0 and 80, thus
    // 432, 512 and 592 in the scene. Those are the x values of the three GateKeyAct objects, which
    // have to follow if the sockets move.
    for (int n = 1; n <= 3; ++n)
        h3.clips.push_back({ChapterElement::Image, "_root.GateGems.Hole" + std::to_string(n), 80 * n - 160, 0, false, 40, 40, {}, "Socket"});
    for (int n = 1; n <= 3; ++n)
        h3.clips.push_back({ChapterElement::Clip, "_root.Eyes" + std::to_string(n), 200 + 300 * n, 90});
    h3.objects = {{"GateAct", "GateDef", "_root", 512, 280, 260, 280, "The gate"},
                  {"GateKeyAct1", "GateKeyDef", "_root", 432, 460, 40, 40, "Keyhole"},
                  {"Entrance", "EntranceDef", "_root", 90, 400, 120, 260, "Back to the stalactites"},
                  {"Painting1", "Painting1Def", "_root", 230, 160, 120, 140, "A painting"},
                  {"Painting2", "Painting2Def", "_root", 800, 160, 120, 140, "A painting"},
                  {"H3Trace", "H3TraceDef", "_root", 950, 500, 50, 50, "Footprint"}};
    // The second and third keyholes are given only a name, a box and a hover text, while the first
    // has a definition of its own, GateKeyDef. They are added after the object list is assigned,
    // so that the assignment cannot replace them.
    AddPlainObject(h3, "GateKeyAct2", 512, 460, 40, 40, "Keyhole");
    AddPlainObject(h3, "GateKeyAct3", 592, 460, 40, 40, "Keyhole");
    // The gems of a kind share the word and the colour of their line in the list.
    const char* const kinds[4] = {"Ametyst", "Emerald", "Opal", "Rubin"};
    // Three arrays share the index k, so their order has to agree. The kinds go into item names
    // and the words are what the player reads; they are spelt differently on purpose of use, and
    // Rubin in a name goes with Ruby on screen.
    const char* const words[4] = {"Amethyst", "Emerald", "Opal", "Ruby"};
    const std::uint32_t colours[4] = {0xFF9040D0, 0xFF20B060, 0xFFD8E8F0, 0xFFE01830};
    for (int k = 0; k < 4; ++k)
        for (int n = 1; n <= 4; ++n) {
            const std::string name = kinds[k] + std::to_string(n);
            // Turns kind and number into one index from 0 to 15, laid out eight to a row. Opal3
            // has k = 2 and n = 3, so i = 10: column 2 at x 360, and as 10 is not below 8, the
            // second row at y 610. The first row holds the amethysts and emeralds, the second the
            // opals and rubies.
            const int i = 4 * k + n - 1;
            h3.items.push_back({name, kinds[k], name + "Def", "_root", 200 + 80 * (i % 8), i < 8 ? 540 : 610,
                                words[k], colours[k]});
        }
    h3.items.push_back({"SmallKey", "SmallKey", "SmallKeyDef", "_root", 860, 470, "Tiny key"});
    // One item for the whole collection, with no place in the hall, beside the sixteen single gems
    // that lie about.
    h3.items.push_back({"Gems", "Gems", "AllGemsDef", "", 0, 0, "Gems"});
    h3.texts = {{"NeedKeys", "H3_NEED_KEYS", "Three key holes wait under the masks."},
                {"KeysGate", "H3_KEYS_GATE", "The gems sink in; the masks glow and three key holes open."},
                {"GateUnlocked", "H3_GATE_UNLOCKED", "The last key turns; the gate opens."},
                {"AllGems", "H3_ALL_GEMS", "All sixteen gems are in the pouch."},
                {"H3DefaultWarning", "H3_DEFAULT_WARNING", "That does not fit the gate."},
                {"UselessKey", "H3_USELESS_KEY", "There is no key hole in the gate yet."},
                {"GateWarning1", "H3_GATE_MACHETE", "The machete is no use against the gate."},
                {"Observation2", "H3_OBSERVATION_2", "The paintings show the gate opening to a river."},
                {"Trace1Hint", "H3_TRACE_1", "A small footprint, fresh in the dust."}};
    h3.variables = {{"MaskParticle", "PARTICLE_DORVEL_H_WATER_SPARKLE"}};
    h3.hotSpots = {{"ArrowH1", "Arrow", 90, 400}, {"ArrowI", "ArrowL", 512, 280}};
    // The first four ids give the plural word for a kind, in the order of the kinds array; a fifth
    // kind would need an entry here as well as in the three arrays.
    h3.textIds = {{"H3_GEM_AMETYSTS", "Amethysts"},
                  {"H3_GEM_EMERALDS", "Emeralds"},
                  {"H3_GEM_OPALS", "Opals"},
                  {"H3_GEM_RUBINS", "Rubies"},
                  {"H3_GEM_HINT", "A gem set in the rock"},
                  {"H_Observation2", "The paintings of the gate hall"},
                  {"H_NOTE_OBS_2", "The paintings in the gate hall show the gate opening to a river."},
                  {"H_SignHint0", "A child's footprint"},
                  {"H_NOTE_TRACE_1", "A child's footprint lay in the dust before the gate."}};
    return h3;
}

}  // namespace

ContentSet ChapterHContent() {
    // Each hall has a group with its own atlas, and the group names have to equal those the scene
    // functions give. MacroH3 is also looked up by name further down, to add the eyes.
    ChapterTable table{"H",
                       "properties/LocationHResources.xml",
                       {{"MacroH1", "properties/atlases/Location_H1_atlas.xml"},
                        {"MacroH2", "properties/atlases/Location_H2_atlas.xml"},
                        {"MacroH3", "properties/atlases/Location_H3_atlas.xml"}},
                       {SceneH1(), SceneH2(), SceneH3()}};
    table.sounds = {
        {"SND_MH_MACHETTE_STALS", "MacheteStals", Wave::Chirp, 900, 300},
        {"SND_MH_FIGURE_INSERT", "FigureInsert", Wave::Chirp, 520, 200},
        {"SND_MH_CHEST_OPEN", "ChestOpen", Wave::Chirp, 380, 250},
        {"SND_MH_ROCK_STAIRS", "RockStairs", Wave::Chirp, 160, 250},
        {"SND_MH_JEWEL_INSERT", "JewelInsert", Wave::Chirp, 700, 250},
        {"SND_MH_KEY_ON_PLACE", "KeyOnPlace", Wave::Chirp, 600, 150},
    };
    table.majorHint = {"properties/CryticMoments/H.xml", "The corridor's doors open", 3};
    table.music = {{"TLocationH", "MUSIC_H", "LocationH"}};
    // The pictures, sections and cutscene that follow are added to the finished set, since
    // ChapterContent has already read the table.
    ContentSet set = ChapterContent(table);
    // The order game's hall group and cutscene 6's group hold one picture
    // each until the chapter's end comes.
    set.images.push_back({"images/chapterH/OrderHall.png", 64, 64, Fill::Gradient, 0xFF101820, 0xFF203848, ""});
    set.images.push_back({"images/chapterH/Cutscene6.png", 1024, 768, Fill::Gradient, 0xFF100808, 0xFF402010, ""});
    // The gate hall's eyes: their cell animation and their glow.
    set.images.push_back({"images/chapterH/Eyes.png", 160, 20, Fill::Frame, 0xFF101010, 0xFFE0E040, ""});
    // The glow is 40 by 20, the size of one cell of the 160 by 20 eye strip, so it fits over a
    // single frame.
    set.images.push_back({"images/chapterH/EyesGlow.png", 40, 20, Fill::Ellipse, 0xFFFFFF80, 0xFF808000, ""});
    for (ResourceListFile& list : set.resourceLists)
        if (list.path == table.resourceList) {
            // This walk over the sections has to end before the two push_back calls on the same
            // list below; growing the list during the walk could leave the loop's reference
            // pointing at moved storage.
            for (ResourceSection& section : list.sections)
                if (section.id == "MacroH3") {
                    // With cols="4" the strip of 160 splits into cells 40 wide. A strip of another
                    // width or count of cells needs this attribute changed with it.
                    section.resources.push_back({ResourceKind::Image, "IMAGE_CAVES_3_EYES", "images/chapterH/Eyes.png",
                                                 "cols=\"4\" anim=\"once\" framedelay=\"25\""});
                    section.resources.push_back(
                        {ResourceKind::Image, "IMAGE_CAVES_3_EYES_2", "images/chapterH/EyesGlow.png", ""});
                }
            // MacroHOrder and Cutscene6 are not among the table's groups, so their sections are
            // created whole here, each with the one picture pushed above.
            list.sections.push_back(
                {"MacroHOrder",
                 {{ResourceKind::Image, "IMAGE_H_ORDER_HALL", "images/chapterH/OrderHall.png", ""}}});
            list.sections.push_back(
                {"Cutscene6",
                 {{ResourceKind::Image, "IMAGE_CUTSCENE6_BACKGROUND", "images/chapterH/Cutscene6.png", ""}}});
        }
    set.cutscenes.push_back(Cutscene6());
    return set;
}

}  // namespace Placeholders
