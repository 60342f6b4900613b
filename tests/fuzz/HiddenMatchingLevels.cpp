// Feeds arbitrary files to the hidden-matching level reader, then deals both
// stages' boards from what it read, clicks every element and asks for a hint.
// Seeds: the generated level file, e.g.
//   mkdir -p /tmp/hiddenmatching-corpus && cp data/properties/MinigameInstances/HiddenMatchingElements/*.xml /tmp/hiddenmatching-corpus
//   build/fuzz/tests/fuzz/fuzz_HiddenMatchingLevels /tmp/hiddenmatching-corpus -max_total_time=300
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzInputFile.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string input = FuzzInput::WriteXmlFile("hiddenmatching", data, size);
    if (input.empty()) return 0;

    using Tesmi::HiddenMatchingElements;
    HiddenMatchingElements::ForgetLevels();
    HiddenMatchingElements::ReadLevelsFrom(input);
    auto screen = std::make_shared<HiddenMatchingElements>(nullptr, nullptr);
    for (int stage = 0; stage < 2; ++stage) {
        screen->StartStage();
        const int elements = static_cast<int>(screen->GetElements().size());
        for (int id = 99; id <= 101 + elements; ++id) {
            screen->ButtonDownId(id);
            screen->GetCommandManager().Update(2.5f);
        }
        screen->ShowHint();
        screen->GetCommandManager().Update(10.0f);
    }
    return 0;
}
