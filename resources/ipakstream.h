#pragma once
// A stream buffer over a whole file read into memory through the file API,
// for readers that want a std::istream over content.
#include <streambuf>
#include <string>

#include "resources/PakInterface.h"

namespace Tesmi {

class ipakstream : public std::streambuf {
public:
    // Loads the whole file when a handle is given; the caller closes it.
    explicit ipakstream(PFILE* file = nullptr);
    ~ipakstream() override;
    ipakstream(const ipakstream&) = delete;
    ipakstream& operator=(const ipakstream&) = delete;

    // Loads the file at path (opened "rb"); an empty file gives true.
    bool Open(const std::string& path);
    void LoadFromFile(PFILE* file);
    void FreeBuffer();

    size_t GetSize() const { return mSize; }

protected:
    int_type overflow(int_type c) override;
    int_type pbackfail(int_type c) override;
    int_type underflow() override;
    std::streambuf* setbuf(char_type* s, std::streamsize n) override;
    int sync() override;

private:
    char* mBuffer = nullptr;
    size_t mSize = 0;
};

}  // namespace Tesmi
