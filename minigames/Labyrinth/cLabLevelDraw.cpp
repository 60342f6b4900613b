// The level drawn as the content of the clip "_root.Lab": the cells of the
// tile set, the character and the hint trail, the arrows, the keys.
#include <algorithm>

#include "graphics/Graphics.h"
#include "minigames/Labyrinth/cLabLevel.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"

namespace Tesmi {

void cLabLevel::DrawPicture(Graphics* g, const boost::shared_ptr<Clip>& picture, float x, float y, float degrees,
                            float scale) const
{
    if (!picture)
        return;
    const bool visible = picture->IsVisible();
    const TesmiVector2 scaled = picture->GetScale();
    picture->SetVisible(true);
    picture->SetTranslation(0, 0);
    picture->SetRotationDegrees(degrees);
    picture->SetScale(scale, scale);
    picture->SetTranslation(x, y);
    picture->Draw(g);
    picture->SetScale(scaled.x, scaled.y);
    picture->SetVisible(visible);
}

void cLabLevel::Draw(Graphics* g, const TesmiTransform2D* matrix)
{
    if (!g)
        return;
    const TesmiVector2 at = matrix ? matrix->GetTranslation() : TesmiVector2(0, 0);
    SetCenter(int(at.x), int(at.y));
    if (mTiles.empty() || !mTileRenderable)
        return;
    const Color saved = g->GetColor();
    mTileRenderable->SetImageColor(Color(128, 128, 255, 255));
    const int cells = std::max(1, mTileRenderable->GetFrameCount());
    for (int y = 0; y < mData.h; ++y)
        for (int x = mData.w - 1; x >= 0; --x) {
            mTileRenderable->SetCurrentFrame(std::int16_t(mTiles[std::size_t(mData.w * y + x)] % cells));
            const TesmiTransform2D place = TesmiTransform2D::MakeTranslation(
                mOriginX + float(kCellSize * x + mCellWidth / 2 - 11), mOriginY + float(kCellSize * y + mCellHeight / 2 + 11));
            mTileRenderable->Draw(g, &place);
        }
    const int X = int(mOriginX + mShiftX), Y = int(mOriginY + mShiftY);
    if (mCharacter)
        mCharacter->Draw(g, X, Y);
    if (mHint)
        mHint->Draw(g, X, Y);
    for (const std::shared_ptr<cLabArrow>& arrow : mArrows)
        if (arrow)
            arrow->Draw(g);
    // The keys over the arrows; a key on an arrow's half-cell is drawn
    // smaller, so that the arrow's head and shaft still show around it.
    for (int y = 0; y < mData.Rows(); ++y)
        for (int x = 0; x < mData.Columns(); ++x)
            if (HasKey(x, y)) {
                const TesmiVector2 key = HalfCellCentre(x, y);
                DrawPicture(g, mKeyPicture, key.x, key.y, 0, GetArrow(x, y) ? kKeyOnArrowScale : 1.0f);
            }
    g->SetColor(saved);
}

}  // namespace Tesmi
