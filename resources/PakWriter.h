#pragma once
// Builds a data archive from plain files, in the stored form the file layer
// reads (see PakFormat.h).
#include <map>
#include <string>

namespace Tesmi {

class PakWriter {
public:
    // Adds one file under an entry name, which is stored in normal form
    // (upper case, "\" separators). False when the name is too long or
    // another file already has the same normal form.
    bool AddFile(const std::string& entryName, const std::string& sourcePath);
    // Adds every file below folder, named by its path relative to folder.
    bool AddFolder(const std::string& folder);
    // Writes the archive (to a temporary file renamed over path).
    bool Write(const std::string& path);

    const std::string& ErrorText() const { return mErrorText; }
    size_t EntryCount() const { return mEntries.size(); }

private:
    bool Fail(const std::string& text);

    std::map<std::string, std::string> mEntries;  // normal name -> source path
    std::string mErrorText;
};

}  // namespace Tesmi
