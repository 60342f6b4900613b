// Chapter J, the square of twelve statues: J1 with the gate, its two
// pictures and hot spot, three reliefs, the child trace and its picture, the
// twelve statues with their texts, the ten pieces lying between them, the
// faders of the set pieces and of the statues' colours; the search behind
// the gate; the texts, the critical-moment scene, the sounds, the particle
// of a piece set, the groups with their atlas lists and the music set.
#include "ChapterTable.h"
#include "ContentTables.h"

#include <cctype>
#include <string>

namespace Placeholders {

namespace {

// The statues in two rows of six; the pieces lie in the gaps between them.
int StatueX(int n) { return 100 + 164 * ((n - 1) % 6); }
int StatueY(int n) { return n <= 6 ? 330 : 500; }
// The statue each piece belongs to.
constexpr int kPieceStatue[10] = {1, 3, 2, 3, 4, 5, 6, 2, 7, 1};

ChapterScene SceneJ1() {
    ChapterScene j1{"properties/SceneJ1.xml", "J1", "properties/localized/J1.xml", "MacroJGame"};
    j1.clips = {{ChapterElement::Image, "_root.Gate2", 512, 170, true, 160, 200, {}, "Gate"},
                {ChapterElement::State, "_root.Gate1", 512, 170, false, 160, 200, {}, "The gate, lifted"},
                {ChapterElement::Fader, "_root.ChildrenTraceImg", 940, 200, false, 80, 80}};
    // The statues' pictures, under the pieces set into them and their colours.
    for (int n = 1; n <= 12; ++n)
        j1.clips.push_back({ChapterElement::Image, "_root.Statue" + std::to_string(n), StatueX(n), StatueY(n), true,
                            70, 110, {}, "A statue"});
    for (int k = 1; k <= 10; ++k) {
        const int statue = kPieceStatue[k - 1];
        j1.clips.push_back({ChapterElement::State, "_root.PieceEnd" + std::to_string(k), StatueX(statue) - 12 + 24 * (k % 2),
                            StatueY(statue) - 30, false, 24, 24, {}, "Piece"});
    }
    for (int s = 0; s < 7; ++s)
        j1.clips.push_back({ChapterElement::State, "_root.Color" + std::to_string(s), StatueX(s + 1), StatueY(s + 1) + 36,
                            false, 60, 40, {}, "Colours"});
    j1.objects = {
        {"J1Relief1", "J1Relief1Def", "_root", 225, 90, 90, 70, "A relief of a river"},
        {"J1Relief2", "J1Relief2Def", "_root", 335, 90, 120, 70, "A relief of a mountain"},
        {"J1Relief3", "J1Relief3Def", "_root", 760, 90, 90, 70, "A relief of the sun"},
        {"J1Gate", "J1GateDef", "_root", 512, 170, 160, 200, "A heavy stone gate", false},
        {"J1Trace", "J1TraceDef", "_root", 935, 200, 100, 60, "Something in the grass"},
    };
    // A statue's hover text tells whether pieces are missing; the chapter
    // changes it as the last one is set.
    for (int n = 1; n <= 12; ++n) {
        const std::string name = "J1Statute" + std::to_string(n);
        j1.objects.push_back({name, name + "Def", "_root", StatueX(n), StatueY(n), 70, 110,
                              n <= 7 ? "A statue with pieces missing" : "A whole statue", false});
    }
    j1.items.push_back({"Machete", "Machete", "MacheteDef", "", 0, 0, "Machete"});
    // Each piece is named for the statue it belongs to (kPieceStatue), as
    // the statues' observations describe them.
    const char* const pieces[10] = {"Shield", "Mask",   "Flowers", "Staff",
                                    "Bow",     "Crown",  "Sceptre",  "Bracelet",
                                    "Child's toy",      "Helmet"};
    for (int k = 1; k <= 10; ++k) {
        const std::string name = "Piece" + std::to_string(k);
        j1.items.push_back(
            {name, "Piece", name + "Def", "_root", 182 + 164 * ((k - 1) % 5), k <= 5 ? 415 : 530, pieces[k - 1]});
    }
    // The labyrinth's marker stands beside the gate, clear of its words.
    j1.hotSpots = {{"Mini1", "Minigame", 650, 170, 0}};
    // A statue's click text as it stands: with its pieces missing, with one
    // of two pieces still missing (by that piece's number) and whole again.
    const char* const observations[12] = {
        "A warrior with a spear; his shield and his helmet are gone.",
        "A woman with a jar; her hands are empty and her wrist is bare.",
        "A priest with a raised arm; his face is worn and his staff is gone.",
        "A hunter whose bow has broken off.",
        "A dancer without her crown.",
        "A king missing his sceptre.",
        "A child whose toy has fallen away.",
        "An old man leaning on his staff.",
        "A fisherman holding a net.",
        "A potter at his wheel.",
        "A musician with a flute.",
        "A sleeping dog at a man's feet."};
    for (int n = 1; n <= 12; ++n)
        j1.texts.push_back({"Observation" + std::to_string(n), "J1_OBSERVATION_" + std::to_string(n), observations[n - 1]});
    struct StatueState {
        int statue;
        const char* state;
        const char* text;
    };
    const StatueState states[] = {
        {1, "Missing1", "A warrior with a spear and his helmet; his shield is gone."},
        {1, "Missing10", "A warrior with a spear and his shield; his helmet is gone."},
        {1, "Whole", "A warrior with his spear, his shield and his helmet."},
        {2, "Missing3", "A woman with a jar and a bracelet; her hands are empty."},
        {2, "Missing8", "A woman with a jar and flowers in her hands; her wrist is bare."},
        {2, "Whole", "A woman with a jar, flowers in her hands and a bracelet on her wrist."},
        {3, "Missing2", "A priest with a raised arm and his staff; his face is worn."},
        {3, "Missing4", "A priest with a raised arm and his mask on; his staff is gone."},
        {3, "Whole", "A priest with a raised arm, his mask on and his staff in hand."},
        {4, "Whole", "A hunter holding his bow."},
        {5, "Whole", "A dancer wearing her crown."},
        {6, "Whole", "A king holding his sceptre."},
        {7, "Whole", "A child holding a toy."}};
    for (const StatueState& row : states) {
        const std::string n = std::to_string(row.statue);
        std::string id = "J1_OBSERVATION_" + n + "_";
        for (const char* c = row.state; *c; ++c) id += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        j1.texts.push_back({"Observation" + n + row.state, id, row.text});
    }
    j1.texts.push_back({"Trace1Hint", "J1_TRACE_HINT", "A small sandal, left by the gate: the children passed here."});
    j1.texts.push_back({"MacheteGateWarning", "J1_MACHETE_GATE", "The machete is no use against a stone gate."});
    j1.texts.push_back({"MacheteStatuteWarning", "J1_MACHETE_STATUTE", "The machete would only chip the statue."});
    j1.texts.push_back({"WholeStatueContext", "J1_WHOLE_STATUE", "A whole statue"});
    // What a thing used where it does not belong answers.
    j1.texts.push_back({"DefaultCantUse", "J1_CANT_USE", "That does not belong here."});
    j1.textIds = {{"J1_START_HINT", "A square of twelve statues before a shut gate."},
                  {"J1_RELIEFS_HINT1", "The reliefs show the statues whole: each holds something in its hands."},
                  {"J1_OBS_NOTE_RELIEFS", "The reliefs show the statues as they once were."},
                  {"J_SignHint0", "A sandal by the gate"},
                  {"J_NOTE_TRACE_1", "A child's sandal lay by the gate of the square."}};
    for (int p = 1; p <= 6; ++p)
        j1.textIds.push_back({"J1_OBS_NOTE_" + std::to_string(p),
                              "Statues " + std::to_string(2 * p - 1) + " and " + std::to_string(2 * p) + " stand as a pair."});
    j1.variables = {{"LocationStartHint", "J1_START_HINT"}};
    return j1;
}

ChapterScene GateSearch() {
    ChapterScene search{"properties/SceneJ_HO.xml", "J_HO", "properties/localized/J1.xml", "MacroJ_HO"};
    search.textIds = {{"J_HO_MASK", "Mask"}, {"J_HO_COIN", "Coin"}, {"J_HO_FEATHER", "Feather"}};
    ChapterScene scene = HiddenObjectScene(std::move(search), {
        {"mask", "J_HO_MASK", 240, 280},
        {"coin", "J_HO_COIN", 720, 240},
        {"feather", "J_HO_FEATHER", 500, 500},
        {"coin", "J_HO_COIN", 880, 480},
    });
    scene.clips.push_back({ChapterElement::Clip, "_root.Picked", 0, 0});
    return scene;
}

}  // namespace

ContentSet ChapterJContent() {
    ChapterTable table{"J",
                       "properties/LocationJResources.xml",
                       {{"MacroJGame", "properties/atlases/Location_J_atlas.xml"},
                        {"MacroJ_HO", "properties/atlases/Location_J_HO.xml"}},
                       {SceneJ1(), GateSearch()}};
    table.sounds = {{"SND_MJ_PIECE_OK", "PieceOk", Wave::Chirp, 520, 250}};
    table.majorHint = {"properties/CryticMoments/J.xml", "All ten pieces are back: the gate stirs", 3};
    table.music = {{"TLocationJ", "MUSIC_J", "LocationJ"}};
    ContentSet set = ChapterContent(table);

    // The spark of a piece set into its statue.
    const std::string particle = "particles/chapterJ/ElementFit.xml";
    set.particles.push_back({particle, "../Spark.png", 80, 0.3f, 0.3f, 0.7f, 0.0f, 6.2f, 30.0f, 90.0f, 0.6f, 0.2f,
                             0xFFFFE0A0, 0x00FFC040, true});
    for (ResourceListFile& list : set.resourceLists) {
        if (list.path != table.resourceList) continue;
        for (ResourceSection& section : list.sections)
            if (section.id == "MacroJGame")
                section.resources.push_back({ResourceKind::Particle, "PAR_MACRO_J_ELEMENT_FIT", particle, ""});
    }
    return set;
}

}  // namespace Placeholders
