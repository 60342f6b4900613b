/*
 * Collects draw requests as commands and later plays them back through the base class, which hands
 * them to the renderer. Each primitive has two paths chosen by mReplaying: while it is off the
 * arguments are stored along with the current state, and while it is on they go straight to the
 * Graphics version. Flush switches both flags on, replays the list in order and empties it. Images
 * and fonts are kept as plain pointers, so they must stay alive until then.
 */
#include "graphics/GuiGraphics.h"

#include "graphics/Renderer.h"

#include <memory>

namespace Tesmi {

// The shared context is built on the first call and lives until the program ends, so callers must
// not delete it. Copying the source replaces the drawing state only; commands already recorded
// stay in the list.
GuiGraphics* GetGuiGraphics(const Graphics* source) {
    static const std::shared_ptr<GuiGraphics> shared = std::make_shared<GuiGraphics>();
    if (source != nullptr) shared->CopyState(*source);
    return shared.get();
}

// The reference points into the vector, so it holds only until the next command is added or the
// list is cleared.
GuiCommand& GuiGraphics::AddCommand() {
    mCommands.emplace_back();
    return mCommands.back();
}

// Assigning this object copies just its GraphicsState part, which freezes the translation, clip,
// colour and font as they are at the time of the call.
GuiCommand& GuiGraphics::Record(int kind) {
    GuiCommand& command = AddCommand();
    command.mState = *this;
    command.mKind = kind;
    return command;
}

// The position is stored untranslated, as the recorded state holds the translation. Justification
// and the visibility test wait until replay, when the base version works them out from that state.
void GuiGraphics::DrawString(const std::wstring& text, float x, float y, int justify,
                             const TesmiTransform2D* transform) {
    if (mReplaying) return Graphics::DrawString(text, x, y, justify, transform);
    GuiCommand& c = Record(GuiCommand::kString);
    c.mText = text;
    c.mX = x;
    c.mY = y;
    c.mCountOrJustify = justify;
    if (transform != nullptr) c.mTransform = *transform;
}

void GuiGraphics::DrawImageMatrix(Image* image, const TesmiMatrix3* m, const ImageDrawParams* p) {
    if (mReplaying) return Graphics::DrawImageMatrix(image, m, p);
    GuiCommand& c = Record(GuiCommand::kImageMatrix);
    c.mImage = image;
    c.mMatrix = *m;
    c.mParams = *p;
}

void GuiGraphics::DrawImageParams(Image* image, float x, float y, const ImageDrawParams* p) {
    if (mReplaying) return Graphics::DrawImageParams(image, x, y, p);
    GuiCommand& c = Record(GuiCommand::kImage);
    c.mImage = image;
    c.mX = x;
    c.mY = y;
    c.mParams = *p;
}

void GuiGraphics::FillRectMatrix(const TesmiMatrix3* m, float w, float h, std::uint32_t colour) {
    if (mReplaying) return Graphics::FillRectMatrix(m, w, h, colour);
    GuiCommand& c = Record(GuiCommand::kFill);
    c.mMatrix = *m;
    // For fills and outlines mX2 and mY2 hold the width and height; for lines they hold the end
    // point.
    c.mX2 = w;
    c.mY2 = h;
    c.mColor = colour;
}

void GuiGraphics::DrawRectOutline(float x, float y, float w, float h, std::uint32_t colour) {
    if (mReplaying) return Graphics::DrawRectOutline(x, y, w, h, colour);
    GuiCommand& c = Record(GuiCommand::kOutline);
    c.mX = x;
    c.mY = y;
    c.mX2 = w;
    c.mY2 = h;
    c.mColor = colour;
}

void GuiGraphics::DrawLineColored(float x1, float y1, float x2, float y2, std::uint32_t colour) {
    if (mReplaying) return Graphics::DrawLineColored(x1, y1, x2, y2, colour);
    GuiCommand& c = Record(GuiCommand::kLine);
    c.mX = x1;
    c.mY = y1;
    c.mX2 = x2;
    c.mY2 = y2;
    c.mColor = colour;
}

void GuiGraphics::DrawImageBatchMatrix(Image* image, const ImageMatrixBatchItem* items, int count) {
    if (mReplaying) return Graphics::DrawImageBatchMatrix(image, items, count);
    GuiCommand& c = Record(GuiCommand::kBatch);
    c.mImage = image;
    // The items are copied, so the caller may reuse its array at once. The guard keeps a zero or
    // negative count from forming a bad range.
    if (count > 0) c.mItems.assign(items, items + count);
    c.mCountOrJustify = count;
}

// A plain item becomes a matrix item centred on the item's centre.
void GuiGraphics::DrawImageBatchRaw(Image* image, const ImageBatchItem* items, int count) {
    if (mReplaying) return Graphics::DrawImageBatchRaw(image, items, count);
    GuiCommand& c = Record(GuiCommand::kBatch);
    c.mImage = image;
    c.mCountOrJustify = count;
    if (count > 0) c.mItems.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const ImageBatchItem& item = items[i];
        ImageMatrixBatchItem converted;
        // An item at 10, 20 sized 30 x 40 gets a translation to 25, 40. Converting here lets both
        // kinds of batch share one command kind and one replay path.
        converted.mMatrix = TesmiMatrix3::MakeTranslation(item.mX + item.mWidth * 0.5f,
                                                          item.mY + item.mHeight * 0.5f);
        converted.mWidth = item.mWidth;
        converted.mHeight = item.mHeight;
        converted.mSource = item.mSource;
        converted.mColor = item.mColor;
        c.mItems.push_back(converted);
    }
}

void GuiGraphics::ApplyBlend() {
    if (Renderer* r = CurrentRenderer()) r->SetBlendFunc(mBlendSrc, mBlendDst);
}

// The calls name Graphics explicitly to go directly to the base versions. Empty batches and empty
// strings are dropped here and never reach the renderer.
void GuiGraphics::Replay(const GuiCommand& c) {
    switch (c.mKind) {
        case GuiCommand::kImage: Graphics::DrawImageParams(c.mImage, c.mX, c.mY, &c.mParams); break;
        case GuiCommand::kImageMatrix: Graphics::DrawImageMatrix(c.mImage, &c.mMatrix, &c.mParams); break;
        case GuiCommand::kFill: Graphics::FillRectMatrix(&c.mMatrix, c.mX2, c.mY2, c.mColor); break;
        case GuiCommand::kOutline: Graphics::DrawRectOutline(c.mX, c.mY, c.mX2, c.mY2, c.mColor); break;
        case GuiCommand::kLine: Graphics::DrawLineColored(c.mX, c.mY, c.mX2, c.mY2, c.mColor); break;
        case GuiCommand::kBatch:
            if (!c.mItems.empty())
                Graphics::DrawImageBatchMatrix(c.mImage, c.mItems.data(), int(c.mItems.size()));
            break;
        case GuiCommand::kString:
            if (!c.mText.empty())
                Graphics::DrawString(c.mText, c.mX, c.mY, c.mCountOrJustify,
                                     c.mTransform ? &*c.mTransform : nullptr);
            break;
    }
}

void GuiGraphics::Flush() {
    // Both flags must be set before the loop. A font drawing through this context would otherwise
    // record new commands into the vector being walked, which could invalidate the loop's
    // iterators.
    mImmediate = mReplaying = true;
    PushState();
    Renderer* r = CurrentRenderer();
    for (const GuiCommand& c : mCommands) {
        // The state is also copied into this context because DrawString reads its font, colour,
        // translation and clip from here, not from the command.
        CopyState(c.mState);
        // Each command's own state reaches the renderer before its draw.
        if (r != nullptr) {
            r->SetBlendFunc(mBlendSrc, mBlendDst);
            r->SetClipTRect(mClipRect);
            SendLinearFilter(*r);
            SendAddressMode(*r);
        }
        Replay(c);
    }
    // This must come before mImmediate is switched off: PopState sends the restored state to the
    // renderer only while the context is immediate.
    PopState();
    mCommands.clear();
    mImmediate = mReplaying = false;
}

}  // namespace Tesmi
