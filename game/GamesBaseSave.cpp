// The game screen's record in a saved game, and writing and reading the
// current profile's saved game file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <streambuf>
#include <utility>

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include "core/Crc32.h"
#include "core/System.h"
#include "core/DebugLog.h"
#include "core/FileUtils.h"
#include "game/GamesBase.h"
#include "game/HiddenObjectsList.h"
#include "game/sNewTrophyInfo.h"
#include "platform/WinFiles.h"
#include "profile/AtomicFileWriter.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "scenegraph/ArchiveInput.h"
#include "scenegraph/Binder.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/StoredPointers.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::sNewTrophyInfo)

namespace Tesmi {

// A timer is saved by value: elapsed time, then name.
template <class Archive>
void serialize(Archive& ar, GamesBase::sSimpleTimer& timer, unsigned int)
{
    ar& timer.mElapsed& timer.mName;
}

namespace {

// The saved game is the archive followed by the CRC-32 of its bytes, so that
// a damaged file is refused before the archive reads any of it.
constexpr std::size_t kChecksumSize = sizeof(std::uint32_t);
// Seconds of play the profile file's active time may lag behind when a
// location save changed nothing else of the profile.
constexpr float kActiveTimeSaveSlack = 300.0f;
// Larger than any saved game; a bigger file is not read.
constexpr std::streamsize kMaxSaveSize = 64 << 20;
// The saved timer that carries the play time of the screen's statistics
// record (its level time); no timer of the game has this name.
constexpr const char* kLevelTimeTimer = "#LevelTime";
// The level time the saved game being read brought; negative when none. It
// joins the screen's record only once the whole read has succeeded.
float sReadLevelTime = -1.0f;

std::uint32_t Checksum(const std::string& bytes, std::size_t length)
{
    return UpdateCrc32(length, 0, bytes.data());
}

// The length of the archive that begins the file when the file is whole
// (its checksum matches); false for a damaged file.
bool CheckSave(const std::string& file, std::size_t* archiveLength)
{
    if (file.size() < kChecksumSize)
        return false;
    const std::size_t length = file.size() - kChecksumSize;
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < kChecksumSize; ++i)
        stored |= static_cast<std::uint32_t>(static_cast<unsigned char>(file[length + i])) << (8 * i);
    if (stored != Checksum(file, length))
        return false;
    *archiveLength = length;
    return true;
}

// Reads bytes held elsewhere in place, without a copy; seeks within them, as
// the archive does to know how much is left.
class MemoryInput : public std::streambuf {
public:
    MemoryInput(const char* bytes, std::size_t length)
    {
        char* begin = const_cast<char*>(bytes);  // only ever read
        setg(begin, begin, begin + length);
    }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override
    {
        const off_type size = egptr() - eback();
        off_type at = offset;
        if (from == std::ios_base::cur)
            at += gptr() - eback();
        else if (from == std::ios_base::end)
            at += size;
        if (!(which & std::ios_base::in) || at < 0 || at > size)
            return pos_type(off_type(-1));
        setg(eback(), eback() + at, egptr());
        return pos_type(at);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override
    {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }
};

void AppendChecksum(std::string& bytes)
{
    const std::uint32_t crc = Checksum(bytes, bytes.size());
    for (std::size_t i = 0; i < kChecksumSize; ++i)
        bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
}

// 1: the file opened and was read whole; 0: there is no file; -1: it could
// not be read. The bytes go straight into one buffer of the file's size.
int ReadWholeFile(const std::string& path, std::string* out)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return 0;
    out->clear();
    const std::streamsize told = in.tellg();
    if (told > kMaxSaveSize)
        return -1;
    in.seekg(0);
    if (told > 0) {
        out->resize(static_cast<std::size_t>(told));
        in.read(&(*out)[0], told);
        out->resize(static_cast<std::size_t>(in.gcount()));
    }
    // What a file still being written holds beyond the size it told.
    char block[4096];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        out->append(block, static_cast<std::size_t>(in.gcount()));
        if (static_cast<std::streamsize>(out->size()) > kMaxSaveSize)
            return -1;
    }
    return in.eof() ? 1 : -1;
}

// The shared pointers of the queue as the archive's own kind, so that one
// kind of shared pointer bookkeeping serves the whole saved game.
template <class T>
boost::shared_ptr<T> ToBoost(const std::shared_ptr<T>& p)
{
    return p ? boost::shared_ptr<T>(p.get(), [p](T*) {}) : boost::shared_ptr<T>();
}

template <class T>
std::shared_ptr<T> ToStd(const boost::shared_ptr<T>& p)
{
    return p ? std::shared_ptr<T>(p.get(), [p](T*) {}) : std::shared_ptr<T>();
}

}  // namespace

void GamesBase::SaveFields(SaveOArchive& ar) const
{
    TGameBaseWidget::SaveFields(ar);
    ar << mObservablePoints << mChildTracePoints << mReady;

    // The holders keep the lists' archive pointers alive while they are written.
    std::vector<boost::shared_ptr<HiddenObjectsList>> listHolders;
    std::vector<boost::weak_ptr<HiddenObjectsList>> lists;
    for (const auto& entry : mHiddenObjectLists) {
        listHolders.push_back(ToBoost(entry.lock()));
        lists.push_back(listHolders.back());
    }
    ar << lists;
    ar << mLeaveToMenu;

    // A finished command has nothing left to do after a continue.
    std::vector<boost::shared_ptr<TCommand>> commands;
    for (const auto& command : mTimedCommands) {
        if (command && !command->IsFinished())
            commands.push_back(command);
    }
    ar << commands;
    std::vector<sSimpleTimer> timers = mTimers;
    if (GameStatsCollector* stats = CurrentStats()) {
        if (const std::shared_ptr<sLevelInfo> record = stats->FindLevelInfo(mInstanceId))
            timers.push_back({record->mLevelTime, kLevelTimeTimer});
    }
    ar << timers;
    SaveCallback(ar, mOnClose);

    std::vector<boost::shared_ptr<sNewTrophyInfo>> trophies;
    for (const auto& entry : sTrophyQueue)
        trophies.push_back(ToBoost(entry));
    ar << trophies;
}

void GamesBase::LoadFields(SaveIArchive& ar)
{
    TGameBaseWidget::LoadFields(ar);
    ar >> mObservablePoints >> mChildTracePoints >> mReady;

    std::vector<boost::weak_ptr<HiddenObjectsList>> lists;
    ar >> lists;
    mHiddenObjectLists.clear();
    for (const auto& entry : lists) {
        // The archive holds what it read until it goes; the screen keeps them.
        const std::shared_ptr<HiddenObjectsList> list = HiddenObjectsList::AdoptRead(entry.lock());
        if (list)
            mLoadedHiddenObjectLists.push_back(list);
        mHiddenObjectLists.push_back(list);
    }
    ar >> mLeaveToMenu;

    std::vector<boost::shared_ptr<TCommand>> commands;
    ar >> commands;
    mTimedCommands.clear();
    for (const auto& command : commands) {
        if (command)
            mTimedCommands.push_back(command);
    }

    ar >> mTimers;
    sReadLevelTime = -1.0f;
    const auto levelTime = std::find_if(mTimers.begin(), mTimers.end(),
                                        [](const sSimpleTimer& timer) { return timer.mName == kLevelTimeTimer; });
    if (levelTime != mTimers.end()) {
        // A time that is no number of seconds counts as none.
        if (std::isfinite(levelTime->mElapsed) && levelTime->mElapsed >= 0)
            sReadLevelTime = levelTime->mElapsed;
        mTimers.erase(levelTime);
    }
    LoadCallback(ar, mOnClose);

    std::vector<boost::shared_ptr<sNewTrophyInfo>> trophies;
    ar >> trophies;
    sTrophyQueue.clear();
    for (const auto& entry : trophies) {
        if (!entry)
            continue;
        // An entry saved while its pop-up was up is shown again.
        if (!(entry->mDelay > 0))
            entry->mDelay = sNewTrophyInfo::kInitialDelay;
        sTrophyQueue.push_back(ToStd(entry));
    }
    sCurrentGame = this;
}

void GamesBase::RestoreTimedCommands()
{
    // A saved command brings back the callback that stops tracking it; one
    // that is not saved comes back without its callbacks and gets it again.
    // Entries a saved game gave back empty go. The entries move only now,
    // once every pointer inside them has been re-pointed.
    for (const auto& command : mTimedCommands) {
        command->RemoveEmptyFinishCallbacks();
        if (!command->IsSaveable())
            command->AddFinishCallback(
                nsFunctionInfo::Bind(&GamesBase::RemoveTimedCommand, this, boost::weak_ptr<TCommand>(command)));
    }
}

std::string GamesBase::GetLocationSavePath()
{
    if (!sCurrentProfile)
        return {};
    return Platform::NativePath((GetDataFolder() + sCurrentProfile->GetFileName() + kSaveExtension).c_str());
}

bool GamesBase::BuildSavedGame(std::string* bytes)
{
    // What the string held goes; its room is kept, and the archive writes
    // into it in place.
    bytes->clear();
    // About as many objects as the last time: the archive's table starts
    // at that size instead of growing through every size on the way.
    thread_local std::size_t lastObjects = 0;
    try {
        SaveBytes out(*bytes);
        SaveOArchive ar(out);
        ar.ReserveObjects(lastObjects);
        SaveToArchive(ar);
        lastObjects = ar.ObjectsWritten();
    } catch (const std::exception& error) {
        DebugPrintf("Writing the saved game failed: %s\n", error.what());
        return false;
    } catch (...) {
        DebugPrintf("Writing the saved game failed\n");
        return false;
    }
    AppendChecksum(*bytes);
    return true;
}

bool GamesBase::SaveLocationState()
{
    if (!sCurrentProfile)
        return false;
    // The profile and the settings are written with the saved game when they
    // changed; the active time alone waits for a later write of the profile.
    {
        const ProfileManager::ActiveTimeMayLag lag(dynamic_cast<const ProfileManager*>(System::GetConfiguration().get()),
                                                   kActiveTimeSaveSlack);
        SaveCurrentProfile();
    }
    const std::string path = GetLocationSavePath();
    // One buffer serves every save of the run: a fresh one of a saved
    // game's size costs more in page faults and in giving it back than the
    // archive's own work.
    thread_local std::string bytes;
    if (!BuildSavedGame(&bytes))
        return false;
    if (!WriteFileAtomically(path, bytes)) {
        DebugPrintf("Writing the saved game %s failed\n", path.c_str());
        return false;
    }
    return true;
}

bool GamesBase::LoadLocationState()
{
    if (!sCurrentProfile)
        return false;
    const std::string path = GetLocationSavePath();
    std::string file;
    const int found = ReadWholeFile(path, &file);
    if (found == 0)
        return false;

    // What a failed read may have changed outside the screen's set-up.
    const auto trophyQueue = sTrophyQueue;
    const Callback onClose = mOnClose;
    const auto timers = mTimers;
    const int observablePoints = mObservablePoints;
    const int childTracePoints = mChildTracePoints;
    const bool leaveToMenu = mLeaveToMenu;

    std::string error;
    std::size_t archiveLength = 0;
    if (found < 0) {
        error = "the file cannot be read whole or is larger than any saved game";
    } else if (!CheckSave(file, &archiveLength)) {
        error = file.size() < kChecksumSize ? "the file is damaged: it is shorter than its checksum"
                                            : "the file is damaged: its checksum does not match its bytes";
    } else {
        // Pending fix-ups go with the archive, whatever happens.
        StoredPointerScope pending;
        try {
            // The archive is read where the file's bytes lie.
            MemoryInput bytes(file.data(), archiveLength);
            std::istream in(&bytes);
            ReadFromArchive<SaveIArchive>(in, 0, [this](SaveIArchive& ar) { LoadFromArchive(ar); });
        } catch (const boost::archive::archive_exception& e) {
            // The archive may add a stale errno to a stream error; the stream
            // is in memory, so the records themselves broke off or failed a check.
            error = e.code == boost::archive::archive_exception::input_stream_error
                        ? "a record breaks off or fails its check"
                        : e.what();
        } catch (const std::exception& e) {
            error = e.what();
        } catch (int value) {
            error = "a record's check failed (" + std::to_string(value) + ")";
        } catch (...) {
            error = "an unknown error";
        }
    }
    // A location's play time goes on over a close and a Continue: the time
    // the saved game holds joins the screen's statistics record.
    const float readLevelTime = std::exchange(sReadLevelTime, -1.0f);
    if (error.empty()) {
        RestoreTimedCommands();
        if (readLevelTime >= 0) {
            GameStatsCollector* stats = CurrentStats();
            if (const std::shared_ptr<sLevelInfo> record = stats ? stats->FindLevelInfo(mInstanceId) : nullptr)
                record->mLevelTime += readLevelTime;
        }
        return true;
    }

    // An earlier damaged saved game kept aside stays as it is.
    const std::string kept = KeepFileAside(path);
    const std::string line = "The saved game " + path + " could not be read (" + error + "); " +
                             (kept.empty() ? "it could not be moved aside" : "it is kept as " + kept);
    DebugPrintf("%s\n", line.c_str());
    WriteLogLine(kLogWarning, line.c_str());
    if (!kept.empty())
        NoteKeptAsideFile(kDamagedSavedGameText, kept);
    sTrophyQueue = trophyQueue;
    mOnClose = onClose;
    mTimers = timers;
    mObservablePoints = observablePoints;
    mChildTracePoints = childTracePoints;
    mLeaveToMenu = leaveToMenu;
    mTimedCommands.clear();
    mHiddenObjectLists.clear();
    mLoadedHiddenObjectLists.clear();
    mCommandManager.Clear();
    RecoverFromDamagedSave();
    return false;
}

}  // namespace Tesmi
