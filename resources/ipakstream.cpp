#include "resources/ipakstream.h"

#include <cstdio>

#include "resources/PakFileApi.h"

namespace Tesmi {

ipakstream::ipakstream(PFILE* file) {
    if (file) LoadFromFile(file);
}

ipakstream::~ipakstream() { FreeBuffer(); }

bool ipakstream::Open(const std::string& path) {
    FreeBuffer();
    PFILE* file = p_fopen(path.c_str(), "rb");
    if (!file) return false;
    LoadFromFile(file);
    p_fclose(file);
    return mBuffer != nullptr;
}

void ipakstream::LoadFromFile(PFILE* file) {
    FreeBuffer();
    p_fseek(file, 0, SEEK_END);
    const int size = p_ftell(file);
    p_fseek(file, 0, SEEK_SET);
    // One spare byte so that an empty file still has a buffer.
    mBuffer = new char[size > 0 ? static_cast<size_t>(size) + 1 : 1];
    mSize = size > 0 ? p_fread(mBuffer, 1, static_cast<size_t>(size), file) : 0;
    setg(mBuffer, mBuffer, mBuffer + mSize);
}

void ipakstream::FreeBuffer() {
    delete[] mBuffer;
    mBuffer = nullptr;
    mSize = 0;
    setg(nullptr, nullptr, nullptr);
}

ipakstream::int_type ipakstream::overflow(int_type) { return traits_type::eof(); }
ipakstream::int_type ipakstream::pbackfail(int_type) { return traits_type::eof(); }
ipakstream::int_type ipakstream::underflow() { return traits_type::eof(); }
std::streambuf* ipakstream::setbuf(char_type*, std::streamsize) { return nullptr; }
// Nothing is ever written, so there is nothing to flush: report success, as
// readers that sync before reading (the XML archive) require.
int ipakstream::sync() { return 0; }

}  // namespace Tesmi
