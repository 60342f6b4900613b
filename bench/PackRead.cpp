// Reading a packed tree through the pack reader against reading the same
// files raw (stdio open, read, close), for a tree of large files and a tree
// of small ones, each file in one read; and a tree of files of 256 KiB to
// 2 MiB read in chunks of 4 to 64 KiB, as the decoders read them. The figure
// is raw time over packed time, so above 1 means the pack reader is faster;
// the median of five alternating runs.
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

// Writes count files (pseudo-random bytes) and packs them; file i has
// sizes[i % sizes.size()] bytes.
Tree MakeTree(const fs::path& root, const char* name, int count, const std::vector<std::size_t>& sizes) {
    Tree tree;
    tree.folder = root / name;
    tree.archive = root / (std::string(name) + ".pak");
    tree.largest = *std::max_element(sizes.begin(), sizes.end());
    fs::create_directories(tree.folder / "sub");
    std::vector<unsigned char> bytes;
    std::uint32_t state = 2463534242u;
    for (int i = 0; i < count; ++i) {
        bytes.resize(sizes[static_cast<std::size_t>(i) % sizes.size()]);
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

// Each file is read whole in one read (chunk 0) or to its end in reads of
// chunk bytes.
double ReadRaw(const Tree& tree, std::vector<unsigned char>& buffer, std::size_t chunk) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t total = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (const std::string& name : tree.names) {
            std::FILE* file = std::fopen((tree.folder / name).c_str(), "rb");
            if (file == nullptr) continue;
            if (chunk == 0) {
                total += std::fread(buffer.data(), 1, buffer.size(), file);
            } else {
                std::size_t got = 0;
                while ((got = std::fread(buffer.data(), 1, chunk, file)) > 0) total += got;
            }
            std::fclose(file);
        }
    }
    benchmark::DoNotOptimize(total);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double ReadPacked(Tesmi::PakInterface& pak, const Tree& tree, std::vector<unsigned char>& buffer,
                  std::size_t chunk) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t total = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (const std::string& name : tree.names) {
            Tesmi::PFILE* file = pak.FOpen(name.c_str(), "rb");
            if (file == nullptr) continue;
            if (chunk == 0) {
                total += pak.FRead(buffer.data(), 1, buffer.size(), file);
            } else {
                std::size_t got = 0;
                while ((got = pak.FRead(buffer.data(), 1, chunk, file)) > 0) total += got;
            }
            pak.FClose(file);
        }
    }
    benchmark::DoNotOptimize(total);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Compare(benchmark::State& state, const std::string& label, int count, const std::vector<std::size_t>& sizes,
             std::size_t chunk = 0) {
    const fs::path root = fs::temp_directory_path() / ("tesmi-packread-" + std::to_string(::getpid()));
    const Tree tree = MakeTree(root, "tree", count, sizes);
    Tesmi::PakInterface pak;
    if (tree.names.empty() || !pak.AddPakFile(tree.archive.string(), "")) {
        state.SkipWithError("could not write the packed tree");
        fs::remove_all(root);
        return;
    }
    std::vector<unsigned char> buffer(tree.largest);
    // One pass each first, so both read from the page cache.
    ReadRaw(tree, buffer, chunk);
    ReadPacked(pak, tree, buffer, chunk);
    std::vector<double> raw, packed, ratios;
    for (auto _ : state)
        for (int run = 0; run < kRuns; ++run) {
            raw.push_back(ReadRaw(tree, buffer, chunk));
            packed.push_back(ReadPacked(pak, tree, buffer, chunk));
            ratios.push_back(raw.back() / packed.back());
        }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("%-36s raw %8.2f ms  packed %8.2f ms  raw/packed %5.2f\n", label.c_str(), median(raw),
                median(packed), median(ratios));
    state.counters["raw/packed"] = median(ratios);
    fs::remove_all(root);
}

void BM_PackReadLargeFiles(benchmark::State& state) {
    Compare(state, "40 files of 2 MiB", 40, {2u << 20});
}
BENCHMARK(BM_PackReadLargeFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PackReadMidFiles(benchmark::State& state) {
    Compare(state, "200 files of 300 KiB", 200, {300u << 10});
}
BENCHMARK(BM_PackReadMidFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PackReadSmallFiles(benchmark::State& state) {
    Compare(state, "4000 files of 3 KiB", 4000, {3u << 10});
}
BENCHMARK(BM_PackReadSmallFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

// 40 files of 256 KiB to 2 MiB (and odd sizes between), read in chunks of
// the argument's KiB.
void BM_PackReadChunked(benchmark::State& state) {
    const std::size_t chunk = static_cast<std::size_t>(state.range(0)) << 10;
    const std::vector<std::size_t> sizes = {256u << 10, 2u << 20, (700u << 10) + 123, 1u << 20, (1500u << 10) + 7,
                                            (300u << 10) + 1};
    Compare(state, "40 files of 256 KiB-2 MiB, " + std::to_string(state.range(0)) + " KiB reads", 40, sizes, chunk);
}
BENCHMARK(BM_PackReadChunked)->Arg(4)->Arg(16)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
