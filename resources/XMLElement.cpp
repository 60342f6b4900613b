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

std::size_t XMLAttributeList::IndexOf(const char* name, std::uint64_t bit) const {
    if ((mNameBits & bit) == 0) return mSize;
    const value_type* items = Data();
    const bool caseInsensitive = IsCaseInsensitive();
    // Names equal (letters folded or not) have first bytes equal with bit 5
    // set: only those are compared whole.
    const unsigned fold = caseInsensitive ? 0x20u : 0u;
    const unsigned first = static_cast<unsigned char>(name[0]) | fold;
    for (std::size_t i = 0; i < mSize; ++i) {
        if ((static_cast<unsigned char>(items[i].first[0]) | fold) != first) continue;
        if (CompareNames(items[i].first, name, caseInsensitive) == 0) return i;
    }
    return mSize;
}

std::size_t XMLAttributeList::IndexOf(const char* name) const {
    if (mSize == 0) return 0;
    return IndexOf(name, NameBit(name, std::strlen(name)));
}

XMLAttributeList::const_iterator XMLAttributeList::find(const char* name) const {
    SortIfNeeded();
    const std::size_t at = IndexOf(name);
    return at == mSize ? end() : Data() + at;
}

const XMLAttributeList::value_type* XMLAttributeList::FindUnordered(const char* name) const {
    const std::size_t at = IndexOf(name);
    return at == mSize ? nullptr : Data() + at;
}

void XMLAttributeList::clear() {
    mSize = 0;
    mNameBits = 0;
    mSorted = true;
    // The heap's room stays for the next tag; its pairs no longer count.
    if (!mHeap.empty()) mHeap.clear();
}

void XMLAttributeList::Append(const char* name, const char* value, std::uint64_t bit) {
    if (mSize < kInline) {
        mInline[mSize] = value_type(name, value);
    } else {
        if (mSize == kInline) {
            mHeap.reserve(2 * kInline);
            mHeap.assign(mInline, mInline + mSize);
        }
        mHeap.emplace_back(name, value);
    }
    // Whether the pairs came in name order is left to the first ordered
    // iteration to find out.
    if (mSize > 0) mSorted = false;
    mNameBits |= bit;
    ++mSize;
}

void XMLAttributeList::SortIfNeeded() const {
    if (mSorted) return;
    // Names are unique, so the order is total and no pair ties.
    value_type* items = Data();
    const bool caseInsensitive = IsCaseInsensitive();
    for (std::size_t i = 1; i < mSize; ++i) {
        const value_type pair = items[i];
        std::size_t at = i;
        for (; at > 0 && CompareNames(items[at - 1].first, pair.first, caseInsensitive) > 0; --at)
            items[at] = items[at - 1];
        items[at] = pair;
    }
    mSorted = true;
}

bool XMLAttributeList::EmplaceChecked(const char* name, const char* value, std::uint64_t bit) {
    if (IndexOf(name, bit) != mSize) return false;
    Append(name, value, bit);
    return true;
}

bool XMLAttributeList::emplace(const char* name, const char* value) {
    return EmplaceSized(name, std::strlen(name), value);
}

void XMLAttributeList::assign(const char* name, const char* value) {
    const std::uint64_t bit = NameBit(name, std::strlen(name));
    const std::size_t at = IndexOf(name, bit);
    if (at != mSize)
        Data()[at].second = value;
    else
        Append(name, value, bit);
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
    const XMLAttributeList::value_type* found = mAttributes.FindUnordered(name);
    if (!found) return false;
    out = found->second;
    return true;
}

bool XMLElement::GetAttributeString(const char* name, std::string& out) const {
    const char* value = nullptr;
    if (!GetAttribute(name, value)) return false;
    out = value;
    return true;
}

}  // namespace Tesmi
