/*
 * Keeps the tables of chapters and locations together with the player's discoveries and notes, and
 * answers queries over them. Records refer to each other by position: a location holds its
 * chapter's index and a note its location's index, with -1 for no match. The chapter names must
 * therefore be set before the locations are added, and both before notes are loaded or added.
 * Discoveries and new notes go to memory and to the profile together, and LoadFromProfile rebuilds
 * the memory side from those values.
 */
#include "shell/NotebookInfo.h"

#include "core/StringUtils.h"
#include "game/GamesBase.h"
#include "profile/PlayerProfile.h"

namespace Tesmi {
namespace {

// Reading a note name of "empty" (the default) ends the note list.
const char* const kNoName = "empty";

PlayerProfile* Profile() { return GamesBase::GetCurrentProfile().get(); }

std::string DiscoveredKey(const std::string& code) { return StrFormat("NOTEBOOK_LOC_DISCOV_%s", code.c_str()); }
// Index 0 and field "NAME" give NOTEBOOK_NOTE_0_NAME.
std::string NoteKey(int index, const char* field) { return StrFormat("NOTEBOOK_NOTE_%d_%s", index, field); }

}  // namespace

void NotebookInfo::SetChapterNames(const char* const* names, int count)
{
    for (int i = 0; i < count; ++i) mChapterNames.emplace_back(names[i]);
}

void NotebookInfo::AddChapterLocations(const char* chapter, const char* const* codes, int count)
{
    // The name is resolved once, here. If it is unknown the codes are still added, with chapter
    // -1, and can be discovered but belong to no chapter.
    const int index = FindChapter(chapter);
    for (int i = 0; i < count; ++i) mLocations.push_back(sNotebookLocation{codes[i], index, false});
}

int NotebookInfo::FindChapter(const std::string& name) const
{
    for (size_t i = 0; i < mChapterNames.size(); ++i)
        if (mChapterNames[i] == name) return int(i);
    return -1;
}

int NotebookInfo::FindLocation(const std::string& code) const
{
    for (size_t i = 0; i < mLocations.size(); ++i)
        if (mLocations[i].mCode == code) return int(i);
    return -1;
}

void NotebookInfo::DiscoverLocation(const std::string& code)
{
    PlayerProfile* profile = Profile();
    const int index = FindLocation(code);
    // Both checks come before any change, so the table and the profile cannot disagree about a
    // discovery.
    if (!profile || index < 0) return;
    mLocations[size_t(index)].mDiscovered = true;
    profile->SetBool(DiscoveredKey(code), true);
}

void NotebookInfo::AddNote(int kind, const std::string& locationCode, const std::string& name,
                           const std::wstring& content)
{
    if (!Profile()) return;
    // The name alone decides: a second note with a known name is dropped even if its kind or
    // content differs.
    for (const sNotebookNote& note : mNotes)
        if (note.mName == name) return;
    // A code outside the table is kept at -1, which no chapter query lists.
    mNotes.push_back(sNotebookNote{kind, FindLocation(locationCode), name, content});
    // The note's position is also its number in the profile, so the third note is stored under 2.
    // Numbers must run on from 0 without gaps, because loading stops at the first one missing.
    StoreNote(int(mNotes.size()) - 1, mNotes.back());
}

void NotebookInfo::StoreNote(int index, const sNotebookNote& note) const
{
    PlayerProfile* profile = Profile();
    if (!profile) return;
    profile->SetInt(NoteKey(index, "TYPE"), note.mKind);
    // The position is saved, not the code, so reordering the location table would attach stored
    // notes to other places. Discoveries are keyed by code and do not depend on the order.
    profile->SetInt(NoteKey(index, "LOC"), note.mLocation);
    profile->SetString(NoteKey(index, "NAME"), note.mName);
    profile->SetWString(NoteKey(index, "CONTENT"), note.mContent);
}

bool NotebookInfo::ReadNote(int index, sNotebookNote& note) const
{
    const PlayerProfile* profile = Profile();
    if (!profile) return false;
    // The name doubles as the sign that a note exists, so it is read first; on false the caller's
    // note is left untouched.
    const std::string name = profile->GetString(NoteKey(index, "NAME"), kNoName);
    if (name == kNoName) return false;
    note.mKind = profile->GetInt(NoteKey(index, "TYPE"), 0);
    note.mLocation = profile->GetInt(NoteKey(index, "LOC"), 0);
    note.mName = name;
    note.mContent = profile->GetWString(NoteKey(index, "CONTENT"), L"empty");
    return true;
}

void NotebookInfo::LoadFromProfile()
{
    const PlayerProfile* profile = Profile();
    // Each flag is overwritten, not only raised, so nothing discovered under another profile
    // remains; without a profile all become false.
    for (sNotebookLocation& location : mLocations)
        location.mDiscovered = profile && profile->GetBool(DiscoveredKey(location.mCode), false);
    mNotes.clear();
    sNotebookNote note;
    for (int index = 0; ReadNote(index, note); ++index) mNotes.push_back(note);
}

std::string NotebookInfo::GetChapterOfLocation(const std::string& code) const
{
    const int index = FindLocation(code);
    if (index < 0) return {};
    const int chapter = mLocations[size_t(index)].mChapter;
    return chapter >= 0 && size_t(chapter) < mChapterNames.size() ? mChapterNames[size_t(chapter)] : std::string();
}

bool NotebookInfo::GetLastNote(std::string& code, std::string& name, int& kind) const
{
    if (mNotes.empty()) return false;
    const sNotebookNote& last = mNotes.back();
    // The position may be -1 or come from stored data, hence the range check. Such a note still
    // counts as the last one, with an empty code.
    code = last.mLocation >= 0 && size_t(last.mLocation) < mLocations.size() ? mLocations[size_t(last.mLocation)].mCode
                                                                            : std::string();
    name = last.mName;
    kind = last.mKind;
    return true;
}

std::vector<int> NotebookInfo::GetLocationsOfChapter(const std::string& chapter) const
{
    std::vector<int> positions;
    const int index = FindChapter(chapter);
    if (index < 0) return positions;
    for (size_t i = 0; i < mLocations.size(); ++i)
        if (mLocations[i].mChapter == index) positions.push_back(int(i));
    return positions;
}

const std::vector<std::string>& NotebookInfo::GetDiscoveredChapters()
{
    mStringResults.clear();
    int previous = 999;
    for (const sNotebookLocation& location : mLocations) {
        // Only the chapter listed just before is compared, so a chapter appears once per unbroken
        // run: discovered locations in chapters 0, 0, 1 give two names, but 0, 1, 0 would give
        // three. Keep a chapter's locations together in the table.
        if (!location.mDiscovered || location.mChapter == previous) continue;
        previous = location.mChapter;
        if (previous >= 0 && size_t(previous) < mChapterNames.size())
            mStringResults.push_back(mChapterNames[size_t(previous)]);
    }
    return mStringResults;
}

const std::vector<std::string>& NotebookInfo::GetDiscoveredLocations()
{
    // This list is shared with GetDiscoveredChapters, so a reference obtained from either one
    // shows the new contents.
    mStringResults.clear();
    for (const sNotebookLocation& location : mLocations)
        if (location.mDiscovered) mStringResults.push_back(location.mCode);
    return mStringResults;
}

const std::vector<std::wstring>& NotebookInfo::GetNotesOfChapter(const std::string& chapter, int kindMask,
                                                                  std::vector<std::string>& names)
{
    mContentResults.clear();
    names.clear();
    const std::vector<int> positions = GetLocationsOfChapter(chapter);
    for (const sNotebookNote& note : mNotes) {
        // A mask of 6 lets traces (2) and observations (4) through and drops letters (1).
        if ((note.mKind & kindMask) == 0) continue;
        for (int position : positions)
            if (note.mLocation == position) {
                mContentResults.push_back(note.mContent);
                // Filled in step with the contents, so names[i] belongs to the i-th text returned;
                // both follow the order in which the notes were collected.
                names.push_back(note.mName);
                break;
            }
    }
    return mContentResults;
}

}  // namespace Tesmi
