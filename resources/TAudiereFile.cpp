#include "resources/TAudiereFile.h"

#include "core/LookupLog.h"

#include <cstdio>

namespace Tesmi {

TAudiereFile::TAudiereFile(const std::string& name) {
    // Each form is a probe: music in none of them is noted missing once, by its name.
    {
        const LookupLog::Optional probing;
        for (const char* extension : {"", ".ogg", ".mp3"}) {
            mFile = p_fopen((name + extension).c_str(), "rb");
            if (mFile) break;
        }
    }
    if (!mFile) LookupLog::NoteMiss(LookupLog::Kind::File, name);
}

TAudiereFile::~TAudiereFile() {
    if (mFile) p_fclose(mFile);
}

void TAudiereFile::AddRef() { ++mRefs; }

void TAudiereFile::Release() {
    if (--mRefs == 0) delete this;
}

int TAudiereFile::Read(void* buffer, int size) {
    if (!mFile || size <= 0) return 0;
    return static_cast<int>(p_fread(buffer, 1, static_cast<size_t>(size), mFile));
}

bool TAudiereFile::Seek(int position, audiere::SeekMode mode) {
    if (!mFile) return false;
    switch (mode) {
        case audiere::BEGIN: return p_fseek(mFile, position, SEEK_SET) == 0;
        case audiere::CURRENT: return p_fseek(mFile, position, SEEK_CUR) == 0;
        // The file API seeks from the end like the C library: a negative
        // offset lands that many bytes before the end.
        case audiere::END: return p_fseek(mFile, position, SEEK_END) == 0;
    }
    return false;
}

int TAudiereFile::Tell() { return mFile ? p_ftell(mFile) : 0; }

}  // namespace Tesmi
