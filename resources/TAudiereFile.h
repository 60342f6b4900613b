#pragma once
// A music file handed to the audio library, read through the file API so
// that music also comes from the data archive.
#include <string>

#include "platform/audio/Audiere.h"
#include "resources/PakFileApi.h"

namespace Tesmi {

class TAudiereFile : public audiere::File {
public:
    // Opens name, else name + ".ogg", else name + ".mp3" (mode "rb").
    explicit TAudiereFile(const std::string& name);
    virtual ~TAudiereFile();
    TAudiereFile(const TAudiereFile&) = delete;
    TAudiereFile& operator=(const TAudiereFile&) = delete;

    bool IsOpen() const { return mFile != nullptr; }

    void AddRef() override;
    void Release() override;
    int Read(void* buffer, int size) override;
    bool Seek(int position, audiere::SeekMode mode) override;
    int Tell() override;

private:
    int mRefs = 0;  // used on the main thread only
    PFILE* mFile = nullptr;
};

}  // namespace Tesmi
