#pragma once
// The streaming audio library the music plays through: a default output
// device, sample sources decoded from program-supplied files, and streaming
// output sounds. Over the project's mixer; Ogg Vorbis through Tremor.
//
// Objects are reference counted and start with a count of 0: whoever keeps
// one adds a reference (audiere::Ref does this) and releases it when done.
namespace audiere {

class RefCounted {
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;

protected:
    ~RefCounted() = default;
};

// A counted reference to a library object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : mObject(object) { if (mObject) mObject->AddRef(); }  // NOLINT: adopts like a pointer
    Ref(const Ref& other) : Ref(other.mObject) {}
    Ref& operator=(const Ref& other) {
        Ref copy(other);
        Swap(copy);
        return *this;
    }
    ~Ref() { if (mObject) mObject->Release(); }

    T* Get() const { return mObject; }
    T* operator->() const { return mObject; }
    explicit operator bool() const { return mObject != nullptr; }

private:
    void Swap(Ref& other) {
        T* object = mObject;
        mObject = other.mObject;
        other.mObject = object;
    }
    T* mObject = nullptr;
};

enum SeekMode { BEGIN = 0, CURRENT = 1, END = 2 };

// A file the program hands to the library; read from while a stream plays.
class File : public RefCounted {
public:
    // Bytes read.
    virtual int Read(void* buffer, int size) = 0;
    virtual bool Seek(int position, SeekMode mode) = 0;
    virtual int Tell() = 0;

protected:
    ~File() = default;
};

enum SampleFormat { SF_U8 = 0, SF_S16 = 1 };

// Decoded audio, read frame by frame.
class SampleSource : public RefCounted {
public:
    virtual void GetFormat(int& channels, int& sampleRate, SampleFormat& format) = 0;
    // Frames read into `buffer`; 0 at the end.
    virtual int Read(int frames, void* buffer) = 0;
    virtual void Reset() = 0;
    // Length and position in frames.
    virtual int GetLength() = 0;
    virtual void SetPosition(int position) = 0;
    virtual int GetPosition() = 0;

protected:
    ~SampleSource() = default;
};

class OutputStream : public RefCounted {
public:
    virtual void Play() = 0;
    // Stops without rewinding.
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    // Back to the beginning.
    virtual void Reset() = 0;
    virtual void SetRepeat(bool repeat) = 0;
    virtual bool GetRepeat() = 0;
    // 0..1.
    virtual void SetVolume(float volume) = 0;
    virtual float GetVolume() = 0;
    // Length and position in frames.
    virtual int GetLength() = 0;
    virtual void SetPosition(int position) = 0;
    virtual int GetPosition() = 0;

protected:
    ~OutputStream() = default;
};

class AudioDevice : public RefCounted {
public:
    // Keeps playing streams fed; call regularly from the main thread.
    virtual void Update() = 0;

protected:
    ~AudioDevice() = default;
};

enum FileFormat { FF_AUTODETECT = 0, FF_OGG = 1 };

}  // namespace audiere

// The default output device for a null name; null when none opens.
audiere::AudioDevice* AdrOpenDevice(const char* name, const char* parameters);
// A decoder over the file, its type found from its contents; null when unreadable.
audiere::SampleSource* AdrOpenSampleSourceFromFile(audiere::File* file, int fileFormat);
// A sound playing the source on the device; only streaming sounds are made.
audiere::OutputStream* AdrOpenSound(audiere::AudioDevice* device, audiere::SampleSource* source, bool streaming);
