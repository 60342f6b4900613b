#pragma once
// The XML content files made from table rows: resource lists, atlas sets,
// string tables (flat layout), scene files and particle descriptions. Each function answers the
// file's text; the generator writes it under the data folder.
#include "ContentTables.h"

#include <string>

namespace Placeholders {

std::string ResourceListXml(const ResourceListFile& file);
std::string AtlasSetXml(const AtlasSetFile& file);
std::string StringTableXml(const StringTableFile& file);
std::string SceneXml(const SceneFile& file);
// A particle description in the effect archive's XML form (class version 5).
std::string ParticleXml(const ParticleRow& row);

// The text with &, <, > and " written as entities.
std::string EscapeXml(const std::string& text);

}  // namespace Placeholders
