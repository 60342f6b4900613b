#pragma once
// Writing and reading one callback in a saved game: an absent byte, then the
// registered name and the record that the registration writes.
#include <boost/function.hpp>

#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

// Writes the callback's record. An empty callback, or one bound to a function
// nobody registered, is written as the single byte 1. A callback that was not
// made with the project's binder at all (a lambda, a foreign bind) is a
// programming error that debug builds stop at.
void SaveCallbackRecord(SaveOArchive& ar, const boost::function_base& cb);

// Reads the absent byte and the name; null for an absent callback. Throws
// nsFunctionInfo::xCallbackError for a name nobody registered.
const nsFunctionInfo::cFunctionInfoBase* ReadCallbackName(SaveIArchive& ar);

template <class Sig>
void SaveCallback(SaveOArchive& ar, const boost::function<Sig>& cb)
{
    SaveCallbackRecord(ar, cb);
}

// Rebuilds the callback from its record; its owner and values are read in
// place, so the callback must not move until the fix-ups are resolved.
template <class Sig>
void LoadCallback(SaveIArchive& ar, boost::function<Sig>& cb)
{
    const nsFunctionInfo::cFunctionInfoBase* info = ReadCallbackName(ar);
    if (!info) {
        cb.clear();
        return;
    }
    nsFunctionInfo::sFunWrapperImpl<Sig> wrapper(cb);
    info->Load(ar, wrapper);
}

}  // namespace Tesmi
