#pragma once
// A sample source decoding Ogg Vorbis with Tremor, reading a library file.
#include <tremor/ivorbisfile.h>

#include <atomic>

#include "platform/audio/Audiere.h"

namespace Platform {

class OggSampleSource : public audiere::SampleSource {
public:
    // Null when the file is not a readable Ogg Vorbis stream of 1 or 2 channels.
    static OggSampleSource* Open(audiere::File* file);
    virtual ~OggSampleSource();

    void AddRef() override;
    void Release() override;
    void GetFormat(int& channels, int& sampleRate, audiere::SampleFormat& format) override;
    int Read(int frames, void* buffer) override;
    void Reset() override;
    int GetLength() override;
    void SetPosition(int position) override;
    int GetPosition() override;

private:
    explicit OggSampleSource(audiere::File* file);

    audiere::Ref<audiere::File> mFile;
    OggVorbis_File mVorbis;
    int mChannels = 0;
    int mRate = 0;
    int mLength = 0;
    std::atomic<int> mRefs{0};
};

}  // namespace Platform
