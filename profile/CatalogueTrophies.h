/*
 * Declares the trophy kinds as small classes over the bases of TrophyKinds.h, each overriding just
 * the events that matter to it. A default constructor serves loading, while the other one sets the
 * name key and the thresholds of a new trophy. One shared macro stores the base part first and
 * then the fields of the class itself, through its SerializeOwn. The export keys at the end
 * identify the concrete class inside an archive, so that a list of base pointers can be read back
 * as the right kinds.
 */
#pragma once
// The trophy classes of the catalogue: each decides which statistics events
// count for it. A class-name test compares the screen's class name exactly.
#include "profile/TrophyKinds.h"

#include <boost/serialization/export.hpp>

#include <string>

namespace Tesmi {

// Index of the screen among the twelve locations; -1 for any other screen.
int FindSpeedTrophyLocation(const sLevelInfo* info);

// Defines the serialize function Boost calls for both saving and loading, so the order is the same
// in both directions. A FishTrophy stores an item named ProgressTrophy, then m_occurs, then
// m_stageFailed. base_object also tells Boost how the two classes are related, which a plain cast
// would not do. Because the macro calls SerializeOwn, a class without fields of its own still
// needs an empty one.
#define TESMI_TROPHY_RECORD(Base)                                                            \
    template <class Archive>                                                                 \
    void serialize(Archive& ar, unsigned int /*version*/) {                                  \
        ar& boost::serialization::make_nvp(#Base, boost::serialization::base_object<Base>(*this)); \
        SerializeOwn(ar);                                                                    \
    }

// Counts observations from any screen as they are reported; whether the level was searched
// completely is checked when it finishes.
class ArchTrophy : public ProgressTrophy {
public:
    // Boost creates the object with this constructor when it loads through a pointer, and then
    // fills in the fields from the archive.
    ArchTrophy() = default;
    ArchTrophy(int points, const char* nameKey, int required) : ProgressTrophy(points, nameKey, required) {}
    void OnObservation(sLevelInfo*) override { Increment(); }
    void OnLevelFinished(sLevelInfo* info) override;
    template <class Archive> void SerializeOwn(Archive&) {}
    TESMI_TROPHY_RECORD(ProgressTrophy)
};

// Correct item actions call Increment and wrong ones Reset. Neither handler looks at the record,
// so actions on any screen matter.
class MayaTrophy : public ProgressTrophy {
public:
    MayaTrophy() = default;
    MayaTrophy(int points, const char* nameKey, int required) : ProgressTrophy(points, nameKey, required) {}
    void OnCorrectItemAction(sLevelInfo*) override { Increment(); }
    void OnIncorrectItemAction(sLevelInfo*) override { Reset(); }
    template <class Archive> void SerializeOwn(Archive&) {}
    TESMI_TROPHY_RECORD(ProgressTrophy)
};

// Counts traces from any screen. Unlike ArchTrophy, finishing a level with some of them missing
// calls Fail instead of Reset.
class TracesTrophy : public ProgressTrophy {
public:
    TracesTrophy() = default;
    TracesTrophy(int points, int required) : ProgressTrophy(points, "TROPHIES_EAGLE", required) {}
    void OnTraceFound(sLevelInfo*) override { Increment(); }
    void OnLevelFinished(sLevelInfo* info) override;
    template <class Archive> void SerializeOwn(Archive&) {}
    TESMI_TROPHY_RECORD(ProgressTrophy)
};

class SlidersTrophy : public ProgressTrophy {
public:
    SlidersTrophy() = default;
    SlidersTrophy(int points, int required) : ProgressTrophy(points, "TROPHIES_SLIDERS", required) {}
    void OnRestart(sLevelInfo* info) override;
    // A failed game is treated as a restart, so it passes the same screen test and a failure in
    // another game does no harm.
    void OnGameFailed(sLevelInfo* info) override { OnRestart(info); }
    void OnGameCompleted(sLevelInfo* info) override;
    template <class Archive> void SerializeOwn(Archive&) {}
    TESMI_TROPHY_RECORD(ProgressTrophy)
};

// Needs a number of flawless stages within a limited number of completed ones. With 3 required and
// 5 allowed, three completions that do not count leave 4, 3 and then 2 uses; 2 < 3 calls Fail at
// the third.
class FishTrophy : public ProgressTrophy {
public:
    FishTrophy() = default;
    FishTrophy(int points, int required, int occurs)
        : ProgressTrophy(points, "TROPHIES_FISH", required), m_occurs(occurs) {}
    // Clears the mark at each stage start, so a mistake bars just the stage it was made in from
    // counting.
    void OnStageStarted(sLevelInfo*) override { m_stageFailed = false; }
    void OnIncorrectMove(sLevelInfo* info) override;
    void OnStageCompleted(sLevelInfo* info) override;
    int GetOccurs() const { return m_occurs; }
    bool IsStageFailed() const { return m_stageFailed; }
    template <class Archive> void SerializeOwn(Archive& ar) {
        ar& boost::serialization::make_nvp("m_occurs", m_occurs);
        // Stored as well, so that saving and loading in the middle of a stage does not wipe out a
        // mistake already made.
        ar& boost::serialization::make_nvp("m_stageFailed", m_stageFailed);
    }
    TESMI_TROPHY_RECORD(ProgressTrophy)

private:
    bool m_stageFailed = false;
    // Stage completions still allowed; it goes down by one per completed stage and may fall below
    // zero.
    int m_occurs = 0;
};

// Counts correct moves in one game. A restart, a wrong move and a failed game all end in
// OnRestart, which calls Fail when the screen matches.
class NoMistakeTrophy : public ProgressTrophy {
public:
    NoMistakeTrophy() = default;
    // The minigame text must not be null, because a std::string is built from it; it has to equal
    // the screen's class name, including case.
    NoMistakeTrophy(int points, const char* minigame, const char* nameKey, int required)
        : ProgressTrophy(points, nameKey, required), sMinigame(minigame) {}
    void OnRestart(sLevelInfo* info) override;
    void OnIncorrectMove(sLevelInfo* info) override { OnRestart(info); }
    void OnGameFailed(sLevelInfo* info) override { OnRestart(info); }
    void OnCorrectMove(sLevelInfo* info) override;
    template <class Archive> void SerializeOwn(Archive& ar) {
        // The default constructor does not choose a game, so a loaded trophy learns from this item
        // which screen it belongs to.
        ar& boost::serialization::make_nvp("sMinigame", sMinigame);
    }
    TESMI_TROPHY_RECORD(ProgressTrophy)

private:
    std::string sMinigame;
};

// Counts completed games of one fixed screen, whereas NoMistakeTrophy counts single moves; a
// restart or a failed game there calls Fail.
class AAFATrophy : public ProgressTrophy {
public:
    AAFATrophy() = default;
    AAFATrophy(int points, int required) : ProgressTrophy(points, "TROPHIES_TRAP", required), sMinigame("TrapMiniGame") {}
    void OnRestart(sLevelInfo* info) override;
    void OnGameFailed(sLevelInfo* info) override { OnRestart(info); }
    void OnGameCompleted(sLevelInfo* info) override;
    template <class Archive> void SerializeOwn(Archive& ar) {
        ar& boost::serialization::make_nvp("sMinigame", sMinigame);
    }
    TESMI_TROPHY_RECORD(ProgressTrophy)

private:
    std::string sMinigame;
};

// Has no fields of its own to store: the locations it accepts come from the table in
// FindSpeedTrophyLocation, not from the archive.
class SpeedTrophy : public TimeSumTrophy {
public:
    SpeedTrophy() = default;
    SpeedTrophy(int points, const char* nameKey, float limit, int required)
        : TimeSumTrophy(points, nameKey, limit, required) {}
    void OnLevelFinished(sLevelInfo* info) override;
    template <class Archive> void SerializeOwn(Archive&) {}
    TESMI_TROPHY_RECORD(TimeSumTrophy)
};

// A single failed game on its screen calls Fail at once; there is no allowance of uses as in
// EMUTTrophy.
class AMUTTrophy : public TimeSumTrophy {
public:
    AMUTTrophy() = default;
    AMUTTrophy(int points, float limit, int required)
        : TimeSumTrophy(points, "TROPHIES_WHEEL", limit, required), sMinigame("TMinigameWheels2D") {}
    void OnGameFailed(sLevelInfo* info) override;
    void OnGameCompleted(sLevelInfo* info) override;
    template <class Archive> void SerializeOwn(Archive& ar) {
        ar& boost::serialization::make_nvp("sMinigame", sMinigame);
    }
    TESMI_TROPHY_RECORD(TimeSumTrophy)

private:
    std::string sMinigame;
};

// Tolerates failed games while enough uses remain. With 3 required, 4 allowed and none done, the
// first failure leaves 3, which is still enough; the second leaves 2 and calls Fail.
class EMUTTrophy : public TimeEachTrophy {
public:
    EMUTTrophy() = default;
    EMUTTrophy(int points, const char* minigame, const char* nameKey, float limit, int required, int occurs)
        : TimeEachTrophy(points, nameKey, limit, required), sMinigame(minigame), m_occurs(occurs) {}
    void OnGameFailed(sLevelInfo* info) override;
    void OnGameCompleted(sLevelInfo* info) override;
    int GetOccurs() const { return m_occurs; }
    template <class Archive> void SerializeOwn(Archive& ar) {
        ar& boost::serialization::make_nvp("sMinigame", sMinigame);
        // The remaining uses are stored, not the original allowance, so loading continues the
        // count where it stood. XML archives check item names on reading, so renaming one would
        // stop existing files from loading.
        ar& boost::serialization::make_nvp("m_occurs", m_occurs);
    }
    TESMI_TROPHY_RECORD(TimeEachTrophy)

private:
    std::string sMinigame;
    int m_occurs = 0;
};

// Applies the allowance of EMUTTrophy to the stages of a game, and takes the time of the single
// stage instead of the whole level.
class ELUTTrophy : public TimeEachTrophy {
public:
    ELUTTrophy() = default;
    ELUTTrophy(int points, float limit, int required, int occurs)
        : TimeEachTrophy(points, "TROPHIES_RIDDLE", limit, required), sMinigame("TRiddleGame"), m_occurs(occurs) {}
    void OnStageFailed(sLevelInfo* info) override;
    void OnStageCompleted(sLevelInfo* info) override;
    int GetOccurs() const { return m_occurs; }
    template <class Archive> void SerializeOwn(Archive& ar) {
        ar& boost::serialization::make_nvp("sMinigame", sMinigame);
        ar& boost::serialization::make_nvp("m_occurs", m_occurs);
    }
    TESMI_TROPHY_RECORD(TimeEachTrophy)

private:
    std::string sMinigame;
    int m_occurs = 0;
};

// One scene is enough, as the required count is fixed at 1. This class overrides no event for
// failed scenes.
class HoUnderTimeTrophy : public TimeEachTrophy {
public:
    HoUnderTimeTrophy() = default;
    HoUnderTimeTrophy(int points, float limit) : TimeEachTrophy(points, "TROPHIES_HUNTER1", limit, 1) {}
    void OnHoSceneCompleted(sLevelInfo* info) override;
    template <class Archive> void SerializeOwn(Archive&) {}
    TESMI_TROPHY_RECORD(TimeEachTrophy)
};

// Takes the time of each completed scene towards a required number; a failed scene on any screen
// calls Fail.
class AllHoUnderTimeTrophy : public TimeEachTrophy {
public:
    AllHoUnderTimeTrophy() = default;
    AllHoUnderTimeTrophy(int points, float limit, int required)
        : TimeEachTrophy(points, "TROPHIES_HUNTER2", limit, required) {}
    void OnHoSceneCompleted(sLevelInfo* info) override;
    void OnHoSceneFailed(sLevelInfo*) override { Fail(); }
    template <class Archive> void SerializeOwn(Archive&) {}
    TESMI_TROPHY_RECORD(TimeEachTrophy)
};

#undef TESMI_TROPHY_RECORD

}  // namespace Tesmi

// The text is the key written to archives, without the namespace. It must stay unique and
// unchanged, or stored trophies can no longer be matched to their class.
BOOST_CLASS_EXPORT_KEY2(Tesmi::ArchTrophy, "ArchTrophy")
BOOST_CLASS_EXPORT_KEY2(Tesmi::MayaTrophy, "MayaTrophy")
BOOST_CLASS_EXPORT_KEY2(Tesmi::TracesTrophy, "TracesTrophy")
BOOST_CLASS_EXPORT_KEY2(Tesmi::SlidersTrophy, "SlidersTrophy")
BOOST_CLASS_EXPORT_KEY2(Tesmi::FishTrophy, "FishTrophy")
BOOST_CLASS_EXPORT_KEY2(Tesmi::SpeedTrophy, "SpeedTrophy")
BOOST_CLASS_EXPORT_KEY2(Tesmi::AMUTTrophy, "AMUTTrophy")
BOOST_CLASS_EXPORT_KEY2(Tesmi::EMUTTrophy, "EMUTTrophy")
BOOST_CLASS_EXPORT_KEY2(Tesmi::ELUTTrophy, "ELUTTrophy")
BOOST_CLASS_EXPORT_KEY2(Tesmi::NoMistakeTrophy, "NoMistakeTrophy")
BOOST_CLASS_EXPORT_KEY2(Tesmi::AAFATrophy, "AAFATrophy")
BOOST_CLASS_EXPORT_KEY2(Tesmi::HoUnderTimeTrophy, "HoUnderTimeTrophy")
BOOST_CLASS_EXPORT_KEY2(Tesmi::AllHoUnderTimeTrophy, "AllHoUnderTimeTrophy")
