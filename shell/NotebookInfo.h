#pragma once
// The player's notebook as data: the chapters and locations of the game,
// which locations the current profile has visited, and the notes collected.
// Everything about the player lives in the current profile's named values;
// each change is written there at once (the profile file is saved elsewhere).
#include <string>
#include <vector>

namespace Tesmi {

struct sNotebookLocation {
    std::string mCode;
    int mChapter = 0;
    bool mDiscovered = false;
};

struct sNotebookNote {
    int mKind = 0;       // bits: 1 letter, 2 trace, 4 observation
    int mLocation = 0;   // position in the location table (-1: a code not in it)
    std::string mName;   // unique among the notes
    std::wstring mContent;
};

class NotebookInfo {
public:
    enum NoteKind { kLetter = 1, kTrace = 2, kObservation = 4 };

    // Building, done once by the application.
    void SetChapterNames(const char* const* names, int count);
    void AddChapterLocations(const char* chapter, const char* const* codes, int count);

    // Changing during play; without a current profile nothing happens.
    void DiscoverLocation(const std::string& code);
    void AddNote(int kind, const std::string& locationCode, const std::string& name, const std::wstring& content);
    void StoreNote(int index, const sNotebookNote& note) const;
    bool ReadNote(int index, sNotebookNote& note) const;
    void LoadFromProfile();

    // Queries. The returned sequences belong to the notebook and are
    // overwritten by the next query of the same family.
    std::string GetChapterOfLocation(const std::string& code) const;
    bool GetLastNote(std::string& code, std::string& name, int& kind) const;
    std::vector<int> GetLocationsOfChapter(const std::string& chapter) const;
    const std::vector<std::string>& GetDiscoveredChapters();
    const std::vector<std::string>& GetDiscoveredLocations();
    const std::vector<std::wstring>& GetNotesOfChapter(const std::string& chapter, int kindMask,
                                                       std::vector<std::string>& names);

    const std::vector<sNotebookLocation>& GetLocations() const { return mLocations; }
    const std::vector<sNotebookNote>& GetNotes() const { return mNotes; }

private:
    int FindChapter(const std::string& name) const;
    int FindLocation(const std::string& code) const;

    std::vector<std::string> mChapterNames;
    std::vector<sNotebookLocation> mLocations;
    std::vector<sNotebookNote> mNotes;
    std::vector<std::string> mStringResults;
    std::vector<std::wstring> mContentResults;
};

}  // namespace Tesmi
