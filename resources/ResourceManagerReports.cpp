// The resource manager's diagnostics: the texture report written into
// "Dump.txt", the texture dump, and the resource report.
#include "resources/ResourceManager.h"

#include "core/FileUtils.h"
#include "core/StringUtils.h"
#include "graphics/Image.h"
#include "graphics/ImageTexture.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace Tesmi {
namespace {

// Writes what the manager holds as text and as bitmaps: which textures there are, which image
// records share them, and how many kilobytes each group and the whole image table take. The two
// texture passes walk the group lists, gather each distinct texture once by pointer, then print or
// save it; the resource report walks the same lists and afterwards the image table. Records are
// read under the manager's lock and taken as they stand: one without an image counts 0 kB in the
// resource report and is passed over by the texture passes.
struct TextureEntry {
    std::shared_ptr<ImageTexture> texture;
    std::vector<const ResourceManager::ImageRes*> records;
};

void Write(FILE* file, const std::string& text) { std::fputs(text.c_str(), file); }

// The bytes of a record's loaded image; 0 for other kinds and unloaded images.
long long ImageMemorySize(const ResourceManager::BaseRes* res) {
    // The kind is tested before the cast because static_cast checks nothing; a record marked
    // kImage must really be an ImageRes.
    if (res->mType != ResourceManager::kImage) return 0;
    const auto* image = static_cast<const ResourceManager::ImageRes*>(res);
    return image->mImage ? image->mImage->GetMemorySize() : 0;
}

std::string TextureHeading(int number, const ImageTexture& texture) {
    // Kilobytes are cut down, not rounded: 1536 bytes show as 1kb and anything under 1024 as 0kb.
    std::string text = "Texture " + std::to_string(number) +
                       " size: " + std::to_string(texture.GetMemorySize() / 1024) + "kb" +
                       " width: " + std::to_string(texture.GetWidth()) +
                       " height: " + std::to_string(texture.GetHeight());
    if (!texture.IsValid())
        text += " : NOT CREATED ; loaded/total images cnt: " + std::to_string(texture.GetLoadedImageCount()) +
                "/" + std::to_string(texture.GetExpectedImageCount());
    return text + "\n";
}

std::string RecordLine(const ResourceManager::ImageRes& res) {
    std::string text = "\tImage: " + res.mId + " : " + res.mPath;
    text += res.mAtlasInfo ? " : in ATLAS" : " : SINGLE";
    if (!res.mImage || !res.mImage->IsReady()) text += " : NOT INITIALIZED";
    return text + "\n";
}

}  // namespace

void ResourceManager::WriteMemoryReport(FILE* file) {
    // Only this method accepts a null file; the other two reports write to the handle at once, so
    // their callers must pass an open one.
    if (file) WriteTextureReport(file);
}

// Gathers first and prints afterwards, since the order by size is known only when all records have
// been seen. Warnings are written while gathering and so stand above the texture list. An image
// record that is in no group list gets no line here.
void ResourceManager::WriteTextureReport(FILE* file) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Write(file, "\n--== TEXTURES ==--\n");

    std::vector<TextureEntry> entries;
    for (const auto& group : mGroups) {
        for (const BaseRes* base : group.second) {
            if (base->mType != kImage) continue;
            const auto* res = static_cast<const ImageRes*>(base);
            if (!res->mImage) continue;
            std::shared_ptr<ImageTexture> texture = res->mImage->GetTexture();
            if (!texture) {
                Write(file, "WARNING : Image doesn't have a texture: " + res->mId + " : " + res->mPath + "\n");
                // The atlas keeps only a weak pointer, so lock() yields the texture only while
                // something else holds it. The record is then listed under that texture; otherwise
                // the warning is its only trace.
                if (res->mAtlasInfo && res->mAtlasInfo->mAtlas) texture = res->mAtlasInfo->mAtlas->mTexture.lock();
                if (!texture) continue;
            }
            auto found = std::find_if(entries.begin(), entries.end(),
                                      [&](const TextureEntry& e) { return e.texture == texture; });
            // The position is taken from insert because growth may move the vector and leave older
            // iterators invalid.
            if (found == entries.end()) found = entries.insert(entries.end(), TextureEntry{texture, {}});
            found->records.push_back(res);
        }
    }
    // Largest first; textures of equal size keep the order they were met in.
    std::stable_sort(entries.begin(), entries.end(), [](const TextureEntry& a, const TextureEntry& b) {
        return a.texture->GetMemorySize() > b.texture->GetMemorySize();
    });

    long long total = 0;
    int number = 1;
    for (const TextureEntry& entry : entries) {
        std::string text = TextureHeading(number++, *entry.texture);
        for (const ImageRes* res : entry.records) text += RecordLine(*res);
        Write(file, text);
        // A texture adds its bytes once, however many records share it. The total is divided last:
        // two textures of 1536 bytes show 1kb each but 3kb together.
        total += entry.texture->GetMemorySize();
    }
    Write(file, "\n\nTotal texture mem usage: " + std::to_string(total / 1024) + "kb");
}

// Shared pointers are collected under the lock and saved after it is let go, so other threads can
// use the tables meanwhile and no collected texture is destroyed. The folder must end with its
// separator: "out/" gives out/Texture000.bmp. Numbers follow the order met, from 0, so they don't
// match the report's.
void ResourceManager::DumpTextures(const std::string& folder) {
    MakeDir(folder);
    std::vector<std::shared_ptr<ImageTexture>> textures;
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        for (const auto& group : mGroups)
            for (const BaseRes* base : group.second) {
                if (base->mType != kImage) continue;
                const auto* res = static_cast<const ImageRes*>(base);
                std::shared_ptr<ImageTexture> texture = res->mImage ? res->mImage->GetTexture() : nullptr;
                if (texture && std::find(textures.begin(), textures.end(), texture) == textures.end())
                    textures.push_back(texture);
            }
    }
    for (std::size_t i = 0; i < textures.size(); ++i)
        textures[i]->SaveToFile(StrFormat("%sTexture%03d.bmp", folder.c_str(), static_cast<int>(i)));
}

void ResourceManager::WriteResourceReport(FILE* file) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    std::fputs("\n--== RESOURCES ==--\n", file);
    for (const auto& group : mGroups) {
        std::fprintf(file, "\n\n--== %s : %d elements ==--\n", group.first.c_str(),
                     static_cast<int>(group.second.size()));
        long long groupBytes = 0;
        for (const BaseRes* res : group.second) {
            long long bytes = ImageMemorySize(res);
            // Bytes are added per record, so an image held by two records of the group counts
            // twice.
            groupBytes += bytes;
            std::fprintf(file, "%d kB : ", static_cast<int>(bytes / 1024));
            std::fprintf(file, "%s: %s  ", res->mId.c_str(), res->mPath.c_str());
            std::fputs(res->mType == kSound  ? "     res is a sound\n"
                       : res->mType == kFont ? "     res is a font\n"
                                             : "\n",
                       file);
        }
        std::fprintf(file, "%d kB : TOTAL SIZE\n\n", static_cast<int>(groupBytes / 1024));
    }

    // Images above a megabyte, smallest first; an equal size moves one byte up.
    std::map<long long, const BaseRes*> big;
    long long allBytes = 0;
    long long bigBytes = 0;
    // Walks the table instead of the groups, so images outside every group list are counted too.
    for (const auto& entry : mTables[kImage]) {
        long long bytes = ImageMemorySize(entry.second.get());
        allBytes += bytes;
        // The limit is a decimal million, so the smallest size listed, 1000001 bytes, prints as
        // 976 kB.
        if (bytes <= 1000000) continue;
        // Added before the key is shifted, so the sum stays exact. Two images of 2097152 bytes get
        // the keys 2097152 and 2097153, and both print as 2048 kB.
        bigBytes += bytes;
        while (big.count(bytes)) ++bytes;
        big[bytes] = entry.second.get();
    }
    for (const auto& entry : big)
        std::fprintf(file, "%d kB: %s\n", static_cast<int>(entry.first / 1024), entry.second->mPath.c_str());
    std::fprintf(file, "Total size of BIG images: %d kB\n", static_cast<int>(bigBytes / 1024));
    std::fprintf(file, "\n\nTotal size of ALL images: %d kB\n", static_cast<int>(allBytes / 1024));
}

}  // namespace Tesmi
