// Chapter E, the jungle before the temple: the five scenes E1 to E5 with
// every object, slot, item, exit and minigame hot spot the chapter makes,
// the pictures and clips its steps show, the animal heads of E1 and E2, the
// lists' texts of E4 and E5, the two critical-moment scenes, cutscene 4, the
// stream's sound, the groups with their atlas lists and the music set.
#include "ChapterTable.h"
#include "ContentTables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Placeholders {

namespace {

// The heads peeking out in E1 and E2: their clips and the four scene values.
void AddAnimalHeads(ChapterScene& scene, int count) {
    // Numbering starts at 1, and both the clip's name and its place come from n: a count of 3
    // gives AnimalHead1 at x 150, AnimalHead2 at 450 and AnimalHead3 at 750, all at y 140. A count
    // of 2 stops at 450, and 0 adds no clips.
    for (int n = 1; n <= count; ++n)
        scene.clips.push_back({ChapterElement::Image, "_root.AnimalHead" + std::to_string(n), 150 + 300 * (n - 1), 140,
                               true, 60, 50, {}, "Carved head"});
    // Written from the same count as the loop, so the number the scene states cannot drift from
    // the clips made above. The scene values are stored as text, hence the to_string.
    scene.variables.push_back({"AnimalHeadsCount", std::to_string(count)});
    scene.variables.push_back({"AnimalHeadsMoveTime", "0.5"});
    scene.variables.push_back({"AnimalHeadsStayTime", "1"});
}

// The way back to E1 in E2 to E5: its object and the exit on it.
void AddWayBack(ChapterScene& scene) {
    // The object's name and definition carry the scene's key, so E2 gets E2GotoE1 and E2GotoE1Def.
    // Both lines here append, so a scene that assigns its objects as a whole list must do that
    // before calling this, or the way back is lost.
    scene.objects.push_back({scene.key + "GotoE1", scene.key + "GotoE1Def", "_root", 60, 620, 90, 120, "Back"});
    // Unlike the object, the hot spot has the same name in all four scenes. It stands at the
    // object's own point (60, 620); move the two together.
    scene.hotSpots.push_back({"ArrowE1", "Arrow", 60, 620});
}

// Scene texts: the variable names, each with the id "<key>_<variable>".
void AddTexts(ChapterScene& scene, const std::vector<std::pair<std::string, std::string>>& texts) {
    // For E1 the variable LianasCutHint gets the id E1_LianasCutHint. The variable is the bare
    // name, so two scenes can both have a MacheteTreeWarning with different words, as E1 and E2
    // do, without their ids clashing.
    for (const auto& [variable, text] : texts) scene.texts.push_back({variable, scene.key + "_" + variable, text});
}

// Clips "<prefix><n><suffix>" for n = 1..3, `step` apart from (x, y).
void AddThree(ChapterScene& scene, ChapterElement kind, const std::string& prefix, const std::string& suffix, int x,
              int y, int step, bool shown, int width = 40, int height = 40, const std::string& label = {}) {
    // With prefix "_root.Sign", suffix "G", x 330 and step 182 this makes Sign1G at 330, Sign2G at
    // 512 and Sign3G at 694, which are the x places of E1's three gates. Only x moves; y, size,
    // label and the shown flag are shared by the three.
    for (int n = 1; n <= 3; ++n)
        scene.clips.push_back(
            {kind, prefix + std::to_string(n) + suffix, x + step * (n - 1), y, shown, width, height, {}, label});
}

// Items laid out in a row from (x, y), `step` apart, each read as `label`
// and painted in `colour` (0: one of its own).
struct RowItem {
    std::string name;
    std::string type;
    std::string label = {};
    std::uint32_t colour = 0;
};

// Appends to the scene's items, so a scene that assigns its item list must do so first. The
// definition's id is the name with "Def" added, which makes the names the part that has to differ
// within a scene; several items may share a type.
void AddRow(ChapterScene& scene, const std::vector<RowItem>& items, int x, int y, int step) {
    for (const RowItem& item : items) {
        scene.items.push_back({item.name, item.type, item.name + "Def", "_root", x, y, item.label, item.colour});
        // x is the function's own copy, so the step moves the next item without touching the
        // caller's value. Statute and Scale in E1, from 200 with step 140, land at 200 and 340.
        x += step;
    }
}

// Items made by the puzzles, described in the scene without a place.
// An item a step of the chapter makes, not laid in the scene: its name, its kind and its words.
struct MadeItem {
    std::string name;
    std::string type;
    std::string label;
};

// The empty parent and the 0, 0 are what set these apart from the items of AddRow, which hang on
// _root at a real place. The same item may be described in several scenes, as Fruits is in E1, E3
// and E5, because each scene carries its own item list.
void AddMadeItems(ChapterScene& scene, const std::vector<MadeItem>& items) {
    for (const MadeItem& item : items) scene.items.push_back({item.name, item.type, item.name + "Def", "", 0, 0, item.label});
}

// Builds the hub scene of the chapter. Some lists are assigned whole and others are appended to by
// the helpers, so the order of the statements matters: an assignment placed after a helper that
// fills the same list would drop what the helper added.
ChapterScene SceneE1() {
    ChapterScene e1{"properties/SceneE1.xml", "E1", "properties/localized/E1.xml", "MacroE1"};
    // This already puts three clips in the scene, which is why the scene's other clips are
    // inserted at the end further down and not assigned with =.
    AddAnimalHeads(e1, 3);
    // The table and the big root, whose rows end in false, are matched by the clips TableImg and
    // Root, which have the same place and size (520, 560 at 240 by 100, and 420, 656 at 180 by
    // 50). A change to one of the pair has to be made to the other as well.
    e1.objects = {
        {"E1Tree1", "E1Tree1Def", "_root", 175, 300, 100, 300, "Tree"},
        {"E1Tree2", "E1Tree2Def", "_root", 55, 280, 110, 300, "Tree"},
        {"E1Tree3", "E1Tree3Def", "_root", 900, 300, 120, 300, "Tree"},
        {"E1Table", "E1TableDef", "_root", 520, 560, 240, 100, "Stone table", false},
        {"E1Gate1", "E1Gate1Def", "_root", 330, 330, 110, 180, "Left gate"},
        {"E1Gate2", "E1Gate2Def", "_root", 512, 310, 130, 200, "Middle gate"},
        {"E1Gate3", "E1Gate3Def", "_root", 694, 330, 110, 180, "Right gate"},
        {"E1Lianas", "E1LianasDef", "_root", 820, 470, 110, 140, "Lianas"},
        {"E1GotoE2", "E1GotoE2Def", "_root", 60, 600, 90, 120, "Path to the stream"},
        {"E1Root", "E1RootDef", "_root", 420, 656, 180, 50, "Big root", false},
        {"E1Stones", "E1StonesDef", "_root", 160, 640, 100, 60, "Stones"},
        {"E1Fruits", "E1FruitsDef", "_root", 240, 160, 60, 50, "Fruits high up"},
        {"E1Rock01", "E1Rock01Def", "_root", 700, 660, 60, 40, "Rock"},
        {"E1Rock02", "E1Rock02Def", "_root", 780, 660, 60, 40, "Rock"},
        {"E1Footprints", "E1FootprintsDef", "_root", 600, 650, 90, 40, "Footprints"},
        {"E1Branch", "E1BranchDef", "_root", 880, 400, 80, 60, "Broken branch"},
    };
    // The slot shares its point (640, 540) with the _root.Button clip, whose picture is slightly
    // smaller, 36 against 40 on a side.
    e1.slots = {{"E1Button", "E1ButtonDef", "_root", 640, 540, 40, 40, "Stone button"}};
    // The gates' markers stand below the gates' words, clear of the signs
    // over the gates and of the gates' own pictures once they rise; the
    // lianas' marker at their top left, clear of the broken branch's words.
    e1.hotSpots = {{"ArrowE2", "Arrow", 60, 600},  {"ArrowE5", "Arrow", 790, 408},
                   {"ArrowG1", "Arrow", 330, 400},  {"ArrowG2", "ArrowL", 512, 384},
                   {"ArrowG3", "Arrow", 694, 400},  {"M1", "Minigame", 330, 260, 0},
                   {"M2", "Minigame", 512, 230, 0}, {"M3", "Minigame", 694, 260, 0}};
    // This assignment starts the item list, and the two helper calls after it append to it, so it
    // has to stay first. The machete is written in the form AddMadeItems produces, with no parent
    // and no place.
    e1.items = {{"Machete", "Machete", "MacheteDef", "", 0, 0, "Machete"}};
    // The name and type Statute are identifiers that other rows and texts are built on, while the
    // third field is what the player reads. Correcting the spelling belongs in the label alone.
    AddRow(e1, {{"Statute", "Statute", "Statue"}, {"Scale", "Scale", "Pan"}}, 200, 520, 140);
    AddMadeItems(e1, {{"Rock", "Rock", "Rock"},
                      {"Fruits", "Fruits", "Fruits"},
                      {"RootStick", "RootStick", "Root club"},
                      {"Axe", "Axe", "Axe"}});
    // The table, its button and signs, the stones, the gates' pictures, the
    // big root and the filled branch.
    // The table's picture lies under its lianas, button and signs.
    e1.clips.insert(e1.clips.end(), {{ChapterElement::Image, "_root.TableImg", 520, 560, true, 240, 100, {}, "Stone table"},
                {ChapterElement::FadeOut, "_root.TableLianas", 520, 524, true, 200, 40, {}, "Lianas over the table"},
                {ChapterElement::Image, "_root.Button", 640, 540, true, 36, 36, {}, "Button"},
                {ChapterElement::Image, "_root.StoneImage", 160, 640, true, 90, 50, {}, "Pile of stones"},
                {ChapterElement::Image, "_root.StonePickImg", 160, 620, true, 40, 30, {}, "Rock"},
                {ChapterElement::Image, "_root.Gate1", 330, 330, true, 100, 170, {}, "Stone gate"},
                {ChapterElement::Image, "_root.Gate2", 512, 310, true, 120, 190, {}, "Stone gate"},
                {ChapterElement::Image, "_root.Gate3", 694, 330, true, 100, 170, {}, "Stone gate"},
                {ChapterElement::Image, "_root.Root", 420, 656, true, 180, 50, {}, "Big root"},
                {ChapterElement::Image, "_root.Branch", 880, 400, false, 80, 40, {}, "Branch"}});
    // The table's signs stand at x 460, 520 and 580, close enough together to fit on the 240 wide
    // table. They start hidden, like the wall signs and the gates' signs below.
    AddThree(e1, ChapterElement::Lit, "_root.Sign", "", 460, 580, 60, false, 30, 30);
    AddThree(e1, ChapterElement::Lit, "_root.WallSign", "", 300, 180, 212, false);
    AddThree(e1, ChapterElement::Lit, "_root.Sign", "G", 330, 220, 182, false, 30, 30);
    // The P signs are laid 30 below the G signs at the same x, and both are 30 high, so the two
    // rows touch without overlapping.
    AddThree(e1, ChapterElement::Image, "_root.Sign", "P", 330, 250, 182, false, 30, 30, "Sign");
    AddThree(e1, ChapterElement::Image, "_root.Gate", "Particle", 330, 450, 182, false, 60, 20, "Glowing dust");
    // These three plain clips, Gate1G to Gate3G, draw nothing of their own here; they are the
    // parents the faders below are hung on, so they are added first.
    AddThree(e1, ChapterElement::Clip, "_root.Gate", "G", 330, 330, 182, true);
    for (int n = 1; n <= 3; ++n) {
        const std::string glow = "Gate" + std::to_string(n) + "G";
        // Every fader hangs at 0, 0 of its own GateNG clip and so follows that clip's place.
        // UniqueName takes the gate's name along with "Fader" to keep the three rows apart while
        // the chapter is put together; ChapterEContent later passes the clips to
        // RestorePlainNames.
        e1.clips.push_back({ChapterElement::Fader, "_root." + glow + "." + UniqueName(glow, "Fader"), 0, 0, false, 100, 170});
    }
    AddTexts(e1, {{"LianasCutHint", "The machete cuts the lianas off the table."},
                  {"ButtonWarning1", "The lianas cover the button."},
                  {"ButtonHint2", "The button rises again. It wants a weight."},
                  {"ButtonHint3", "The rock is too light to hold it down."},
                  {"StonesHint1", "Only small stones are left."},
                  {"FootprintsHint", "Small footprints lead through the middle gate."},
                  {"MacheteGatesWarning", "The machete cannot cut stone."},
                  {"HammerGatesWarning", "The gate is too strong for the hammer."},
                  {"MacheteLianasWarning", "These lianas are too thick."},
                  {"HammerTreeWarning", "Hitting the tree does nothing."},
                  {"AxeTreeWarning", "No need to fell the tree."},
                  {"MacheteTreeWarning", "No need to cut the tree."},
                  {"HammerStonesWarning", "The stones need no breaking."},
                  {"MacheteBigRootWarning", "The root is too thick for the machete."},
                  {"HammerBigRootWarning", "The hammer bounces off the root."},
                  {"HammerBranchWarning", "The branch needs no hammering."},
                  {"BowlBranchWarning", "The bowl does not fit the branch."},
                  {"MacheteBranchWarning", "Cutting the branch would not help."},
                  {"StatuteBranchWarning", "The statue does not fit the branch."},
                  {"HammerButtonWarning", "Hammering the button does nothing."},
                  {"StatuteButtonWarning", "That is not heavy enough."},
                  {"ScaleButtonWarning", "The pan is too light."},
                  {"FruitsButtonWarning", "The fruits are too light."}});
    // These rows give their ids in full, where AddTexts derives them from the scene's key. That is
    // needed for ids without the scene prefix, such as CUTSCENE4_TEXT1 and CUTSCENE4_TEXT2, which
    // Cutscene4 refers to by exactly these names.
    e1.textIds = {{"E1_START_HINT", "Three gates in the jungle, and lianas over a stone table."},
                  {"CUTSCENE4_TEXT1", "Behind the middle gate the jungle opens."},
                  {"CUTSCENE4_TEXT2", "The footprints lead on to a river."},
                  {"E1_ACTIVATED_TABLE", "The button holds the gates open."},
                  {"E1_GOTOE3_CONTEXT", "Through the left gate"},
                  {"E1_GOTOF_CONTEXT", "Through the middle gate"},
                  {"E1_GOTOE4_CONTEXT", "Through the right gate"},
                  {"E1_GOTOE5_CONTEXT", "Through the lianas"},
                  {"E1_S_NOTE_TRACE", "Small footprints before the middle gate."}};
    // The value is the id of a text, not the text itself, and has to match the row in textIds
    // above. It is appended because AddAnimalHeads has already put its values in the same list.
    e1.variables.push_back({"LocationStartHint", "E1_START_HINT"});
    return e1;
}

// Builds the stream scene. Here the clips are assigned first and the animal heads appended
// afterwards, the reverse of E1; moving AddAnimalHeads above the assignment would erase the heads
// while their count stayed in the variables.
ChapterScene SceneE2() {
    ChapterScene e2{"properties/SceneE2.xml", "E2", "properties/localized/E2.xml", "MacroE2"};
    // The balance's four pictures and two ropes, the rock's five sizes, the
    // spark of the last blow and the root.
    e2.clips = {{ChapterElement::Image, "_root.Balance1", 520, 380, true, 160, 120, {}, "Balance"},
                {ChapterElement::Image, "_root.Balance2", 520, 380, false, 160, 120, {}, "Balance"},
                {ChapterElement::Image, "_root.Balance3", 520, 380, false, 160, 120, {}, "Balance"},
                {ChapterElement::Image, "_root.Balance4", 520, 360, false, 160, 120, {}, "Balance"},
                {ChapterElement::Image, "_root.Rope3", 520, 260, false, 20, 120, {}, "Rope"},
                {ChapterElement::Image, "_root.Rope4", 520, 260, false, 20, 120, {}, "Rope"},
                {ChapterElement::Clip, "_root.BetterRock", 520, 340},
                {ChapterElement::Image, "_root.RootImg", 220, 640, true, 160, 60, {}, "Root"}};
    // The five rocks lie on the same point and shrink with n, keeping a 3 to 2 shape: Rock1 is 54
    // by 36, Rock3 is 42 by 28 and Rock5 is 30 by 20. All start hidden. The formula reaches zero
    // at n = 10, so it cannot be stretched to that many sizes.
    for (int n = 1; n <= 5; ++n)
        e2.clips.push_back({ChapterElement::Image, "_root.Rock" + std::to_string(n), 520, 340, false, 60 - 6 * n,
                            40 - 4 * n, {}, "Rock"});
    AddTexts(e2, {{"ScaleOkHint1", "The pan hangs on the balance."},
                  {"BalanceHint2", "Something heavy belongs on the pan."},
                  {"NoScaleHint", "The balance has no pan for the rock."},
                  {"TooHeavyHint", "The rock is still too heavy."},
                  {"BalanceHammerWarning1", "There is nothing to shape on the balance."},
                  {"WeightOkHint", "Now the stone has the right weight."},
                  {"BowlWaterHint1", "The bowl is full of water."},
                  {"RootUseles", "Nothing more to cut here."},
                  {"RimHint1", "Someone knelt here to drink."},
                  {"MacheteTreeWarning", "No need to cut the tree."},
                  {"HammerRootWarning", "The hammer will not cut the root."},
                  {"ScaleStreamWarning", "The pan holds no water."},
                  {"StatuteStreamWarning", "The statue needs no washing."},
                  {"MacheteBalanceWarning", "Cutting the balance would break it."},
                  {"StatuteBalanceWarning", "The statue does not belong on the balance."}});
    e2.textIds = {{"E2_S_NOTE_OBS_1", "Knee prints on the rim of the stream."}};
    AddAnimalHeads(e2, 2);
    // The rocks keep names that begin with E1, but their definitions begin with E2, so their
    // descriptions stay separate from those of the rocks in E1 that bear the same names.
    e2.objects = {
        // The balance's stages are its pictures; the rock's sizes lie on them.
        {"E2Balance", "E2BalanceDef", "_root", 520, 360, 180, 160, "Balance", false},
        {"E2Root", "E2RootDef", "_root", 220, 640, 160, 60, "Root", false},
        {"E2Tree", "E2TreeDef", "_root", 860, 300, 140, 320, "Tree"},
        {"E2Stream", "E2StreamDef", "_root", 400, 560, 300, 80, "Stream"},
        {"E2Rim", "E2RimDef", "_root", 700, 620, 120, 50, "Rim of the stream"},
        {"E1Rock01", "E2Rock01Def", "_root", 160, 480, 60, 40, "Rock"},
        {"E1Rock02", "E2Rock02Def", "_root", 260, 500, 60, 40, "Rock"},
        {"E1Rock03", "E2Rock03Def", "_root", 360, 480, 60, 40, "Rock"},
    };
    // Has to follow the assignment of the objects above, which would otherwise discard the way
    // back.
    AddWayBack(e2);
    AddRow(e2, {{"Hammer", "Hammer", "Hammer"}, {"Hat", "Hat", "Hat"}}, 560, 656, 230);
    // BetterRock and Rock are two items of the one type Rock. Their names differ, so each gets its
    // own definition, BetterRockDef and RockDef, and its own words.
    AddMadeItems(e2, {{"BetterRock", "Rock", "Sharp rock"},
                      {"BowlWater", "BowlWater", "Full bowl"},
                      {"RootStick", "RootStick", "Root club"},
                      {"Rock", "Rock", "Rock"}});
    return e2;
}

// Builds the statues' scene around nested clips. S1 and S2 are placed on the screen, and the
// pictures and gifts under them use offsets from their parent: the hat at 0, -130 under S2, which
// stands at 774, 330, comes out at 774, 200. Moving S1 or S2 therefore carries its gifts along,
// but not the smoke clips, which hang on _root.
ChapterScene SceneE3() {
    ChapterScene e3{"properties/SceneE3.xml", "E3", "properties/localized/E3.xml", "MacroE3"};
    // The statues with their gifts' faders, the table's three parts, and the
    // smoke the table's opening raises.
    // The statues' pictures lie under the gifts the chapter fades in on them.
    e3.clips = {{ChapterElement::Clip, "_root.S1", 250, 330},
                {ChapterElement::Clip, "_root.S2", 774, 330},
                {ChapterElement::Image, "_root.S1.Statue1Img", 0, 0, true, 140, 300, {}, "Statue holding out a hand"},
                {ChapterElement::Image, "_root.S2.Statue2Img", 0, 0, true, 140, 300, {}, "Statue of a tall man"},
                {ChapterElement::State, "_root.S1.StatueHand", 40, -40, false, 56, 56, {}, "Statuette"},
                {ChapterElement::State, "_root.S1.StatueBowl", -40, 50, false, 64, 40, {}, "Full bowl"},
                {ChapterElement::State, "_root.S2.StatueHat", 0, -130, false, 70, 36, {}, "Hat"},
                {ChapterElement::State, "_root.S2.StatueFruits", 40, 55, false, 60, 50, {}, "Fruits"},
                {ChapterElement::Image, "_root.TableLeft", 432, 520, true, 80, 40, {}, "Left of the table"},
                {ChapterElement::Image, "_root.TableRight", 592, 520, true, 80, 40, {}, "Right of the table"},
                {ChapterElement::Clip, "_root.TableCenter", 512, 520},
                {ChapterElement::Particle, "_root.Stat1Smoke", 250, 480, false},
                {ChapterElement::Particle, "_root.Stat2Smoke", 774, 480, false},
                {ChapterElement::Particle, "_root.Stat1SmokeB", 250, 200, false},
                {ChapterElement::Particle, "_root.Stat2SmokeB", 774, 200, false}};
    // The two statues hang on S1 and S2 at 0, 0, so they stay on their pictures when those clips
    // move. The cabinet and the pedestal are placed on the screen directly.
    e3.objects = {
        {"E3Statute1", "E3Statute1Def", "_root.S1", 0, 0, 140, 300, "Statue holding out a hand", false},
        {"E3Statute2", "E3Statute2Def", "_root.S2", 0, 0, 140, 300, "Statue of a tall man", false},
        {"E3Cabinet", "E3CabinetDef", "_root", 512, 250, 160, 180, "Cabinet"},
        {"E3Pedestal", "E3PedestalDef", "_root", 512, 580, 200, 60, "Pedestal"},
    };
    AddTexts(e3, {{"MachetePedestalWarning", "The machete cannot cut stone."},
                  {"StatutePedestalWarning", "The statue does not fit the pedestal."},
                  {"HammerCabinetWarning", "The cabinet would break."},
                  {"MacheteCabinetWarning", "The machete will not open it."},
                  {"AxeCabinetWarning", "The axe would break it."},
                  {"EmptyBowlWarning", "The bowl is empty."},
                  {"WrongMatchWarning", "That belongs to the other statue."},
                  {"HammerStatuteWarning", "The statue would break."},
                  {"MacheteStatuteWarning", "The machete cannot cut stone."},
                  {"FruitsStatuteWarning", "The statue does not want the fruits."},
                  {"WaterStatuteBWarning", "The other statue wants water."},
                  {"StatuteHint2", "The statue wants one more gift."},
                  {"HatOkHint1", "The hat fits the statue."},
                  {"PedestalHint1", "The table opened a little."},
                  {"PedestalHint2", "The table's centre has risen."},
                  {"CabinetObservation", "Carvings of animals cover the cabinet."}});
    e3.textIds = {{"E3_S_NOTE_OBS_1", "Animals carved on the cabinet of the statues."}};
    // Each gift raises a puff of smoke where it lands: drawn over the whole
    // screen, it must die away, unlike the statues' own smoke in the scene.
    for (const char* gift : {"StatuteParticleEffect", "BowlParticleEffect", "HatParticleEffect", "FruitsParticleEffect"})
        e3.variables.push_back({gift, "PARTICLE_E3_GIFT_SMOKE"});
    AddWayBack(e3);
    // The figure hangs on the table's centre clip at 0, 0, so it goes wherever that clip goes.
    // This assignment comes before AddRow and AddMadeItems, which append to the same list.
    e3.items = {{"Figure", "Figure", "FigureDef", "_root.TableCenter", 0, 0, "Figure"}};
    // With a single item the step is never used to place anything, so 0 does no harm; a second
    // item would need a real step or it would land on the first.
    AddRow(e3, {{"Bowl", "Bowl", "Bowl"}}, 900, 520, 0);
    AddMadeItems(e3, {{"Fruits", "Fruits", "Fruits"}, {"BowlWater", "BowlWater", "Full bowl"}});
    return e3;
}

// Builds the search scene with the shelves. Its animals are generated kind by kind, and the same
// loop writes the list's text for each kind, so a kind cannot get items without a line in the
// list.
ChapterScene SceneE4() {
    ChapterScene e4{"properties/SceneE4.xml", "E4", "properties/localized/E4.xml", "MacroE4"};
    // The figure on the shelves, the postument's two parts, the axe's sign and glow.
    e4.clips = {{ChapterElement::Clip, "_root.List", 157, 700},
                {ChapterElement::Lit, "_root.Figure", 512, 300, false, 40, 60},
                {ChapterElement::Lit, "_root.Postument1", 470, 560, true, 80, 60},
                {ChapterElement::Lit, "_root.Postument2", 554, 560, true, 80, 60},
                {ChapterElement::Clip, "_root.AxeSign", 512, 520},
                {ChapterElement::Fader, "_root.AxeGlow", 512, 560, false, 120, 60}};
    e4.objects = {{"E4StoneShelf1", "E4StoneShelf1Def", "_root", 300, 300, 160, 80, "Stone shelf"},
                  {"E4StoneShelf2", "E4StoneShelf2Def", "_root", 724, 300, 160, 80, "Stone shelf"}};
    AddTexts(e4, {{"MacheteShelf1Warning", "The machete cannot cut stone."},
                  {"StartHOHint", "The shelf takes the figure. Find the animals of the carvings."}});
    AddWayBack(e4);
    // Counts the kinds so that each row can be shifted from the one before; it is the only thing
    // the loop carries from one kind to the next.
    int row = 0;
    for (const char* type : {"Bat", "Bird", "Spider", "Snake"}) {
        std::vector<RowItem> animals;
        // Gives Bat1, Bat2, Bat3 and so on: the names are distinct, while the type and the label
        // are the bare word shared by the three.
        for (int n = 1; n <= 3; ++n) animals.push_back({type + std::to_string(n), type, type});
        // Each row starts 40 further right and 50 lower: the bats are at x 180, 440 and 700 on y
        // 370, and the snakes, with row 3, at 300, 560 and 820 on y 520. The shift keeps the rows
        // from lining up in plain columns.
        AddRow(e4, animals, 180 + 40 * row, 370 + 50 * row, 260);
        // Makes HO_Bat with the id E4_HO_Bat and the words "Bats", the same id pattern AddTexts
        // uses. The plural is a bare "s", which suits these four words; a kind with an irregular
        // plural would need its own text.
        e4.texts.push_back({std::string("HO_") + type, std::string("E4_HO_") + type, std::string(type) + "s"});
        ++row;
    }
    // The axe the postument gives lies at its own clip.
    e4.items.push_back({"Axe", "Axe", "AxeDef", "_root", 600, 640, "Axe"});
    return e4;
}

// Builds the coloured search scene. It works like E4, but each kind also brings its own words and
// a colour, so the kinds come from a small table instead of a list of names.
ChapterScene SceneE5() {
    // The group is MacroE5_HO, not MacroE5, and must be spelt the same here and in the chapter's
    // table of atlas lists.
    ChapterScene e5{"properties/SceneE5.xml", "E5", "properties/localized/E5.xml", "MacroE5_HO"};
    e5.clips = {{ChapterElement::Clip, "_root.List", 157, 700}};
    AddWayBack(e5);
    // Each kind's things are painted in the colour its line names.
    struct Kind {
        const char* type;
        const char* text;
        std::uint32_t colour;
        // The loop below reads four names for each kind. A row given fewer would leave null
        // pointers here, and making a std::string from null is undefined behaviour.
        const char* things[4];
    };
    const Kind kinds[] = {
        {"R", "Red things", 0xFFE02818, {"Red flower", "Red berry", "Red quill", "Red shell"}},
        {"RR", "Dark red things", 0xFF781018, {"Dark red", "Dark red", "Dark red", "Dark red"}},
        {"G", "Green things", 0xFF28B038, {"Green frog", "Green leaf", "Green bug", "Green pod"}},
        {"Y", "Yellow things", 0xFFF0D020, {"Yellow", "Yellow fig", "Yellow", "Yellow"}}};
    int row = 0;
    // The names are bound by position, in the order the fields are declared in Kind. Reordering
    // the fields means changing this line too; type and text have the same type, so swapping them
    // would still compile.
    for (const auto& [type, text, colour, names] : kinds) {
        std::vector<RowItem> things;
        // Items are numbered from 1 and the names array from 0, hence n - 1. The kinds R and RR
        // stay apart because the number follows the whole type: R1 to R4 and RR1 to RR4.
        for (int n = 1; n <= 4; ++n) things.push_back({type + std::to_string(n), type, names[n - 1], colour});
        // The rows are 120 apart and each starts 30 further right: the red things run from 200 to
        // 800 on y 160, and the yellow ones, with row 3, from 290 to 890 on y 520.
        AddRow(e5, things, 200 + 30 * row, 160 + 120 * row, 200);
        e5.texts.push_back({std::string("HO_") + type, std::string("E5_HO_") + type, text});
        ++row;
    }
    AddMadeItems(e5, {{"Fruits", "Fruits", "Fruits"}});
    e5.textIds = {{"E5_START_HINT", "Find the coloured things hidden among the leaves."}};
    // As in E1, this holds the id of the hint; the words are in textIds just above.
    e5.variables.push_back({"LocationStartHint", "E5_START_HINT"});
    return e5;
}

// A critical-moment scene: one labelled panel, shown for three seconds.
SceneFile CriticalMoment(const std::string& path, const std::string& picture) {
    // The picture is the id of an image resource, not a file path, and is put between quotes in
    // the clip's attributes. The panel stands at 512, 384, the middle of a 1024 by 768 screen.
    return {path,
            {{ClipKind::Image, "Picture", 512, 384, "Path=\"" + picture + "\""}},
            {{"DisplayTime", "3"}}};
}

// Builds the cutscene as one frame: the background image comes first among its children and the
// two lines of text follow. The words themselves are among E1's texts.
CutsceneFile Cutscene4() {
    CutsceneRow frame{"frame", "", {{"image", "name=\"IMAGE_CUTSCENE4_BACKGROUND\""}}};
    // One delay for each line of text, read by n - 1 in the loop below. A third line needs a third
    // entry here, or the loop would read past the end of the array.
    const char* const delays[] = {"0.2", "0.8"};
    // The lines fall 100 apart: the first at y 340 with delay 0.2, the second at y 440 with delay
    // 0.8. L#CUTSCENE4_TEXT1 is built from the same n, so the ids among E1's texts must go on
    // being numbered from 1.
    for (int n = 1; n <= 2; ++n)
        frame.children.push_back({"text", "sText=\"L#CUTSCENE4_TEXT" + std::to_string(n) + "\" positionX=\"512\" positionY=\"" +
                                              std::to_string(240 + 100 * n) +
                                              "\" darkBackground=\"true\" wordWrap=\"800\" delay=\"" + delays[n - 1] +
                                              "\" fadingTime=\"0.5\" time=\"2\""});
    return {"properties/Cutscenes/Cutscene4.xml", {{"defaults", "frameTime=\"3\""}, frame}};
}

}  // namespace

// Works in two stages. The table gathers what ChapterContent can turn into files by itself, the
// five scenes among them; the set it returns is then patched with what the table does not
// describe, such as the heads' shift, the extra pictures and particles, the second critical moment
// and the cutscene.
ContentSet ChapterEContent() {
    // The group names in this list are the ones the scenes name as their own and the ones the
    // section ids are compared with further down, so renaming a group means changing all of those
    // places.
    ChapterTable table{"E",
                       "properties/LocationEResources.xml",
                       {{"MacroE1", "properties/atlases/Location_E1_atlas.xml"},
                        {"MacroE2", "properties/atlases/Location_E2_atlas.xml"},
                        {"MacroE3", "properties/atlases/Location_E3_atlas.xml"},
                        {"MacroE4", "properties/atlases/Location_E4_atlas.xml"},
                        {"MacroE5_HO", "properties/atlases/Location_E5_atlas.xml"},
                        {"Cutscene4", "properties/atlases/Cutscene4_atlas.xml"}},
                       {SceneE1(), SceneE2(), SceneE3(), SceneE4(), SceneE5()}};
    table.sounds = {{"SND_E2_WATER", "Water", Wave::Sine, 150, 1500},
                    {"SND_COMMON_STONE_MOVE", "StoneMove", Wave::Sine, 90, 600},
                    {"SND_COMMON_LIANAS_CUT", "LianasCut", Wave::Chirp, 900, 200},
                    {"SND_COMMON_ROOT_CUT", "RootCut", Wave::Chirp, 600, 200},
                    {"SND_COMMON_ROOT_CUT_LAST", "RootCutLast", Wave::Chirp, 500, 300},
                    {"SND_COMMON_BRANCH_FILL", "BranchFill", Wave::Chirp, 700, 200},
                    {"SND_E_ITEM_USED", "ItemUsed", Wave::Sine, 660, 150},
                    {"SND_E_WATERSPLASH", "WaterSplash", Wave::Chirp, 1200, 250},
                    {"SND_COMMON_AXE", "Axe", Wave::Chirp, 400, 250},
                    {"SND_COMMON_FRUIT_PICKUP", "FruitPickup", Wave::Sine, 880, 150}};
    // The first critical moment; the second is added below with its own picture.
    table.majorHint = {"properties/CryticMoments/E1.xml", "The stone button holds: the three gates glow", 3};
    table.music = {{"TLocationE", "MUSIC_E", "LocationE"}, {"Cutscene4", "MUSIC_CUTSCENE4", "Cutscene4"}};
    // The table has to be filled in before this call, its sounds, critical moment and music
    // included. From here on additions go straight into the set.
    ContentSet set = ChapterContent(table);

    // The gates' glow faders share the name "Fader".
    for (SceneFile& scene : set.scenes) RestorePlainNames(scene.clips);
    // The heads slide this far and back.
    for (SceneFile& scene : set.scenes)
        if (scene.path == "properties/SceneE1.xml" || scene.path == "properties/SceneE2.xml")
            scene.structs.push_back({"AnimalHeadsShift", {{"x", "0"}, {"y", "-30"}}});

    // The path ties this picture to its resource row below, and that row's id, IMAGE_E_AXEHINT,
    // ties it to the second critical moment. All three have to agree.
    set.images.push_back({"images/chapterE/AxeHint.png", 600, 400, Fill::Frame, 0xFF203020, 0xFF80A080,
                          "The axe can cut the big root"});
    set.images.push_back({"images/chapterE/Cutscene4.png", 1024, 768, Fill::Gradient, 0xFF081008, 0xFF204010, ""});
    for (ResourceListFile& list : set.resourceLists) {
        // The set holds its resource lists in a vector, so the chapter's own one is found by its
        // path and the others are left as they are.
        if (list.path != table.resourceList) continue;
        // The sections are matched by id, and nothing reports a miss: if the group were renamed,
        // the loop would pass over the sections and the resources would simply not be added.
        for (ResourceSection& section : list.sections)
            if (section.id == "MacroE4") {
                section.resources.push_back({ResourceKind::Image, "IMAGE_E_AXEHINT", "images/chapterE/AxeHint.png", ""});
                // The file named here is described by a particle row near the end of this
                // function, and the two paths must stay equal.
                section.resources.push_back({ResourceKind::Particle, "COMMON_SIGN_SPARKLE",
                                             "particles/chapterE/SignSparkle.xml", ""});
            }
        // PARTICLE_E3_GIFT_SMOKE is the value SceneE3 gives to its four gift variables, so the id
        // must match there, and the resource goes into that scene's own group.
        for (ResourceSection& section : list.sections)
            if (section.id == "MacroE3")
                section.resources.push_back({ResourceKind::Particle, "PARTICLE_E3_GIFT_SMOKE",
                                             "particles/chapterE/GiftSmoke.xml", ""});
        for (ResourceSection& section : list.sections)
            if (section.id == "MacroE2")
                section.resources.push_back({ResourceKind::Particle, "PARTICLE_DORVEL_E_HAMMER",
                                             "particles/chapterE/Hammer.xml", ""});
        // The cutscene gets a section of its own with its background, under the id its frame asks
        // for. It is added after the loops over the sections have ended, since growing the vector
        // inside one of them would invalidate the iteration.
        list.sections.push_back({"Cutscene4",
                                 {{ResourceKind::Image, "IMAGE_CUTSCENE4_BACKGROUND", "images/chapterE/Cutscene4.png",
                                   ""}}});
    }
    // The spark of a hammer blow.
    set.particles.push_back({"particles/chapterE/Hammer.xml", "../Spark.png", 60, 0.4f, 0.2f, 0.5f, 0.0f, 6.3f, 60.0f,
                             140.0f, 0.5f, 0.1f, 0xFFFFE080, 0x00FF8020, true});
    // A gift's puff of smoke: the emitter runs 1.2 s, its particles live at most 1 s.
    set.particles.push_back({"particles/chapterE/GiftSmoke.xml", "../Spark.png", 40, 1.2f, 0.5f, 1.0f, 0.0f, 1.2f, 30.0f,
                             70.0f, 0.6f, 0.2f, 0xFFE0E0D0, 0x00A0A090, true});
    // The sparkle over the axe's sign.
    set.particles.push_back({"particles/chapterE/SignSparkle.xml", "../Spark.png", 40, 1.0f, 0.4f, 0.9f, 0.0f, 6.28f,
                             30.0f, 80.0f, 0.6f, 0.2f, 0xFFFFE080, 0x00FFE080, true});
    // The first critical moment goes through the table's majorHint; this one is added as a
    // finished scene because it shows the axe's picture registered above. The second argument is
    // that resource's id.
    set.scenes.push_back(CriticalMoment("properties/CryticMoments/E2.xml", "IMAGE_E_AXEHINT"));
    // The cutscene's group has no item icons: its atlas list is empty.
    set.atlasSets.push_back({"properties/atlases/Cutscene4_atlas.xml", {}});
    set.cutscenes.push_back(Cutscene4());
    return set;
}

}  // namespace Placeholders
