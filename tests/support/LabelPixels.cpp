/*
 * Measures a word on screen by comparing lightness, pixel by pixel, between the drawn frame and a
 * background. The background is either a second frame read with the word's clips hidden or one
 * flat colour. Clips are looked up before anything is hidden, and their visibility is put back
 * before the frames are compared, so the failure returns leave it as it was.
 */
#include "support/LabelPixels.h"

#include <algorithm>
#include <cstdlib>

#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "support/GameHarness.h"

namespace TestSupport {

namespace {

int Luma(std::uint32_t rgb)
{
    return (static_cast<int>((rgb >> 16) & 0xFF) * 3 + static_cast<int>((rgb >> 8) & 0xFF) * 6 +
            static_cast<int>(rgb & 0xFF)) / 10;
}

// The pixel is drawn in the word's ink where it lies much nearer the ink's
// lightness than the ground does: antialiased and thin strokes land between
// the ink and the ground.
bool Inked(std::uint32_t pixel, std::uint32_t ground, std::uint32_t ink)
{
    // With ink 255 on ground 0 a pixel counts from lightness 49 up. Where ink and ground differ by
    // 48 or less nothing counts, not even a pixel of the exact ink colour.
    return std::abs(Luma(pixel) - Luma(ink)) + 48 < std::abs(Luma(ground) - Luma(ink));
}

boost::shared_ptr<Tesmi::Clip> Find(const Tesmi::Scene& scene, const std::string& path, const std::string& word)
{
    const boost::shared_ptr<Tesmi::Clip> clip = scene.FindClip(path);
    if (!clip) ADD_FAILURE() << "no clip " << path << " for the word " << word;
    return clip;
}

}  // namespace

int LabelInkPixels(GameHarness& g, const Tesmi::Scene& scene, const ButtonLabel& label)
{
    const boost::shared_ptr<Tesmi::Clip> anchor = Find(scene, label.anchor, label.word);
    std::vector<boost::shared_ptr<Tesmi::Clip>> clips;
    for (const std::string& path : label.clips) clips.push_back(Find(scene, path, label.word));
    // Checked only after the lookups, so that one run reports each missing clip.
    if (!anchor || std::find(clips.begin(), clips.end(), nullptr) != clips.end()) return -1;

    int width = 0, height = 0;
    g.Redraw();
    const std::vector<std::uint32_t> with = g.ReadFrame(width, height);
    std::vector<std::uint32_t> without;
    if (!clips.empty()) {
        std::vector<bool> shown;
        for (const auto& clip : clips) {
            // Kept per clip, so that one already hidden before the count is not shown by it.
            shown.push_back(clip->IsVisible());
            clip->SetVisible(false);
        }
        g.Redraw();
        without = g.ReadFrame(width, height);
        for (std::size_t i = 0; i < clips.size(); ++i) clips[i]->SetVisible(shown[i]);
        g.Redraw();
    } else {
        without.assign(with.size(), label.ground);
    }
    if (with.empty() || with.size() != without.size()) {
        ADD_FAILURE() << "no frame read for the word " << label.word;
        return -1;
    }

    const Tesmi::TesmiVector2 at = anchor->GetTranslationAbsolute();
    const int cx = static_cast<int>(at.x), cy = static_cast<int>(at.y);
    int count = 0;
    // Clipped to the frame, far edges left out: halfWidth 10 round x 100 covers 90 to 109.
    for (int y = std::max(0, cy - label.halfHeight); y < std::min(height, cy + label.halfHeight); ++y)
        for (int x = std::max(0, cx - label.halfWidth); x < std::min(width, cx + label.halfWidth); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            count += Inked(with[i], without[i], label.ink);
        }
    return count;
}

}  // namespace TestSupport
