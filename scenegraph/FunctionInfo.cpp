#include "scenegraph/FunctionInfo.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace nsFunctionInfo {

namespace {

// Created by the first registration and never destroyed, so that exit-time
// unregistration always finds it.
std::vector<cFunctionInfoBase*>& Registry()
{
    static auto* registry = new std::vector<cFunctionInfoBase*>();
    return *registry;
}

struct BinderTypes {
    std::mutex lock;
    std::set<std::type_index> types;
};

BinderTypes& KnownBinderTypes()
{
    static auto* known = new BinderTypes();
    return *known;
}

// The registrations found so far for callbacks holding each binder type. A
// registration recognises a callback by its binder's type and function, and
// the one found for a callback is the first in the registry to recognise it;
// so one found before is the first for every callback it recognises. A
// writer asks for every callback it writes, and a scan of the whole registry
// compares each binder type by name: the registrations found are asked first.
// Any change to the registry forgets them.
// They are kept by the address of the binder type's description, which is
// cheaper to hash than its name; a type described twice is found twice.
struct FoundInfos {
    std::mutex lock;
    std::unordered_map<const std::type_info*, std::vector<const cFunctionInfoBase*>> byType;
};

FoundInfos& Found()
{
    static auto* found = new FoundInfos();
    return *found;
}

void ForgetFound()
{
    FoundInfos& found = Found();
    std::lock_guard<std::mutex> guard(found.lock);
    found.byType.clear();
}

}  // namespace

void RecordBinderType(const std::type_info& type)
{
    BinderTypes& known = KnownBinderTypes();
    std::lock_guard<std::mutex> guard(known.lock);
    known.types.insert(type);
}

bool IsBinderType(const std::type_info& type)
{
    BinderTypes& known = KnownBinderTypes();
    std::lock_guard<std::mutex> guard(known.lock);
    return known.types.count(type) != 0;
}

cFunctionInfoBase::cFunctionInfoBase(const char* name) : mName(name)
{
    Registry().push_back(this);
    ForgetFound();
}

cFunctionInfoBase::~cFunctionInfoBase()
{
    auto& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
    ForgetFound();
}

void cFunctionInfoBase::WriteHeader(Tesmi::SaveOArchive& ar, std::int32_t kind, std::int32_t size) const
{
    ar << mName << kind << size;
}

std::int32_t cFunctionInfoBase::ReadHeader(
    Tesmi::SaveIArchive& ar, std::initializer_list<std::pair<std::int32_t, std::int32_t>> accepted) const
{
    std::int32_t kind = 0;
    std::int32_t size = 0;
    ar >> kind >> size;
    for (const auto& pair : accepted)
        if (pair.first == kind && pair.second == size)
            return kind;
    Fail("kind " + std::to_string(kind) + " with binding size " + std::to_string(size) +
         " does not fit the callback");
}

void cFunctionInfoBase::Fail(const std::string& what) const
{
    throw xCallbackError("callback '" + mName + "': " + what);
}

const std::vector<cFunctionInfoBase*>& FunctionInfoRegistry()
{
    return Registry();
}

const cFunctionInfoBase* FindFunctionInfo(const boost::function_base& cb)
{
    if (cb.empty())
        return nullptr;
    FoundInfos& found = Found();
    std::lock_guard<std::mutex> guard(found.lock);
    std::vector<const cFunctionInfoBase*>& known = found.byType[&cb.target_type()];
    for (const cFunctionInfoBase* info : known)
        if (info->Matches(cb))
            return info;
    for (const cFunctionInfoBase* info : Registry())
        if (info->Matches(cb)) {
            known.push_back(info);
            return info;
        }
    return nullptr;
}

const cFunctionInfoBase* FindFunctionInfoByName(const std::string& name)
{
    for (const cFunctionInfoBase* info : Registry())
        if (info->GetName() == name)
            return info;
    return nullptr;
}

}  // namespace nsFunctionInfo
