// Steps several puzzles share (a text shown later, an item taken out of
// play, the refusal run, the push of a gate minigame and the HUD after it),
// the refusal-only handlers and the two ambient sound loops.
#include "chapters/LocationE/TLocationE.h"

#include <cstdlib>

#include "core/Random.h"
#include "core/TesmiAppBase.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

bool TLocationE::sSkipTreeSound = true;
bool TLocationE::sSkipAnimalSound = true;

namespace {

const char* const kTreeSounds[] = {"SND_COMMON_TREES_01", "SND_COMMON_TREES_02", "SND_COMMON_TREES_03"};
const char* const kAnimalSounds[] = {"SND_COMMON_ANIMAL_01", "SND_COMMON_ANIMAL_02", "SND_COMMON_ANIMAL_03",
                                     "SND_COMMON_BIRD_01",   "SND_COMMON_BIRD_02",   "SND_COMMON_BIRD_03"};

}  // namespace

void TLocationE::ShowTextLater(const std::string& text, float delay) {
    if (text.empty() || delay < 0) return;
    const std::string copy = text;
    RunLaterUnsaved([this, copy] { ShowDescriptionText(copy, 0.2f); }, delay);
}

void TLocationE::ReleaseItem(boost::shared_ptr<Item>* item) {
    if (item) item->reset();
}

eUseResult TLocationE::Refuse(const boost::shared_ptr<Item>& item, std::initializer_list<Refusal> rows) {
    for (const Refusal& row : rows)
        if (WarnIfItem(item, row.item, row.text, false)) return eUseRefused;
    return eUseNone;
}

void TLocationE::OpenGateMinigame(const std::shared_ptr<Widget>& game) {
    StopSoundByName("SND_COMMON_STONE_MOVE", false);
    // A second click within the transition pushes nothing more.
    if (!game || mGatePushPending) return;
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (!command) return;
    mGatePushPending = true;
    command->AddFinishCallback([this, game] {
        mGatePushPending = false;
        if (mApp) mApp->PushScreen(game, false);
    });
}

void TLocationE::ReturnFromMinigameHud() {
    if (mHud) mHud->SetMode(2);
    if (mInventory) mInventory->mSetActive(false);
    if (!mHud) return;
    mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
}

// --- The refusal-only handlers ---

eUseResult TLocationE::mE1GatesTest(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, {{"Machete", "MacheteGatesWarning"}, {"Hammer", "HammerGatesWarning"}});
}

eUseResult TLocationE::mE1LianasUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, {{"Machete", "MacheteLianasWarning"}});
}

eUseResult TLocationE::mE1TreeUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item,
                  {{"Hammer", "HammerTreeWarning"}, {"Axe", "AxeTreeWarning"}, {"Machete", "MacheteTreeWarning"}});
}

eUseResult TLocationE::mE1StonesUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, {{"Hammer", "HammerStonesWarning"}});
}

eUseResult TLocationE::mE2TreeUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, {{"Machete", "MacheteTreeWarning"}});
}

// --- Ambience ---

void TLocationE::ResetAmbientSkipFlags() { sSkipTreeSound = sSkipAnimalSound = true; }

namespace {

// One run of a loop: a sound of the list in E1, E2 or E5 unless skipped.
template <std::size_t N>
void PlayOneOf(TLocationE& e, const char* const (&sounds)[N], bool& skip, bool here) {
    if (!here) return;
    if (!skip) {
        const char* sound = sounds[Rand() % N];
        // The volume from the C runtime's generator: 0.4, 0.5 or 0.6.
        const double volume = (std::rand() % 3 + 4) / 10.0;
        e.PlaySoundByName(sound, 0, volume, false, 0, false);
    }
    skip = false;
}

}  // namespace

void TLocationE::PlayTreeSounds() {
    const int sub = CurrentSubNumber();
    PlayOneOf(*this, kTreeSounds, sSkipTreeSound, sub == 1 || sub == 2 || sub == 5);
    mTreeSoundRun = RunLaterUnsaved([this] { PlayTreeSounds(); }, static_cast<float>(Rand() % 10 + 3));
}

void TLocationE::PlayAnimalSounds() {
    const int sub = CurrentSubNumber();
    PlayOneOf(*this, kAnimalSounds, sSkipAnimalSound, sub == 1 || sub == 2 || sub == 5);
    mAnimalSoundRun = RunLaterUnsaved([this] { PlayAnimalSounds(); }, static_cast<float>(Rand() % 10 + 3));
}

void TLocationE::StartAmbience() {
    // A pending run of a loop keeps it going; a read save drops the runs.
    if (mAnimalSoundRun.expired()) PlayAnimalSounds();
    if (mTreeSoundRun.expired()) PlayTreeSounds();
}

}  // namespace Tesmi
