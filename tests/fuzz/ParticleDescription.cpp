// Feeds arbitrary files to the particle description reader (XML, then
// binary) and to the tagged record reader. Seeds: tests/fuzz/seeds/ParticleDescription
// and the game's descriptions, e.g.
//   mkdir -p /tmp/particle-corpus && cp tests/fuzz/seeds/ParticleDescription/* data/particles/*.xml /tmp/particle-corpus
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "animation/TFlarnParticleSystemInfo.h"
#include "animation/flarnParticleSystem.h"
#include "resources/PakFileApi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_particle_" + std::to_string(getpid()) + ".bin";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    FLARN::TFlarnParticleSystemInfo info;
    FLARN::ReadDescription(info, path);

    if (Tesmi::PFILE* file = Tesmi::p_fopen(path.c_str(), "rb")) {
        FLARN::flarnParticleSystem ps;
        ps.ReadTaggedData(file);
        Tesmi::p_fclose(file);
    }
    return 0;
}
