// Writes the placeholder content (pictures, bitmap fonts, sounds, resource
// lists, atlas sets, string tables, scene files and particle descriptions) from the tables in
// DemoContent.cpp, or checks that a folder holds exactly what it would write.
#include "BitmapFontFile.h"
#include "ChapterTable.h"
#include "ContentFiles.h"
#include "ContentTables.h"
#include "FileOut.h"
#include "ImageFiles.h"
#include "PicturePainter.h"
#include "SoundFiles.h"
#include "XmlContentFiles.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace Placeholders;

namespace {

void PrintHelp() {
    std::printf(
        "usage: placeholders [--font FILE] <data folder>\n"
        "       placeholders [--font FILE] --check <data folder>\n"
        "\n"
        "Writes the placeholder content into <data folder>, or with --check\n"
        "compares <data folder> with what would be written and lists every\n"
        "file that differs and every file it would not write (README.md\n"
        "aside). Text is rendered from FILE (default %s).\n",
        kDefaultFontFile);
}

// Writes every file of the content tables; answers their paths relative to the folder.
std::vector<std::string> Generate(const std::string& folder, GlyphRenderer& glyphs) {
    std::vector<std::string> written;
    // Does two jobs: it notes the relative path and answers the full one. Check knows just the
    // paths noted here, so a file written without this call would be listed as one the generator
    // does not write.
    auto at = [&](const std::string& path) {
        written.push_back(path);
        return folder + "/" + path;
    };
    std::vector<ContentSet> sets = AllContent();
    // Takes all sets together, so it must run before the loop starts to write them one by one.
    MergeSharedFiles(sets);
    for (const ContentSet& set : sets) {
        for (const ImageRow& row : set.images) WriteImageFile(at(row.path), PaintPicture(row, glyphs));
        for (const FontRow& row : set.fonts) {
            // The font writer builds its own paths from the folder. The two calls of at() below it
            // are there to note the description and the glyph picture, and their answers are
            // dropped.
            WriteBitmapFont(folder, row, glyphs);
            at(row.path);
            at(GlyphPicturePath(row.path));
        }
        for (const SoundRow& row : set.sounds) WriteSoundFile(at(row.path), row);
        for (const auto& file : set.resourceLists) WriteWholeFile(at(file.path), ResourceListXml(file));
        for (const auto& file : set.atlasSets) WriteWholeFile(at(file.path), AtlasSetXml(file));
        for (const auto& file : set.stringTables) WriteWholeFile(at(file.path), StringTableXml(file));
        for (const auto& file : set.scenes) WriteWholeFile(at(file.path), SceneXml(file));
        for (const auto& row : set.particles) WriteWholeFile(at(row.path), ParticleXml(row));
        for (const auto& row : set.byteFiles) WriteWholeFile(at(row.path), CheckedLevelFile(row));
        for (const auto& row : set.xmlFiles) WriteWholeFile(at(row.path), CheckedLevelFile(row));
        for (const auto& file : set.cutscenes) WriteWholeFile(at(file.path), CutsceneXml(file));
        for (const auto& row : set.textFiles) WriteWholeFile(at(row.path), row.text);
    }
    return written;
}

std::string ReadAll(const fs::path& path) {
    // Binary mode keeps line endings as they are, so the comparison is byte for byte. A file that
    // cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Generates everything into a scratch folder and compares that with the given one, which it does
// not change. The answer is the program's exit code: 0 when nothing differs, otherwise 1.
int Check(const std::string& folder, GlyphRenderer& glyphs) {
    // The process id keeps checks that run at the same time out of each other's folders. A
    // leftover with the same id is removed first, so old files cannot mix with the new ones.
    fs::path scratch = fs::temp_directory_path() / ("placeholders-check-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    int differences = 0;
    try {
        const std::vector<std::string> written = Generate(scratch.string(), glyphs);
        for (const std::string& path : written) {
            fs::path committed = fs::path(folder) / path;
            // Existence is tested first because ReadAll gives empty text for a missing file, which
            // would match a generated file that is empty.
            if (!fs::exists(committed) || ReadAll(committed) != ReadAll(scratch / path)) {
                std::printf("differs: %s\n", path.c_str());
                ++differences;
            }
        }
        // A file the generator does not write (a run's log, a fuzzer's
        // artefact, a stray copy) has no place in the content.
        for (const std::string& path : FilesNotWritten(folder, written)) {
            std::printf("not written by the generator: %s\n", path.c_str());
            ++differences;
        }
    } catch (...) {
        // Removes the scratch folder on failure too, then passes the exception on for main to
        // report.
        fs::remove_all(scratch);
        throw;
    }
    fs::remove_all(scratch);
    return differences == 0 ? 0 : 1;
}

}  // namespace

// Exit codes: 0 for success or help, 1 for differences or an exception, 2 for wrong usage.
int main(int argc, char** argv) {
    std::string font = kDefaultFontFile;
    bool check = false;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            PrintHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc) {
            // Steps over the file name as well, so the loop does not take it for the data folder.
            font = argv[++i];
        } else if (folder.empty()) {
            // The first argument that is no option is the folder; a second one ends in the usage
            // text.
            folder = argv[i];
        } else {
            PrintHelp();
            return 2;
        }
    }
    if (folder.empty()) {
        PrintHelp();
        return 2;
    }
    try {
        // Built inside the try block, so a font that fails to load with an exception is reported
        // like other errors.
        GlyphRenderer glyphs(font);
        if (check) return Check(folder, glyphs);
        Generate(folder, glyphs);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "placeholders: %s\n", e.what());
        return 1;
    }
}
