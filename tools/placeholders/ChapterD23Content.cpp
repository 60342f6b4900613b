// Chapter D's second and third sub-locations, each its own scene in its own
// group with the way back to D1, the places of the bat and the eyes. D2:
// five faces, two of them masks with eye sockets, the glowing eyes, the doors
// over two cubbies with their minigame hot spots, the skeleton, reliefs and
// stony plates, the spider. D3: four paintings, the cubby with its doors, ten
// hidden buttons with glows and the place of the button list. Both scenes'
// texts and the sounds of the masks, buttons and cubby.
#include "ChapterTable.h"
#include "ContentTables.h"

#include <string>

namespace Placeholders {

namespace {

// The way back to D1, the bat's clip and the three places of the eyes.
void AddCommonRows(ChapterScene& scene, const std::string& key) {
    scene.objects.push_back({key + "GotoD1", key + "GotoD1Def", "_root", 60, 600, 90, 120, "Back to the fire"});
    scene.hotSpots.push_back({"ArrowD1", "Arrow", 60, 600});
    scene.clips.push_back({ChapterElement::Clip, "_root.FlyingBat", 0, 0});
    const int eyes[3][2] = {{90, 90}, {940, 120}, {980, 420}};
    for (int n = 1; n <= 3; ++n)
        scene.clips.push_back({ChapterElement::Clip, "_root.Eyes" + std::to_string(n), eyes[n - 1][0], eyes[n - 1][1]});
}

void AddChapterD2Rows(ChapterScene& d2) {
    // Sockets under their masks (relative to the mask), hidden until a ruby sits in them.
    for (const char* socket : {"red1", "black1"})
        d2.clips.push_back({ChapterElement::Image, "_root.Face4." + UniqueName("Face4", socket), 0, -10, false, 18, 18, {},
                             socket[0] == 'r' ? "Red" : "Black"});
    const int face2Sockets[2] = {-16, 16};
    for (int n = 1; n <= 2; ++n)
        for (const char* colour : {"red", "black"})
            d2.clips.push_back({ChapterElement::Image, "_root.Face2." + UniqueName("Face2", colour + std::to_string(n)),
                                face2Sockets[n - 1], -10, false, 18, 18, {}, colour[0] == 'r' ? "Red" : "Black"});
    d2.clips.push_back({ChapterElement::Fader, "_root.GlowEyes4a", 200, 250, false, 40, 40});
    d2.clips.push_back({ChapterElement::Fader, "_root.GlowEyes2a", 400, 250, false, 60, 40});
    // The glow of each face's eyes; those of the masks (2 and 4) start with their black rubies.
    for (int n = 1; n <= 5; ++n) {
        d2.clips.push_back({ChapterElement::Lit, "_root.GlowEyes" + std::to_string(n), 100 + 150 * n, 120,
                            n != 2 && n != 4, 30, 20});
        d2.clips.push_back(
            {ChapterElement::Lit, "_root.GlowEyesBig" + std::to_string(n), 100 + 150 * n, 120, false, 50, 30});
    }
    d2.clips.push_back({ChapterElement::Clip, "_root.Doors", 512, 430});
    d2.clips.push_back({ChapterElement::Image, "_root.Doors.Top", 0, -60, true, 300, 40, {}, "Stone lintel"});
    d2.clips.push_back({ChapterElement::Image, "_root.Doors.Leaves", 0, 40, true, 300, 160, {}, "Doors of the cubbies"});
    d2.clips.push_back({ChapterElement::Image, "_root.teeth1", 420, 520, true, 60, 20, {}, "Toothed lock"});
    d2.clips.push_back({ChapterElement::Image, "_root.teeth2", 600, 520, true, 60, 20, {}, "Toothed lock"});
    d2.clips.push_back({ChapterElement::Clip, "_root.Wheel1", 420, 480});
    d2.clips.push_back({ChapterElement::Clip, "_root.Wheel2", 600, 480});

    // The objects' own hint texts ("D2_SKELETON_HINT", "D2_RELIEFS_HINT") tell the observations.
    d2.objects.push_back({"Skeleton", "SkeletonDef", "_root", 860, 470, 140, 120, "Skeleton of a lost man"});
    d2.objects.push_back({"Reliefs", "ReliefsDef", "_root", 150, 480, 120, 140, "Masks with dark eyes"});
    d2.objects.push_back({"StonyPlate1", "StonyPlateDef", "_root", 380, 620, 90, 60, "Stone slab"});
    AddPlainObject(d2, "StonyPlate2", 640, 620, 90, 60, "Stone slab");
    d2.objects.push_back({"Face1", "FaceNormalDef", "_root", 120, 250, 90, 110, "Face"});
    d2.objects.push_back({"Face2", "Face2Def", "_root", 400, 250, 110, 120, "Mask with two eyes"});
    AddPlainObject(d2, "Face3", 620, 250, 90, 110, "Face");
    d2.objects.push_back({"Face4", "Face1Def", "_root", 200, 250, 90, 110, "Mask with one eye"});
    AddPlainObject(d2, "Face5", 820, 250, 90, 110, "Face");
    d2.objects.push_back({"Cuby1", "CubyDef", "_root", 420, 480, 90, 70, "Cubby"});
    AddPlainObject(d2, "Cuby2", 600, 480, 90, 70, "Cubby");

    d2.items.push_back({"Ruby", "Ruby", "RubyDef", "", 0, 0, "Ruby"});
    d2.items.push_back({"BlackRuby", "BlackRuby", "BlackRubyDef", "", 0, 0, "Dark ruby"});
    d2.items.push_back({"Wheel", "Wheel", "WheelDef", "", 0, 0, "Wheel"});
    d2.clips.push_back({ChapterElement::Clip, "_root.Spider", 700, 80});
    d2.hotSpots.push_back({"M1", "Minigame", 420, 430, 0});
    d2.hotSpots.push_back({"M2", "Minigame", 600, 430, 0});

    d2.texts.push_back({"UseMacheteSkeleton", "D2_USE_MACHETE_SKELETON", "Leave the dead in peace."});
    d2.texts.push_back({"UseMacheteReliefs", "D2_USE_MACHETE_RELIEFS", "The reliefs must not be damaged."});
    d2.texts.push_back({"UseMacheteStonyPlate", "D2_USE_MACHETE_STONY_PLATE", "The blade slides off the stone."});
    d2.texts.push_back({"UseMacheteCubby", "D2_USE_MACHETE_CUBBY", "The cubby will not be forced open."});
    d2.textIds.push_back({"D2_BAD_RUBY", "The red stone does not hold; the mask spits it out."});
    d2.textIds.push_back({"D2_GOOD_RUBY", "The black stone settles into the eye."});
    d2.textIds.push_back({"D2_FACE1_HINT2", "A mask with one empty eye."});
    d2.textIds.push_back({"D2_FACE2_HINT2", "A mask with two eyes."});
    d2.textIds.push_back({"D2_FACE_WORK", "The mask's eyes glow darkly."});
    d2.textIds.push_back({"D2_OBSERVATION1", "The skeleton of someone who came too far."});
    d2.textIds.push_back({"D2_OBSERVATION2", "The reliefs show masks with black eyes."});
}

void AddChapterD3Rows(ChapterScene& d3) {
    d3.clips.push_back({ChapterElement::Clip, "_root.List", 157, 700});
    // Five buttons a row, two rows, each with its hit picture, its light and a
    // glow; each bears a sign, and the list names it by its sign.
    const char* const signs[10] = {"Sun", "Moon", "Star", "Fish", "Bird", "Leaf", "Wave", "Eye", "Hand", "Key"};
    for (int n = 1; n <= 10; ++n) {
        const std::string button = "_root.Button" + std::to_string(n);
        const int x = 150 + 180 * ((n - 1) % 5);
        const int y = n <= 5 ? 200 : 530;
        // The first button's object row carries the buttons' description and takes its clip over.
        if (n == 1)
            d3.objects.push_back({"Button1", "ButtonDef", "_root", x, y, 28, 28, "Button"});
        else
            d3.clips.push_back({ChapterElement::Clip, button, x, y});
        const std::string glow = "ButtonGlow" + std::to_string(n);
        d3.clips.push_back(
            {ChapterElement::Image, button + "." + UniqueName(button.substr(6), "off"), 0, 0, true, 28, 28, {}, signs[n - 1]});
        d3.clips.push_back({ChapterElement::Lit, button + "." + UniqueName(button.substr(6), "on"), 0, 0, false, 28, 28});
        d3.clips.push_back({ChapterElement::Clip, "_root." + glow, x, y});
        d3.clips.push_back({ChapterElement::Lit, "_root." + glow + "." + UniqueName(glow, "glow"), 0, 0, false, 44, 44});
        d3.texts.push_back({"Button" + std::to_string(n), "D3_BUTTON_" + std::to_string(n),
                            std::string(signs[n - 1]) + " button"});
    }
    d3.clips.push_back({ChapterElement::Clip, "_root.Doors", 512, 420});
    d3.clips.push_back({ChapterElement::Image, "_root.Doors.Leaves", 0, 0, true, 160, 130, {}, "Doors of the cubby"});

    d3.objects.push_back({"Paintings1", "PaintingsDef", "_root", 170, 380, 120, 150, "Painting"});
    AddPlainObject(d3, "Paintings2", 330, 380, 120, 150, "Painting");
    AddPlainObject(d3, "Paintings3", 700, 380, 120, 150, "Painting");
    AddPlainObject(d3, "Paintings4", 860, 380, 120, 150, "Painting");
    d3.objects.push_back({"Cubby", "CubbyDef", "_root", 512, 420, 160, 130, "Cubby"});
    d3.items.push_back({"Wheel", "Wheel", "WheelDef", "_root", 512, 430, "Wheel"});

    d3.texts.push_back({"UseMachetePaintings", "D3_USE_MACHETE_PAINTINGS", "The paintings must not be damaged."});
    d3.texts.push_back({"UseMacheteCubby", "D3_USE_MACHETE_CUBBY", "The cubby's doors do not give to the blade."});
    d3.textIds.push_back({"D3_HO_ACTIVATE", "Ten buttons are hidden in the room: press them all."});
}

}  // namespace

ContentSet ChapterD23Content() {
    ChapterScene d2{"properties/SceneD2.xml", "D2", "properties/localized/D2.xml", "MacroD2Game"};
    AddCommonRows(d2, "D2");
    AddChapterD2Rows(d2);
    ChapterScene d3{"properties/SceneD3.xml", "D3", "properties/localized/D3.xml", "MacroD3Game"};
    AddCommonRows(d3, "D3");
    AddChapterD3Rows(d3);
    // The key of these two scenes' shared pictures and sounds; D1's table has "D".
    ChapterTable table{"D23",
                       "properties/LocationDResources.xml",
                       {{"MacroD2Game", "properties/atlases/Location_D2_atlas.xml"},
                        {"MacroD3Game", "properties/atlases/Location_D3_atlas.xml"}},
                       {d2, d3}};
    table.sounds = {{"SOUND_D_RUBY_INTO_MASK", "RubyIntoMask", Wave::Chirp, 450, 250},
                    {"SOUND_D_HO_BUTTON_PRESS", "ButtonPress", Wave::Sine, 520, 120},
                    {"SOUND_D_CUBBY_OPEN", "CubbyOpen", Wave::Chirp, 300, 400}};
    ContentSet set = ChapterContent(table);
    for (SceneFile& scene : set.scenes) RestorePlainNames(scene.clips);
    // The observation tutorial's texts live with the other tutorial texts.
    set.stringTables.push_back(
        {"properties/localized/Tutorial.xml",
         {{"A_TUTORIAL_HINT_8", "Some things are worth a closer look: click the skeleton."},
          {"A_TUTORIAL_HINT_9", "Observations go into the notebook."}}});
    return set;
}

}  // namespace Placeholders
