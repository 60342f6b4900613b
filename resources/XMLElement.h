#pragma once
// One item delivered by the XML reader: a start tag with its attributes, an
// end tag, or a text. Names and attribute texts point into the reader's
// buffer and stay valid while the reader lives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/StringUtils.h"

namespace Tesmi {

// The attributes of one start tag, in name order, each name once (the first
// value read is kept). A tag's first attributes sit in the list itself, so
// most tags are read without allocating; longer lists move to the heap, and
// that room is kept when the list is cleared for the next tag. The pairs are
// kept as read and put in name order only when first iterated in order: a
// reader that takes each pair alone (ForEachUnordered) never sorts them, nor
// pays for finding out whether they came in order.
class XMLAttributeList {
public:
    using value_type = std::pair<const char*, const char*>;
    using const_iterator = const value_type*;
    using iterator = const_iterator;

    explicit XMLAttributeList(CStrLess less = CStrLess()) : mLess(less) {}

    const_iterator begin() const
    {
        SortIfNeeded();
        return Data();
    }
    const_iterator end() const { return begin() + mSize; }
    std::size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    std::size_t count(const char* name) const { return find(name) != end() ? 1 : 0; }
    const_iterator find(const char* name) const;
    // The pair of `name`, null when absent; the list is not put in order.
    const value_type* FindUnordered(const char* name) const;
    void clear();
    // Adds the pair unless the name is there already; false then.
    bool emplace(const char* name, const char* value);
    // Adds the pair or replaces the value of the name.
    void assign(const char* name, const char* value);
    // Whether names compare without letter case.
    bool IsCaseInsensitive() const { return mLess.mCaseInsensitive; }
    // Calls f(name, value) for each pair, in no particular order.
    template <class F>
    void ForEachUnordered(F&& f) const
    {
        const value_type* items = Data();
        for (std::size_t i = 0; i < mSize; ++i)
            f(items[i].first, items[i].second);
    }

private:
    friend class XMLParser;
    static constexpr std::size_t kInline = 16;

    bool OnHeap() const { return !mHeap.empty(); }
    value_type* Data() const { return OnHeap() ? mHeap.data() : mInline; }
    // The place of `name`, or mSize when it is absent.
    std::size_t IndexOf(const char* name) const;
    std::size_t IndexOf(const char* name, std::uint64_t bit) const;
    void Append(const char* name, const char* value, std::uint64_t bit);
    bool EmplaceChecked(const char* name, const char* value, std::uint64_t bit);
    // The bit of mNameBits for a name of `length` bytes. Bit 5 set folds
    // letters, so names equal without letter case get the same bit.
    static std::uint64_t NameBit(const char* name, std::size_t length)
    {
        if (length == 0) return 1;
        const unsigned first = static_cast<unsigned char>(name[0]) | 0x20u;
        const unsigned second = static_cast<unsigned char>(name[1]) | 0x20u;  // the zero byte after one letter
        const unsigned last = static_cast<unsigned char>(name[length - 1]) | 0x20u;
        return std::uint64_t{1} << ((first * 7u + second * 3u + last * 13u + static_cast<unsigned>(length) * 5u) & 63u);
    }
    // emplace for a name whose length the caller already knows: the pair
    // goes in place with no call unless its bit is taken or the list is full.
    bool EmplaceSized(const char* name, std::size_t length, const char* value)
    {
        const std::uint64_t bit = NameBit(name, length);
        if ((mNameBits & bit) != 0 || mSize >= kInline) return EmplaceChecked(name, value, bit);
        mInline[mSize] = value_type(name, value);
        if (mSize != 0) mSorted = false;
        mNameBits |= bit;
        ++mSize;
        return true;
    }
    void SortIfNeeded() const;

    // Mutable: put in name order on first ordered iteration.
    mutable value_type mInline[kInline];
    // Holds every pair once there are more than kInline.
    mutable std::vector<value_type> mHeap;
    std::size_t mSize = 0;
    // One bit per pair, picked by the first, second and last letters of its
    // name and by its length: a name whose bit is clear is surely absent,
    // with no name compared.
    std::uint64_t mNameBits = 0;
    mutable bool mSorted = true;
    CStrLess mLess;
};

class XMLElement {
public:
    enum Type { TYPE_NONE = 0, TYPE_START = 1, TYPE_END = 2, TYPE_TEXT = 3 };
    using AttributeMap = XMLAttributeList;

    // Attribute names compare case-insensitively unless asked otherwise.
    XMLElement() = default;
    explicit XMLElement(bool caseInsensitiveAttributes)
        : mAttributes(CStrLess(caseInsensitiveAttributes)) {}

    void Clear();

    int GetType() const { return mType; }
    const char* GetName() const { return mName; }
    // Exact comparison; a text element has no name and matches nothing.
    bool IsNamed(const char* name) const;
    bool IsNamed(const std::string& name) const { return IsNamed(name.c_str()); }

    // False, leaving out as it was, when the attribute is absent.
    bool GetAttribute(const char* name, const char*& out) const;
    bool GetAttributeString(const char* name, std::string& out) const;
    void SetAttribute(const char* name, const char* value) { mAttributes.assign(name, value); }
    const AttributeMap& GetAttributes() const { return mAttributes; }

    void GetValue(std::wstring& out) const { out = mValue; }
    const std::wstring& GetValue() const { return mValue; }

private:
    friend class XMLParser;

    const char* mName = nullptr;
    std::wstring mValue;
    AttributeMap mAttributes;
    int mType = TYPE_NONE;
};

}  // namespace Tesmi
