/*
 * Turns a fixed table into the trophies of a profile. Each row pairs its keys with a function that
 * builds the right class from the parameters read out of one loaded scene. CreateTrophies walks
 * the table in order, completes each new trophy with the row's texts and index, and offers it to
 * the profile. ResetUnfinishedTrophies first clears out what is not finished and then runs the
 * same creation, so finished trophies keep their state.
 */
#include "profile/TrophyCatalogue.h"

#include "core/LookupLog.h"
#include "core/TesmiAppBase.h"
#include "profile/CatalogueTrophies.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"

#include <limits>

namespace Tesmi {

const char* const kTrophyParametersFile = "properties\\Trophies.xml";

namespace {

// Reads a row's parameters, each with the catalogue's default.
class Parameters {
public:
    // Only a reference is kept, so the scene must outlive this object.
    explicit Parameters(const Scene& scene) : mScene(scene) {}
    int Int(const char* key, int def) const {
        // Starting from the default keeps the result defined even if the lookup leaves the value
        // untouched.
        int value = def;
        mScene.GetVarInt(key, value, def);
        return value;
    }
    float Float(const char* key, float def) const { return mScene.GetVarFloat(key, def); }
    // A parameter the file may leave out: its default is meant.
    float OptionalFloat(const char* key, float def) const {
        // The object lives until the function returns, so it is in place while the lookup below
        // runs.
        const LookupLog::Optional optional;
        return mScene.GetVarFloat(key, def);
    }

private:
    const Scene& mScene;
};

// The make functions are lambdas without captures, which convert to plain function pointers;
// whatever they need must therefore arrive as an argument.
struct Row {
    const char* pointsKey;
    const char* description;
    const char* icon;
    std::shared_ptr<TrophyBase> (*make)(int points, const Parameters& p);
};

// As a time limit this is beyond any time a player can reach.
constexpr float kLargestFloat = std::numeric_limits<float>::max();

// A row's position becomes the trophy's id, and that id is stored with the trophy. Inserting or
// moving rows would make stored ids point at other rows, so the order must stay. The array has
// kTrophyCount elements: with a row too few, the last would hold a null make pointer, which
// CreateTrophies would call.
const Row kCatalogue[kTrophyCount] = {
    {"JUNIOR_ARCH_TROPHY", "TROPHIES_ARCH1_INFO", "IMAGE_TROP_ARCH1",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         // The same string serves twice here, as the key of the trophy's name text and as the key
         // of the required number in the parameters file.
         return std::make_shared<ArchTrophy>(pts, "TROPHIES_ARCH1", p.Int("TROPHIES_ARCH1", 7));
     }},
    {"EXPERIENCED_ARCH_TROPHY", "TROPHIES_ARCH2_INFO", "IMAGE_TROP_ARCH2",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<ArchTrophy>(pts, "TROPHIES_ARCH2", p.Int("TROPHIES_ARCH2", 14));
     }},
    {"MASTER_ARCH_TROPHY", "TROPHIES_ARCH3_INFO", "IMAGE_TROP_ARCH3",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<ArchTrophy>(pts, "TROPHIES_ARCH3", p.Int("TROPHIES_ARCH3", 30));
     }},
    {"TRAP_MASTER_TROPHY", "TROPHIES_TRAP_INFO", "IMAGE_TROP_TRAP",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<AAFATrophy>(pts, p.Int("TROPHIES_TRAP", 2));
     }},
    {"SLIDERS_MASTER_TROPHY", "TROPHIES_SLIDERS_INFO", "IMAGE_TROP_SLIDERS",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<SlidersTrophy>(pts, p.Int("TROPHIES_SLIDERS", 3));
     }},
    {"LABIRYNTH_MASTER_TROPHY", "TROPHIES_LAB_INFO", "IMAGE_TROP_LABIRYNTH",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         // Name, description and parameter keys are independent strings: this trophy uses
         // TROPHIES_LABIRYNTH, TROPHIES_LAB_INFO and TROPHIES_LABIRYNTH_TIME. Changing one does
         // not change the others.
         return std::make_shared<EMUTTrophy>(pts, "TLabirynth", "TROPHIES_LABIRYNTH",
                                             p.Float("TROPHIES_LABIRYNTH_TIME", 120.0f),
                                             p.Int("TROPHIES_LABIRYNTH_COUNT", 2),
                                             p.Int("TROPHIES_LABIRYNTH_OCCURS", 2));
     }},
    {"TUBE_DRAFTING_MASTER_TROPHY", "TROPHIES_TUBE_INFO", "IMAGE_TROP_TUBE",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         // The only parameter read as optional: when the file has no TROPHIES_TUBE_TIME, the limit
         // is the largest float.
         return std::make_shared<EMUTTrophy>(pts, "TRotateGame", "TROPHIES_TUBE",
                                             p.OptionalFloat("TROPHIES_TUBE_TIME", kLargestFloat),
                                             p.Int("TROPHIES_TUBE_COUNT", 1), p.Int("TROPHIES_TUBE_OCCURS", 3));
     }},
    {"RIDDLE_MASTER_TROPHY", "TROPHIES_RIDDLE_INFO", "IMAGE_TROP_RIDDLE",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<ELUTTrophy>(pts, p.Float("TROPHIES_RIDDLE_TIME", 80.0f),
                                             p.Int("TROPHIES_RIDDLE_COUNT", 12), p.Int("TROPHIES_RIDDLE_OCCURS", 12));
     }},
    {"SOUNDS_MASTER_TROPHY", "TROPHIES_SOUNDS_INFO", "IMAGE_TROP_SOUNDS",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<NoMistakeTrophy>(pts, "TH1OrderGame", "TROPHIES_SOUNDS",
                                                  p.Int("TROPHIES_SOUNDS", 11));
     }},
    {"CRYSTAL_CANNOISSEUR_TROPHY", "TROPHIES_CRYS_INFO", "IMAGE_TROP_CRYST",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<NoMistakeTrophy>(pts, "TMemoBoard", "TROPHIES_CRYS", p.Int("TROPHIES_CRYS", 3));
     }},
    {"FISH_EXPERT_TROPHY", "TROPHIES_FISH_INFO", "IMAGE_TROP_FISH",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<FishTrophy>(pts, p.Int("TROPHIES_FISH", 8), p.Int("TROPHIES_FISH_OCCURS", 16));
     }},
    {"WHEEL_MASTER_TROPHY", "TROPHIES_WHEEL_INFO", "IMAGE_TROP_WHEEL",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<AMUTTrophy>(pts, p.Float("TROPHIES_WHEEL_TIME", 300.0f),
                                             p.Int("TROPHIES_WHEEL_COUNT", 1));
     }},
    {"JUNIOR_TREASURE_HUNTER_TROPHY", "TROPHIES_HUNTER1_INFO", "IMAGE_TROP_HUNTER1",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<HoUnderTimeTrophy>(pts, p.Float("TROPHIES_HUNTER1", 60.0f));
     }},
    {"MASTER_TREASURE_HUNTER_TROPHY", "TROPHIES_HUNTER2_INFO", "IMAGE_TROP_HUNTER2",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<AllHoUnderTimeTrophy>(pts, p.Float("TROPHIES_HUNTER2_TIME", 300.0f),
                                                       p.Int("TROPHIES_HUNTER2_COUNT", 3));
     }},
    {"MAYA_JUNIOR_TROPHY", "TROPHIES_MAYA1_INFO", "IMAGE_TROP_MAYA1",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<MayaTrophy>(pts, "TROPHIES_MAYA1", p.Int("TROPHIES_MAYA1", 10));
     }},
    {"MAYA_MASTER_TROPHY", "TROPHIES_MAYA2_INFO", "IMAGE_TROP_MAYA2",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<MayaTrophy>(pts, "TROPHIES_MAYA2", p.Int("TROPHIES_MAYA2", 40));
     }},
    {"EAGLE_EYE_TROPHY", "TROPHIES_EAGLE_INFO", "IMAGE_TROP_EAGLE",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<TracesTrophy>(pts, p.Int("TROPHIES_EAGLE", 4));
     }},
    {"RUNNER_TROPHY", "TROPHIES_RUNNER_INFO", "IMAGE_TROP_RUNNER",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<SpeedTrophy>(pts, "TROPHIES_RUNNER", p.Float("TROPHIES_RUNNER_TIME", 120.0f),
                                              p.Int("TROPHIES_RUNNER_COUNT", 2));
     }},
    {"SPRINTER_TROPHY", "TROPHIES_SPRINTER_INFO", "IMAGE_TROP_SPRINTER",
     [](int pts, const Parameters& p) -> std::shared_ptr<TrophyBase> {
         return std::make_shared<SpeedTrophy>(pts, "TROPHIES_SPRINTER", p.Float("TROPHIES_SPRINTER_TIME", 300.0f),
                                              p.Int("TROPHIES_SPRINTER_COUNT", 5));
     }},
};

// With no application each trophy is worth 1 point.
int Points(const char* key) {
    // Without an application there is no properties scene either.
    return gApp ? gApp->GetPropertyInt(key) : 1;
}

}  // namespace

void CreateTrophies(const std::shared_ptr<PlayerProfile>& profile) {
    if (!profile) return;
    // This pointer must stay in scope through the loop, because the parameters object refers to
    // the scene without owning it.
    const boost::shared_ptr<Scene> scene = CreateScene();
    // A missing or unreadable file leaves every parameter at its default.
    scene->Load(kTrophyParametersFile);
    const Parameters parameters(*scene);
    for (int id = 0; id < kTrophyCount; ++id) {
        const Row& row = kCatalogue[id];
        // The trophy is built even when the profile already has its id; the choice is left to
        // AddTrophyIfMissing, so an existing trophy is not replaced.
        std::shared_ptr<TrophyBase> trophy = row.make(Points(row.pointsKey), parameters);
        trophy->SetDescription(row.description);
        trophy->SetIconName(row.icon);
        // TrophyBase starts with id -1, so the id has to be set before the profile compares ids.
        trophy->SetId(id);
        profile->AddTrophyIfMissing(trophy);
    }
}

void ResetUnfinishedTrophies(const std::shared_ptr<PlayerProfile>& profile) {
    if (!profile) return;
    profile->RemoveTrophiesIf([](const Trophy& trophy) {
        // The cast gives null for a trophy that does not derive from TrophyBase, and such a trophy
        // is dropped too. A failed trophy is not finished either, so it goes and comes back open.
        const auto* base = dynamic_cast<const TrophyBase*>(&trophy);
        return !base || !base->IsFinished();
    });
    // The removal has to come first, since creation skips ids that are still present. If trophies
    // 0 and 3 are finished, they stay and the other seventeen are built anew.
    CreateTrophies(profile);
}

}  // namespace Tesmi
