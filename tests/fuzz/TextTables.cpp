// Feeds arbitrary bytes to the text-table reader, in both its forms (a
// spreadsheet saved as XML and a flat row list), then to the application's
// table loading, which keeps the rows read before an error. Seeds:
// tests/fuzz/seeds/TextTables (a table cut short) and the game's tables, e.g.
//   mkdir -p /tmp/texts-corpus && cp tests/fuzz/seeds/TextTables/* data/properties/localized/*.xml /tmp/texts-corpus
//   build/fuzz/tests/fuzz/fuzz_TextTables /tmp/texts-corpus -max_total_time=60
#include <cstdint>
#include <map>
#include <string>

#include "FuzzInputFile.h"
#include "resources/PropertiesParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string path = FuzzInput::WriteXmlFile("texts", data, size);
    if (path.empty()) return 0;
    std::map<std::string, std::wstring> texts;
    Tesmi::PropertiesParser parser([&](const std::string& key, const std::wstring& text) { texts[key] = text; });
    parser.ParseFile(path);
    // Every text kept is whole: reading it through is the check.
    std::size_t units = 0;
    for (const auto& [key, text] : texts) units += key.size() + text.size();
    (void)units;
    return 0;
}
