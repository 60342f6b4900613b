// Writing and reading the saved game of a screen whose scene is about the size
// of a location's: the archive in memory, and the whole file with its
// temporary file, checksum and rename. The file's bytes are also written in
// one run both as the game writes them and by the plainest durable write (one
// write and one fsync into the file itself), the baseline of the figure; and
// by that write followed by an fsync of its folder, the second fsync the
// temporary file's rename needs, to show what that fsync costs.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>

#include "core/FileUtils.h"
#include "game/GamesBase.h"
#include "profile/AtomicFileWriter.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scenegraph/StoredPointers.h"
#include "BenchTiming.h"

namespace {

using Bench::Median;
using Bench::WriteAndSync;

// `groups` clips of 20 children, each with three values, and a variable and
// a struct per group.
std::string GenerateScene(int groups)
{
    std::string text = "<scene><root>";
    for (int g = 0; g < groups; ++g) {
        text += "<clip name=\"G" + std::to_string(g) + "\" transx=\"" + std::to_string(g) + "\">";
        for (int c = 0; c < 20; ++c) {
            text += "<clip name=\"C" + std::to_string(c) + "\" scale=\"1.5\">";
            text += "<string name=\"s\" value=\"text\"/><int name=\"i\" value=\"3\"/><float name=\"f\" value=\"2.5\"/>";
            text += "<FilledRect name=\"r\" width=\"4\" height=\"4\"/></clip>";
        }
        text += "</clip>";
    }
    text += "</root><variables>";
    for (int g = 0; g < groups; ++g) {
        text += "<var name=\"V" + std::to_string(g) + "\" value=\"L#KEY\"/>";
        text += "<struct name=\"S" + std::to_string(g) + "\" x=\"1\" y=\"2\" Hint=\"L#H\"/>";
    }
    return text + "</variables></scene>";
}

class BenchRoom : public Tesmi::GamesBase {
public:
    BenchRoom() : GamesBase(nullptr) {}
    const char* GetClassName() const override { return "BenchRoom"; }
    void StartScreen() override
    {
        const std::string path = "/tmp/bench_location_save_" + std::to_string(getpid()) + ".xml";
        if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
            const std::string text = GenerateScene(15);
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
        }
        mRoomScene = Tesmi::CreateScene();
        mRoomScene->Load(path);
        std::remove(path.c_str());
        mScene = mRoomScene.get();
        for (int i = 0; i < 10; ++i)
            StartFaderALater("G1.C" + std::to_string(i), 100.0f, 0.5f, true);
        StartTimer("clock");
        mReady = true;
    }
    void Leave() override {}
    void SaveToArchive(Tesmi::SaveOArchive& ar) override
    {
        const std::string name = GetClassName();
        ar << name << mRoomScene;
        SaveFields(ar);
    }
    void LoadFromArchive(Tesmi::SaveIArchive& ar) override
    {
        std::string name;
        ar >> name;
        ar >> mRoomScene;
        LoadFields(ar);
        Tesmi::ClearStoredPointers();
    }

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<GamesBase>(*this);
    }

private:
    boost::shared_ptr<Tesmi::Scene> mRoomScene;
};

void WriteArchive(benchmark::State& state)
{
    BenchRoom room;
    room.StartScreen();
    // Into one string, kept from write to write, as the game writes.
    std::string bytes;
    for (auto _ : state) {
        bytes.clear();
        Tesmi::SaveBytes out(bytes);
        Tesmi::SaveOArchive ar(out);
        room.SaveToArchive(ar);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(WriteArchive)->Unit(benchmark::kMillisecond);

// A data folder of its own with a current profile and the room started in
// it, as a location being saved has; both go when it goes.
class SaveSetting {
public:
    SaveSetting() : mFolder("/tmp/bench_location_save_" + std::to_string(getpid()) + "/")
    {
        std::filesystem::create_directories(mFolder);
        Tesmi::SetDataFolder(mFolder);
        auto profile = std::make_shared<Tesmi::PlayerProfile>();
        profile->SetFileName("Profile_01");
        Tesmi::GamesBase::SetCurrentProfile(profile);
        mRoom.StartScreen();
    }
    ~SaveSetting()
    {
        Tesmi::GamesBase::SetCurrentProfile(nullptr);
        std::filesystem::remove_all(mFolder);
    }
    SaveSetting(const SaveSetting&) = delete;
    SaveSetting& operator=(const SaveSetting&) = delete;

    const std::string& Folder() const { return mFolder; }
    BenchRoom& Room() { return mRoom; }

private:
    std::string mFolder;
    BenchRoom mRoom;
};

void WriteFile(benchmark::State& state)
{
    SaveSetting setting;
    for (auto _ : state)
        benchmark::DoNotOptimize(setting.Room().SaveLocationState());
}
BENCHMARK(WriteFile)->Unit(benchmark::kMillisecond);

bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Wall time per call of `work` in milliseconds (the disk's wait counts).
template <class Work>
double TimePerCall(Work work, int calls)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        benchmark::DoNotOptimize(work());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / calls;
}

// The location's saved game as the game writes it to its file, against the
// same bytes written with one write and one fsync, and with the folder's
// fsync added; alternating rounds.
void WriteFileAgainstPlainWrite(benchmark::State& state)
{
    constexpr int kRounds = 9;
    constexpr int kCalls = 20;
    SaveSetting setting;
    setting.Room().SaveLocationState();
    const std::string savePath = Tesmi::GamesBase::GetLocationSavePath();
    std::ifstream in(savePath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string plainPath = setting.Folder() + "plain.sav";
    std::vector<double> plain, synced, saved, ratios, syncedRatios;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            plain.push_back(TimePerCall([&] { return WriteAndSync(plainPath, bytes); }, kCalls));
            synced.push_back(TimePerCall(
                [&] { return WriteAndSync(plainPath, bytes) && SyncFolder(setting.Folder()); }, kCalls));
            saved.push_back(TimePerCall([&] { return Tesmi::WriteFileAtomically(savePath, bytes); }, kCalls));
            ratios.push_back(saved.back() / plain.back());
            syncedRatios.push_back(saved.back() / synced.back());
        }
    }
    std::printf("saved game of %zu bytes: one write and fsync %.3f ms, with the folder's fsync %.3f ms, "
                "as the game writes it %.3f ms (x%.2f of the first, x%.2f of the second)\n",
                bytes.size(), Median(plain), Median(synced), Median(saved), Median(ratios), Median(syncedRatios));
    state.counters["save/plain"] = Median(ratios);
    state.counters["save/plain+folder"] = Median(syncedRatios);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(WriteFileAgainstPlainWrite)->Iterations(1)->Unit(benchmark::kMillisecond);

void ReadArchive(benchmark::State& state)
{
    BenchRoom room;
    room.StartScreen();
    std::ostringstream out(std::ios::binary);
    {
        Tesmi::SaveOArchive ar(out);
        room.SaveToArchive(ar);
    }
    const std::string bytes = out.str();
    for (auto _ : state) {
        BenchRoom read;
        std::istringstream in(bytes, std::ios::binary);
        Tesmi::SaveIArchive ar(in);
        read.LoadFromArchive(ar);
    }
}
BENCHMARK(ReadArchive)->Unit(benchmark::kMillisecond);

}  // namespace

// The room owns the callbacks of its commands, written through the game
// screen base.
BOOST_CLASS_EXPORT_GUID(BenchRoom, "BenchRoom")

