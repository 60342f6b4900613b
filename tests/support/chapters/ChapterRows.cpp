#include "support/chapters/ChapterRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/GamesBase.h"
#include "shell/GameApp.h"
#include "game/HOSubgame.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Melody/TH1OrderGame.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "minigames/Wheels/TMinigameWheels2D.h"
#include "support/chapters/WalkChapterA.h"
#include "support/chapters/WalkChapterB.h"
#include "support/chapters/WalkChapterD.h"
#include "support/chapters/WalkChapterE.h"
#include "support/chapters/WalkChapterF.h"
#include "support/chapters/WalkChapterG.h"
#include "support/chapters/WalkChapterH.h"
#include "support/chapters/WalkChapterI.h"
#include "support/chapters/WalkChapterJ.h"
#include "support/chapters/WalkChapterK.h"
#include "support/chapters/WalkChapterL.h"
#include "support/chapters/WalkMemoBoard.h"

namespace TestSupport {

namespace {

// Chapter I: the hall, gate 2, I3 to the raft and the crossing.
std::vector<WalkStage> ChapterIWalk() {
    std::vector<WalkStage> stages;
    for (auto walk : {ChapterIHallWalk(), ChapterIGate2Walk(), ChapterIToRaftWalk(), ChapterICrossingWalk()})
        for (WalkStage& stage : walk) stages.push_back(std::move(stage));
    return stages;
}

}  // namespace

const std::vector<std::string>& ChapterOrder() {
    static const std::vector<std::string> order = {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD",
                                                   "TLocationE", "TLocationF", "TLocationG", "TLocationH",
                                                   "TLocationI", "TLocationJ", "TLocationK", "TLocationL"};
    return order;
}

void MarkSeen(std::initializer_list<const char*> games) {
    for (const char* game : games)
        if (!Tesmi::GamesBase::IsGameCompleted(game)) Tesmi::GamesBase::AddCompletedGame(game);
}

// Each chapter is closed in its middle and right after its hand-over, and
// more: B, D, E and G during the cutscene of their hand-over, the memory board with its
// jewels lying loose, E with E4's list running, F and J in their labyrinths
// (the Continue comes back at the open gate, which starts it again), H after
// a chest's game is won while it still lies on top and during cutscene 6
// (its Continue comes back to chapter H, which runs the transition to the
// cutscene again), I during cutscene 7, K
// during cutscene 8 and the capture, L during cutscene 9 (K's close right
// after its hand-over), in the pause after "LevelWin" and during cutscene
// 10 (its Continue finds the main menu on a profile already reset, as the
// game's end leaves it).
ChapterRow ChapterRowOf(const std::string& location) {
    using namespace Tesmi;
    if (location == "TLocationA") return {location, ChapterAWalk(), {{"casket", location}}, "TLocationB"};
    if (location == "TLocationB")
        return {location, ChapterBWalk(), {{"search", location}, {"cutscene 2", location}}, "TMemoBoard"};
    if (location == "TMemoBoard") return {location, MemoBoardStages(), {{"place 3", location}}, "TLocationD"};
    if (location == "TLocationD")
        return {location, ChapterDWalk(), {{"D search begins", location}, {"D cutscene 3", location}}, "TLocationE"};
    if (location == "TLocationE")
        return {location, ChapterEWalk(false), {{"E4 list ends", location}, {"E cutscene 4", location}}, "TLocationF"};
    if (location == "TLocationF")
        return {location, ChapterFWalk(), {{"F gold key", location}, {"F labyrinth", location}}, "TLocationG"};
    if (location == "TLocationG")
        return {location, ChapterGWalk(), {{"G list end", location}, {"G cutscene 5", location}}, "TLocationH",
                [] { MarkSeen({"AncientChest"}); }};
    if (location == "TLocationH")
        return {location, ChapterHWalk(),
                {{"H chest 3 figure", location}, {"H gem search ends", location}, {"H cutscene 6", location}},
                "TLocationI", [] {
                    MarkSeen({TH1OrderGame::kClassName, TrapMiniGame::kClassName, HiddenMatchingElements::kTutorialName,
                              SlidersMinigame::kTutorialName, TRotateGame::kClassName, "AncientChest"});
                }};
    if (location == "TLocationI")
        return {location, ChapterIWalk(), {{"crossing and relief", location}, {"cutscene 7", location}}, "TLocationJ",
                [] {
                    MarkSeen({SlidersMinigame::kTutorialName, TRotateGame::kClassName, HOSubgame::kTutorialDone,
                              HiddenMatchingElements::kTutorialName});
                }};
    if (location == "TLocationJ")
        return {location, ChapterJWalk(), {{"J finds", location}, {"J labyrinth", location}}, "TLocationK",
                [] { MarkSeen({HOSubgame::kTutorialDone}); }};
    if (location == "TLocationK")
        return {location, ChapterKWalk(), {{"K2", location}, {"fire hits", location}, {"capture", location}},
                "TLocationL", [] {
                    MarkSeen({SlidersMinigame::kTutorialName, TwoMatchingMinigame::kClassName,
                              TMinigameWheels2D::kClassName});
                }};
    if (location == "TLocationL")
        return {location, ChapterLWalk(), {{"chest", location}, {"the end", location}, {"credits", ""}}, ""};
    ADD_FAILURE() << "no chapter " << location;
    return {location, {}, {}, ""};
}

std::string AnyChapterSavedFields(Tesmi::GamesBase& screen) {
    return ChapterASavedFields(screen) + ChapterBSavedFields(screen) + ChapterDSavedFields(screen) +
           ChapterFSavedFields(screen) + ChapterHSavedFields(screen) + ChapterISavedFields(screen) +
           ChapterJSavedFields(screen) + ChapterKSavedFields(screen) + ChapterLSavedFields(screen);
}

bool IsOnStack(const GameHarness& g, const std::string& className) {
    for (const auto& screen : g.App().GetScreenStack())
        if (const auto* game = dynamic_cast<const Tesmi::GamesBase*>(screen.get()))
            if (game->GetClassName() == className) return true;
    return false;
}

std::string ChapterStartText(const std::string& location) {
    // The memory board, F, H and K open on no text of their own: the first
    // texts a player reads there are their scenes' hover and click texts.
    static const std::map<std::string, std::string> texts = {
        {"TLocationA", "A_START_HINT"}, {"TLocationB", "B_START_HINT"}, {"TMemoBoard", "MEMO_"},
        {"TLocationD", "D1_START_HINT"}, {"TLocationE", "E1_START_HINT"}, {"TLocationF", "F1_"},
        {"TLocationG", "G1_START_HINT"}, {"TLocationH", "H1_"}, {"TLocationI", "I1_START_HINT"},
        {"TLocationJ", "J1_START_HINT"}, {"TLocationK", "K1_"}, {"TLocationL", "L1_START_HINT"}};
    const auto found = texts.find(location);
    return found == texts.end() ? "" : found->second;
}

void ExpectChapterTextsLogged(const ChapterDriver& driver, const std::string& location, std::size_t from) {
    const std::vector<std::string> ids = driver.ShownTextIds();
    const std::size_t heard = ids.size() > from ? ids.size() - from : 0;
    if (heard == 0) {
        ADD_FAILURE() << location << ": the log of shown texts heard none";
        return;
    }
    const std::string start = ChapterStartText(location);
    const bool prefix = !start.empty() && start.back() == '_';
    const bool found = std::any_of(ids.begin() + static_cast<std::ptrdiff_t>(ids.size() - heard), ids.end(),
                                   [&](const std::string& id) { return prefix ? StartsWith(id, start) : id == start; });
    EXPECT_TRUE(found) << location << ": the log of shown texts did not hear " << (prefix ? "a text " : "the start text ")
                       << start << (prefix ? "..." : "") << " among " << heard << " texts";
}

std::size_t StageIndex(const std::vector<WalkStage>& stages, const std::string& name) {
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i].name == name) return i;
    ADD_FAILURE() << "no stage " << name;
    return stages.size();
}

}  // namespace TestSupport
