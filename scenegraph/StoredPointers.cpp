#include "scenegraph/StoredPointers.h"

namespace Tesmi {

namespace {

std::vector<boost::shared_ptr<sStoredPtrBase>>& Records()
{
    static std::vector<boost::shared_ptr<sStoredPtrBase>> records;
    return records;
}

// How many StoredPointerScope objects exist (loads run on the main thread).
int gOpenScopes = 0;

}  // namespace

void* RebaseAddress(const void* fieldAddress, const sPointerRef& old, const sPointerRef& live)
{
    if (!live.address)
        return nullptr;
    if (*old.type != *live.type)
        throw xStoredPointerError(std::string("stored pointer to ") + old.type->name() +
                                  " cannot be re-pointed to " + live.type->name());
    // Same class, same layout: the field's part sits at the same offset.
    const auto offset = static_cast<const char*>(fieldAddress) - static_cast<const char*>(old.address);
    return static_cast<char*>(live.address) + offset;
}

bool sStoredPtrBase::ReplaceShared(const sPointerRef&, const sPointerRef&)
{
    return false;
}

bool sStoredPtrBase::ReplaceRaw(const sPointerRef&, const sPointerRef&)
{
    return false;
}

const std::vector<boost::shared_ptr<sStoredPtrBase>>& StoredPointerFixups()
{
    return Records();
}

void AddStoredPointer(boost::shared_ptr<sStoredPtrBase> record)
{
    if (gOpenScopes > 0)
        Records().push_back(std::move(record));
}

StoredPointerScope::StoredPointerScope()
{
    if (gOpenScopes++ == 0)
        ClearStoredPointers();
}

StoredPointerScope::~StoredPointerScope()
{
    if (--gOpenScopes == 0)
        ClearStoredPointers();
}

void ClearStoredPointers()
{
    Records().clear();
}

void ResolveStoredPointers(const sPointerRef& old, const sPointerRef& live, bool shared)
{
    // The kept records replace the list only once every record has answered,
    // so a refused re-pointing leaves the list whole.
    auto& records = Records();
    std::vector<boost::shared_ptr<sStoredPtrBase>> kept;
    kept.reserve(records.size());
    for (const auto& record : records) {
        const bool replaced = shared ? record->ReplaceShared(old, live) : record->ReplaceRaw(old, live);
        if (!replaced)
            kept.push_back(record);
    }
    records.swap(kept);
}

}  // namespace Tesmi
