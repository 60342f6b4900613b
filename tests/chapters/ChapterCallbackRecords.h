#pragma once
// A callback's record in a saved game as chapters' registry tests read it:
// the bytes after its chapter, and the callback read back onto a live chapter.
#include <cstdint>
#include <string>

#include <boost/function.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "game/GamesBase.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/StoredPointers.h"

namespace ChapterCallbackRecords {

using Tesmi::GamesBase;

// The record alone, the chapter already written before it as in a saved game.
template <class C, class Sig>
std::string RecordAfterOwner(const boost::shared_ptr<C>& chapter, const boost::function<Sig>& cb)
{
    const std::string owner = SaveTest::Save(
        [&](Tesmi::SaveOArchive& ar) { ar << boost::shared_ptr<GamesBase>(chapter); }, true);
    const std::string both = SaveTest::Save(
        [&](Tesmi::SaveOArchive& ar) {
            ar << boost::shared_ptr<GamesBase>(chapter);
            Tesmi::SaveCallback(ar, cb);
        },
        true);
    return both.substr(owner.size());
}

// The callback written after its chapter, read back after a provisional
// chapter and re-pointed at the live one; `sentinel` checks that the reader
// stopped at the record's end.
template <class C, class Sig>
boost::function<Sig> RoundTrip(const boost::shared_ptr<C>& chapter, const boost::function<Sig>& cb,
                               const boost::shared_ptr<C>& live)
{
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) {
        ar << boost::shared_ptr<GamesBase>(chapter);
        Tesmi::SaveCallback(ar, cb);
        ar << std::int32_t(0x5eed);
    });
    boost::shared_ptr<GamesBase> provisional;
    boost::function<Sig> loaded;
    std::int32_t sentinel = 0;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) {
        ar >> provisional;
        Tesmi::LoadCallback(ar, loaded);
        ar >> sentinel;
    });
    EXPECT_EQ(sentinel, 0x5eed);
    EXPECT_NE(dynamic_cast<C*>(provisional.get()), nullptr);
    Tesmi::ResolveStoredPtrs(provisional.get(), static_cast<GamesBase*>(live.get()));
    Tesmi::ResolveStoredSPtrs(provisional, boost::shared_ptr<GamesBase>(live));
    return loaded;
}

// A record of the member with a null owner of the kind's form read into the
// callback; false when it is refused.
template <class Sig>
bool ReadsRecord(const char* name, std::int32_t kind, std::int32_t size, boost::function<Sig>& cb)
{
    const auto* info = nsFunctionInfo::FindFunctionInfoByName(name);
    if (!info) {
        ADD_FAILURE() << "no " << name;
        return false;
    }
    const std::string bytes = SaveTest::Save(
        [&](Tesmi::SaveOArchive& ar) {
            ar << kind << size;
            if (kind == 3 || kind == 5)
                ar << boost::shared_ptr<Tesmi::GamesBase>();
            else
                ar << static_cast<Tesmi::GamesBase*>(nullptr);
        },
        true);
    Tesmi::StoredPointerScope fixups;
    nsFunctionInfo::sFunWrapperImpl<Sig> wrapper(cb);
    try {
        SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { info->Load(ar, wrapper); }, true);
    } catch (const nsFunctionInfo::xCallbackError&) {
        return false;
    }
    return !cb.empty();
}

}  // namespace ChapterCallbackRecords
