#include "resources/XMLElement.h"

#include <algorithm>
#include <cstring>

namespace Tesmi {

namespace {

unsigned FoldedByte(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Below, equal or above zero as `a` orders before, with or after `b`: the
// order of CStrLess (bytes unsigned, ASCII letters folded when asked),
// compared here without a call per name.
int CompareNames(const char* a, const char* b, bool caseInsensitive) {
    for (;; ++a, ++b) {
        const unsigned ca = caseInsensitive ? FoldedByte(static_cast<unsigned char>(*a)) : static_cast<unsigned char>(*a);
        const unsigned cb = caseInsensitive ? FoldedByte(static_cast<unsigned char>(*b)) : static_cast<unsigned char>(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

}  // namespace

std::size_t XMLAttributeList::LowerBound(const char* name) const {
    const value_type* items = Data();
    const bool caseInsensitive = IsCaseInsensitive();
    std::size_t low = 0;
    std::size_t high = mSize;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (CompareNames(items[middle].first, name, caseInsensitive) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

XMLAttributeList::const_iterator XMLAttributeList::find(const char* name) const {
    const std::size_t at = LowerBound(name);
    if (at == mSize || CompareNames(name, Data()[at].first, IsCaseInsensitive()) != 0) return end();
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
    const bool caseInsensitive = IsCaseInsensitive();
    const std::size_t at =
        mSize == 0 || CompareNames(Data()[mSize - 1].first, name, caseInsensitive) < 0 ? mSize : LowerBound(name);
    if (at < mSize && CompareNames(name, Data()[at].first, caseInsensitive) == 0) return false;
    InsertAt(at, name, value);
    return true;
}

void XMLAttributeList::assign(const char* name, const char* value) {
    const std::size_t at = LowerBound(name);
    if (at < mSize && CompareNames(name, Data()[at].first, IsCaseInsensitive()) == 0)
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
