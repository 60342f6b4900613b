#pragma once
// Chapter J, the square of twelve statues: one walkable sub-scene J1 with the
// gate, three reliefs, the child trace and the statues, and the
// hidden-object scene behind the gate. Ten pieces found in J1 are set into
// the first seven statues; with all ten set the gate leads into the search;
// the search won opens the gate, which leads through the labyrinth (level
// "2.bin") to chapter K.
//
// The class is defined over several files by concern: TLocationJ.cpp
// (construction, attaching, reset, frame, drawing, leaving and the hand-over),
// TLocationJSetUp.cpp (scene, objects, pieces, search and hints),
// TLocationJSquare.cpp (the puzzles), TLocationJSave.cpp (the chapter's part
// of the saved game) and TLocationJRegistry.cpp (the registered names).
#include <array>
#include <cstdint>
#include <string>

#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include "game/HOSubgame.h"
#include "game/TakeUseGamesBase.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class Item;
class MinigamePointer;
class Scene;

class TLocationJ : public TakeUseGamesBase {
public:
    static constexpr const char* kClassName = "TLocationJ";
    static constexpr const char* kSceneFile = "properties\\SceneJ1.xml";
    static constexpr const char* kHOScene = "properties\\SceneJ_HO.xml";
    static constexpr const char* kTextTable = "properties\\localized\\J1.xml";
    static constexpr const char* kCriticalMomentScene = "properties/CryticMoments/J.xml";
    static constexpr const char* kLabyrinthLevel = "properties\\MinigameInstances\\Labirynth\\2.bin";
    static constexpr const char* kNextLocation = "TLocationK";
    static constexpr const char* kGateSound = "SOUND_GATE_MOVE";
    static constexpr const char* kPieceSound = "SND_MJ_PIECE_OK";
    static constexpr const char* kPieceParticle = "PAR_MACRO_J_ELEMENT_FIT";
    static constexpr int kStatues = 12;
    static constexpr int kPieces = 10;
    // The gate's click hint ends only when the search is won.
    static constexpr int kGateHintCount = 9999;
    // The trace's picture starts fading in this long after the trace is revealed.
    static constexpr float kTraceFaderDelay = 2.0f;
    // The gate lifts this far in this time once the search is won.
    static constexpr float kGateLift = 100.0f;
    static constexpr float kGateLiftTime = 1.0f;

    static const sItemDef kMachete;
    static const sItemDef kPieceDefs[kPieces + 1];  // the ten pieces, ended by an empty record

    explicit TLocationJ(TesmiAppBase* app);
    // The object the saved game's reader makes through the export key.
    TLocationJ();
    ~TLocationJ() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- Life cycle (TLocationJ.cpp) ---
    void OnAttached(WidgetManager* manager) override;
    void Update() override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void KeyDown(int key) override;
    void mReset() override;
    void StartScreen() override;
    void Leave() override;
    const char* GetClassName() const override { return kClassName; }
    void SaveProgress() override;
    void OnStateLoaded() override;
    void CheckHeldItemOnHOLists() override;
    void ResetFlags();

    // --- Set-up (TLocationJSetUp.cpp) ---
    // Run by the command that StartScreen queues.
    void SetUpScenes();

    // --- The square (TLocationJSquare.cpp) ---
    // "J1Statute<n>" gives n - 1; -1 when the rest of the name is no whole number.
    static int StatueIndex(const std::string& objectName);
    // "Piece<k>" (or any name with the number after its eighth character)
    // gives the index of the statue piece k belongs to; -1 as above.
    static int PieceStatueIndex(const std::string& objectName);
    void mJ1ReliefClick(ActiveObject& object);
    void mJ1Observation(ActiveObject& object);
    eUseResult mJ1StatUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mJ1HandheldItemUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    bool mJ1PieceFun(boost::shared_ptr<Item>& item, int piece, int statue);
    eUseResult mJ1GateUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mJ1GateClick(ActiveObject& object);
    void mJ1OnHoCompletedDel();
    void mJ1OnHoCompleted();
    void mJ1NextLevelTry();
    // The hand-over: the labyrinth with chapter K as its next screen (TLocationJ.cpp).
    void mJ1NextLevel();
    void mJ1TraceClick(ActiveObject& object);
    void mJ1ShowTrace(ActiveObject& object, bool noPoints);
    void mJ1StartButtonFader();

    // --- Saved state (TLocationJSave.cpp) ---
    void SaveState(SaveOArchive& ar) override;
    void LoadState(SaveIArchive& ar) override;
    void SaveStateFields(SaveOArchive& ar);
    void LoadStateFields(SaveIArchive& ar);

    // --- Observing ---
    sSubGame& GetJ1() { return mJ1Game; }
    HOSubgame& GetHO() { return mHOSubgame; }
    const boost::shared_ptr<ActiveObject>& GetGate() const { return mJ1Gate; }
    const boost::shared_ptr<ActiveObject>& GetTrace() const { return mJ1Trace; }
    const boost::shared_ptr<MinigamePointer>& GetGatePointer() const { return mJ1GatePointer; }
    const HintPtr& GetGateHint() const { return mJ1GateHint; }
    const boost::shared_ptr<Scene>& GetCriticalMomentScene() const { return mCryticMoments; }
    int GetPiecesLeft(int statue) const { return mStatuePiecesLeft.at(static_cast<std::size_t>(statue)); }
    bool IsObservationSeen(int pair) const { return mStatueObservationSeen.at(static_cast<std::size_t>(pair)); }
    bool IsHOWon() const { return mHOWon; }
    bool IsTraceRevealed() const { return mTraceRevealed; }
    bool AreReliefsSeen() const { return mReliefsSeen; }
    int GetPiecesPlaced() const { return mPiecesPlaced; }
    bool IsHandOverStarted() const { return mHandOverStarted; }
    // The class the hand-over makes after the labyrinth (chapter K's by default).
    void SetNextLocation(const std::string& className) { mNextLocation = className; }
    bool IsSetUp() const { return mSetUp; }

private:
    // Both constructors' common work.
    void Construct();
    // Set-up step 11: the hints in id order.
    void MakeHints();
    // The saved block in its order, written or read (TLocationJSave.cpp).
    template <class Archive, class HoExchange>
    void ExchangeState(Archive& ar, HoExchange ho);
    // The current scene's text of the key; empty when it has none.
    std::string SceneText(const std::string& key) const;
    // Answers 2 with the key's text when the Machete is held, else 0.
    eUseResult RefuseMachete(const boost::shared_ptr<Item>& item, const char* key);
    // The pieces a statue takes, tried in this order; answers 1 when one is set.
    eUseResult TryStatuePieces(boost::shared_ptr<Item>& item, int statue);
    // Whether piece k is still to be set: it lies in J1, sits in the bar or
    // is in the hand.
    bool IsPieceLoose(int piece) const;
    // The statue's click text for the pieces set into it so far.
    std::string StatueText(int statue) const;

    sSubGame mJ1Game;
    HOSubgame mHOSubgame;
    ResourceGroupHandle mGroupJ;
    ResourceGroupHandle mGroupJHO;
    ResourceGroupHandle mGroupLabyrinth;
    boost::shared_ptr<Scene> mCryticMoments;
    boost::shared_ptr<ActiveObject> mJ1Gate;
    boost::shared_ptr<ActiveObject> mJ1Trace;
    boost::shared_ptr<MinigamePointer> mJ1GatePointer;
    HintPtr mJ1GateHint;
    std::array<std::int32_t, kStatues> mStatuePiecesLeft{};
    std::array<bool, kStatues / 2> mStatueObservationSeen{};
    bool mHOWon = false;
    bool mTraceRevealed = false;
    bool mReliefsSeen = false;
    std::int32_t mPiecesPlaced = 0;

    // Not saved: the hand-over or a leave to the menu is under way (one of
    // them, once per screen); the way into the search is under way; the
    // set-up has run.
    bool mHandOverStarted = false;
    std::string mNextLocation = kNextLocation;
    bool mHOEntering = false;
    bool mSetUp = false;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TLocationJ, "TLocationJ")
