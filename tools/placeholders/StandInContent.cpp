// The one-line scenes of the locations whose chapters are not built yet, and
// their texts. Every chapter is built now: the list is empty and the text
// table stays, without rows.
#include "ContentTables.h"

#include <initializer_list>

namespace Placeholders {

ContentSet StandInContent() {
    ContentSet set;
    StringTableFile texts{"properties/localized/StandIns.xml", {}};
    for (const char* chapter : std::initializer_list<const char*>{}) {
        const std::string key = std::string("STAND_IN_") + chapter;
        set.scenes.push_back({std::string("properties/SceneStandIn") + chapter + ".xml",
                              {{ClipKind::Text, "Line", 512, 370, "sText=\"L#" + key + "\" sFont=\"FONT_DEFAULT\""}},
                              {}});
        texts.rows.push_back(
            {key, std::string("Chapter ") + chapter + " comes later. Escape leads back to the main menu."});
    }
    set.stringTables = {texts};
    return set;
}

}  // namespace Placeholders
