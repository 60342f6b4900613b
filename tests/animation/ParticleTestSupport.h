/*
 * Lets particle tests run without real images, sound or drawing. ServicesScope builds the fake
 * services, wires them together and installs them in a registry; loading through its resource
 * manager then makes fake images and asks the fake sound manager for slots. What the tested code
 * does ends up in two places, SoundLog for sounds and BatchRecorder for drawn batches. The List
 * helpers write small resource lists into a temporary folder and load them through the
 * ServicesScope they are given.
 */
#pragma once
// Stand-ins for the services a particle system reaches through the registry:
// a resource manager with fixed-size images, a sound manager that hands out
// recording instances, and a drawing context that keeps the batches drawn.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/System.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "resources/SoundManager.h"
#include "animation/TFlarnParticleSystemInfo.h"
#include "support/SystemScope.h"
#include "support/TestSupport.h"

namespace ParticleTest {

// An image that "loads" any file that exists, at a fixed size.
class FakeImage : public Tesmi::Image {
public:
    // Opens the file just to learn whether it exists; the content is not read, so a one-letter
    // file will do. Size and name are set even when it is missing, and only the return value tells
    // the difference. The alpha file is ignored.
    bool LoadFromFiles(const std::string& colour, const std::string&) override
    {
        std::FILE* f = std::fopen(colour.c_str(), "rb");
        if (f)
            std::fclose(f);
        mWidth = 16;
        mHeight = 8;
        file = colour;
        return f != nullptr;
    }
    void Unload() override {}
    bool Bind(int) override { return false; }
    bool CreateRenderTarget(int, int, int) override { return false; }
    bool CreateFromPixels(int, int, const std::uint32_t*) override { return false; }

    std::string file;
};

// Shared by the scope, the sound manager and its instances, each holding a reference, so an
// instance that outlives the manager can still write to it.
struct SoundLog {
    std::vector<std::string> loaded;  // names asked for, by slot
    std::vector<std::string> events;  // "play <slot> <looping>", "pause <slot>"
    bool refuseInstances = false;
};

class FakeSoundInstance : public Tesmi::SoundInstance {
public:
    FakeSoundInstance(std::shared_ptr<SoundLog> log, int slot) : mLog(std::move(log)), mSlot(slot) {}
    void Release() override {}
    void SetVolumeBias(float) override {}
    void SetPanBias(int) override {}
    void AdjustPitch(float) override {}
    void SetVolume(float) override {}
    void SetPan(int) override {}
    float GetLength() override { return 1; }
    // Play and Pause are the calls that leave a trace. Playing slot 0 in a loop logs "play 0
    // looping"; without looping it logs "play 0".
    bool Play(bool looping, bool) override
    {
        mLog->events.push_back("play " + std::to_string(mSlot) + (looping ? " looping" : ""));
        return true;
    }
    void Stop() override {}
    void Pause() override { mLog->events.push_back("pause " + std::to_string(mSlot)); }
    bool IsPlaying() override { return true; }
    bool IsReleased() override { return false; }
    float GetVolume() override { return 1; }
    void UpdateFadeOut(float) override {}
    void SetFadeOutSpeed(float) override {}

private:
    std::shared_ptr<SoundLog> mLog;
    int mSlot;
};

class FakeSoundManager : public Tesmi::SoundManager {
public:
    explicit FakeSoundManager(std::shared_ptr<SoundLog> log) : mLog(std::move(log)) {}
    bool Init() override { return true; }
    bool IsInitialized() override { return true; }
    int LoadSoundByName(const std::string& name) override
    {
        // Appends without looking for the name, so asking twice gives two slots. The first name
        // gets slot 0.
        mLog->loaded.push_back(name);
        return static_cast<int>(mLog->loaded.size()) - 1;
    }
    bool LoadSound(int slot, const std::string& name) override
    {
        // Grows the list so that the index exists: slot 5 with 2 names gives 6 entries, those in
        // between empty. The slot must be 0 or more.
        if (static_cast<int>(mLog->loaded.size()) <= slot)
            mLog->loaded.resize(static_cast<std::size_t>(slot) + 1);
        mLog->loaded[static_cast<std::size_t>(slot)] = name;
        return true;
    }
    void ReleaseSound(int) override {}
    void SetVolume(float) override {}
    bool SetVolumeBias(int, float) override { return true; }
    bool SetPanBias(int, int) override { return true; }
    std::shared_ptr<Tesmi::SoundInstance> GetSoundInstance(int slot) override
    {
        if (mLog->refuseInstances)
            return nullptr;
        // A new instance on each call, whether or not the slot was ever filled.
        return std::make_shared<FakeSoundInstance>(mLog, slot);
    }
    float GetSoundLength(int) override { return 1; }
    void ReleaseSounds() override {}
    void ReleaseInstances() override {}
    float GetMasterVolume() override { return 1; }
    void SetMasterVolume(float) override {}
    void Flush() override {}
    void StopAllSounds() override {}
    int FindFreeSoundId() override { return static_cast<int>(mLog->loaded.size()); }
    int GetNumSounds() override { return static_cast<int>(mLog->loaded.size()); }
    void Update(float) override {}

private:
    std::shared_ptr<SoundLog> mLog;
};

// Installs a registry with a resource manager and a sound manager for the
// scope's lifetime and puts the previous one back afterwards.
class ServicesScope {
public:
    // The registry is already installed when the body fills it in. Members are built in the order
    // log, registry, scope, so the log exists before the sound manager receives it. They are
    // destroyed in reverse, which ends the scope before the registry pointer is dropped.
    ServicesScope() : mRegistry(std::make_shared<Registry>()), mScope(mRegistry)
    {
        mRegistry->sounds = std::make_shared<FakeSoundManager>(log);
        mRegistry->resources = std::make_shared<Tesmi::ResourceManager>();
        mRegistry->resources->SetImageFactory([] { return std::make_shared<FakeImage>(); });
        mRegistry->resources->SetSoundManager(mRegistry->sounds);
    }

    Tesmi::ResourceManager& Resources() { return *mRegistry->resources; }

    std::shared_ptr<SoundLog> log = std::make_shared<SoundLog>();

private:
    struct Registry : Tesmi::System {
        Registry() = default;
        void CreatePlatformObjects() override {}
        // A reference to the base's own member: assigning through it sets the manager that the
        // base class holds.
        std::shared_ptr<Tesmi::SoundManager>& sounds = mSoundManager;
        std::shared_ptr<Tesmi::ResourceManager>& resources = mResourceManager;
    };

    std::shared_ptr<Registry> mRegistry;
    TestSupport::SystemScope mScope;
};

// Keeps a copy of every image batch instead of drawing it.
class BatchRecorder : public Tesmi::Graphics {
public:
    void DrawImageBatchMatrix(Tesmi::Image* image, const Tesmi::ImageMatrixBatchItem* items, int count) override
    {
        // Items are copied because the caller's array need not outlive the call, and the draw
        // state is taken now because the caller may restore it right after. The image pointer is
        // only borrowed.
        batches.push_back({image, std::vector<Tesmi::ImageMatrixBatchItem>(items, items + count),
                           GetDrawMode(), GetTintImages(), GetColor()});
    }

    struct Batch {
        Tesmi::Image* image;
        std::vector<Tesmi::ImageMatrixBatchItem> items;
        int drawMode;
        bool tint;
        Tesmi::Color color;
    };
    std::vector<Batch> batches;
};

// Lists one resource of the kind ("Particle", "Image") with the id and path.
inline bool ListResource(ServicesScope& services, TestSupport::TempDir& dir, const std::string& kind,
                         const std::string& id, const std::string& path)
{
    // The list is named after the id, so a second resource with the same id in this folder
    // overwrites it. Id and path go into the XML unescaped and must not contain characters special
    // to XML.
    const std::string list = dir.File(id + ".xml");
    TestSupport::WriteFile(list, "<ResourceManifest><Resources id=\"Room\"><" + kind + " id=\"" + id + "\" path=\"" +
                                     path + "\"/></Resources></ResourceManifest>");
    return services.Resources().LoadResourceManifest(list);
}

// A particle resource of that id: 30 particles a second living 5 s, for 5 s.
inline bool ListParticleResource(ServicesScope& services, TestSupport::TempDir& dir, const std::string& id)
{
    FLARN::TFlarnParticleSystemInfo info;
    info.nEmission = 30;
    info.fLifetime = 5;
    info.fParticleLifeMin = info.fParticleLifeMax = 5;
    const std::string path = dir.File(id + ".ps");
    return FLARN::WriteDescription(info, path, false) && ListResource(services, dir, "Particle", id, path);
}

// Images whose file exists load at the given size; others at size 0.
inline void UseImageSize(ServicesScope& services, int width, int height)
{
    struct Sized : FakeImage {
        Sized(int w, int h) : w(w), h(h) {}
        bool LoadFromFiles(const std::string& colour, const std::string& alpha) override
        {
            // The base class checks for the file and sets its own fixed size, so the size must be
            // replaced after the call.
            const bool loaded = FakeImage::LoadFromFiles(colour, alpha);
            mWidth = loaded ? w : 0;
            mHeight = loaded ? h : 0;
            return loaded;
        }
        int w, h;
    };
    // Captured by value, since the factory can run after this function has returned.
    services.Resources().SetImageFactory([width, height] { return std::make_shared<Sized>(width, height); });
}

// An image resource of that id whose file exists.
inline bool ListImageResource(ServicesScope& services, TestSupport::TempDir& dir, const std::string& id)
{
    const std::string path = dir.File(id + ".png");
    TestSupport::WriteFile(path, "x");
    return ListResource(services, dir, "Image", id, path);
}

}  // namespace ParticleTest
