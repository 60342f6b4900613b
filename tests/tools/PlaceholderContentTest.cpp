// The committed demo content reads back through the engine's own readers.
#include "animation/TFlarnParticleSystemInfo.h"
#include "chapters/MemoBoard/MemoBoardRules.h"
#include "graphics/FontFileParser.h"
#include "graphics/ImageLib.h"
#include "resources/PakInterface.h"
#include "resources/PakWriter.h"
#include "resources/PropertiesParser.h"
#include "resources/SoundDecoders.h"
#include "scene/Scene.h"
#include "scene/SceneVar.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <utility>
#include <vector>

namespace {

using TestSupport::DemoDataPath;

struct PictureCase {
    const char* path;
    int width;
    int height;
    bool transparentCorner;
};

TEST(PlaceholderContent, PicturesDecodeAtTheirSizesWithAlphaWhereAsked) {
    const PictureCase cases[] = {
        {"images/demo/Background.png", 1024, 768, false},
        {"images/demo/Button.png", 200, 56, false},
        {"images/demo/SliderThumb.png", 28, 28, true},
        {"fonts/_DemoSans20.png", 256, 128, true},
        {"images/samples/Sample.tga", 16, 8, true},
        {"images/samples/Sample.jpg", 16, 8, false},
        {"images/samples/Sample.gif", 16, 8, true},
        {"images/samples/Sample.png", 16, 8, true},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.path);
        auto image = Tesmi::ImageLib::LoadImageByExtension(DemoDataPath(c.path), false);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->mWidth, c.width);
        EXPECT_EQ(image->mHeight, c.height);
        std::uint32_t cornerAlpha = image->mBits[0] >> 24;
        EXPECT_EQ(cornerAlpha == 0, c.transparentCorner);
    }
}

TEST(PlaceholderContent, GifCentreKeepsItsColour) {
    // The red-to-blue ellipse: its centre is opaque and mostly red and blue.
    auto image = Tesmi::ImageLib::LoadImageByExtension(DemoDataPath("images/samples/Sample.gif"), false);
    ASSERT_NE(image, nullptr);
    std::uint32_t centre = image->mBits[4 * 16 + 8];
    EXPECT_EQ(centre >> 24, 0xFFu);
    EXPECT_EQ((centre >> 8) & 0xFF, 0u);  // no green in either end colour
}

TEST(PlaceholderContent, SoundsDecodeToTheirLength) {
    struct SoundCase {
        const char* path;
        bool ogg;
        std::size_t frames;
    };
    const SoundCase cases[] = {
        {"sounds/Click.wav", false, 22050 * 120 / 1000},
        {"sounds/Chime.ogg", true, 22050 * 400 / 1000},
        {"sounds/Silence.ogg", true, 22050 * 250 / 1000},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = TestSupport::ReadFile(DemoDataPath(c.path));
        ASSERT_FALSE(bytes.empty());
        Tesmi::DecodedSound sound;
        auto data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        bool decoded = c.ogg ? Tesmi::DecodeOggSound(data, bytes.size(), sound)
                             : Tesmi::DecodeWavSound(data, bytes.size(), sound);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(sound.channels, 1);
        EXPECT_EQ(sound.sampleRate, 22050);
        EXPECT_EQ(sound.samples.size() / 2, c.frames);
    }
}

TEST(PlaceholderContent, StringTableEntersEveryRow) {
    std::map<std::string, std::wstring> texts;
    Tesmi::PropertiesParser parser(
        [&](const std::string& key, const std::wstring& text) { texts[key] = text; });
    ASSERT_TRUE(parser.ParseFile(DemoDataPath("properties/localized/Demo.xml"))) << parser.ErrorMessage();
    EXPECT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts["DEMO_TITLE"], L"Tesmi engine demo");
    EXPECT_EQ(texts["DEMO_BUTTON"], L"Play sound");
}

// The sliding blocks' hint arrow reads as an arrow pointing left (the way
// the hint turns it from): its tip at the left edge's middle, the corners
// beside the tip clear, its shaft reaching the right edge.
TEST(PlaceholderContent, TheSlidersHintArrowIsAnArrow) {
    auto picture = Tesmi::ImageLib::LoadImageByExtension(DemoDataPath("images/sliders/HintArrow.png"), false);
    ASSERT_NE(picture, nullptr);
    const int w = picture->mWidth, h = picture->mHeight;
    auto alpha = [&](int x, int y) { return picture->mBits[static_cast<std::size_t>(y) * w + x] >> 24; };
    EXPECT_GT(alpha(2, h / 2), 0x80u) << "the tip";
    EXPECT_GT(alpha(w - 2, h / 2), 0x80u) << "the shaft";
    for (int y : {0, h - 1}) {
        EXPECT_EQ(alpha(0, y), 0u) << "a corner beside the tip";
        EXPECT_EQ(alpha(w - 1, y), 0u) << "a corner beside the shaft";
    }
}

// The minigames' animation strips of four cells (the trap's heroine, the
// labyrinth's traveller): every cell shows the whole round
// figure, opaque at its centre and its top and bottom middles, clear at its
// corners, so that no frame shows a sliver of one figure across the strip.
TEST(PlaceholderContent, EveryCellOfAMinigameStripShowsItsWholeFigure) {
    for (const char* path : {"images/trap/Step.png", "images/trap/Push.png", "images/labyrinth/Walker.png"}) {
        SCOPED_TRACE(path);
        auto picture = Tesmi::ImageLib::LoadImageByExtension(DemoDataPath(path), false);
        ASSERT_NE(picture, nullptr);
        const int w = picture->mWidth / 4, h = picture->mHeight;
        auto alpha = [&](int x, int y) {
            return picture->mBits[static_cast<std::size_t>(y) * picture->mWidth + x] >> 24;
        };
        for (int cell = 0; cell < 4; ++cell) {
            const int left = cell * w;
            EXPECT_GT(alpha(left + w / 2, h / 2), 0x80u) << "the centre of cell " << cell;
            EXPECT_GT(alpha(left + w / 2, h / 8), 0x40u) << "the top middle of cell " << cell;
            EXPECT_GT(alpha(left + w / 2, h - 1 - h / 8), 0x40u) << "the bottom middle of cell " << cell;
            EXPECT_EQ(alpha(left, 0), 0u) << "a corner of cell " << cell;
            EXPECT_EQ(alpha(left + w - 1, h - 1), 0u) << "a corner of cell " << cell;
        }
    }
}

// The bar's cell frames: four animation cells, each with a border of its
// own; chapter D's rubies lie in the scene above the frames, where nobody
// takes them for items already in the bar.
TEST(PlaceholderContent, ItemsInTheBarSitEachInAFrameOfItsOwnAndRubiesLieAboveThem) {
    auto picture = Tesmi::ImageLib::LoadImageByExtension(DemoDataPath("images/hud/PanelGear.png"), false);
    ASSERT_NE(picture, nullptr);
    const int cell = picture->mWidth / 4, middle = picture->mHeight / 2;
    EXPECT_GE(cell, 48) << "an item fits inside";
    EXPECT_LE(cell, 60) << "neighbouring frames stay apart";
    auto alpha = [&](int x, int y) { return picture->mBits[static_cast<std::size_t>(y) * picture->mWidth + x] >> 24; };
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(alpha(c * cell, middle), 0xFFu) << "left border";
        EXPECT_EQ(alpha(c * cell + cell - 1, middle), 0xFFu) << "right border";
        EXPECT_EQ(alpha(c * cell + cell / 2, middle), 0u) << "the item shows through";
    }

    // The frames' places as the HUD's scene gives them (its pictures need
    // the game's resources to load), the rubies' as chapter D's scene does.
    const std::string hud = TestSupport::ReadFile(DemoDataPath("properties/Menu.xml"));
    std::vector<std::pair<float, float>> frames;
    const std::regex frameRow("name=\"RC_[0-9]+\" transx=\"([-0-9.]+)\" transy=\"([-0-9.]+)\"");
    for (auto it = std::sregex_iterator(hud.begin(), hud.end(), frameRow); it != std::sregex_iterator(); ++it)
        frames.emplace_back(std::stof((*it)[1]), std::stof((*it)[2]));
    ASSERT_EQ(frames.size(), 13u);
    const boost::shared_ptr<Tesmi::Scene> d1 = Tesmi::CreateScene();
    ASSERT_TRUE(d1->Load(std::filesystem::weakly_canonical(DemoDataPath("properties/SceneD1.xml")).string()))
        << d1->GetLastError();
    // An item's picture is 48 high, as tall as a frame.
    constexpr float kHalfItem = 24;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const auto ruby = d1->FindClip("_root.Ruby" + std::to_string(n));
        ASSERT_NE(ruby, nullptr);
        for (const auto& frame : frames)
            EXPECT_LE(ruby->GetTranslation().y + kHalfItem, frame.second - kHalfItem) << "above the bar's frames";
    }
}

// A mode change's sweep frames run over the bar's own cell frames, cell for
// cell and as large: a sweep beside the cells read as a second bar drawn
// below and right of the first while the HUD changed.
TEST(PlaceholderContent, TheModeChangesSweepLiesOnTheBarsCells) {
    const std::string hud = TestSupport::ReadFile(DemoDataPath("properties/Menu.xml"));
    const auto places = [&hud](const std::string& prefix) {
        std::vector<std::pair<float, float>> found;
        const std::regex row("name=\"" + prefix + "_([0-9]+)\" transx=\"([-0-9.]+)\" transy=\"([-0-9.]+)\"");
        for (auto it = std::sregex_iterator(hud.begin(), hud.end(), row); it != std::sregex_iterator(); ++it)
            found.emplace_back(std::stof((*it)[2]), std::stof((*it)[3]));
        return found;
    };
    const auto cells = places("C");
    ASSERT_EQ(cells.size(), 13u);
    for (const char* pair : {"EE", "ES", "SE"}) {
        SCOPED_TRACE(pair);
        const auto sweep = places(pair);
        ASSERT_EQ(sweep.size(), 12u);
        for (std::size_t i = 0; i < sweep.size(); ++i) {
            EXPECT_FLOAT_EQ(sweep[i].first, cells[i].first) << "cell " << i + 1;
            EXPECT_FLOAT_EQ(sweep[i].second, cells[i].second) << "cell " << i + 1;
        }
    }
    const auto gear = Tesmi::ImageLib::LoadImageByExtension(DemoDataPath("images/hud/PanelGear.png"), false);
    const auto sweep = Tesmi::ImageLib::LoadImageByExtension(DemoDataPath("images/hud/PanelSweep.png"), false);
    ASSERT_TRUE(gear && sweep);
    EXPECT_EQ(sweep->mWidth, gear->mWidth);
    EXPECT_EQ(sweep->mHeight, gear->mHeight);
}

// The camp's opened casket, chest and shed are drawn where the closed ones
// stand, over them, not beside them. The scene's pictures need the game's
// resources to load, so their places are read from the scene's text: each
// element's tag, found by its start and, for the hidden casket clip beside the
// object of its name, by its being hidden.
TEST(PlaceholderContent, TheCampsOpenedThingsLieOverTheClosedOnes) {
    const std::string camp = TestSupport::ReadFile(DemoDataPath("properties/SceneA.xml"));
    const auto place = [&](const std::string& start, const std::string& mark) {
        for (std::size_t at = camp.find(start); at != std::string::npos; at = camp.find(start, at + 1)) {
            const std::string tag = camp.substr(at, camp.find('>', at) - at);
            if (tag.find(mark) == std::string::npos) continue;
            const auto number = [&](const char* name) {
                const std::size_t value = tag.find(name);
                return value == std::string::npos ? 0.0f : std::stof(tag.substr(value + std::strlen(name)));
            };
            return std::make_pair(number("transx=\""), number("transy=\""));
        }
        ADD_FAILURE() << "no " << start << " " << mark;
        return std::make_pair(-1.0f, -1.0f);
    };
    const auto casket = place("<clip name=\"casket\"", "visible=\"0\"");
    const auto lid = place("<ImageEx name=\"OpenLid\"", "");
    EXPECT_EQ(std::make_pair(casket.first + lid.first, casket.second + lid.second),
              place("<ImageEx name=\"casketPicture\"", ""))
        << "the open casket";
    EXPECT_EQ(place("<ImageEx name=\"BoxOpened\"", ""), place("<ImageEx name=\"ChestPicture\"", "")) << "the open chest";
    EXPECT_EQ(place("<ImageEx name=\"DoorsOpened\"", ""), place("<ImageEx name=\"shedPicture\"", "")) << "the open shed";
}

// The memory board's holes are hollows of their own: between neighbours the
// plate shows, each centre is dark, and the board's outer band is its border
// alone, no hole cut into it.
TEST(PlaceholderContent, TheMemoryBoardsHolesLieApartInsideItsBorder) {
    auto board = Tesmi::ImageLib::LoadImageByExtension(DemoDataPath("images/memo/Board.png"), false);
    ASSERT_NE(board, nullptr);
    const int w = board->mWidth, h = board->mHeight;
    const auto pixel = [&](float x, float y) {
        return board->mBits[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)];
    };
    const float cx = w / 2.0f, cy = h / 2.0f;
    const std::uint32_t plate = pixel(cx, 30), border = pixel(0, 0);
    const auto& holes = Tesmi::MemoRules::kHoleTable;
    for (std::size_t i = 0; i < holes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(pixel(cx + holes[i].x, cy + holes[i].y), plate) << "the hole's centre";
        for (std::size_t j = i + 1; j < holes.size(); ++j) {
            // Neighbours only: halfway between holes far apart may lie another.
            if (std::hypot(holes[i].x - holes[j].x, holes[i].y - holes[j].y) > 50) continue;
            EXPECT_EQ(pixel(cx + (holes[i].x + holes[j].x) / 2.0f, cy + (holes[i].y + holes[j].y) / 2.0f), plate)
                << "between holes " << i << " and " << j;
        }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) {
                ASSERT_EQ(pixel(x, y), border) << x << ", " << y;
            }
}

// A framed picture's label lies on its fill: the border stays whole round
// every major hint's panel, the longest labels on framed pictures.
TEST(PlaceholderContent, AFramesLabelStaysInsideItsBorder) {
    int checked = 0;
    for (const auto& folder : std::filesystem::directory_iterator(DemoDataPath("images"))) {
        const std::filesystem::path path = folder.path() / "MajorHint.png";
        if (!std::filesystem::exists(path)) continue;
        SCOPED_TRACE(path.string());
        auto picture = Tesmi::ImageLib::LoadImageByExtension(path.string(), false);
        ASSERT_NE(picture, nullptr);
        const int w = picture->mWidth, h = picture->mHeight, thickness = std::min(w, h) / 16;
        const auto pixel = [&](int x, int y) { return picture->mBits[static_cast<std::size_t>(y) * w + x]; };
        const std::uint32_t border = pixel(0, 0);
        int covered = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x < thickness || x >= w - thickness || y < thickness || y >= h - thickness) && pixel(x, y) != border)
                    ++covered;
        EXPECT_EQ(covered, 0) << "pixels of the label on the border";
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

TEST(PlaceholderContent, BitmapFontsParseWithGlyphsInsideTheirPicture) {
    struct FontCase {
        const char* path;
        const char* picture;
        int pointSize;
    };
    const FontCase cases[] = {
        {"fonts/DemoSans20.txt", "fonts/_DemoSans20.png", 20},
        {"fonts/DemoSans32.txt", "fonts/_DemoSans32.png", 32},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = TestSupport::ReadFile(DemoDataPath(c.path));
        Tesmi::FontFileContents font;
        ASSERT_TRUE(Tesmi::ParseFontFile(std::wstring(bytes.begin(), bytes.end()), font));
        EXPECT_EQ(font.pointSize, c.pointSize);
        EXPECT_EQ("_" + font.imageName, std::string(c.picture).substr(6));
        ASSERT_EQ(font.glyphs.size(), 95u);  // printable ASCII
        auto picture = Tesmi::ImageLib::LoadImageByExtension(DemoDataPath(c.picture), false);
        ASSERT_NE(picture, nullptr);
        for (const auto& glyph : font.glyphs) {
            SCOPED_TRACE(glyph->mChar);
            EXPECT_GT(glyph->mAdvance, 0);
            EXPECT_LE(glyph->mX + glyph->mWidth, picture->mWidth);
            EXPECT_LE(glyph->mY + glyph->mHeight, picture->mHeight);
            EXPECT_LE(glyph->mOffsetY + glyph->mHeight, font.ascent + c.pointSize / 2);
        }
        EXPECT_EQ(font.glyphs['A' - 32]->mChar, 'A');
        EXPECT_EQ(font.glyphs['\'' - 32]->mChar, '\'');
        EXPECT_EQ(font.glyphs['"' - 32]->mChar, '"');
    }
}

TEST(PlaceholderContent, ParticleDescriptionsReadAsTheEffectArchive) {
    for (const char* path : {"particles/Sparkle.xml", "particles/Observable.xml", "particles/GuiTap.xml"}) {
        SCOPED_TRACE(path);
        FLARN::TFlarnParticleSystemInfo info;
        ASSERT_TRUE(FLARN::ReadDescriptionXml(info, DemoDataPath(path)));
        EXPECT_EQ(info.mTextureName, "Spark.png");
        EXPECT_GT(info.nEmission, 0);
        EXPECT_GT(info.fParticleLifeMax, info.fParticleLifeMin);
        EXPECT_EQ(info.m_colorsActive, 2);
        EXPECT_FLOAT_EQ(info.m_colors[0].a, 1.0f);
        EXPECT_FLOAT_EQ(info.m_colors[1].a, 0.0f);
        EXPECT_TRUE(info.mbAdditiveBlend);
    }
}

// The room's scene: its library template, nested clips and the object
// descriptions in struct variables (pictures need the loaded resources and
// are left out here).
TEST(PlaceholderContent, RoomSceneReadsWithLibraryNestedClipsAndDescriptions) {
    const boost::shared_ptr<Tesmi::Scene> scene = Tesmi::CreateScene();
    const std::string path = std::filesystem::weakly_canonical(DemoDataPath("properties/SceneDemoRoom.xml")).string();
    ASSERT_TRUE(scene->Load(path)) << scene->GetLastError();
    EXPECT_NE(scene->FindClip("_library.Candle"), nullptr);
    EXPECT_NE(scene->FindClip("_root.Lamp"), nullptr);
    EXPECT_NE(scene->FindClip("_root.CandleLeft"), nullptr) << "the import of the template";
    EXPECT_NE(scene->FindClip("_root.Sign"), nullptr) << "the waver";
    const std::pair<const char*, const char*> objects[] = {{"Chest", "CHEST"}, {"Lamp", "LAMP"},
                                                           {"Painting", "PAINTING"}};
    for (const auto& [name, key] : objects) {
        SCOPED_TRACE(name);
        const Tesmi::sVar* description = scene->FindVariable(name);
        ASSERT_NE(description, nullptr);
        ASSERT_TRUE(description->IsStruct());
        std::string hint, context, sound;
        int width = 0, height = 0;
        EXPECT_TRUE(description->GetSubString("Hint", hint, ""));
        EXPECT_EQ(hint, "DEMO_ROOM_" + std::string(key) + "_HINT") << "stored without its L#";
        EXPECT_TRUE(description->GetSubString("Context", context, ""));
        EXPECT_TRUE(description->GetSubString("ClickSound", sound, ""));
        EXPECT_TRUE(description->GetSubInt("Width", width, 0) && width > 0);
        EXPECT_TRUE(description->GetSubInt("Height", height, 0) && height > 0);
    }
}

TEST(PlaceholderContent, PackedContentReadsTheSameAsThePlainFolder) {
    TestSupport::TempDir dir;
    const std::string data = DemoDataPath("");
    Tesmi::PakWriter writer;
    ASSERT_TRUE(writer.AddFolder(data)) << writer.ErrorText();
    ASSERT_TRUE(writer.Write(dir.File("Game.pak"))) << writer.ErrorText();

    Tesmi::PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(dir.File("Game.pak"), "")) << pak.ErrorText();
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) continue;
        std::string relative = std::filesystem::relative(entry.path(), data).generic_string();
        SCOPED_TRACE(relative);
        std::string plain = TestSupport::ReadFile(entry.path().string());
        Tesmi::PFILE* file = pak.FOpen(relative.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::string packed(plain.size() + 1, '\0');
        packed.resize(pak.FRead(&packed[0], 1, packed.size(), file));
        pak.FClose(file);
        EXPECT_TRUE(packed == plain);
        ++files;
    }
    EXPECT_EQ(files, static_cast<int>(writer.EntryCount()));
}

}  // namespace

// No text a player reads is an internal name: no "Element3", no word with a
// capital inside it ("ChestKey", "BlCrys").
TEST(PlaceholderContent, NoTextOfTheGameIsAnInternalName) {
    const std::regex row("<Id>([^<]*)</Id><String>([^<]*)</String>");
    const std::regex internal("[a-z][A-Z]|^Element[0-9]");
    int rows = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DemoDataPath("properties/localized"))) {
        const std::string text = TestSupport::ReadFile(entry.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it, ++rows)
            EXPECT_FALSE(std::regex_search((*it)[2].str(), internal))
                << entry.path().filename() << " " << (*it)[1] << ": " << (*it)[2];
    }
    EXPECT_GT(rows, 100);
}

// The "Hint ready" plate's words are drawn as large as the HUD's other words
// on plates (the minigame end button's "Skip"): the rows its light letters
// cover, from the top of "H" to the foot of "y", are as many as those of
// "Skip", from the top of "k" to the foot of "p".
TEST(PlaceholderContent, TheHintReadyPlateIsLetteredAsLargeAsTheHudsOtherWords) {
    const auto letteredRows = [](const char* path) {
        auto picture = Tesmi::ImageLib::LoadImageByExtension(DemoDataPath(path), false);
        EXPECT_NE(picture, nullptr) << path;
        if (!picture) return 0;
        int first = -1, last = -1;
        for (int y = 0; y < picture->mHeight; ++y)
            for (int x = 0; x < picture->mWidth; ++x) {
                const std::uint32_t p = picture->mBits[static_cast<std::size_t>(y) * picture->mWidth + x];
                // The letters are white; the plate's border is yellow, its fill dark.
                const bool light = (p >> 24) >= 0x80 && ((p >> 16) & 0xFF) >= 0xA0 && ((p >> 8) & 0xFF) >= 0xA0 &&
                                   (p & 0xFF) >= 0xA0;
                if (!light) continue;
                if (first < 0) first = y;
                last = y;
            }
        return first < 0 ? 0 : last - first + 1;
    };
    const int skip = letteredRows("images/hud/SkipText.png");
    ASSERT_GT(skip, 10);
    EXPECT_GE(letteredRows("images/hud/HintText.png"), skip - 1);
}

// A chapter scene's background is a plain gradient, every row of one colour:
// no stand-in caption ("Scene A") lies on it half behind the scene's pictures.
TEST(PlaceholderContent, ChapterBackgroundsCarryNoCaption) {
    int backgrounds = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DemoDataPath("images"))) {
        const std::string folder = entry.path().parent_path().filename().string();
        const std::string name = entry.path().filename().string();
        if (folder.rfind("chapter", 0) != 0 || name.find("_Background.png") == std::string::npos) continue;
        SCOPED_TRACE(folder + "/" + name);
        auto picture = Tesmi::ImageLib::LoadImageByExtension(entry.path().string(), false);
        ASSERT_NE(picture, nullptr);
        int marked = 0;
        for (int y = 0; y < picture->mHeight; ++y) {
            const std::uint32_t* row = &picture->mBits[static_cast<std::size_t>(y) * picture->mWidth];
            if (std::any_of(row, row + picture->mWidth, [&](std::uint32_t p) { return p != row[0]; })) ++marked;
        }
        EXPECT_EQ(marked, 0) << "rows with something drawn on the gradient";
        ++backgrounds;
    }
    EXPECT_GE(backgrounds, 10);
}
