// The content of the demo room: a game screen with three clickable objects,
// the common resources every game screen looks up (bubble fonts, portrait,
// highlight, cursors, click and hint sounds, tap and observable effects) and
// the texts the room shows.
#include "ContentTables.h"

namespace Placeholders {
namespace {

// A clip element of any name, with its children.
ClipRow Element(const char* element, const char* name, float x, float y, std::string attributes,
                std::vector<ClipRow> children = {}) {
    // The element's tag goes last in the row, after the children, so rows of another kind can stop
    // earlier and leave both out. Attributes and children are taken by value and moved on. The
    // attribute text is not changed here, so the caller writes the quotes around each value.
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

// The description of a clickable object, as the room's scene holds it.
StructRow ObjectDescription(const char* name, const char* textKey, int width, int height, const char* clickSound) {
    // String table rows carry the key without the "L#" in front. With the textKey "DOOR" this
    // gives "L#DEMO_ROOM_DOOR", so a new object needs two rows in the string table:
    // DEMO_ROOM_DOOR_HINT and DEMO_ROOM_DOOR_CONTEXT in this example.
    const std::string key = std::string("L#DEMO_ROOM_") + textKey;
    // The name repeats that of the clip which the description belongs to, such as "Chest" in
    // RoomScene. Values of a struct are text, hence the conversion of the sizes: the chest's 160
    // and 112 become "160" and "112".
    return {name,
            {{"Hint", key + "_HINT"},
             {"Context", key + "_CONTEXT"},
             {"Width", std::to_string(width)},
             {"Height", std::to_string(height)},
             {"ClickSound", clickSound}}};
}

// A soft particle drifting up while it fades from `start` to `end`.
ParticleRow Effect(const char* path, float emission, float lifetime, std::uint32_t start, std::uint32_t end) {
    // The numbers between lifetime and start are fixed, so the effects built here differ only in
    // path, emission, lifetime and colours, and a change to one of these numbers reaches them all.
    // The picture is named without a folder; it is made as particles/Spark.png, beside the effect
    // files. The colours have their alpha first, and an end colour such as 0x00FFC040 lets the
    // particle vanish completely.
    return {path, "Spark.png", emission, lifetime, 0.4f, 0.9f, 0.0f, 1.2f, 30.0f, 80.0f, 0.6f, 0.2f,
            start, end, true};
}

// The description of an inventory item: its scene, bar and slot pictures.
StructRow ItemDescription(const char* name, const char* picture) {
    // One word gives the ids of both pictures and the text key. "KEY" leads to
    // IMAGE_DEMO_ROOM_KEY, IMAGE_DEMO_ROOM_KEY_ICON and L#DEMO_ROOM_KEY_CONTEXT, so a new item
    // needs two image rows in RoomResources and one context text.
    const std::string id = std::string("IMAGE_DEMO_ROOM_") + picture;
    // The bar and the slot share the icon, while the scene has a picture of its own. The three
    // sounds are the same for each item. Unlike an object's description this one holds neither a
    // hint nor a size.
    return {name,
            {{"Lay", id},
             {"Icon", id + "_ICON"},
             {"Tex", id + "_ICON"},
             {"PickSound", "SND_DEMO_ROOM_PICK"},
             {"DropSound", "SND_DEMO_ROOM_DROP"},
             {"GatherSound", "SND_DEMO_ROOM_GATHER"},
             {"Context", std::string("L#DEMO_ROOM_") + picture + "_CONTEXT"}}};
}

// One hover state of an exit or indicator: a clip holding its picture.
// Hovering shows and hides these clips; the "visible" of an image element
// would reach only its picture, which the clip's own switch never shows.
ClipRow HoverState(const char* name, const std::string& picture, bool shown) {
    // Without an attribute the clip is shown, so only the hidden state needs an entry. The picture
    // sits at 0, 0 within its clip, which puts both states of a pair on the same point. Pass true
    // for just one state of a pair, or both pictures start out on top of each other.
    return Element("clip", name, 0, 0, shown ? "" : "visible=\"0\"",
                   {Element("ImageEx", "Picture", 0, 0, "Path=\"" + picture + "\"")});
}

// An exit: a clip with an arrow shown while the pointer is over it (OVER)
// and a dim one otherwise (OUT).
ClipRow Exit(const char* name, float x, float y) {
    // The bright arrow belongs to the group CommonGame1 and the dim one to DemoRoom, so a scene
    // with such an exit needs the resources of both. The size of the exit is not set here: it
    // comes from the ObjectDescription of the same name, 64 by 64 for "Alcove", whatever the size
    // of the arrows.
    return Element("clip", name, x, y, "",
                   {HoverState("OVER", "IMAGE_ARROW", false), HoverState("OUT", "IMAGE_DEMO_ROOM_ARROW_DIM", true)});
}

// The rows of the group "CommonGame1", kept apart from the room's own so that other screens can
// use them without the room's pictures. A row only ties an id to a path and makes no file. The ids
// are looked up as they are spelled, so IMAGE_HIGHTLIGHT or SND_COMMON_HAMER_HIT can't be
// respelled here alone. Sounds have no extension in their path; pictures, fonts and particles have
// one.
std::vector<ResourceRow> CommonResources() {
    return {
        {ResourceKind::Image, "IMAGE_BLACK_PIXEL", "images/common/BlackPixel.png", ""},
        {ResourceKind::Image, "IMAGE_GUI_TAVIK_FULL", "images/common/Portrait.png", ""},
        {ResourceKind::Image, "IMAGE_HIGHTLIGHT", "images/common/Highlight.png", ""},
        {ResourceKind::Image, "IMAGE_GUI_CRUSH_LINE", "images/common/CrushLine.png", ""},
        {ResourceKind::Image, "IMAGE_ARROW", "images/common/Arrow.png", ""},
        {ResourceKind::Sound, "SND_COMMON_MENUCLICK", "sounds/common/MenuClick", ""},
        // Hovering an item of the bar.
        {ResourceKind::Sound, "SND_COMMON_GUI_OVER", "sounds/common/GuiOver", ""},
        // The chapters' pointer towards a close-up and their birds or bat.
        {ResourceKind::Sound, "SND_COMMON_MACRO_PTR", "sounds/common/MacroPointer", ""},
        {ResourceKind::Sound, "SND_COMMON_NETOPEREK", "sounds/common/Netoperek", ""},
        {ResourceKind::Particle, "PARTICLE_COMMON_HINT", "particles/HintClick.xml", ""},
        {ResourceKind::Particle, "PARTICLE_COMMON_HINT_PICK", "particles/HintPick.xml", ""},
        {ResourceKind::Particle, "PARTICLE_COMMON_HINT_ON_INVENTORY", "particles/HintOnInventory.xml", ""},
        {ResourceKind::Particle, "PARTICLE_COMMON_HINT_ON_MINIGAME", "particles/HintOnMinigame.xml", ""},
        {ResourceKind::Image, "IMAGE_GAME_CURSOR", "images/common/CursorGame.png", ""},
        {ResourceKind::Image, "IMAGE_HAND_CURSOR", "images/common/CursorHand.png", ""},
        {ResourceKind::Image, "IMAGE_DRAGGING_CURSOR", "images/common/CursorDragging.png", ""},
        {ResourceKind::Image, "IMAGE_GAME_MAGNIFY_CURSOR", "images/common/CursorMagnify.png", ""},
        {ResourceKind::Image, "IMAGE_GAME_LEGS_CURSOR", "images/common/CursorLegs.png", ""},
        {ResourceKind::Font, "FONT_HINT_FONT", "fonts/HintSans18.txt", ""},
        {ResourceKind::Font, "FONT_DEFAULT", "fonts/DefaultSans24.txt", ""},
        {ResourceKind::Sound, "SND_COMMON_CLICK", "sounds/common/Click", ""},
        {ResourceKind::Sound, "SND_COMMON_HINT", "sounds/common/Hint", ""},
        {ResourceKind::Sound, "SND_COMMON_HMMM_01", "sounds/common/Hmmm01", ""},
        {ResourceKind::Sound, "SND_COMMON_HMMM_02", "sounds/common/Hmmm02", ""},
        {ResourceKind::Sound, "SND_COMMON_MINIGAME_PTR", "sounds/common/MinigamePointer", ""},
        {ResourceKind::Sound, "SND_COMMON_NEXT_LOCATION", "sounds/common/NextLocation", ""},
        {ResourceKind::Particle, "PARTICLE_COMMON_OBSERVABLE", "particles/Observable.xml", ""},
        {ResourceKind::Particle, "PARTICLE_COMMON_ITEM_PICK_UP", "particles/ItemPickUp.xml", ""},
        {ResourceKind::Particle, "PARTICLE_COMMON_GLIMMERING", "particles/Glimmering.xml", ""},
        {ResourceKind::Particle, "PARTICLE_ITEM_FLOATING", "particles/ItemFloating.xml", ""},
        {ResourceKind::Particle, "PARTICLE_COMMON_GUI_TAP", "particles/GuiTap.xml", ""},
        // Every minigame's start and finish, wherever it is pushed from.
        {ResourceKind::Sound, "SND_COMMON_MG_START", "sounds/common/MgStart", ""},
        {ResourceKind::Sound, "SND_COMMON_MG_FINISH", "sounds/common/MgFinish", ""},
        // The gates of chapters B and D.
        {ResourceKind::Sound, "SOUND_GATE_MOVE", "sounds/common/GateMove", ""},
        // The chests of chapters A and F, and the golden key driven into chapter F's gate.
        {ResourceKind::Sound, "SND_COMMON_CHEST_TRY", "sounds/common/ChestTry", ""},
        {ResourceKind::Sound, "SND_COMMON_CHEST_OPEN_01", "sounds/common/ChestOpen1", ""},
        {ResourceKind::Sound, "SND_COMMON_HAMER_HIT", "sounds/common/HamerHit", ""},
        // The arrows that lead from one sub-scene to another, in chapters E on.
        {ResourceKind::Sound, "SND_COMMON_LOCATION_PTR", "sounds/common/LocationPtr", ""},
        // Keys, chests, cuts and the forest's ambience, heard in more than one chapter.
        {ResourceKind::Sound, "SND_COMMON_WRONG_KEY", "sounds/common/WrongKey", ""},
        {ResourceKind::Sound, "SND_COMMON_BAD_KEY", "sounds/common/BadKey", ""},
        {ResourceKind::Sound, "SND_COMMON_CHEST_OPEN_02", "sounds/common/ChestOpen2", ""},
        {ResourceKind::Sound, "SND_COMMON_SHED_OPEN", "sounds/common/ShedOpen", ""},
        {ResourceKind::Sound, "SND_COMMON_TORCH_GET", "sounds/common/TorchGet", ""},
        {ResourceKind::Sound, "SND_COMMON_BUSH_CUT_01", "sounds/common/BushCut", ""},
        {ResourceKind::Sound, "SND_COMMON_TREES_01", "sounds/common/Trees1", ""},
        {ResourceKind::Sound, "SND_COMMON_TREES_02", "sounds/common/Trees2", ""},
        {ResourceKind::Sound, "SND_COMMON_TREES_03", "sounds/common/Trees3", ""},
        {ResourceKind::Sound, "SND_COMMON_ANIMAL_01", "sounds/common/Animal1", ""},
        {ResourceKind::Sound, "SND_COMMON_ANIMAL_02", "sounds/common/Animal2", ""},
        {ResourceKind::Sound, "SND_COMMON_ANIMAL_03", "sounds/common/Animal3", ""},
        {ResourceKind::Sound, "SND_COMMON_BIRD_01", "sounds/common/Bird1", ""},
        {ResourceKind::Sound, "SND_COMMON_BIRD_02", "sounds/common/Bird2", ""},
        {ResourceKind::Sound, "SND_COMMON_BIRD_03", "sounds/common/Bird3", ""},
    };
}

// The rows of the group "DemoRoom", which serve the room, the alcove and the close-up. The list a
// row stands in decides its group, not its prefix: SND_COMMON_HO_START belongs to this group in
// spite of its name. The pictures of an item come in pairs, such as IMAGE_DEMO_ROOM_GEM and
// IMAGE_DEMO_ROOM_GEM_ICON, because ItemDescription forms the second id from the first.
std::vector<ResourceRow> RoomResources() {
    return {
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_BACKGROUND", "images/room/Background.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_CHEST", "images/room/Chest.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_LAMP", "images/room/Lamp.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_LAMP_GLOW", "images/room/LampGlow.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_PAINTING", "images/room/Painting.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_WINDOW_GLOW", "images/room/WindowGlow.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_SIGN", "images/room/Sign.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_CANDLE", "images/room/Candle.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_KEY", "images/room/Key.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_KEY_ICON", "images/room/KeyIcon.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_GEM", "images/room/Gem.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_GEM_ICON", "images/room/GemIcon.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_PEDESTAL", "images/room/Pedestal.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_ARROW_DIM", "images/room/ArrowDim.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_ALCOVE", "images/room/Alcove.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_HALL_BACKGROUND", "images/room/Hall.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_HALL_SPOT", "images/room/HallSpot.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_HALL_SPOT_OVER", "images/room/HallSpotOver.png", ""},
        {ResourceKind::Sound, "SND_DEMO_ROOM_LOOP", "sounds/room/Hum", ""},
        {ResourceKind::Sound, "SND_DEMO_ROOM_PICK", "sounds/room/Pick", ""},
        {ResourceKind::Sound, "SND_DEMO_ROOM_DROP", "sounds/room/Drop", ""},
        {ResourceKind::Sound, "SND_DEMO_ROOM_GATHER", "sounds/room/Gather", ""},
        {ResourceKind::Particle, "PARTICLE_DEMO_ROOM_SPARKLE", "particles/Sparkle.xml", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_FOOTPRINT", "images/room/Footprint.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_DOOR", "images/room/Door.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_MINIGAME", "images/room/Minigame.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_MINIGAME_OVER", "images/room/MinigameOver.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_EXIT", "images/room/Exit.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_EXIT_OVER", "images/room/ExitOver.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_CLOSE_UP", "images/room/CloseUp.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_COIN", "images/room/Coin.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_COIN_ICON", "images/room/CoinIcon.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_FEATHER", "images/room/Feather.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_FEATHER_ICON", "images/room/FeatherIcon.png", ""},
        {ResourceKind::Image, "IMAGE_DEMO_ROOM_HO_CURSOR", "images/room/HoCursor.png", ""},
        {ResourceKind::Sound, "SND_COMMON_HO_START", "sounds/common/HoStart", ""},
        {ResourceKind::Sound, "SND_COMMON_HO_FINISH", "sounds/common/HoFinish", ""},
        // The pair-matching board's select.
        {ResourceKind::Sound, "SND_COMMON_ROCK_OK", "sounds/common/RockOk", ""},
        {ResourceKind::Sound, "SOUND_PENALTY", "sounds/common/Penalty", ""},
    };
}

// An indicator of the library: its picture, and the "OVER" and "OUT" states
// that hovering its object switches.
ClipRow Indicator(const std::string& name, const char* picture, const char* over) {
    // Built like an exit, but with both pictures chosen by the caller. The position is 0, 0
    // because a library entry has no place of its own in the scene. The state OUT starts shown and
    // OVER hidden, as long as nothing points at the object.
    return Element("clip", name.c_str(), 0, 0, "", {HoverState("OUT", picture, true), HoverState("OVER", over, false)});
}

// Hot spots and discoveries: the library's minigame indicators (one per
// direction) and exit indicator; in the room a minigame placeholder, a door
// with the exit's placeholder above it, and a footprint.
void AddHotSpots(SceneFile& scene) {
    // Makes the entries Minigame0 to Minigame3. The four use the same two pictures, so here a
    // direction differs from another only by its name. The digit is part of the name, so the count
    // can't shrink without losing an entry for a direction.
    for (int direction = 0; direction < 4; ++direction)
        scene.library.push_back(Indicator("Minigame" + std::to_string(direction), "IMAGE_DEMO_ROOM_MINIGAME",
                                          "IMAGE_DEMO_ROOM_MINIGAME_OVER"));
    // This "Exit" is the name of a library entry and has nothing to do with the function Exit,
    // whose clips stand directly in a scene.
    scene.library.push_back(Indicator("Exit", "IMAGE_DEMO_ROOM_EXIT", "IMAGE_DEMO_ROOM_EXIT_OVER"));
    // The spot has no picture of its own. Its child Dir holds 0, the number at the end of the
    // first indicator's name, Minigame0.
    scene.clips.push_back(Element("clip", "MinigameSpot", 640, 620, "",
                                  {Element("int", "Dir", 0, 0, "value=\"0\"")}));
    // The picture and the clickable object are two clips at the same point, 80, 420. Whoever moves
    // the door has to move both, and DoorSpot with them.
    scene.clips.push_back(Element("ImageEx", "DoorPicture", 80, 420, "Path=\"IMAGE_DEMO_ROOM_DOOR\""));
    // With its centre at 420 and a height of 220 the door reaches from 310 to 530. The exit's
    // picture is 64 high, so at DoorSpot's 350 it covers 318 to 382 and stays within the door.
    scene.clips.push_back(Element("clip", "Door", 80, 420, ""));
    // The door's marker stands on the door's upper part, which takes its click.
    scene.clips.push_back(Element("clip", "DoorSpot", 80, 350, ""));
    // The footprint is 70 wide and covers 395 to 465 across. The chest, 160 wide at 260, ends at
    // 340, so the areas of the two don't meet.
    scene.clips.push_back(Element("ImageEx", "FootprintPicture", 430, 650, "Path=\"IMAGE_DEMO_ROOM_FOOTPRINT\""));
    scene.clips.push_back(Element("clip", "Footprint", 430, 650, ""));
    // The sizes repeat those of Door.png and, in the next row, Footprint.png in DemoRoomContent. A
    // picture of another size needs a new number here too, or the object's area no longer fits
    // what is seen.
    scene.structs.push_back(ObjectDescription("Door", "DOOR", 120, 220, "SND_COMMON_CLICK"));
    scene.structs.push_back(ObjectDescription("Footprint", "FOOTPRINT", 70, 40, "SND_COMMON_CLICK"));
}

// Fills the lists of the scene by assignment first, then lets AddHotSpots and the fish add their
// rows at the end. The scene names pictures, sounds and effects by the ids of CommonResources and
// RoomResources, and texts by their keys.
SceneFile RoomScene() {
    SceneFile scene;
    scene.path = "properties/SceneDemoRoom.xml";
    // The candle is described once and placed twice below, by the two "import" elements whose id
    // is "Candle". A change to it shows in both, and a new name has to be entered in both ids.
    scene.library = {Element("clip", "Candle", 0, 0, "",
                             {Element("ImageEx", "Wax", 0, 0, "Path=\"IMAGE_DEMO_ROOM_CANDLE\"")})};
    // Painting, lamp, chest and pedestal each consist of a picture and a clip of the bare name at
    // the same point, so move both together. Key and Gem have only the clip; their pictures are
    // named in KeyDef and GemDef. A child's position counts from its parent: the lamp's glow at 0,
    // -40 lies at 820, 430, and it starts hidden. The candles stand 160 to each side of the lamp,
    // at 660 and 980. The three exits share x 960 and are at least 160 apart, far more than their
    // height of 64.
    scene.clips = {
        Element("Image", "Background", 512, 384, "Path=\"IMAGE_DEMO_ROOM_BACKGROUND\""),
        Element("InfFader", "WindowGlow", 800, 190,
                "Path=\"IMAGE_DEMO_ROOM_WINDOW_GLOW\" fFadeInTime=\"2\" fFadeOutTime=\"2\" fMinFade=\"0.3\""),
        Element("waver", "Sign", 150, 80, "fWaveSpeedY=\"1.5\" fWaveScaleY=\"4\" fRotateSpeed=\"1\" fRotateScale=\"2\"",
                {Element("ImageEx", "Board", 0, 0, "Path=\"IMAGE_DEMO_ROOM_SIGN\"")}),
        Element("text", "Title", 512, 40, "sText=\"L#DEMO_ROOM_TITLE\" sFont=\"FONT_DEFAULT\""),
        Element("ImageEx", "PaintingPicture", 512, 250, "Path=\"IMAGE_DEMO_ROOM_PAINTING\""),
        Element("clip", "Painting", 512, 250, ""),
        Element("ImageEx", "LampPicture", 820, 470, "Path=\"IMAGE_DEMO_ROOM_LAMP\""),
        Element("clip", "Lamp", 820, 470, "",
                {Element("ImageEx", "Glow", 0, -40, "Path=\"IMAGE_DEMO_ROOM_LAMP_GLOW\" visible=\"0\"")}),
        Element("ImageEx", "ChestPicture", 260, 600, "Path=\"IMAGE_DEMO_ROOM_CHEST\""),
        Element("clip", "Chest", 260, 600, ""),
        Element("particle", "Sparkle", 260, 560, "Path=\"PARTICLE_DEMO_ROOM_SPARKLE\""),
        Element("import", "CandleLeft", 660, 440, "id=\"Candle\""),
        Element("import", "CandleRight", 980, 440, "id=\"Candle\""),
        Element("ImageEx", "PedestalPicture", 360, 420, "Path=\"IMAGE_DEMO_ROOM_PEDESTAL\""),
        Element("clip", "Pedestal", 360, 420, ""),
        Element("clip", "Key", 560, 540, ""),
        Element("clip", "Gem", 700, 340, ""),
        Exit("Alcove", 960, 520),
        Exit("CloseUp", 960, 300),
        Exit("Hall", 960, 140),
        Element("clip", "Inventory", kInventoryX, kInventoryY, ""),
    };
    // Two forms of text key meet here: DefaultCantUse carries the "L#", LocationStartHint holds
    // the bare key. Both lead to rows of the string table, but the forms are not to be mixed up.
    // Switches and numbers are text as well, "1" for on and "0" for off.
    scene.variables = {{"DefaultCantUse", "L#DEMO_ROOM_CANT_USE"},
                       // The start hint: the question button shows it; the welcome opens the room.
                       {"LocationStartHint", "DEMO_ROOM_START_HINT"},
                       {"MajorHintSnd", "SND_COMMON_HMMM_01"},
                       {"MajorHintHighlight", "1"},
                       {"mbMajorHintAutoShow", "0"}};
    // HighlightPos is the position of the pedestal, 360, 420, where the start hint sends the
    // player with the gem; it has to move along with the pedestal. The sizes of chest, lamp,
    // painting and pedestal are those of their pictures. An item's description adds "Def" to the
    // name of its clip, so Key belongs to KeyDef.
    scene.structs = {
        {"HighlightPos", {{"x", "360"}, {"y", "420"}}},
        ObjectDescription("CloseUp", "CLOSE_UP", 64, 64, "SND_COMMON_CLICK"),
        ObjectDescription("Chest", "CHEST", 160, 112, "SND_COMMON_CLICK"),
        ObjectDescription("Lamp", "LAMP", 80, 160, "SND_COMMON_HMMM_01"),
        ObjectDescription("Painting", "PAINTING", 180, 130, "SND_COMMON_HMMM_02"),
        ObjectDescription("Pedestal", "PEDESTAL", 96, 64, "SND_COMMON_CLICK"),
        ObjectDescription("Alcove", "ALCOVE", 64, 64, "SND_COMMON_CLICK"),
        ObjectDescription("Hall", "HALL", 64, 64, "SND_COMMON_CLICK"),
        ItemDescription("KeyDef", "KEY"),
        ItemDescription("GemDef", "GEM"),
    };
    // Has to come after the assignments above: they replace whole lists, and rows added before
    // them would be lost.
    AddHotSpots(scene);
    // The three fish loops also only append, so their order among themselves doesn't matter to the
    // lists; each row is copied into the list of its own kind. An empty result adds nothing.
    for (ClipRow& fish : FishClips()) scene.clips.push_back(fish);
    for (VariableRow& variable : FishVariables()) scene.variables.push_back(variable);
    for (StructRow& place : FishPlaces()) scene.structs.push_back(place);
    return scene;
}

// The second sub-location, behind the room's exit.
SceneFile AlcoveScene() {
    // A small scene that needs no library, since Exit builds its clips in place. Its picture, its
    // texts and the arrow's dim state come from the same group and string table as the room's.
    SceneFile scene;
    scene.path = "properties/SceneDemoAlcove.xml";
    // The inventory uses the same two constants as in RoomScene, so the bar keeps its place when
    // the player walks from one scene to the other.
    scene.clips = {
        Element("Image", "Background", 512, 384, "Path=\"IMAGE_DEMO_ROOM_ALCOVE\""),
        Exit("Back", 64, 620),
        Element("clip", "Inventory", kInventoryX, kInventoryY, ""),
    };
    // Variables belong to one scene file, so the general refusal is entered again in each scene
    // instead of being taken over from the room.
    scene.variables = {{"DefaultCantUse", "L#DEMO_ROOM_CANT_USE"}};
    // "Back" is the name of the exit above; the key BACK leads to the texts DEMO_ROOM_BACK_HINT
    // and DEMO_ROOM_BACK_CONTEXT.
    scene.structs = {ObjectDescription("Back", "BACK", 64, 64, "SND_COMMON_CLICK")};
    return scene;
}

// The hidden-object close-up behind the room's second exit: two coins that
// share a list entry and a feather, the HUD, objects and list placeholders,
// and a way back.
SceneFile CloseUpScene() {
    // The hidden objects are tied together by number: object 1 consists of the clip Element1, the
    // variables Element1Name and Element1Type, and the struct Element1Def. A fourth object needs
    // all four, and ElementsCount raised to 4.
    SceneFile scene;
    scene.path = "properties/SceneDemoCloseUp.xml";
    // The element clips hold only a name and a place; their pictures are named in the structs
    // below. Menu, Items and List are empty clips too, the placeholders for HUD, objects and list.
    // The exit stands at 64, 620, like the one that leads out of the alcove.
    scene.clips = {
        Element("Image", "Background", 512, 384, "Path=\"IMAGE_DEMO_ROOM_CLOSE_UP\""),
        Element("clip", "Element1", 300, 420, ""),
        Element("clip", "Element2", 720, 300, ""),
        Element("clip", "Element3", 520, 540, ""),
        Element("clip", "Menu", 0, 0, ""),
        Element("clip", "Items", 0, 0, ""),
        Element("clip", "List", 157, 700, ""),
        Exit("Leave", 64, 620),
    };
    // ElementsCount equals the number of Element clips. Objects 1 and 2 have the same name and the
    // type "coin", which puts them into one entry, so three objects make two entries, coin and
    // feather. The names are bare keys without "L#", and they are texts for the list: "Coin"
    // there, while the item's own context says "Old coin".
    scene.variables = {
        {"DefaultCantUse", "L#DEMO_ROOM_CANT_USE"},
        {"ElementsCount", "3"},
        {"Element1Name", "DEMO_ROOM_HO_COIN"},
        {"Element1Type", "coin"},
        {"Element2Name", "DEMO_ROOM_HO_COIN"},
        {"Element2Type", "coin"},
        {"Element3Name", "DEMO_ROOM_HO_FEATHER"},
        {"Element3Type", "feather"},
        {"ListColSize", "3"},
        {"UseCustomCursor", "1"},
        {"CustomCursorImage", "IMAGE_DEMO_ROOM_HO_CURSOR"},
    };
    // The two coins get the same content under different names, because each clip looks for a
    // description with its own number. The word COIN or FEATHER picks the pictures and the
    // context, independent of the type given in the variables.
    scene.structs = {
        ItemDescription("Element1Def", "COIN"),
        ItemDescription("Element2Def", "COIN"),
        ItemDescription("Element3Def", "FEATHER"),
        ObjectDescription("Leave", "LEAVE", 64, 64, "SND_COMMON_CLICK"),
    };
    return scene;
}

}  // namespace

// Gathers the tables for the three scenes and the common resources. Files are linked to ids by
// equal paths, ids to scenes by equal names; nothing here compares them. So a new object usually
// touches several places: an image row, a resource row, a clip, a description and its texts.
ContentSet DemoRoomContent() {
    ContentSet set;
    // The three scene pictures are 1024 by 768, which fits a centre at 512, 384. Pictures that
    // replace each other have equal sizes, as Minigame and MinigameOver with 64 by 104. The item
    // icons are 48 by 48 throughout, while the items themselves differ. The rows with Fill::Flat
    // give 0 as their second colour. An alpha below FF makes a glow translucent: LampGlow goes
    // from E0 to 60.
    set.images = {
        {"images/common/BlackPixel.png", 1, 1, Fill::Flat, 0xFF000000, 0, ""},
        {"images/common/Portrait.png", 160, 200, Fill::Ellipse, 0xFFE0C0A0, 0xFF805030, "Guide"},
        {"images/common/Highlight.png", 128, 128, Fill::Ellipse, 0xFF000000, 0xFF000000, ""},
        {"images/common/Arrow.png", 48, 96, Fill::ArrowUp, 0xFFFFD040, 0xFF804000, ""},
        {"images/common/CursorGame.png", 32, 32, Fill::Ellipse, 0xFFFFFFFF, 0xFFA0A0A0, ""},
        {"images/common/CursorHand.png", 32, 32, Fill::Ellipse, 0xFFFFE0A0, 0xFFC09040, ""},
        {"images/common/CursorDragging.png", 32, 32, Fill::Ellipse, 0xFFA0E0FF, 0xFF4090C0, ""},
        {"images/common/CursorMagnify.png", 32, 32, Fill::Ellipse, 0xFFC0FFC0, 0xFF40A040, ""},
        {"images/common/CursorLegs.png", 32, 32, Fill::Ellipse, 0xFFFFC0C0, 0xFFC04040, ""},
        {"particles/Spark.png", 16, 16, Fill::Ellipse, 0xFFFFFFFF, 0xFFFFFFFF, ""},
        {"images/room/Background.png", 1024, 768, Fill::Gradient, 0xFF2A1E14, 0xFF6A4A30, ""},
        {"images/room/Chest.png", 160, 112, Fill::Ellipse, 0xFFB07030, 0xFF603010, "Chest"},
        {"images/room/Lamp.png", 80, 160, Fill::Ellipse, 0xFFD0B060, 0xFF806020, "Lamp"},
        {"images/room/LampGlow.png", 200, 200, Fill::Ellipse, 0xE0FFF0A0, 0x60FFD040, ""},
        {"images/room/Painting.png", 180, 130, Fill::Ellipse, 0xFF4070B0, 0xFF203050, "Painting"},
        {"images/room/WindowGlow.png", 220, 160, Fill::Ellipse, 0xA0C0E0FF, 0x2080A0FF, ""},
        {"images/room/Sign.png", 200, 56, Fill::Frame, 0xFF503820, 0xFFD0A060, "Welcome"},
        {"images/room/Candle.png", 32, 64, Fill::Ellipse, 0xFFF8F0E0, 0xFFC0B090, ""},
        {"images/room/Footprint.png", 70, 40, Fill::Ellipse, 0xFF3A2A1C, 0xFF201408, ""},
        {"images/room/Door.png", 120, 220, Fill::Frame, 0xFF4A3020, 0xFF906040, "Door"},
        {"images/room/Minigame.png", 64, 104, Fill::Ellipse, 0xFF60C0A0, 0xFF206050, "?"},
        {"images/room/MinigameOver.png", 64, 104, Fill::Ellipse, 0xFFA0FFE0, 0xFF40A080, "?"},
        {"images/room/Exit.png", 64, 64, Fill::Ellipse, 0xFFE0E0E0, 0xFF808080, ""},
        {"images/room/ExitOver.png", 64, 64, Fill::Ellipse, 0xFFFFFFFF, 0xFFC0C0C0, ""},
        {"images/room/Key.png", 64, 32, Fill::Ellipse, 0xFFE0C040, 0xFF806010, "Key"},
        {"images/room/KeyIcon.png", 48, 48, Fill::Ellipse, 0xFFE0C040, 0xFF806010, "K"},
        {"images/room/Gem.png", 40, 40, Fill::Ellipse, 0xFF40E0A0, 0xFF108050, "Gem"},
        {"images/room/GemIcon.png", 48, 48, Fill::Ellipse, 0xFF40E0A0, 0xFF108050, "Gem"},
        {"images/room/Pedestal.png", 96, 64, Fill::Frame, 0xFF707070, 0xFFC0C0C0, "Pedestal"},
        {"images/room/ArrowDim.png", 48, 48, Fill::Ellipse, 0x80FFD040, 0x40C08000, ""},
        {"images/room/Alcove.png", 1024, 768, Fill::Gradient, 0xFF142A1E, 0xFF306A4A, "Alcove"},
        {"images/room/CloseUp.png", 1024, 768, Fill::Gradient, 0xFF1E142A, 0xFF4A306A, "Close-up"},
        {"images/room/Coin.png", 48, 48, Fill::Ellipse, 0xFFF0D060, 0xFFA08020, "C"},
        {"images/room/CoinIcon.png", 48, 48, Fill::Ellipse, 0xFFF0D060, 0xFFA08020, "C"},
        {"images/room/Feather.png", 40, 80, Fill::Ellipse, 0xFFF0F0FF, 0xFF8090C0, "F"},
        {"images/room/FeatherIcon.png", 48, 48, Fill::Ellipse, 0xFFF0F0FF, 0xFF8090C0, "F"},
        {"images/room/HoCursor.png", 32, 32, Fill::Ellipse, 0xFFFFFFFF, 0xFF4040C0, ""},
        {"images/common/CrushLine.png", 64, 6, Fill::Flat, 0xFFC02020, 0, ""},
    };
    // As in the path, so in the number: the size 18 stands in both for the hint font, 24 for the
    // default one. The resource rows FONT_HINT_FONT and FONT_DEFAULT repeat these paths.
    set.fonts = {
        {"fonts/HintSans18.txt", 18},
        {"fonts/DefaultSans24.txt", 24},
    };
    // These paths have the extension which the resource rows lack: SND_DEMO_ROOM_LOOP names
    // "sounds/room/Hum", and the file is Hum.ogg. Changing .ogg to .wav here therefore needs no
    // change in the rows, but changing the rest of the path does.
    set.sounds = {
        {"sounds/common/Click.wav", Wave::Sine, 1200, 80},
        {"sounds/common/Hint.ogg", Wave::Chirp, 880, 300},
        {"sounds/common/Hmmm01.wav", Wave::Sine, 220, 300},
        {"sounds/common/Hmmm02.wav", Wave::Sine, 180, 300},
        {"sounds/common/MinigamePointer.ogg", Wave::Chirp, 440, 250},
        {"sounds/room/Hum.ogg", Wave::Sine, 110, 1000},
        {"sounds/common/NextLocation.ogg", Wave::Chirp, 330, 300},
        {"sounds/room/Pick.wav", Wave::Sine, 660, 100},
        {"sounds/room/Drop.wav", Wave::Sine, 330, 100},
        {"sounds/room/Gather.wav", Wave::Chirp, 990, 200},
        {"sounds/common/HoStart.ogg", Wave::Chirp, 520, 300},
        {"sounds/common/HoFinish.ogg", Wave::Chirp, 660, 300},
        {"sounds/common/MgStart.ogg", Wave::Chirp, 440, 300},
        {"sounds/common/MgFinish.ogg", Wave::Chirp, 880, 400},
        {"sounds/common/MacroPointer.ogg", Wave::Sine, 660, 120},
        {"sounds/common/Netoperek.ogg", Wave::Chirp, 1200, 300},
        {"sounds/common/RockOk.ogg", Wave::Sine, 520, 120},
        {"sounds/common/Penalty.wav", Wave::Sine, 150, 200},
        {"sounds/common/GateMove.ogg", Wave::Sine, 80, 800},
        {"sounds/common/ChestTry.ogg", Wave::Sine, 300, 150},
        {"sounds/common/ChestOpen1.ogg", Wave::Chirp, 500, 300},
        {"sounds/common/HamerHit.ogg", Wave::Chirp, 180, 200},
        {"sounds/common/LocationPtr.ogg", Wave::Sine, 800, 100},
        {"sounds/common/WrongKey.ogg", Wave::Sine, 220, 200},
        {"sounds/common/BadKey.ogg", Wave::Sine, 200, 200},
        {"sounds/common/ChestOpen2.ogg", Wave::Chirp, 520, 300},
        {"sounds/common/ShedOpen.ogg", Wave::Chirp, 350, 300},
        {"sounds/common/TorchGet.ogg", Wave::Chirp, 700, 250},
        {"sounds/common/BushCut.ogg", Wave::Chirp, 900, 200},
        {"sounds/common/Trees1.ogg", Wave::Sine, 120, 400},
        {"sounds/common/Trees2.ogg", Wave::Sine, 130, 400},
        {"sounds/common/Trees3.ogg", Wave::Sine, 140, 400},
        {"sounds/common/Animal1.ogg", Wave::Chirp, 300, 300},
        {"sounds/common/Animal2.ogg", Wave::Chirp, 320, 300},
        {"sounds/common/Animal3.ogg", Wave::Chirp, 340, 300},
        {"sounds/common/Bird1.ogg", Wave::Chirp, 1500, 200},
        {"sounds/common/Bird2.ogg", Wave::Chirp, 1600, 200},
        {"sounds/common/Bird3.ogg", Wave::Chirp, 1700, 200},
    };
    // One file holds both groups, so a screen can ask for the common one by its own name without
    // taking the room's.
    set.resourceLists = {{"properties/DemoRoomResources.xml", {{"CommonGame1", CommonResources()}, {"DemoRoom", RoomResources()}}}};
    // DemoRoom.xml has to stay the first table, because the hall's texts are added to the front
    // one below. The DEMO_ROOM keys ending in _HINT and _CONTEXT are formed by ObjectDescription
    // and ItemDescription, so a search for the whole key won't find those uses. In a text split
    // over two literals the space at the end of the first keeps the words apart.
    set.stringTables = {{"properties/localized/DemoRoom.xml",
                         {{"DEMO_ROOM_TITLE", "Demo room"},
                          {"DEMO_ROOM_WELCOME", "Welcome to the demo room. Point at things and click them."},
                          {"DEMO_ROOM_CHEST_CONTEXT", "Old chest"},
                          {"DEMO_ROOM_CHEST_HINT", "An old chest. Something glitters inside."},
                          {"DEMO_ROOM_LAMP_CONTEXT", "Brass lamp"},
                          {"DEMO_ROOM_LAMP_HINT", "A brass lamp. It still works."},
                          {"DEMO_ROOM_PAINTING_CONTEXT", "Painting"},
                          {"DEMO_ROOM_PAINTING_HINT", "A harbour at dusk, signed in the corner."},
                          {"DEMO_ROOM_DOOR_CONTEXT", "Back to the engine demo"},
                          {"DEMO_ROOM_DOOR_HINT", "The door out."},
                          {"DEMO_ROOM_FOOTPRINT_CONTEXT", "Footprint"},
                          {"DEMO_ROOM_FOOTPRINT_HINT", "A small muddy footprint."},
                          {"COMMON_MINIGAME_POINTER_CONTEXT", "Play"},
                          {"DEMO_MINIGAME_TEXT", "A minigame would be played here. Press Escape to go back."},
                          {"DEMO_ROOM_NOTE_PAINTING", "The painting in the demo room shows a harbour at dusk."},
                          {"DEMO_ROOM_PAINTING_REVEALED", "The signature is the same as on the letter."},
                          {"DEMO_ROOM_NOTE_FOOTPRINT", "A child's footprint by the chest."},
                          {"DEMO_ROOM_FOOTPRINT_REVEALED", "A child was here, not long ago."},
                          {"DEMO_ROOM_PEDESTAL_CONTEXT", "Pedestal"},
                          {"DEMO_ROOM_PEDESTAL_HINT", "A pedestal with a hollow the size of a gem."},
                          {"DEMO_ROOM_ALCOVE_CONTEXT", "To the alcove"},
                          {"DEMO_ROOM_ALCOVE_HINT", "A quiet alcove."},
                          {"DEMO_ROOM_BACK_CONTEXT", "Back to the room"},
                          {"DEMO_ROOM_BACK_HINT", "The room."},
                          {"DEMO_ROOM_KEY_CONTEXT", "Brass key"},
                          {"DEMO_ROOM_GEM_CONTEXT", "Green gem"},
                          {"DEMO_ROOM_START_HINT",
                           "Take the key and the gem, and set the gem on the pedestal. The hint button shows "
                           "the way."},
                          {"DEMO_ROOM_CANT_USE", "That does not work here."},
                          {"DEMO_ROOM_CLOSE_UP_CONTEXT", "Look closer"},
                          {"DEMO_ROOM_CLOSE_UP_HINT", "Something small glints in the corner."},
                          {"DEMO_ROOM_LEAVE_CONTEXT", "Back to the room"},
                          {"DEMO_ROOM_LEAVE_HINT", "The room."},
                          {"DEMO_ROOM_COIN_CONTEXT", "Old coin"},
                          {"DEMO_ROOM_FEATHER_CONTEXT", "Feather"},
                          {"DEMO_ROOM_HO_COIN", "Coin"},
                          {"DEMO_ROOM_HO_FEATHER", "Feather"},
                          {"DEMO_ROOM_HO_DONE", "Everything is found."},
                          {"DEMO_ROOM_HALL_CONTEXT", "To the minigame hall"},
                          {"DEMO_ROOM_HALL_HINT", "A hall where every minigame waits."},
                          {"DEMO_ROOM_HALLBACK_CONTEXT", "Back to the room"},
                          {"DEMO_ROOM_HALLBACK_HINT", "The room."},
                          {"DEMO_HALL_TITLE", "Minigame hall"},
                          {"DEMO_MINIGAME_WON", "The minigame is won."},
                          {"DEMO_MINIGAME_LEFT", "The minigame is left for now."}}},
                        {"properties/localized/Tutorial.xml",
                         {{"HO_TUT_LAUNCH", "Find the objects of the list in the picture."},
                          {"HO_TUT_LIST", "The list below names what is still hidden."},
                          {"HO_TUT_FIND", "Click an object of the list when you see it."},
                          {"HO_TUT_FOUND", "Well done. Each find counts in its line; a line found in full is crossed off."}}}};
    // Puts the minigame hall's texts into properties/localized/DemoRoom.xml. This needs the
    // assignment above to have run, since front() must not be called on an empty vector. The rows
    // are moved out, so the source list can't be read again afterwards.
    for (TextRow& row : MinigameHallTexts()) set.stringTables.front().rows.push_back(std::move(row));
    // Each function returns a complete scene with a path of its own, so the three don't depend on
    // one another or on their order.
    set.scenes = {RoomScene(), AlcoveScene(), CloseUpScene()};
    // The paths are those of the particle rows in the resource lists, here with the extension on
    // both sides: PARTICLE_COMMON_GUI_TAP names particles/GuiTap.xml. Each effect ends with alpha
    // 00. ItemFloating differs from the others: it starts at alpha C0, already translucent, and
    // passes a negative lifetime.
    set.particles = {
        Effect("particles/Sparkle.xml", 60, 0.6f, 0xFFFFF0A0, 0x00FFC040),
        Effect("particles/Observable.xml", 40, 0.5f, 0xFFFFFFFF, 0x00A0C0FF),
        Effect("particles/GuiTap.xml", 80, 0.2f, 0xFFFFFFFF, 0x00FFFFFF),
        Effect("particles/ItemPickUp.xml", 60, 0.3f, 0xFFFFFFFF, 0x00FFE080),
        Effect("particles/Glimmering.xml", 40, 0.5f, 0xFFFFFFC0, 0x00FFFFFF),
        Effect("particles/ItemFloating.xml", 30, -1.0f, 0xC0FFFFFF, 0x00FFFFFF),
    };
    return set;
}

}  // namespace Placeholders
