#include "support/ChapterDriver.h"
#include "support/ClickAim.h"
#include "support/HudClearance.h"

#include "core/LookupLog.h"
#include "core/ShownTextLog.h"
#include "game/GamesBase.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "animation/TWidgetFader.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "game/TakeUseGamesBase.h"
#include "profile/PlayerProfile.h"
#include "shell/Cutscene.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"

#include <gtest/gtest.h>

#include <cctype>
#include <mutex>
#include <regex>
#include <sstream>

namespace TestSupport {

struct ChapterDriver::Misses {
    std::mutex mutex;
    std::vector<std::string> order;
    std::set<std::string> seen;
    std::size_t read = 0;  // order[0, read) a check has read
    std::vector<std::string> badWords;  // shown texts in no player's words, once each
    std::set<std::string> badSeen;
    std::vector<std::string> shownIds;  // the id of every text noted as shown, in order
};

namespace {

const char* KindName(ChapterStep::Kind kind) {
    switch (kind) {
    case ChapterStep::Kind::Pick: return "pick";
    case ChapterStep::Kind::Click: return "click";
    case ChapterStep::Kind::Drop: return "drop";
    case ChapterStep::Kind::Walk: return "walk";
    case ChapterStep::Kind::Minigame: return "minigame";
    case ChapterStep::Kind::Cutscene: return "cutscene";
    case ChapterStep::Kind::Screen: return "screen";
    case ChapterStep::Kind::Wait: return "wait";
    case ChapterStep::Kind::Dismiss: return "dismiss";
    }
    return "";
}

// The top game screen when it is of that class (any but the menu for an empty name), set up
// and faded in: its fader holds the clicks while it shows.
bool TopIs(const GameHarness& g, const std::string& screen) {
    Tesmi::GamesBase* top = g.TopScreen();
    if (!top || !top->IsReady() || g.App().GetTopScreen() != top) return false;
    if (const auto& fader = top->GetScreenFader(); fader && fader->mVisible) return false;
    if (screen.empty()) return dynamic_cast<Tesmi::TMenuScreen*>(top) == nullptr;
    return top->GetClassName() == screen;
}

Tesmi::TakeUseGamesBase* TakeUseTop(const GameHarness& g) {
    return dynamic_cast<Tesmi::TakeUseGamesBase*>(g.TopScreen());
}

// The countdown's end and the time-end sequence, until the HUD's end button has risen.
bool WaitForEndButton(GameHarness& g) {
    for (int i = 0; i < 1000 && g.Hud() && !g.Hud()->IsEndButtonShown(); ++i) g.LongFrame();
    if (!g.Hud() || !g.Hud()->IsEndButtonShown()) return false;
    g.Seconds(0.5f);
    return true;
}

// Steps the game in long frames until `done` holds or `maxSeconds` have gone.
template <class Done>
bool WaitUntil(GameHarness& game, float maxSeconds, Done done) {
    const int frames = static_cast<int>(maxSeconds * 1000 / GameHarness::kLongFrameMs);
    for (int i = 0; i < frames && !done(); ++i) game.LongFrame();
    return done();
}

// The object a Pick step clicks: the first of that name, passing over items
// of that name already in the bar or on the cursor, so that a second item of
// the same name is taken from where it lies.
Tesmi::BaseObject* LyingObject(const std::string& name) {
    for (Tesmi::BaseObjectRef ref = Tesmi::FindBaseObject(name.c_str()); ref.Get();
         ref = Tesmi::FindBaseObjectAfter(ref.Get()->mIndex, name.c_str())) {
        const auto* item = dynamic_cast<const Tesmi::Item*>(ref.Get());
        if (!item || item->GetState() == Tesmi::Item::kInScene) return ref.Get();
    }
    return nullptr;
}

// Whether the top screen fades in: its fader holds the press.
bool FadingIn(const GameHarness& g) {
    const Tesmi::GamesBase* top = g.TopScreen();
    return top && top->GetScreenFader() && top->GetScreenFader()->mVisible;
}

// Closes what texts the top screen shows by clicks on their words, as a
// player does before acting on the scene: each click must only close its
// text (or bring up the next). A text a click does not close (a tutorial's
// text that waits for its pointed object) is left to the step.
void CloseShownTexts(GameHarness& g) {
    std::string last;
    for (int i = 0; i < 6; ++i) {
        float x = 0, y = 0;
        if (!TextWordsPoint(g, x, y)) return;
        WaitUntil(g, 5, [&] { return !FadingIn(g); });
        const Tesmi::GamesBase* top = g.TopScreen();
        const std::string text = top->GetMessageHint()->IsUp() ? top->GetMessageHint()->GetText()
                                                               : top->GetDescriptionHint()->GetText();
        if (text == last) return;
        last = text;
        bool shown = false;
        const std::string fault = CloseTextOnItsWords(g, shown);
        if (!fault.empty()) ADD_FAILURE() << "closing " << text << ": " << fault;
        g.Wait(0.3f);
    }
}

}  // namespace

ChapterStep Pick(const std::string& item, float seconds) { return {ChapterStep::Kind::Pick, item, {}, {}, seconds}; }
ChapterStep Click(const std::string& object, float seconds) {
    return {ChapterStep::Kind::Click, object, {}, {}, seconds};
}
ChapterStep Drop(const std::string& item, const std::string& onto, float seconds) {
    return {ChapterStep::Kind::Drop, item, onto, {}, seconds};
}
ChapterStep Walk(const std::string& exit, float seconds) { return {ChapterStep::Kind::Walk, exit, {}, {}, seconds}; }
ChapterStep FinishMinigame(const std::string& screen, std::function<void(GameHarness&)> moves, float seconds) {
    return {ChapterStep::Kind::Minigame, screen, {}, std::move(moves), seconds};
}
ChapterStep WaitOutCutscene(float seconds) { return {ChapterStep::Kind::Cutscene, {}, {}, {}, seconds}; }
ChapterStep WaitForScreen(const std::string& screen, float seconds) {
    return {ChapterStep::Kind::Screen, screen, {}, {}, seconds};
}
ChapterStep Wait(float seconds) { return {ChapterStep::Kind::Wait, {}, {}, {}, seconds}; }
ChapterStep Dismiss(float seconds) { return {ChapterStep::Kind::Dismiss, {}, {}, {}, seconds}; }

bool ChapterDigest::SameEndState(const ChapterDigest& other) const {
    return top == other.top && inventory == other.inventory && notes == other.notes && location == other.location &&
           completed == other.completed && values == other.values && points == other.points && saved == other.saved &&
           trophies == other.trophies;
}

std::string ChapterDigest::Text() const {
    std::ostringstream out;
    auto list = [&](const char* name, const std::vector<std::string>& items) {
        out << name << ":";
        for (const std::string& item : items) out << " " << item << ";";
        out << "\n";
    };
    list("screens", screens);
    out << "top: " << top << "\n";
    list("inventory", inventory);
    list("notes", notes);
    out << "location: " << location << "\n";
    list("completed", completed);
    out << "values:";
    for (const auto& [key, value] : values) out << " " << key << "=" << std::string(value.begin(), value.end()) << ";";
    out << "\npoints: " << points << "\nsaved: " << saved << "\n";
    if (!trophies.empty()) list("trophies", trophies);
    return out.str();
}

ChapterDriver::ChapterDriver(GameHarness& game) : mGame(game), mMisses(std::make_shared<Misses>()) {
    // A playthrough reads no pixels: its frames are built but not drawn
    // into the window. A test that reads the frame draws the frames it reads (SetDrawingOnRead).
    mGame.SetDrawing(false);
    // A walkthrough clicks where a player can: a click that misses what it aims at fails.
    SetClickChecks(true);
    std::weak_ptr<Misses> misses = mMisses;
    Tesmi::LookupLog::SetListener([misses](Tesmi::LookupLog::Kind kind, const std::string& name) {
        const std::shared_ptr<Misses> log = misses.lock();
        if (!log) return;
        std::string entry = std::string(Tesmi::LookupLog::KindName(kind)) + " " + name;
        std::lock_guard<std::mutex> lock(log->mutex);
        if (log->seen.insert(entry).second) log->order.push_back(std::move(entry));
    });
    Tesmi::ShownTextLog::SetListener([misses](const Tesmi::ShownTextLog::Shown& shown) {
        const std::shared_ptr<Misses> log = misses.lock();
        if (!log) return;
        {
            std::lock_guard<std::mutex> lock(log->mutex);
            log->shownIds.push_back(shown.id);
        }
        const std::string fault = PlayerWordsFault(shown);
        if (fault.empty()) return;
        std::string entry = shown.id + " \"" + std::string(shown.text.begin(), shown.text.end()) + "\"" +
                            (shown.owner.empty() ? "" : " on " + shown.owner) + ": " + fault;
        std::lock_guard<std::mutex> lock(log->mutex);
        if (log->badSeen.insert(entry).second) log->badWords.push_back(std::move(entry));
    });
}

ChapterDriver::~ChapterDriver() {
    Tesmi::LookupLog::SetListener({});
    Tesmi::ShownTextLog::SetListener({});
    SetClickChecks(false);
    std::string words;
    for (const std::string& entry : mMisses->badWords) words += "\n  " + entry;
    EXPECT_EQ(words, "") << "texts shown in no player's words:" << words;
    // Every play through the driver is checked: what no check read fails here.
    std::string text;
    for (const std::string& miss : MissedLookups()) text += "\n  " + miss;
    EXPECT_EQ(text, "") << "missed look-ups no check read:" << text;
}

int ChapterDriver::Run(GameHarness::Script script, const std::string& arguments) {
    const int code = mGame.Run(
        [&](GameHarness& g) {
            mLogStart = g.ScreenLog().size();
            script(g);
        },
        DemoDataFolder(), arguments);
    EXPECT_FALSE(mGame.HitFrameLimit()) << "the program did not end after the script";
    return code;
}

bool ChapterDriver::WaitForMenu() {
    for (int i = 0; i < 100 && !mGame.Menu(); ++i) mGame.LongFrame();
    if (!mGame.Menu()) {
        ADD_FAILURE() << "the main menu is not on top";
        return false;
    }
    // The menu's panels slide in before its buttons take clicks.
    mGame.Wait(2);
    return true;
}

bool ChapterDriver::StartFromMenu(const std::string& screen) {
    mLogStart = mGame.ScreenLog().size();
    mGame.ClickClip(Tesmi::TMenuScreen::kPlayClip);
    // A location continued in a cutscene of its own shows that cutscene over
    // itself as it reads its saved game, before its fade-in ends.
    const auto underItsCutscene = [&] {
        const auto& stack = mGame.App().GetScreenStack();
        if (stack.size() < 2 || !dynamic_cast<Tesmi::Cutscene*>(stack.back().get())) return false;
        const auto* below = dynamic_cast<Tesmi::GamesBase*>(stack[stack.size() - 2].get());
        return below && below->IsReady() && below->GetClassName() == screen;
    };
    if (screen.empty() || !WaitUntil(mGame, 60.0f, [&] { return TopIs(mGame, screen) || underItsCutscene(); }))
        return WaitForTopScreen(screen, screen.empty() ? 60.0f : 0.0f);
    mGame.Frames(1);
    return true;
}

bool ChapterDriver::NewGame(const std::string& screen) {
    if (!WaitForMenu()) return false;
    if (const std::shared_ptr<Tesmi::PlayerProfile> profile = mGame.Profile()) profile->msCurLocation = "None";
    return StartFromMenu(screen);
}

bool ChapterDriver::ContinueAt(const std::string& location, const std::string& screen) {
    if (!WaitForMenu()) return false;
    const std::shared_ptr<Tesmi::PlayerProfile> profile = mGame.Profile();
    if (!profile) {
        ADD_FAILURE() << "no profile to seed at " << location;
        return false;
    }
    profile->msCurLocation = location;
    return StartFromMenu(screen.empty() ? location : screen);
}

bool ChapterDriver::Continue(const std::string& screen) {
    if (!WaitForMenu()) return false;
    return StartFromMenu(screen);
}

void ChapterDriver::Close() { mGame.CloseWindow(); }

bool ChapterDriver::WaitForTopScreen(const std::string& screen, float maxSeconds) {
    if (!WaitUntil(mGame, maxSeconds, [&] { return TopIs(mGame, screen); })) {
        Tesmi::GamesBase* top = mGame.TopScreen();
        ADD_FAILURE() << "waited " << maxSeconds << " s for the screen " << (screen.empty() ? "(any)" : screen)
                      << "; on top: " << (top ? top->GetClassName() : "nothing");
        return false;
    }
    mGame.Frames(1);
    return true;
}

bool ChapterDriver::WaitForCutscene(float maxSeconds) {
    const auto onTop = [&] { return dynamic_cast<Tesmi::Cutscene*>(mGame.App().GetTopScreen()) != nullptr; };
    if (WaitUntil(mGame, maxSeconds, onTop)) return true;
    ADD_FAILURE() << "waited " << maxSeconds << " s for a cutscene";
    return false;
}

namespace {

// The failures the running test has reported so far. A step or a stage
// fails by adding one: a test that plays twice (in one run, then closed and
// continued) plays its second game whatever the first one left failed.
int FailuresSoFar() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return 0;
    const ::testing::TestResult& result = *info->result();
    int failed = 0;
    for (int i = 0; i < result.total_part_count(); ++i)
        if (result.GetTestPartResult(i).failed()) ++failed;
    return failed;
}

}  // namespace

bool ChapterDriver::Walkthrough(const std::vector<ChapterStep>& steps) {
    const int failedBefore = FailuresSoFar();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const ChapterStep& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + KindName(step.kind) + " " + step.target +
                     (step.onto.empty() ? "" : " on " + step.onto));
        if (mStepObserver) mStepObserver(step, false);
        if (!Play(step)) {
            ADD_FAILURE() << "the walkthrough stops here";
            return false;
        }
        if (mStepObserver) mStepObserver(step, true);
        if (FailuresSoFar() > failedBefore) return false;
    }
    return true;
}

bool ChapterDriver::PlayStages(const std::vector<WalkStage>& stages, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < stages.size(); ++i) {
        SCOPED_TRACE("stage " + stages[i].name);
        const int failedBefore = FailuresSoFar();
        if (!stages[i].play(*this, mGame) || FailuresSoFar() > failedBefore) {
            ADD_FAILURE() << "the walkthrough stops at stage " << stages[i].name;
            return false;
        }
    }
    return true;
}

bool ChapterDriver::Play(const ChapterStep& step) {
    using Kind = ChapterStep::Kind;
    if (step.kind == Kind::Pick || step.kind == Kind::Click || step.kind == Kind::Walk || step.kind == Kind::Drop)
        CloseShownTexts(mGame);
    switch (step.kind) {
    case Kind::Pick: {
        Tesmi::BaseObject* lying = LyingObject(step.target);
        const auto button = lying ? lying->GetButton() : nullptr;
        if (!button) {
            ADD_FAILURE() << "no item named " << step.target << " lies in the scene";
            return false;
        }
        const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
        ClickOn(mGame, *button, static_cast<float>(at.mX) + static_cast<float>(button->mWidth) / 2,
                      static_cast<float>(at.mY) + static_cast<float>(button->mHeight) / 2, step.target);
        break;
    }
    case Kind::Click:
    case Kind::Walk: {
        float x = 0, y = 0;
        if (!mGame.ObjectCentre(step.target, x, y)) return false;
        mGame.ClickObject(step.target);
        break;
    }
    case Kind::Drop: {
        Tesmi::TakeUseGamesBase* screen = TakeUseTop(mGame);
        if (!screen) {
            ADD_FAILURE() << "no take-and-use screen on top";
            return false;
        }
        const auto held = screen->GetHeldItem();
        if (!held || held->GetName() != step.target) {
            // An item just taken or given flies to the bar first: it is picked
            // there once it has landed, as a player waits to see it there. The
            // press goes to the bar's own item: another object of that name
            // (the scene's copy it was made from) may lie elsewhere.
            const auto& bar = screen->GetInventory();
            const auto inBar = [&]() -> boost::shared_ptr<Tesmi::Item> {
                for (int stack = 0; bar && stack < Tesmi::Inventory::kStackCount; ++stack)
                    for (const auto& item : bar->GetGroup(stack).mItems)
                        if (item && item->GetName() == step.target) return item;
                return nullptr;
            };
            for (int i = 0; i < 300 && bar && !bar->GetFloating().empty(); ++i) mGame.Frames(1);
            for (int i = 0; i < 100 && bar && (!inBar() || !bar->GetFloating().empty()); ++i) mGame.LongFrame();
            const boost::shared_ptr<Tesmi::Item> item = inBar();
            const auto button = item ? item->GetButton() : nullptr;
            if (button) {
                const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
                ClickOn(mGame, *button, static_cast<float>(at.mX) + static_cast<float>(button->mWidth) / 2,
                              static_cast<float>(at.mY) + static_cast<float>(button->mHeight) / 2,
                              step.target + " in the bar");
            } else {
                mGame.ClickObject(step.target);  // out of the bar onto the cursor
            }
            mGame.Frames(1);
        }
        if (!screen->GetHeldItem() || screen->GetHeldItem()->GetName() != step.target) {
            ADD_FAILURE() << step.target << " is not on the cursor";
            return false;
        }
        // The held item follows the pointer and lies in front: the press over
        // the object drops it there.
        float x = 0, y = 0;
        if (!mGame.ObjectCentre(step.onto, x, y)) return false;
        ClickOn(mGame, *Tesmi::FindBaseObject(step.onto.c_str()).Get()->GetButton(), x, y, step.onto);
        break;
    }
    case Kind::Minigame: {
        if (!WaitForTopScreen(step.target, 10)) return false;
        Tesmi::GamesBase* minigame = mGame.TopScreen();
        // What the player clicks in the minigame lies clear of its HUD.
        for (const std::string& fault : MinigameHudFaults(mGame)) ADD_FAILURE() << step.target << ": " << fault;
        if (step.moves) {
            step.moves(mGame);
        } else {
            if (!WaitForEndButton(mGame)) {
                ADD_FAILURE() << "the end button of " << step.target << " does not rise";
                return false;
            }
            mGame.ClickHudButton(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameEndButton]);
        }
        for (int i = 0; i < 100 && mGame.TopScreen() == minigame; ++i) mGame.LongFrame();
        if (mGame.TopScreen() == minigame) {
            ADD_FAILURE() << step.target << " stays on top after it was finished";
            return false;
        }
        break;
    }
    case Kind::Cutscene: {
        constexpr float kMaxSeconds = 600;
        auto cutsceneOnTop = [&] { return dynamic_cast<Tesmi::Cutscene*>(mGame.App().GetTopScreen()) != nullptr; };
        if (!WaitUntil(mGame, kMaxSeconds, [&] { return !cutsceneOnTop(); })) {
            ADD_FAILURE() << "the cutscene does not end";
            return false;
        }
        break;
    }
    case Kind::Screen:
        if (!WaitForTopScreen(step.target)) return false;
        break;
    case Kind::Wait:
        mGame.Wait(step.seconds);
        return true;
    case Kind::Dismiss: {
        // A text comes in its own time (a delayed panel, a screen fading in):
        // the player waits for it a moment, then clicks its words. One that
        // has gone by itself leaves nothing to click.
        float x = 0, y = 0;
        WaitUntil(mGame, 1, [&] { return TextWordsPoint(mGame, x, y) && !FadingIn(mGame); });
        WaitUntil(mGame, 5, [&] { return !FadingIn(mGame); });
        bool shown = false;
        const std::string fault = CloseTextOnItsWords(mGame, shown);
        if (!fault.empty()) ADD_FAILURE() << fault;
        break;
    }
    }
    // The time after a step is idle: it passes in long frames.
    mGame.Wait(step.seconds);
    return true;
}

ChapterDigest ChapterDriver::Digest() const {
    ChapterDigest digest;
    const std::vector<std::string>& log = mGame.ScreenLog();
    digest.screens.assign(log.begin() + static_cast<std::ptrdiff_t>(std::min(mLogStart, log.size())), log.end());
    if (Tesmi::GamesBase* top = mGame.TopScreen()) {
        digest.top = top->GetClassName();
        if (mSavedFields) digest.saved = mSavedFields(*top);
    }
    if (Tesmi::TakeUseGamesBase* screen = TakeUseTop(mGame))
        if (const auto& inventory = screen->GetInventory())
            for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
                for (const auto& item : inventory->GetGroup(stack).mItems) digest.inventory.push_back(item->GetName());
    if (Tesmi::NotebookInfo* notebook = mGame.App().GetNotebookInfo())
        for (const Tesmi::sNotebookNote& note : notebook->GetNotes()) digest.notes.push_back(note.mName);
    if (const std::shared_ptr<Tesmi::PlayerProfile> profile = mGame.Profile()) {
        digest.location = profile->msCurLocation;
        digest.completed = profile->m_completedGames;
        digest.values = profile->m_Vars;
        digest.points = profile->miPoints;
    }
    return digest;
}

std::vector<std::string> ChapterDriver::ShownTextIds() const {
    std::lock_guard<std::mutex> lock(mMisses->mutex);
    return mMisses->shownIds;
}

std::vector<std::string> ChapterDriver::MissedLookups() const {
    std::lock_guard<std::mutex> lock(mMisses->mutex);
    return {mMisses->order.begin() + static_cast<std::ptrdiff_t>(mMisses->read), mMisses->order.end()};
}

std::vector<std::string> ChapterDriver::ReadMissedLookups() const {
    std::lock_guard<std::mutex> lock(mMisses->mutex);
    std::vector<std::string> unread(mMisses->order.begin() + static_cast<std::ptrdiff_t>(mMisses->read),
                                    mMisses->order.end());
    mMisses->read = mMisses->order.size();
    return unread;
}

std::vector<std::string> ChapterDriver::MissedLookupsBut(const std::set<std::string>& optional) const {
    std::vector<std::string> left;
    for (const std::string& entry : MissedLookups())
        if (optional.count(entry) == 0) left.push_back(entry);
    return left;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

namespace {

// Letters only, in lower case: "Eye_Blue2" and "Eye blue" read alike.
std::string Letters(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::isalpha(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A code name joining words: a capital after a lower-case letter or an
// underscore between letters ("BowlWater", "Eye_Blue"; not "Machete", "Bat1").
bool JoinsWords(const std::string& name) {
    for (std::size_t i = 1; i + 1 < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]), before = static_cast<unsigned char>(name[i - 1]),
                   after = static_cast<unsigned char>(name[i + 1]);
        if (std::isupper(c) && std::islower(before)) return true;
        if (c == '_' && std::isalpha(before) && std::isalpha(after)) return true;
    }
    return false;
}

}  // namespace

std::string PlayerWordsFault(const Tesmi::ShownTextLog::Shown& shown) {
    if (!shown.fromTable) return "not in the text tables";
    std::string text;
    for (wchar_t c : shown.text) text += c < 0x80 ? static_cast<char>(c) : ' ';
    // A one-word name may be the thing's word ("Machete"); words joined into
    // one name read as the code wrote them ("Bowl water").
    if (JoinsWords(shown.owner) && Letters(text) == Letters(shown.owner)) return "the object's name";
    // A number glued to a name tells clips apart ("Piece10", "Piece 10",
    // "R 4"); a count reads before the words it counts ("Use 10 items").
    static const std::regex glued("[A-Za-z][0-9]|\\b[A-Za-z]+ [0-9]+\\b(?![ -]?[A-Za-z])");
    if (std::regex_search(text, glued)) return "a number glued to a name";
    return "";
}

void ExpectNoMissedLookups(const ChapterDriver& driver) {
    std::string text;
    for (const std::string& miss : driver.ReadMissedLookups()) text += "\n  " + miss;
    EXPECT_EQ(text, "") << "missed look-ups:" << text;
}

}  // namespace TestSupport
