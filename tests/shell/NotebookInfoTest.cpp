/*
 * Checks the notebook's record of notes and discovered locations and its copy in the current
 * player profile. The fixture names two chapters, gives them three locations and makes a fresh
 * profile current before each test. Adding a note or discovering a location changes the notebook's
 * lists and writes keys to that profile at once, and LoadFromProfile rebuilds the lists from
 * whichever profile is current when it is called. The current profile is static state, so the
 * tests swap or clear it to see what the notebook then keeps.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GamesBase.h"
#include "profile/PlayerProfile.h"
#include "shell/NotebookInfo.h"

namespace {

using Tesmi::GamesBase;
using Tesmi::NotebookInfo;
using Names = std::vector<std::string>;

// Chapters "1" (locations A, B) and "2" (C) over a fresh current profile.
class Notebook : public ::testing::Test {
protected:
    // Location indexes run on across the chapters: A is 0, B is 1 and C is 2, the numbers later
    // seen in the stored _LOC value and in GetLocationsOfChapter.
    Notebook()
    {
        const char* chapters[] = {"1", "2"};
        const char* first[] = {"A", "B"};
        const char* second[] = {"C"};
        notebook.SetChapterNames(chapters, 2);
        notebook.AddChapterLocations("1", first, 2);
        notebook.AddChapterLocations("2", second, 1);
        GamesBase::SetCurrentProfile(profile);
    }
    // The profile was made current through a static, so without this it would still be set when
    // the next test starts.
    ~Notebook() override { GamesBase::ReleaseStatics(); }

    std::shared_ptr<Tesmi::PlayerProfile> profile = std::make_shared<Tesmi::PlayerProfile>();
    NotebookInfo notebook;
};

// The name alone identifies a note: the second SHOE differs in kind, location and text and is
// still dropped.
TEST_F(Notebook, NotesAreWrittenThroughAndReloadInOrder)
{
    notebook.AddNote(NotebookInfo::kLetter, "A", "LETTER", L"Dear");
    notebook.AddNote(NotebookInfo::kTrace, "C", "SHOE", L"A shoe");
    notebook.AddNote(NotebookInfo::kObservation, "B", "SHOE", L"ignored");
    EXPECT_EQ(profile->GetString("NOTEBOOK_NOTE_1_NAME", ""), "SHOE");
    EXPECT_EQ(profile->GetInt("NOTEBOOK_NOTE_1_LOC", -5), 2);
    EXPECT_EQ(profile->GetWString("NOTEBOOK_NOTE_1_CONTENT", L""), L"A shoe");
    EXPECT_EQ(profile->GetString("NOTEBOOK_NOTE_2_NAME", "none"), "none") << "a known name is ignored";

    // The copy already holds both notes, so a count of two after loading shows that they are not
    // held twice.
    NotebookInfo reloaded = notebook;
    reloaded.LoadFromProfile();
    ASSERT_EQ(reloaded.GetNotes().size(), 2u);
    std::string code, name;
    int kind = 0;
    ASSERT_TRUE(reloaded.GetLastNote(code, name, kind));
    EXPECT_EQ(std::make_tuple(code, name, kind), std::make_tuple(std::string("C"), std::string("SHOE"), 2));
}

// Loading stops at the name "empty", so only FIRST, which stands ahead of it, comes back.
TEST_F(Notebook, ANoteNamedEmptyEndsTheListOnReload)
{
    notebook.AddNote(1, "A", "FIRST", L"x");
    notebook.AddNote(1, "A", "empty", L"y");
    notebook.AddNote(1, "A", "LAST", L"z");
    notebook.LoadFromProfile();
    EXPECT_EQ(notebook.GetNotes().size(), 1u);
}

TEST_F(Notebook, AFreshProfileHasNothingDiscoveredAndNoNotes)
{
    notebook.DiscoverLocation("A");
    notebook.AddNote(2, "A", "N", L"n");
    GamesBase::SetCurrentProfile(std::make_shared<Tesmi::PlayerProfile>());
    notebook.LoadFromProfile();
    std::string code, name;
    int kind = 0;
    EXPECT_FALSE(notebook.GetLastNote(code, name, kind));
    EXPECT_TRUE(notebook.GetDiscoveredLocations().empty());
}

// Z belongs to no chapter, so it leaves no flag. A and B share chapter 1, which is listed once.
TEST_F(Notebook, DiscoveryListsEachChapterOnceAndIgnoresUnknownCodes)
{
    EXPECT_TRUE(notebook.GetDiscoveredChapters().empty());
    notebook.DiscoverLocation("Z");
    EXPECT_FALSE(profile->GetBool("NOTEBOOK_LOC_DISCOV_Z", false));
    notebook.DiscoverLocation("A");
    notebook.DiscoverLocation("B");
    EXPECT_TRUE(profile->GetBool("NOTEBOOK_LOC_DISCOV_B", false));
    EXPECT_EQ(notebook.GetDiscoveredChapters(), (Names{"1"}));
    notebook.DiscoverLocation("C");
    EXPECT_EQ(notebook.GetDiscoveredChapters(), (Names{"1", "2"}));
    EXPECT_EQ(notebook.GetDiscoveredLocations(), (Names{"A", "B", "C"}));

    NotebookInfo other = notebook;
    other.LoadFromProfile();
    EXPECT_EQ(other.GetDiscoveredLocations(), (Names{"A", "B", "C"}));
}

// Kinds are bits: letter 1, trace 2, observation 4. Mask 6 thus takes traces and observations, and
// 7 takes all three. O1 precedes T1 although B follows A in the chapter, because the order is that
// of adding.
TEST_F(Notebook, ChapterQueriesSelectByKindMaskInInsertionOrder)
{
    notebook.AddNote(NotebookInfo::kObservation, "B", "O1", L"obs");
    notebook.AddNote(NotebookInfo::kLetter, "A", "L1", L"letter");
    notebook.AddNote(NotebookInfo::kTrace, "A", "T1", L"trace");
    notebook.AddNote(NotebookInfo::kTrace, "C", "T2", L"elsewhere");
    notebook.AddNote(NotebookInfo::kTrace, "Z", "T3", L"nowhere");
    Names names;
    EXPECT_EQ(notebook.GetNotesOfChapter("1", 6, names), (std::vector<std::wstring>{L"obs", L"trace"}));
    EXPECT_EQ(names, (Names{"O1", "T1"}));
    EXPECT_EQ(notebook.GetNotesOfChapter("1", 1, names), (std::vector<std::wstring>{L"letter"}));
    // T3 was added at Z but no chapter claims it. The names left by the previous query must be
    // cleared as well.
    EXPECT_TRUE(notebook.GetNotesOfChapter(notebook.GetChapterOfLocation("Z"), 7, names).empty());
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(notebook.GetChapterOfLocation("C"), "2");
    EXPECT_EQ(notebook.GetLocationsOfChapter("2"), (std::vector<int>{2}));
    EXPECT_TRUE(notebook.GetLocationsOfChapter("9").empty());
}

// Without a current profile the notebook's own lists stay empty too, not just the saved copy.
TEST_F(Notebook, WithoutAProfileNothingIsWritten)
{
    GamesBase::SetCurrentProfile(nullptr);
    notebook.AddNote(1, "A", "N", L"n");
    notebook.DiscoverLocation("A");
    EXPECT_TRUE(notebook.GetNotes().empty());
    EXPECT_TRUE(notebook.GetDiscoveredLocations().empty());
}

}  // namespace
