/*
 * Writes and reads the start of a callback record. Saving finds the registration from the callable
 * and lets it write everything after the flag byte; loading turns the stored name back into that
 * registration, with which the caller reads the rest.
 */
#include "scenegraph/CallbackSaving.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Tesmi {

namespace {

void CheckMadeWithBinder(const boost::function_base& cb)
{
#ifndef NDEBUG
    // Constructing a binder records its type, so one around an unregistered function passes here
    // and is merely saved as absent.
    if (!nsFunctionInfo::IsBinderType(cb.target_type())) {
        std::fprintf(stderr, "A saved callback holds %s, not a binder of a registered function\n",
                     cb.target_type().name());
        std::abort();
    }
#else
    (void)cb;
#endif
}

}  // namespace

void SaveCallbackRecord(SaveOArchive& ar, const boost::function_base& cb)
{
    const nsFunctionInfo::cFunctionInfoBase* info = nullptr;
    if (!cb.empty()) {
        info = nsFunctionInfo::FindFunctionInfo(cb);
        if (!info) {
            CheckMadeWithBinder(cb);
            std::fputs("Saving boost::function failed - There is no function info\n", stdout);
        }
    }
    // An unregistered callback gets the same 1 as an empty one, so it loads back empty.
    const std::uint8_t absent = info ? 0 : 1;
    ar << absent;
    if (info)
        info->Save(ar, cb);
}

const nsFunctionInfo::cFunctionInfoBase* ReadCallbackName(SaveIArchive& ar)
{
    std::uint8_t absent = 0;
    ar >> absent;
    if (absent == 1)
        return nullptr;
    // Stops before a misplaced byte makes the name read garbage; a flag of 7 is reported as "7",
    // since to_string takes it as a number.
    if (absent != 0)
        throw nsFunctionInfo::xCallbackError("callback record begins with " + std::to_string(absent));
    std::string name;
    ar >> name;
    const nsFunctionInfo::cFunctionInfoBase* info = nsFunctionInfo::FindFunctionInfoByName(name);
    if (!info) {
        std::printf("Loading boost::function failed - Can't find function info named '%s'\n", name.c_str());
        throw nsFunctionInfo::xCallbackError("no callback registered as '" + name + "'");
    }
    return info;
}

}  // namespace Tesmi
