#pragma once
// The file layer that every content read goes through: archive entries of
// registered data archives first, then plain files as named and under each
// registered search path.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Tesmi {

// A registered archive: its file stays open for the rest of the run.
struct PakArchive {
    std::FILE* file = nullptr;
    // The whole file mapped read-only, for large reads (null when not mapped).
    const std::uint8_t* mapped = nullptr;
    std::size_t mappedSize = 0;
};

// One directory entry: where an entry's bytes lie inside its archive.
struct PakRecord {
    PakArchive* archive = nullptr;
    std::string name;  // as stored in the directory (or the archive's own path)
    int start = 0;     // absolute offset of the first byte in the archive file
    int size = 0;
};

// A handle of the file API: an archive entry with its read position, or a
// plain file.
struct PFILE {
    PakRecord* entry = nullptr;
    int position = 0;
    std::FILE* file = nullptr;
};

// The operations the file API forwards to the installed interface.
class PakInterfaceBase {
public:
    virtual PFILE* FOpenW(const wchar_t* path, const wchar_t* mode) = 0;
    virtual PFILE* FOpen(const char* path, const char* mode) = 0;
    virtual int FClose(PFILE* file) = 0;
    virtual int FSeek(PFILE* file, int offset, int origin) = 0;
    virtual int FTell(PFILE* file) = 0;
    virtual size_t FRead(void* buffer, size_t elementSize, size_t count, PFILE* file) = 0;
    virtual int FGetC(PFILE* file) = 0;
    virtual int UnGetC(int c, PFILE* file) = 0;
    virtual wchar_t* FGetWS(wchar_t* buffer, int count, PFILE* file) = 0;
    virtual char* FGets(char* buffer, int count, PFILE* file) = 0;
    virtual int FEof(PFILE* file) = 0;

protected:
    ~PakInterfaceBase() = default;
};

class PakInterface : public PakInterfaceBase {
public:
    // Becomes the global interface when none is installed yet.
    PakInterface();
    // Closes the archives; uninstalls itself when it is the global interface.
    ~PakInterface();
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    PFILE* FOpenW(const wchar_t* path, const wchar_t* mode) override;
    PFILE* FOpen(const char* path, const char* mode) override;
    int FClose(PFILE* file) override;
    int FSeek(PFILE* file, int offset, int origin) override;
    int FTell(PFILE* file) override;
    size_t FRead(void* buffer, size_t elementSize, size_t count, PFILE* file) override;
    int FGetC(PFILE* file) override;
    int UnGetC(int c, PFILE* file) override;
    wchar_t* FGetWS(wchar_t* buffer, int count, PFILE* file) override;
    char* FGets(char* buffer, int count, PFILE* file) override;
    int FEof(PFILE* file) override;

    // Registers an archive; its entries are keyed by prefix + stored name.
    // False (with ErrorText set) when the file does not open or is not a
    // well-formed archive; nothing of a refused archive is registered.
    bool AddPakFile(const std::string& path, const std::string& prefix);
    // Forgets an archive registered under this path and its entries; false
    // when none was. No file of it may be open.
    bool RemovePakFile(const std::string& path);
    // Appends a folder prefix tried after the plain path; refuses "".
    bool AddSearchPath(const std::string& folder);
    // Forgets the folder prefix (its first entry); false when it was not there.
    bool RemoveSearchPath(const std::string& folder);
    // Why the last AddPakFile failed; empty after a success.
    const std::string& ErrorText() const { return mErrorText; }

private:
    PFILE* OpenPlain(const char* path, const char* mode) const;
    bool Refuse(const std::string& path, const std::string& why);

    std::list<PakArchive> mPakFiles;
    std::map<std::string, PakRecord> mDirectory;
    std::vector<std::string> mSearchPaths;
    std::string mErrorText;
};

// The installed file interface, or null.
PakInterfaceBase* GetPakInterface();

}  // namespace Tesmi
