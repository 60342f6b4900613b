#pragma once
// The XML content files made from table rows: resource lists, atlas sets,
// string tables (flat layout) and scene files. Each function answers the
// file's text; the generator writes it under the data folder.
#include "ContentTables.h"

#include <string>

namespace Placeholders {

std::string ResourceListXml(const ResourceListFile& file);
std::string AtlasSetXml(const AtlasSetFile& file);
std::string StringTableXml(const StringTableFile& file);
std::string SceneXml(const SceneFile& file);

// The text with &, <, > and " written as entities.
std::string EscapeXml(const std::string& text);

}  // namespace Placeholders
