// The generator's pictures are labelled with words a player reads, never with
// the clip names the game's code finds them by.
#include "tools/placeholders/ChapterTable.h"
#include "tools/placeholders/ContentTables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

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

TEST(PictureLabels, ClipNamesBecomeTheWordsAPlayerReads) {
    const std::pair<const char*, const char*> cases[] = {
        {"Sign_Pole_1", "Sign pole"},        {"birdsL", "Birds"},         {"SnakeToothOK", "Snake tooth"},
        {"Pedestal3Img", "Pedestal"},        {"Face4__red1", "Red"},      {"StonyPlate2Picture", "Stony plate"},
        {"StarsOnStalactites", "Stars on stalactites"}, {"Gate", "Gate"}, {"L", ""},
    };
    for (const auto& [name, words] : cases) EXPECT_EQ(Placeholders::PictureWords(name), words) << name;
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
        {"images/chapterB/B_Sign_Pole_1.png", "Sign pole"},
        {"images/chapterB/B_SnakeToothOK.png", "Snake tooth"},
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
    const std::vector<Placeholders::ContentSet> sets = Placeholders::AllContent();
    std::map<std::string, const Placeholders::ImageRow*> pictures;
    std::map<std::string, std::string> paths;
    for (const Placeholders::ContentSet& set : sets) {
        for (const Placeholders::ImageRow& row : set.images) pictures[row.path] = &row;
        for (const Placeholders::ResourceListFile& list : set.resourceLists)
            for (const Placeholders::ResourceSection& section : list.sections)
                for (const Placeholders::ResourceRow& row : section.resources) paths[row.id] = row.path;
    }
    int icons = 0;
    for (const Placeholders::ContentSet& set : sets)
        for (const Placeholders::SceneFile& scene : set.scenes)
            for (const Placeholders::StructRow& definition : scene.structs)
                for (const Placeholders::VariableRow& value : definition.values) {
                    if (value.name != "Icon" || paths.count(value.value) == 0) continue;
                    const std::string& path = paths[value.value];
                    const auto picture = pictures.count(path) ? pictures.find(path) : pictures.find(path + ".png");
                    if (picture == pictures.end()) continue;  // a picture of another maker's sheet
                    SCOPED_TRACE(scene.path + " " + definition.name + " " + path);
                    EXPECT_LE(picture->second->width, kFrameWidth);
                    EXPECT_LE(picture->second->height, kFrameHeight);
                    ++icons;
                }
    EXPECT_GT(icons, 20) << "the items' pictures were found";
}
