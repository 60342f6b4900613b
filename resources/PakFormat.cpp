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
    for (; i + sizeof(Block) <= count; i += sizeof(Block)) {
        Block block;
        std::memcpy(&block, in + i, sizeof block);
        block ^= key;
        std::memcpy(out + i, &block, sizeof block);
    }
    for (; i < count; ++i) out[i] = static_cast<std::uint8_t>(in[i] ^ kScrambleKey);
}

}  // namespace Tesmi::PakFormat
