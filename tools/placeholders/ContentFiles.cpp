/*
 * Turns content sets into a flat list of the files they stand for, and finds the files in a folder
 * that such a list does not cover. ContentPaths builds the list, with GlyphPicturePath supplying
 * the second file of each font, and its result has the form FilesNotWritten takes as `written`.
 * Nothing here creates or deletes a file.
 */
#include "ContentFiles.h"

#include "BitmapFontFile.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace Placeholders {

std::string GlyphPicturePath(const std::string& fontPath) {
    // "fonts/Main.txt" gives "fonts/_Main.png".
    const fs::path file(fontPath);
    return (file.parent_path() / ("_" + file.stem().string() + ".png")).generic_string();
}

std::vector<std::string> ContentPaths(const std::vector<ContentSet>& sets) {
    std::vector<std::string> paths;
    const auto add = [&paths](const auto& rows) {
        for (const auto& row : rows) paths.push_back(row.path);
    };
    // A new kind of row in ContentSet needs its own line here, or its paths stay out of the list.
    for (const ContentSet& set : sets) {
        add(set.images);
        for (const FontRow& row : set.fonts) {
            paths.push_back(row.path);
            paths.push_back(GlyphPicturePath(row.path));
        }
        add(set.sounds);
        add(set.resourceLists);
        add(set.atlasSets);
        add(set.stringTables);
        add(set.scenes);
        add(set.particles);
        add(set.byteFiles);
        add(set.xmlFiles);
        add(set.cutscenes);
        add(set.textFiles);
    }
    return paths;
}

std::vector<std::string> FilesNotWritten(const std::string& folder, const std::vector<std::string>& written) {
    std::set<std::string> known;
    // Matching is by exact text, so "a/./b.png" is first reduced to "a/b.png", the form the walk
    // below yields.
    for (const std::string& path : written) known.insert(fs::path(path).lexically_normal().generic_string());
    known.insert("README.md");
    std::vector<std::string> stray;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_directory()) continue;
        const std::string relative = entry.path().lexically_relative(folder).generic_string();
        if (!known.count(relative)) stray.push_back(relative);
    }
    std::sort(stray.begin(), stray.end());
    return stray;
}

}  // namespace Placeholders
