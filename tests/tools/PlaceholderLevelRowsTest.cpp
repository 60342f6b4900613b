// Level files of the placeholder generator: written from their writers, and
// refused, by name, when their oracle cannot solve the level.
#include "tools/placeholders/ContentTables.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Placeholders;

// Hands three rows to CheckedLevelFile: one whose oracle accepts, one with no oracle and one whose
// oracle refuses. The first two must give back their writer's content; the third must throw.
TEST(PlaceholderLevelRows, ASolvableLevelIsWrittenAndAnUnsolvableOneStopsTheGeneratorByName)
{
    // Counted by reference in the first and third writers but not in the unchecked one, so the 1
    // expected at the end is the first row's single write.
    int writes = 0;
    const ByteFileRow bytes{"properties/MinigameInstances/Demo/1.bin", [&] {
                                ++writes;
                                return std::vector<std::uint8_t>{1, 2, 3};
                            },
                            [] { return true; }};
    EXPECT_EQ(CheckedLevelFile(bytes), (std::vector<std::uint8_t>{1, 2, 3}));
    const XmlFileRow unchecked{"properties/MinigameInstances/Demo/Level.xml", [] { return std::string("<L/>"); }};
    EXPECT_EQ(CheckedLevelFile(unchecked), "<L/>") << "a row without an oracle is written as it stands";

    const XmlFileRow unsolvable{"properties/MinigameInstances/Demo/Stuck.xml", [&] {
                                    ++writes;
                                    return std::string("<L/>");
                                },
                                [] { return false; }};
    try {
        CheckedLevelFile(unsolvable);
        ADD_FAILURE() << "an unsolvable level was written";
    } catch (const std::runtime_error& e) {
        // Only the path is looked for, so the message's wording may change as long as it still
        // names the refused file.
        EXPECT_NE(std::string(e.what()).find("properties/MinigameInstances/Demo/Stuck.xml"), std::string::npos);
    }
    EXPECT_EQ(writes, 1) << "the refused level's writer never runs";
}
