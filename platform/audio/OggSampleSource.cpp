/*
 * Lets Tremor decode a library file by passing its reads, seeks and tells on to audiere::File.
 * Open builds the source and checks the stream, then Read and SetPosition work on the one decoder
 * state, so each read continues where the last read or seek left off. Lengths and positions are in
 * frames.
 */
#include "platform/audio/OggSampleSource.h"

#include <algorithm>
#include <climits>

namespace Platform {

namespace {

size_t FileRead(void* ptr, size_t size, size_t count, void* source) {
    if (size == 0 || count == 0) return 0;
    // File::Read takes an int, so larger requests are cut short; the decoder sees a short read.
    size_t bytes = std::min<size_t>(size * count, INT_MAX);
    int got = static_cast<audiere::File*>(source)->Read(ptr, static_cast<int>(bytes));
    return got > 0 ? static_cast<size_t>(got) / size : 0;
}

int FileSeek(void* source, ogg_int64_t offset, int origin) {
    // The origins 0, 1 and 2 match the values of SeekMode, which makes the cast below valid.
    if (offset > INT_MAX || offset < INT_MIN || origin < 0 || origin > 2) return -1;
    auto mode = static_cast<audiere::SeekMode>(origin);
    return static_cast<audiere::File*>(source)->Seek(static_cast<int>(offset), mode) ? 0 : -1;
}

long FileTell(void* source) { return static_cast<audiere::File*>(source)->Tell(); }

}  // namespace

OggSampleSource::OggSampleSource(audiere::File* file) : mFile(file) {}

OggSampleSource* OggSampleSource::Open(audiere::File* file) {
    if (!file) return nullptr;
    // The count is still 0 here, so the failure paths delete directly; Release would take it to -1
    // and free nothing.
    auto* source = new OggSampleSource(file);
    // With no close callback, ov_clear leaves the file alone and mFile drops its reference
    // afterwards.
    ov_callbacks callbacks{&FileRead, &FileSeek, nullptr, &FileTell};
    if (ov_open_callbacks(file, &source->mVorbis, nullptr, 0, callbacks) != 0) {
        source->mVorbis.datasource = nullptr;  // nothing for the destructor to clear
        delete source;
        return nullptr;
    }
    vorbis_info* info = ov_info(&source->mVorbis, -1);
    ogg_int64_t length = ov_pcm_total(&source->mVorbis, -1);
    // The total is negative when the stream cannot be seeked, so such files are refused too.
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0 || length < 0 || length > INT_MAX) {
        delete source;
        return nullptr;
    }
    source->mChannels = info->channels;
    source->mRate = static_cast<int>(info->rate);
    source->mLength = static_cast<int>(length);
    return source;
}

OggSampleSource::~OggSampleSource() {
    if (mVorbis.datasource) ov_clear(&mVorbis);
}

void OggSampleSource::AddRef() { ++mRefs; }

void OggSampleSource::Release() {
    if (--mRefs == 0) delete this;
}

void OggSampleSource::GetFormat(int& channels, int& sampleRate, audiere::SampleFormat& format) {
    channels = mChannels;
    sampleRate = mRate;
    format = audiere::SF_S16;
}

int OggSampleSource::Read(int frames, void* buffer) {
    const int frameBytes = mChannels * 2;
    char* out = static_cast<char*>(buffer);
    int filled = 0;
    while (filled < frames) {
        int section = 0;
        // ov_read may return less than asked, hence the loop: of 1000 stereo frames, 2304 bytes
        // fill 576 and the next pass asks for 1696 bytes.
        long got = ov_read(&mVorbis, out + filled * frameBytes, (frames - filled) * frameBytes, &section);
        if (got <= 0) break;  // end of stream, or damage: stop there
        filled += static_cast<int>(got) / frameBytes;
    }
    return filled;
}

void OggSampleSource::Reset() { SetPosition(0); }

int OggSampleSource::GetLength() { return mLength; }

void OggSampleSource::SetPosition(int position) { ov_pcm_seek(&mVorbis, std::clamp(position, 0, mLength)); }

int OggSampleSource::GetPosition() { return static_cast<int>(ov_pcm_tell(&mVorbis)); }

}  // namespace Platform
