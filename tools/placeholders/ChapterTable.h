#pragma once
// A chapter's content as one short row per thing its code looks up: scene
// objects, items, slots, hot spots, exits, clips, pictures, faders and
// particles by dotted path, scene texts, text ids, sounds, groups with their
// atlas lists, the major-hint scene and music sets. ChapterContent turns a
// table into the rows of a ContentSet: scenes with description structs,
// labelled pictures, sounds, the resource and atlas lists, string tables and
// the set list's entries.
//
// Names: a row's resource id is IMAGE_, SND_ or PARTICLE_ followed by the
// scene's key and the row's name in capitals ("A", "wallRuins" ->
// IMAGE_A_WALLRUINS); its file lies under images/chapter<key>/. The texts
// of an object's description are "<KEY>_<NAME>_CONTEXT" and "..._HINT".
#include "ContentTables.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Placeholders {

// A clickable object: the clip "<parent>.<name>" at (x, y), its labelled
// picture just before it, and the description struct `definition` (hint and
// context texts, size, click sound). The context is the words a player reads
// on its hover text and picture: an object without them fails. An object
// whose states the scene's own pictures show (a balance in its stages, a
// doormat lying and turned over, roots the chapter hides once cut) has no
// picture of its own: `picture` false. One that comes into being later in the
// chapter (K1's essences) has its picture hidden until the chapter shows the
// clip "<parent>.<name>Picture": `pictureShown` false.
struct ChapterObject {
    std::string name;
    std::string definition;
    std::string parent;
    int x;
    int y;
    int width;
    int height;
    std::string context = {};
    bool picture = true;
    bool pictureShown = true;
};

// An item made by name: the description struct `definition` with its scene
// and bar pictures and the chapter's pick, drop and gather sounds. Several
// items may share a definition. With a parent the item also lies in the
// scene: an empty clip "<parent>.<name>" at (x, y). The label is the word a
// player reads on its hover text and pictures: an item without one fails.
struct ChapterItem {
    std::string name;
    std::string type;
    std::string definition;
    std::string parent = {};
    int x = 0;
    int y = 0;
    std::string label = {};
    // The colour its pictures are painted in, 0xAARRGGBB; 0: one picked from its id.
    std::uint32_t colour = 0;
};

// An item slot: the clip "<parent>.<name>" and its slot description struct.
// A slot without a context (its hover text) fails.
struct ChapterSlot {
    std::string name;
    std::string definition;
    std::string parent;
    int x;
    int y;
    int width;
    int height;
    std::string context = {};
};

// A hot spot's placeholder "_root.<name>". kind "Minigame" makes a minigame
// hot spot facing `direction` (0 to 3), any other kind a location hot spot
// whose indicator is the library clip of that name ("ArrowL").
struct ChapterHotSpot {
    std::string name;
    std::string kind;
    int x;
    int y;
    int direction = 0;
};

// An exit: a clip under "_root" whose "OVER" and "OUT" states the pointer
// switches, and the description struct `definition` with its hover text
// `context` (an exit without one fails).
struct ChapterExit {
    std::string name;
    std::string definition;
    int x;
    int y;
    int width = 64;
    int height = 64;
    std::string context = {};
};

enum class ChapterElement {
    Clip,      // an empty clip
    Image,     // a labelled picture ("ImageEx")
    Fader,     // a picture fading in and out for ever ("InfFader")
    FadeOut,   // a picture that stands until its fader is started, then fades out once ("InfFader")
    // A state the chapter reaches: hidden until its fader is started, then
    // faded in once within half a second and held at full strength
    // ("InfFader"). Its picture is an opaque panel, so that it hides the
    // picture of the state before, drawn under it, for good.
    State,
    // A state shown by a glow of its own, not a panel (lit eyes, a pressed
    // button's light): hidden until started, faded in once and held; a
    // chapter may fade it out once again. Labelled like a fader.
    Lit,
    Particle,  // a particle effect of its own description file
    Bezier     // a Bezier path through `points` (scene coordinates), 1 s long
};

// A clip, picture, fader or particle by dotted path ("_root.tent.birdsL"),
// shown or hidden; pictures take the size and are labelled with `label` (a
// picture, state or fade-out without one fails); a fader is labelled only
// with its `label` (a glow). A picture that stands for a state the chapter
// shows in place of another (`opaque`) is an opaque panel hiding what lies
// under it.
struct ChapterClip {
    ChapterElement kind;
    std::string path;
    int x;
    int y;
    bool shown = true;
    int width = 96;
    int height = 96;
    std::vector<std::pair<int, int>> points = {};  // a Bezier path's points
    std::string label = {};
    bool opaque = false;  // an Image painted as an opaque panel (a State always is)
};

// A scene text: the string variable `variable` holds "L#<id>", and the id's
// text joins the scene's string table.
struct ChapterText {
    std::string variable;
    std::string id;
    std::string text;
};

struct ChapterScene {
    std::string path;         // "properties/SceneA.xml"
    std::string key;          // "A": the scene's part of ids and picture names
    std::string stringTable;  // where its texts go ("properties/localized/A.xml")
    std::string group = {};   // the resource group of its rows; empty: the table's first
    std::vector<ChapterClip> clips = {};
    std::vector<ChapterObject> objects = {};
    std::vector<ChapterItem> items = {};
    std::vector<ChapterSlot> slots = {};
    std::vector<ChapterExit> exits = {};
    std::vector<ChapterHotSpot> hotSpots = {};
    std::vector<ChapterText> texts = {};
    std::vector<TextRow> textIds = {};           // texts looked up by id alone
    std::vector<VariableRow> variables = {};     // further scene variables, as they stand
    bool hud = true;  // the clips "Items", "Picked", "Inventory" and "Menu" the set-up replaces, last
};

// A sound of the chapter: sounds/chapter<key>/<file>.ogg under `id`.
struct ChapterSound {
    std::string id;
    std::string file;
    Wave wave = Wave::Sine;
    int frequency = 440;
    int lengthMs = 200;
};

// A resource group the chapter loads and its atlas list. A group that gets
// rows is written as a section of the chapter's resource list, and its atlas
// list packs its item icons; a group without rows comes from elsewhere.
struct ChapterGroup {
    std::string name;
    std::string atlasList;  // empty: none
};

// The scene the major-hint screen shows: a labelled panel for DisplayTime seconds.
struct ChapterMajorHint {
    std::string path;  // empty: none
    std::string label;
    float displayTime = 3;
};

// A music set of the set list: the track music/<file>.ogg, played between
// `minRepeats` and `maxRepeats` times in a row.
struct ChapterMusic {
    std::string set;  // the set's name: the location's class name
    std::string track;
    std::string file;
    int minRepeats = 1;
    int maxRepeats = 2;
};

struct ChapterTable {
    std::string key;           // "A": the chapter's part of shared ids and its folders
    std::string resourceList;  // "properties/LocationAResources.xml"
    std::vector<ChapterGroup> groups;
    std::vector<ChapterScene> scenes;
    std::vector<ChapterSound> sounds = {};
    ChapterMajorHint majorHint = {};
    std::vector<ChapterMusic> music = {};
};

// One find of a chapter's hidden-object scene: its kind, the list's text id
// for it and its place.
struct HiddenFind {
    const char* type;
    const char* name;
    int x;
    int y;
};

// A hidden-object scene without the HUD: the menu, items and list clips, one
// item "Element<n>" per find and the list's variables (names, kinds, count,
// three to a column).
ChapterScene HiddenObjectScene(ChapterScene search, const std::vector<HiddenFind>& finds);

// The set list every music set is read from; a chapter's sets join it.
constexpr const char* kSetListPath = "properties/SetList.xml";

// The table's content. Throws std::runtime_error naming the table and the
// row for a row that repeats a clip path, a resource id or a text id, an
// unknown group, an empty name, and a thing a player sees that the table
// gives no words: no word is made from a name the code finds things by.
ContentSet ChapterContent(const ChapterTable& table);

// Scene files, string tables and resource lists that several sets write to
// one path (the set list, a shared text table) become one file: the first
// set keeps it with every later set's rows appended in set order.
void MergeSharedFiles(std::vector<ContentSet>& sets);

// Rows of one clip name under several parents ("_root.Face4.red1" and
// "_root.Face2.red1") would share their pictures' ids: such a row is named
// UniqueName(parent, name), and RestorePlainNames gives the built scene's
// clips their plain names back.
std::string UniqueName(const std::string& parent, const std::string& name);
void RestorePlainNames(std::vector<ClipRow>& rows);

// A second object of a description another object row made: its clip and
// picture, the row's clip name and the description's struct being enough.
// The picture reads `label`, the words of the description it shares.
void AddPlainObject(ChapterScene& scene, const std::string& name, int x, int y, int width, int height,
                    const std::string& label);

}  // namespace Placeholders
