#include "resources/PakFormat.h"

#include <cstring>

namespace Tesmi::PakFormat {

// Works a vector block at a time, then the bytes left over. The blocks are
// written as vectors so the loop runs at copy speed whatever the optimisation
// level; the processor's widest form is picked when the program loads.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
__attribute__((target_clones("avx2", "default")))
#endif
void CopyWithKey(void* to, const void* from, std::size_t count) {
    typedef std::uint8_t Block __attribute__((vector_size(32)));
    const Block key = Block{} + kScrambleKey;
    auto* out = static_cast<std::uint8_t*>(to);
    const auto* in = static_cast<const std::uint8_t*>(from);
    std::size_t i = 0;
    // Four blocks a step, all read before any is written, which keeps the
    // loads ahead of the stores.
    for (; i + 4 * sizeof(Block) <= count; i += 4 * sizeof(Block)) {
        Block a, b, c, d;
        std::memcpy(&a, in + i, sizeof a);
        std::memcpy(&b, in + i + sizeof a, sizeof b);
        std::memcpy(&c, in + i + 2 * sizeof a, sizeof c);
        std::memcpy(&d, in + i + 3 * sizeof a, sizeof d);
        a ^= key;
        b ^= key;
        c ^= key;
        d ^= key;
        std::memcpy(out + i, &a, sizeof a);
        std::memcpy(out + i + sizeof a, &b, sizeof b);
        std::memcpy(out + i + 2 * sizeof a, &c, sizeof c);
        std::memcpy(out + i + 3 * sizeof a, &d, sizeof d);
    }
    for (; i + sizeof(Block) <= count; i += sizeof(Block)) {
        Block block;
        std::memcpy(&block, in + i, sizeof block);
        block ^= key;
        std::memcpy(out + i, &block, sizeof block);
    }
    for (; i < count; ++i) out[i] = static_cast<std::uint8_t>(in[i] ^ kScrambleKey);
}

}  // namespace Tesmi::PakFormat
