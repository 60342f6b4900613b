#pragma once
// The file layer that every content read goes through: archive entries of
// registered data archives first, then plain files as named and under each
// registered search path.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Tesmi {

// A registered archive: its file stays open until the archive is removed.
struct PakArchive {
    std::FILE* file = nullptr;
    // The whole file mapped read-only, for large reads (null when not mapped).
    const std::uint8_t* mapped = nullptr;
    std::size_t mappedSize = 0;
    std::string path;    // as given to AddPakFile
    std::string prefix;  // upper case
    // Handles open on its entries (opened and closed on any thread).
    std::atomic<int> openEntries{0};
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
    // Whether the entry's bytes lay inside the archive's file and mapping
    // when it was opened: large reads then copy from the mapping.
    bool mapped = false;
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
    // Forgets the archive registered from `path`: its entries go and its file
    // closes. False when no archive of that path is registered, or while a
    // handle on one of its entries is open (the archive then stays).
    bool RemovePakFile(const std::string& path);
    // Appends a folder prefix tried after the plain path; refuses "". Whether
    // the folder exists is looked at here, once: a folder that is not there
    // is not probed for every file opened later.
    bool AddSearchPath(const std::string& folder);
    // Forgets the folder prefix (its first entry); false when it was not there.
    bool RemoveSearchPath(const std::string& folder);
    // Why the last AddPakFile failed; empty after a success.
    const std::string& ErrorText() const { return mErrorText; }
    // Whether the last AddPakFile failed because no file is there.
    bool RefusedAsMissing() const { return mMissing; }

private:
    PFILE* OpenPlain(const char* path, const char* mode) const;
    bool Refuse(const std::string& path, const std::string& why);
    static void CloseArchive(PakArchive& archive);

    std::list<PakArchive> mPakFiles;
    std::map<std::string, PakRecord> mDirectory;
    std::vector<std::string> mSearchPaths;
    std::vector<bool> mSearchPathFound;  // per search path: its folder exists
    std::string mErrorText;
    bool mMissing = false;
};

// The installed file interface, or null.
PakInterfaceBase* GetPakInterface();

}  // namespace Tesmi
