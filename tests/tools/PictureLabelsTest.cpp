// The generator's pictures are labelled with words a player reads, never with
// the clip names the game's code finds them by.
#include "tools/placeholders/ChapterTable.h"
#include "tools/placeholders/ContentTables.h"
#include "tools/placeholders/GlyphRenderer.h"
#include "tools/placeholders/PicturePainter.h"
#include "graphics/ImageLib.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <tuple>
#include <map>
#include <string>
#include <vector>

namespace {

// Every set's pictures by their file, and every resource's file by its id.
struct ContentPictures {
    std::vector<Placeholders::ContentSet> sets = Placeholders::AllContent();
    std::map<std::string, const Placeholders::ImageRow*> pictures;
    std::map<std::string, std::string> paths;

    ContentPictures() {
        for (const Placeholders::ContentSet& set : sets) {
            for (const Placeholders::ImageRow& row : set.images) pictures[row.path] = &row;
            for (const Placeholders::ResourceListFile& list : set.resourceLists)
                for (const Placeholders::ResourceSection& section : list.sections)
                    for (const Placeholders::ResourceRow& row : section.resources) paths[row.id] = row.path;
        }
    }

    // Every item's bar picture a scene names: where it is named, and its file.
    struct Icon {
        std::string where;
        std::string path;
    };
    std::vector<Icon> ItemIcons() const {
        std::vector<Icon> icons;
        for (const Placeholders::ContentSet& set : sets)
            for (const Placeholders::SceneFile& scene : set.scenes)
                for (const Placeholders::StructRow& definition : scene.structs)
                    for (const Placeholders::VariableRow& value : definition.values)
                        if (value.name == "Icon" && paths.count(value.value) != 0)
                            icons.push_back({scene.path + " " + definition.name, paths.at(value.value)});
        return icons;
    }
};

// A capital inside a word, an underscore, a number glued to a word, a
// lower-case start: the marks of a clip name.
bool LooksLikeAClipName(const std::string& text) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (!text.empty() && std::islower(at(0))) return true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') return true;
        if (i + 1 < text.size() && std::islower(at(i)) && std::isupper(at(i + 1))) return true;
        if (i + 1 < text.size() && std::isalpha(at(i)) && std::isdigit(at(i + 1))) return true;
    }
    return false;
}

// No label of any picture looks like a clip name. The pictures a player met
// labelled with their clip names read as words.
TEST(PictureLabels, NoPictureIsLabelledWithAClipName) {
    std::map<std::string, std::string> labels;
    for (const Placeholders::ContentSet& set : Placeholders::AllContent())
        for (const Placeholders::ImageRow& row : set.images) {
            EXPECT_FALSE(LooksLikeAClipName(row.label)) << row.path << ": " << row.label;
            labels[row.path] = row.label;
        }
    const std::pair<const char*, const char*> known[] = {
        {"images/chapterA/A_BoxOpened.png", "Open chest"},
        {"images/chapterA/A_OpenLid.png", "Open casket"},
        {"images/chapterA/A_DoorsOpened.png", "Open shed"},
        {"images/chapterA/A_birdsL.png", "Birds"},
        {"images/chapterB/B_Sign_Pole_1.png", "Signpost"},
        {"images/chapterB/B_SnakeToothOK.png", "Fang"},
        {"images/chapterB/B_Statue.png", "Statue"},
        {"images/trophies/IconArch1.png", "Junior Archaeologist"},
    };
    for (const auto& [path, label] : known) {
        ASSERT_EQ(labels.count(path), 1u) << path;
        EXPECT_EQ(labels[path], label) << path;
    }
}

}  // namespace

// Every item's bar picture fits inside the bar's cell frame (56 x 48 in a
// 60-px cell), so no item covers its frame or its neighbour's.
TEST(ItemIcons, EveryItemsBarPictureFitsItsCell) {
    constexpr int kFrameWidth = 56, kFrameHeight = 48;
    const ContentPictures content;
    int icons = 0;
    for (const ContentPictures::Icon& icon : content.ItemIcons()) {
        auto picture = content.pictures.find(icon.path);
        if (picture == content.pictures.end()) picture = content.pictures.find(icon.path + ".png");
        if (picture == content.pictures.end()) continue;  // a picture of another maker's sheet
        SCOPED_TRACE(icon.where + " " + icon.path);
        EXPECT_LE(picture->second->width, kFrameWidth);
        EXPECT_LE(picture->second->height, kFrameHeight);
        ++icons;
    }
    EXPECT_GT(icons, 20) << "the items' pictures were found";
}

// No item's bar picture writes its words where the bar writes the count of a
// stack: a box 16 x 20 at (3, 25) from its cell's top left, the picture
// centred 24 below the cell's top in a 60-px cell. The count covered the
// first letters of "Stone figure".
TEST(ItemIcons, NoItemsWordsLieUnderTheCountOfAStack) {
    constexpr int kCell = 60, kCentreY = 24, kCountLeft = 3, kCountTop = 25, kCountWidth = 16, kCountHeight = 20;
    const ContentPictures content;
    std::map<std::string, int> covered;  // icon file -> its letters' pixels under the count
    for (const ContentPictures::Icon& item : content.ItemIcons()) {
        const std::string& path = item.path;
        if (content.pictures.count(path) == 0 || covered.count(path)) continue;
        const auto icon = Tesmi::ImageLib::LoadImageByExtension(TestSupport::DemoDataPath(path), false);
        ASSERT_NE(icon, nullptr) << path;
        // The count's box in the picture's pixels, a pixel wider all round.
        const int left = kCountLeft - (kCell - icon->mWidth) / 2 - 1;
        const int top = kCountTop - (kCentreY - icon->mHeight / 2) - 1;
        int ink = 0;
        for (int y = std::max(0, top); y < std::min(icon->mHeight, top + kCountHeight + 2); ++y)
            for (int x = std::max(0, left); x < std::min(icon->mWidth, left + kCountWidth + 2); ++x) {
                const std::uint32_t p = icon->mBits[static_cast<std::size_t>(y) * icon->mWidth + x];
                ink += (p >> 24) == 0xFF && ((p & 0xFFFFFFu) == 0xFFFFFFu || (p & 0xFFFFFFu) == 0);
            }
        covered[path] = ink;
    }
    EXPECT_GT(covered.size(), 20u) << "the items' pictures were found";
    for (const auto& [path, ink] : covered)
        EXPECT_EQ(ink, 0) << path << " (\"" << content.pictures.at(path)->label << "\") writes under the count of a stack";
}

namespace {

// Whether a picture's words stand on one line: the box round the label's
// ink (pure white or black, where the picture is opaque) is more than twice
// as wide as it is high; words written one to a line make a narrow, high box.
bool WordsOnOneLine(const Tesmi::ImageLib::Image& picture) {
    int left = picture.mWidth, right = -1, top = picture.mHeight, bottom = -1;
    for (int y = 0; y < picture.mHeight; ++y)
        for (int x = 0; x < picture.mWidth; ++x) {
            const std::uint32_t p = picture.mBits[static_cast<std::size_t>(y) * picture.mWidth + x];
            if ((p >> 24) != 0xFF || ((p & 0xFFFFFFu) != 0xFFFFFFu && (p & 0xFFFFFFu) != 0)) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return right >= left && right - left + 1 > 2 * (bottom - top + 1);
}

// The masks' hooks and the stairs' feet of chapter F's hall are named in a
// few words each, which read on one line: written one word to a line they
// were too small to read.
TEST(PictureLabels, TheHallsHooksAndStairsReadOnOneLine) {
    for (int n = 1; n <= 3; ++n)
        for (const std::string& name : {"F1MaskHook" + std::to_string(n), "F1Stairs" + std::to_string(n) + "A"}) {
            const std::string path = TestSupport::DemoDataPath("images/chapterMF/F1_" + name + ".png");
            const auto picture = Tesmi::ImageLib::LoadImageByExtension(path, false);
            ASSERT_NE(picture, nullptr) << path;
            EXPECT_TRUE(WordsOnOneLine(*picture)) << name;
        }
}

// Chapter J's relief of a mountain and the trace in the grass are wide
// enough for their words on one line: written one word to a line the
// trace's ran out of its picture.
TEST(PictureLabels, TheSquaresReliefAndTraceReadOnOneLine) {
    for (const char* name : {"J1_J1Relief2", "J1_J1Trace"}) {
        const std::string path = TestSupport::DemoDataPath(std::string("images/chapterJ/") + name + ".png");
        const auto picture = Tesmi::ImageLib::LoadImageByExtension(path, false);
        ASSERT_NE(picture, nullptr) << path;
        EXPECT_TRUE(WordsOnOneLine(*picture)) << name;
    }
}

// No picture of a chapter writes its words of more than one word one to a
// line, by the generator's own rule and font: written so they come out in
// letters of a few pixels that a player cannot read ("Pan of a balance",
// the skeleton of D2, the gold keys of F, the axis of G, the key holes of
// H). A picture wide enough for one line, or words a player would say in
// fewer letters, read.
TEST(PictureLabels, NoChapterPictureWritesItsWordsOneToALine) {
    Placeholders::GlyphRenderer glyphs(Placeholders::kDefaultFontFile);
    int pictures = 0;
    for (const Placeholders::ContentSet& set : Placeholders::AllContent())
        for (const Placeholders::ImageRow& row : set.images) {
            if (row.path.rfind("images/chapter", 0) != 0 || row.label.find(' ') == std::string::npos) continue;
            ++pictures;
            if (!Placeholders::LabelGoesWordByWord(row, glyphs)) continue;
            glyphs.SetPixelSize(8);
            ADD_FAILURE() << row.path << " (" << row.width << " x " << row.height << ") writes \"" << row.label
                          << "\" one word to a line: its line takes " << glyphs.TextWidth(row.label) + 4
                          << " pixels at the smallest size";
        }
    EXPECT_GT(pictures, 100) << "the chapters' pictures of several words were found";
}

// The generator's rule itself: a label too wide for one line of its picture
// at the smallest size goes word by word, one that fits or a single word does
// not, and a strip is measured by its cell.
TEST(PictureLabels, TheWordByWordRuleMeasuresTheLineThePictureHas) {
    Placeholders::GlyphRenderer glyphs(Placeholders::kDefaultFontFile);
    using Placeholders::Fill;
    const auto row = [](int width, const char* label, int columns = 1, Fill fill = Fill::Ellipse) {
        return Placeholders::ImageRow{"x.png", width, 40, fill, 0xFF808080u, 0xFF404040u, label, {}, columns};
    };
    EXPECT_TRUE(Placeholders::LabelGoesWordByWord(row(48, "Pan of a balance"), glyphs));
    EXPECT_FALSE(Placeholders::LabelGoesWordByWord(row(200, "Pan of a balance"), glyphs));
    EXPECT_FALSE(Placeholders::LabelGoesWordByWord(row(20, "Balance"), glyphs));
    EXPECT_TRUE(Placeholders::LabelGoesWordByWord(row(400, "Pan of a balance", 8), glyphs));
    EXPECT_FALSE(Placeholders::LabelGoesWordByWord(row(400, "Pan of a balance", 2), glyphs));
    EXPECT_FALSE(Placeholders::LabelGoesWordByWord(row(48, ""), glyphs));
}

// The label's ink of a square cell of a picture strip (pure white or black
// where the picture is opaque), turned clockwise by quarter turns: a mask,
// rows top first.
std::vector<bool> TurnedInk(const Tesmi::ImageLib::Image& picture, int cell, int quarters) {
    const int side = picture.mHeight;
    std::vector<bool> mask(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const std::uint32_t p = picture.mBits[static_cast<std::size_t>(y) * picture.mWidth + cell * side + x];
            const bool ink = (p >> 24) == 0xFF && ((p & 0xFFFFFFu) == 0xFFFFFFu || (p & 0xFFFFFFu) == 0);
            int tx = x, ty = y;
            for (int q = 0; q < quarters; ++q) std::tie(tx, ty) = std::make_pair(side - 1 - ty, tx);
            mask[static_cast<std::size_t>(ty) * side + tx] = ink;
        }
    return mask;
}

// The trap's figures that the game turns to the way they face (the fire
// figures, the heroine stepping and pushing) read their word upright at
// their foot however they are turned: the bottom quarter of the picture
// turned by any quarter turns shows the same ink as the picture unturned,
// and some.
TEST(PictureLabels, TheTrapsTurningFiguresReadUprightAtTheirFoot) {
    for (const char* file : {"images/trap/Fire.png", "images/trap/Step.png", "images/trap/Push.png"}) {
        const auto picture = Tesmi::ImageLib::LoadImageByExtension(TestSupport::DemoDataPath(file), false);
        ASSERT_NE(picture, nullptr) << file;
        const int side = picture->mHeight;
        const std::size_t foot = static_cast<std::size_t>(side) * (side - side / 4);
        const std::vector<bool> upright = TurnedInk(*picture, 0, 0);
        EXPECT_GT(std::count(upright.begin() + static_cast<std::ptrdiff_t>(foot), upright.end(), true), 8)
            << file << ": no word at its foot";
        for (int quarters = 1; quarters < 4; ++quarters) {
            const std::vector<bool> turned = TurnedInk(*picture, 0, quarters);
            EXPECT_TRUE(std::equal(upright.begin() + static_cast<std::ptrdiff_t>(foot), upright.end(),
                                   turned.begin() + static_cast<std::ptrdiff_t>(foot)))
                << file << " turned " << quarters << " quarters: the word at its foot does not read upright";
        }
    }
}

}  // namespace

namespace {

struct Box {
    int left, top, right, bottom;  // right and bottom past the last pixel

    bool Meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    bool Holds(const Box& o) const { return left <= o.left && top <= o.top && right >= o.right && bottom >= o.bottom; }
    std::string Text() const {
        return "(" + std::to_string(left) + ", " + std::to_string(top) + ") to (" + std::to_string(right) + ", " +
               std::to_string(bottom) + ")";
    }
};

// A picture of a scene where the scene draws it: its place, the box round
// its words' ink (empty when it has none) and its label.
struct Drawn {
    std::string clip;
    std::string label;
    bool state;  // a picture the chapter fades in or out
    bool comes;  // a state's picture hidden until the chapter reaches the state
    Box place;
    Box words;
};

std::string AttributeOf(const std::string& attributes, const std::string& name) {
    const std::string key = name + "=\"";
    const std::size_t at = attributes.find(key);
    if (at == std::string::npos) return {};
    const std::size_t end = attributes.find('"', at + key.size());
    return attributes.substr(at + key.size(), end - at - key.size());
}

// The box round a picture's words: its pure white or black pixels where it is opaque.
bool InkBox(const Tesmi::ImageLib::Image& picture, Box& box) {
    box = {picture.mWidth, picture.mHeight, -1, -1};
    for (int y = 0; y < picture.mHeight; ++y)
        for (int x = 0; x < picture.mWidth; ++x) {
            const std::uint32_t p = picture.mBits[static_cast<std::size_t>(y) * picture.mWidth + x];
            if ((p >> 24) != 0xFF || ((p & 0xFFFFFFu) != 0xFFFFFFu && (p & 0xFFFFFFu) != 0)) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        }
    return box.right > box.left;
}

// Every labelled picture of the clips, in the order the scene draws them.
void CollectDrawn(const std::vector<Placeholders::ClipRow>& clips, float x, float y,
                  const std::map<std::string, std::string>& paths,
                  const std::map<std::string, const Placeholders::ImageRow*>& pictures, std::vector<Drawn>& out) {
    for (const Placeholders::ClipRow& clip : clips) {
        const float cx = x + clip.x, cy = y + clip.y;
        if (clip.element == "ImageEx" || clip.element == "InfFader") {
            const auto path = paths.find(AttributeOf(clip.attributes, "Path"));
            const auto row = path == paths.end() ? pictures.end() : pictures.find(path->second);
            if (row != pictures.end() && row->second->columns == 1) {
                const Placeholders::ImageRow& image = *row->second;
                const int left = static_cast<int>(cx) - image.width / 2, top = static_cast<int>(cy) - image.height / 2;
                const bool fader = clip.element == "InfFader";
                Drawn drawn{clip.name,
                            image.label,
                            fader,
                            fader && AttributeOf(clip.attributes, "visible") == "0",
                            {left, top, left + image.width, top + image.height},
                            {0, 0, 0, 0}};
                const auto decoded =
                    image.label.empty()
                        ? nullptr
                        : Tesmi::ImageLib::LoadImageByExtension(TestSupport::DemoDataPath(row->first), false);
                Box ink{};
                if (decoded && InkBox(*decoded, ink))
                    drawn.words = {left + ink.left, top + ink.top, left + ink.right, top + ink.bottom};
                out.push_back(drawn);
            }
        }
        CollectDrawn(clip.children, cx, cy, paths, pictures, out);
    }
}

}  // namespace

// In a scene a state's picture (one the chapter fades in or out) lies over
// no part of the words of a picture drawn before it: it leaves them whole or
// hides that picture whole (a state's panel over the state before); and no
// standing picture drawn after a state that comes hides that state's words.
// Half-covered words read as something else ("Stone table" under the
// lianas, a statue's name under a gift set on it, the colours over "A
// statue"); the lifted gate's panel lay under the gate's own picture.
TEST(PictureLabels, NoPictureOfAChapterHidesPartOfAnothersWords) {
    const ContentPictures content;
    int scenes = 0;
    for (const Placeholders::ContentSet& set : content.sets)
        for (const Placeholders::SceneFile& scene : set.scenes) {
            if (scene.path.find("properties/Scene") != 0) continue;
            std::vector<Drawn> drawn;
            CollectDrawn(scene.clips, 0, 0, content.paths, content.pictures, drawn);
            if (drawn.empty()) continue;
            ++scenes;
            for (std::size_t below = 0; below < drawn.size(); ++below) {
                const Drawn& under = drawn[below];
                if (under.words.right <= under.words.left) continue;
                for (std::size_t above = below + 1; above < drawn.size(); ++above) {
                    const Drawn& over = drawn[above];
                    if (!over.place.Meets(under.words)) continue;
                    const std::string where = scene.path + ": " + over.clip + " (\"" + over.label + "\", " +
                                              over.place.Text() + ") ";
                    const std::string whose =
                        under.clip + " (\"" + under.label + "\", " + under.words.Text() + ")";
                    if (over.state && !over.label.empty() && !over.place.Holds(under.place))
                        ADD_FAILURE() << where << "lies over part of the words of " << whose;
                    else if (under.comes && !over.state)
                        ADD_FAILURE() << where << "hides the words of the state " << whose;
                }
            }
        }
    EXPECT_GT(scenes, 20);
}

// Pictures a chapter shows later, whose words no picture drawn after them
// covers in part: the edges of the boulder's words showed round the picture
// of I's big rock lying over it.
TEST(PictureLabels, PicturesShownLaterAreNotHalfHiddenByLaterPictures) {
    const ContentPictures content;
    const std::pair<const char*, const char*> rows[] = {{"properties/SceneI1.xml", "BigRock"}};
    for (const auto& [path, name] : rows) {
        const Placeholders::SceneFile* scene = nullptr;
        for (const Placeholders::ContentSet& set : content.sets)
            for (const Placeholders::SceneFile& file : set.scenes)
                if (file.path == path) scene = &file;
        ASSERT_NE(scene, nullptr) << path;
        std::vector<Drawn> drawn;
        CollectDrawn(scene->clips, 0, 0, content.paths, content.pictures, drawn);
        const auto shown = std::find_if(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.clip == name; });
        ASSERT_NE(shown, drawn.end()) << path << " " << name;
        ASSERT_GT(shown->words.right, shown->words.left) << name << " writes words";
        for (auto over = shown + 1; over != drawn.end(); ++over)
            EXPECT_FALSE(over->place.Meets(shown->words) && !over->place.Holds(shown->place))
                << path << ": " << over->clip << " (\"" << over->label << "\", " << over->place.Text()
                << ") lies over part of the words of " << name << " (\"" << shown->label << "\", "
                << shown->words.Text() << ")";
    }
}
