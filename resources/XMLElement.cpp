#include "resources/XMLElement.h"

#include <algorithm>
#include <cstring>

namespace Tesmi {

std::size_t XMLAttributeList::LowerBound(const char* name) const {
    const value_type* items = Data();
    std::size_t low = 0;
    std::size_t high = mSize;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (mLess(items[middle].first, name))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

XMLAttributeList::const_iterator XMLAttributeList::find(const char* name) const {
    const std::size_t at = LowerBound(name);
    if (at == mSize || mLess(name, Data()[at].first)) return end();
    return begin() + at;
}

void XMLAttributeList::clear() {
    mSize = 0;
    // The heap's room stays for the next tag; its pairs no longer count.
    mHeap.erase(mHeap.begin(), mHeap.end());
}

void XMLAttributeList::InsertAt(std::size_t at, const char* name, const char* value) {
    const auto position = static_cast<std::ptrdiff_t>(at);
    if (OnHeap()) {
        mHeap.insert(mHeap.begin() + position, value_type(name, value));
    } else if (mSize < kInline) {
        std::move_backward(mInline + at, mInline + mSize, mInline + mSize + 1);
        mInline[at] = value_type(name, value);
    } else {
        mHeap.reserve(2 * kInline);
        mHeap.assign(mInline, mInline + mSize);
        mHeap.insert(mHeap.begin() + position, value_type(name, value));
    }
    ++mSize;
}

bool XMLAttributeList::emplace(const char* name, const char* value) {
    // Tags mostly list their attributes in order, so the end is tried first.
    const std::size_t at = mSize == 0 || mLess(Data()[mSize - 1].first, name) ? mSize : LowerBound(name);
    if (at < mSize && !mLess(name, Data()[at].first)) return false;
    InsertAt(at, name, value);
    return true;
}

void XMLAttributeList::assign(const char* name, const char* value) {
    const std::size_t at = LowerBound(name);
    if (at < mSize && !mLess(name, Data()[at].first))
        Data()[at].second = value;
    else
        InsertAt(at, name, value);
}

void XMLElement::Clear() {
    mType = TYPE_NONE;
    mName = nullptr;
    mAttributes.clear();
    mValue.clear();
}

bool XMLElement::IsNamed(const char* name) const {
    return mName && std::strcmp(mName, name) == 0;
}

bool XMLElement::GetAttribute(const char* name, const char*& out) const {
    auto it = mAttributes.find(name);
    if (it == mAttributes.end()) return false;
    out = it->second;
    return true;
}

bool XMLElement::GetAttributeString(const char* name, std::string& out) const {
    const char* value = nullptr;
    if (!GetAttribute(name, value)) return false;
    out = value;
    return true;
}

}  // namespace Tesmi
