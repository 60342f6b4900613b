#pragma once
// The recording drawing context of the interface layer: every primitive is
// recorded with a copy of the drawing state and replayed, in recording order
// and each with its own state, once per frame by Flush.
#include "graphics/Graphics.h"

#include <optional>
#include <string>
#include <vector>

namespace Tesmi {

struct GuiCommand {
    enum Kind { kImage = 0, kImageMatrix = 1, kFill = 2, kOutline = 3, kLine = 4, kBatch = 5, kString = 6 };

    GraphicsState mState;
    int mKind = kImage;
    Image* mImage = nullptr;  // borrowed until the flush
    ImageDrawParams mParams;
    TesmiMatrix3 mMatrix;
    std::uint32_t mColor = 0;
    std::vector<ImageMatrixBatchItem> mItems;
    int mCountOrJustify = 0;
    float mX = 0, mY = 0;
    float mX2 = 0, mY2 = 0;
    std::optional<TesmiTransform2D> mTransform;
    std::wstring mText;
};

class GuiGraphics : public Graphics {
public:
    GuiGraphics() = default;

    void DrawString(const std::wstring& text, float x, float y, int justify,
                    const TesmiTransform2D* transform) override;
    void DrawImageMatrix(Image* image, const TesmiMatrix3* m, const ImageDrawParams* p) override;
    void DrawImageParams(Image* image, float x, float y, const ImageDrawParams* p) override;
    void FillRectMatrix(const TesmiMatrix3* m, float w, float h, std::uint32_t colour) override;
    void DrawRectOutline(float x, float y, float w, float h, std::uint32_t colour) override;
    void DrawLineColored(float x1, float y1, float x2, float y2, std::uint32_t colour) override;
    void DrawImageBatchMatrix(Image* image, const ImageMatrixBatchItem* items, int count) override;
    void DrawImageBatchRaw(Image* image, const ImageBatchItem* items, int count) override;
    bool IsImmediate() const override { return mImmediate; }

    void ClearCommands() { mCommands.clear(); }
    GuiCommand& AddCommand();
    // Sends the stored blend factors to the renderer, immediate or not.
    void ApplyBlend();
    // Replays every command with its own state, then drops them.
    void Flush();
    const std::vector<GuiCommand>& GetCommands() const { return mCommands; }

private:
    GuiCommand& Record(int kind);
    void Replay(const GuiCommand& command);

    std::vector<GuiCommand> mCommands;
    bool mImmediate = false;
    bool mReplaying = false;
};

// The one shared recording context, its state copied from the source when
// one is given.
GuiGraphics* GetGuiGraphics(const Graphics* source);

}  // namespace Tesmi
