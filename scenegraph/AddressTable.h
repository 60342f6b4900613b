#pragma once
// A hash table from an address and a small tag to a value, by open
// addressing: no allocation per entry and one probe in the common case, for
// look-ups made for every object an archive writes. Entries are never
// removed; the null address is no key.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Tesmi {

template <class Value>
class AddressTable {
public:
    std::size_t Size() const { return mSize; }

    // Room for `count` entries without growing on the way.
    void Reserve(std::size_t count)
    {
        std::size_t slots = mSlots.empty() ? 64 : mSlots.size();
        while (count * 2 > slots)
            slots *= 2;
        if (slots != mSlots.size())
            Grow(slots);
    }

    // The key's value, `value` put in when the key is new (then true in
    // `second`). The pointer lasts until the next insert.
    std::pair<Value*, bool> Insert(const void* address, int tag, const Value& value)
    {
        if ((mSize + 1) * 2 > mSlots.size())
            Grow(mSlots.empty() ? 64 : mSlots.size() * 2);
        Slot& slot = mSlots[Place(mSlots, address, tag)];
        if (slot.address)
            return {&slot.value, false};
        slot.address = address;
        slot.tag = tag;
        slot.value = value;
        ++mSize;
        return {&slot.value, true};
    }

private:
    struct Slot {
        const void* address = nullptr;
        int tag = 0;
        Value value{};
    };

    // The key's slot, or the empty slot where it goes.
    static std::size_t Place(const std::vector<Slot>& slots, const void* address, int tag)
    {
        const std::size_t mask = slots.size() - 1;
        const std::uint64_t bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address)) ^
                                   (static_cast<std::uint64_t>(static_cast<std::uint32_t>(tag)) << 40);
        std::size_t at = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (slots[at].address && (slots[at].address != address || slots[at].tag != tag))
            at = (at + 1) & mask;
        return at;
    }
    void Grow(std::size_t count)
    {
        std::vector<Slot> slots(count);
        for (const Slot& slot : mSlots) {
            if (slot.address)
                slots[Place(slots, slot.address, slot.tag)] = slot;
        }
        mSlots.swap(slots);
    }

    std::vector<Slot> mSlots;
    std::size_t mSize = 0;
};

}  // namespace Tesmi
