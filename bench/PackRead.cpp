// Reading a packed tree through the pack reader against reading the same
// files raw (stdio open, read, close), for a tree of large files and a tree
// of small ones. The figure is raw time over packed time, so above 1 means
// the pack reader is faster; the median of five alternating runs.
#include "resources/PakInterface.h"
#include "resources/PakWriter.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 5;
// Each run reads the tree this many times, so that a run lasts long enough to time.
constexpr int kPasses = 5;

struct Tree {
    fs::path folder, archive;
    std::vector<std::string> names;  // relative paths
    std::size_t largest = 0;
};

// Writes count files of the given size (pseudo-random bytes) and packs them.
Tree MakeTree(const fs::path& root, const char* name, int count, std::size_t size) {
    Tree tree;
    tree.folder = root / name;
    tree.archive = root / (std::string(name) + ".pak");
    tree.largest = size;
    fs::create_directories(tree.folder / "sub");
    std::vector<unsigned char> bytes(size);
    std::uint32_t state = 2463534242u;
    for (int i = 0; i < count; ++i) {
        for (unsigned char& b : bytes) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            b = static_cast<unsigned char>(state);
        }
        const std::string relative = "sub/file" + std::to_string(i) + ".bin";
        std::FILE* out = std::fopen((tree.folder / relative).c_str(), "wb");
        if (out == nullptr) continue;
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        tree.names.push_back(relative);
    }
    Tesmi::PakWriter writer;
    if (!writer.AddFolder(tree.folder.string()) || !writer.Write(tree.archive.string())) tree.names.clear();
    return tree;
}

double ReadRaw(const Tree& tree, std::vector<unsigned char>& buffer) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t total = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (const std::string& name : tree.names) {
            std::FILE* file = std::fopen((tree.folder / name).c_str(), "rb");
            if (file == nullptr) continue;
            total += std::fread(buffer.data(), 1, buffer.size(), file);
            std::fclose(file);
        }
    }
    benchmark::DoNotOptimize(total);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double ReadPacked(Tesmi::PakInterface& pak, const Tree& tree, std::vector<unsigned char>& buffer) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t total = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (const std::string& name : tree.names) {
            Tesmi::PFILE* file = pak.FOpen(name.c_str(), "rb");
            if (file == nullptr) continue;
            total += pak.FRead(buffer.data(), 1, buffer.size(), file);
            pak.FClose(file);
        }
    }
    benchmark::DoNotOptimize(total);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Compare(benchmark::State& state, const char* label, int count, std::size_t size) {
    const fs::path root = fs::temp_directory_path() / ("tesmi-packread-" + std::to_string(::getpid()));
    const Tree tree = MakeTree(root, label, count, size);
    Tesmi::PakInterface pak;
    if (tree.names.empty() || !pak.AddPakFile(tree.archive.string(), "")) {
        state.SkipWithError("could not write the packed tree");
        fs::remove_all(root);
        return;
    }
    std::vector<unsigned char> buffer(tree.largest);
    // One pass each first, so both read from the page cache.
    ReadRaw(tree, buffer);
    ReadPacked(pak, tree, buffer);
    std::vector<double> raw, packed, ratios;
    for (auto _ : state)
        for (int run = 0; run < kRuns; ++run) {
            raw.push_back(ReadRaw(tree, buffer));
            packed.push_back(ReadPacked(pak, tree, buffer));
            ratios.push_back(raw.back() / packed.back());
        }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("%-28s raw %8.2f ms  packed %8.2f ms  raw/packed %5.2f\n", label, median(raw),
                median(packed), median(ratios));
    state.counters["raw/packed"] = median(ratios);
    fs::remove_all(root);
}

void BM_PackReadLargeFiles(benchmark::State& state) {
    Compare(state, "40 files of 2 MiB", 40, 2u << 20);
}
BENCHMARK(BM_PackReadLargeFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PackReadMidFiles(benchmark::State& state) {
    Compare(state, "200 files of 300 KiB", 200, 300u << 10);
}
BENCHMARK(BM_PackReadMidFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PackReadSmallFiles(benchmark::State& state) {
    Compare(state, "4000 files of 3 KiB", 4000, 3u << 10);
}
BENCHMARK(BM_PackReadSmallFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
