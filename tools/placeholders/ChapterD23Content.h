#pragma once
// Chapter D's second and third sub-locations: the rows of their scenes that
// the masks, doors, cubbies, observations and the button search look up,
// added to the chapter's own scene rows, and their sounds.
#include <vector>

#include "ChapterTable.h"

namespace Placeholders {

// The masks, faces, doors, cubbies with their hot spots, the skeleton and
// reliefs, the won wheels' clips, the items made there and the D2 texts.
void AddChapterD2Rows(ChapterScene& scene);

// The paintings, the cubby with its doors, the ten buttons with their glows
// and list texts, the wheel made there and the D3 texts.
void AddChapterD3Rows(ChapterScene& scene);

// The sounds of the masks, the buttons and the cubby.
std::vector<ChapterSound> ChapterD23Sounds();

// The observation tutorial's texts, for the tutorial table.
std::vector<TextRow> ChapterD23TutorialTexts();

}  // namespace Placeholders
