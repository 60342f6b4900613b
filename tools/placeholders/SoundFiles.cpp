/*
 * Turns a sound row into 16-bit samples and stores them as a WAV or Ogg Vorbis file.
 * WriteSoundFile synthesises the samples first and then hands them to the writer that the path's
 * extension names. The WAV writer builds the whole file in memory, while the Ogg writer feeds the
 * encoder in chunks and writes pages as they fill. Calls share no state.
 */
#include "SoundFiles.h"

#include "FileOut.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Placeholders {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Shifting gives the same byte order on each host: 22050 is 0x5622, so with size 4 it becomes 22
// 56 00 00. Size must not exceed 4, the width of the value.
void PutLE(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Without flush only filled pages come out and the rest waits in the stream; with flush a partly
// filled page is forced out too. The page points into the stream's own memory, so it is written
// before the next call.
void WritePages(ogg_stream_state& stream, FILE* out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out);
        std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out);
    }
}

}  // namespace

std::vector<std::int16_t> SynthesiseSound(const SoundRow& row) {
    // The product is taken in long long because an int would overflow beyond about 97 seconds. 200
    // ms gives 4410 samples.
    const int count = static_cast<int>(static_cast<long long>(row.lengthMs) * kSoundRate / 1000);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count), 0);
    if (row.wave == Wave::Silence) return samples;
    // Capping at half the length keeps the two fades from overlapping. With fewer than two samples
    // fade is 0, and the divisions by it below are never reached.
    const int fade = std::min(count / 2, kSoundRate / 100);  // 10 ms
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        double frequency = row.frequency;
        if (row.wave == Wave::Chirp) frequency *= 1.0 + static_cast<double>(i) / count;
        // Adding up the phase step by step keeps the wave continuous while a chirp's frequency
        // changes.
        phase += 2.0 * kPi * frequency / kSoundRate;
        double envelope = 1.0;
        if (i < fade) envelope = static_cast<double>(i) / fade;
        if (count - 1 - i < fade) envelope = static_cast<double>(count - 1 - i) / fade;
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(std::sin(phase) * envelope * 12000.0));
    }
    return samples;
}

void WriteSoundFile(const std::string& path, const SoundRow& row) {
    std::vector<std::int16_t> samples = SynthesiseSound(row);
    if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".wav") == 0) return WriteWav(path, samples);
    if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0) return WriteOgg(path, samples);
    throw std::runtime_error("no sound format for " + path);
}

void WriteWav(const std::string& path, const std::vector<std::int16_t>& samples) {
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> bytes{'R', 'I', 'F', 'F'};
    // The 36 counts the header bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for
    // the data chunk's header.
    PutLE(bytes, 36 + dataSize, 4);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(bytes, 16, 4);
    PutLE(bytes, 1, 2);  // PCM
    PutLE(bytes, 1, 2);  // mono
    PutLE(bytes, kSoundRate, 4);
    PutLE(bytes, kSoundRate * 2, 4);
    PutLE(bytes, 2, 2);
    PutLE(bytes, 16, 2);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    PutLE(bytes, dataSize, 4);
    for (std::int16_t s : samples) PutLE(bytes, static_cast<std::uint16_t>(s), 2);
    WriteWholeFile(path, bytes);
}

void WriteOgg(const std::string& path, const std::vector<std::int16_t>& samples) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kSoundRate, 0.2f) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("Vorbis encoder refused the settings for " + path);
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x7E5A1);  // a fixed serial keeps the output reproducible

    FileOut out(path);
    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    // The three header packets go first, in this order, and the flush makes the audio start on a
    // fresh page, as Ogg Vorbis requires.
    WritePages(stream, out.Stream(), true);

    const std::size_t chunk = 1024;
    // One extra round with n = 0 tells the encoder that the input has ended and drains its last
    // blocks before the break. 4410 samples go in as four chunks of 1024, one of 314, then the
    // empty one.
    for (std::size_t at = 0;; at += chunk) {
        std::size_t n = at < samples.size() ? std::min(chunk, samples.size() - at) : 0;
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) buffer[0][i] = samples[at + i] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                WritePages(stream, out.Stream(), false);
            }
        }
        if (n == 0) break;
    }
    WritePages(stream, out.Stream(), true);

    // The info is cleared last because the encoder state and block were set up from it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    out.Close();
}

}  // namespace Placeholders
