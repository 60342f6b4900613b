/* Writes the small Ogg Vorbis files the sound tests decode: a sine tone of
 * the given length, rate and channel count.
 * Build by hand (needs Debian's libvorbis-dev, not part of the project build):
 *   cc -O2 -o /tmp/maketestogg MakeTestOgg.c -lvorbisenc -lvorbis -logg -lm
 *   /tmp/maketestogg tone-mono-44100.ogg 1 44100 11025
 *   /tmp/maketestogg tone-stereo-22050.ogg 2 22050 22050
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <vorbis/vorbisenc.h>

static void WritePages(ogg_stream_state* os, FILE* out, int flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(os, &page) : ogg_stream_pageout(os, &page)) {
        fwrite(page.header, 1, (size_t)page.header_len, out);
        fwrite(page.body, 1, (size_t)page.body_len, out);
    }
}

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: %s out.ogg channels rate frames\n", argv[0]);
        return 1;
    }
    int channels = atoi(argv[2]);
    long rate = atol(argv[3]);
    long frames = atol(argv[4]);
    FILE* out = fopen(argv[1], "wb");
    if (!out) return 1;

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.0f) != 0) return 1;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    WritePages(&os, out, 1);

    const long chunk = 1024;
    long done = 0;
    for (;;) {
        long n = frames - done < chunk ? frames - done : chunk;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, (int)n);
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = 0.5f * (float)sin(2.0 * M_PI * 440.0 * (double)(done + i) / (double)rate);
        }
        /* Writing 0 frames marks the end of the stream. */
        vorbis_analysis_wrote(&vd, (int)n);
        done += n;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, NULL);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                WritePages(&os, out, 0);
            }
        }
        if (n == 0) break;
    }
    WritePages(&os, out, 1);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    fclose(out);
    return 0;
}
