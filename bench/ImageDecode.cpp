// Loading cost of pictures: decoding the demo's full-screen background from
// memory, as the loader thread does for every picture of a screen.
#include "graphics/ImageLib.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Run from the project's root, or give the data folder as TESMI_DATA.
std::vector<std::uint8_t> ReadDataFile(const char* relative) {
    const char* folder = std::getenv("TESMI_DATA");
    std::ifstream in(std::string(folder ? folder : "data") + "/" + relative, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void BM_DecodeBackgroundPng(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = ReadDataFile("images/demo/Background.png");
    if (bytes.empty()) {
        state.SkipWithError("data/images/demo/Background.png not found");
        return;
    }
    for (auto _ : state) {
        auto image = Tesmi::ImageLib::DecodePNG(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_DecodeBackgroundPng)->Unit(benchmark::kMillisecond);

}  // namespace
