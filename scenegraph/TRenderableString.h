#pragma once
// A text from the game's text tables (or given directly) drawn in a bitmap
// font, wrapped to a layout width and aligned left, centred or right, in its
// own colour times its clip's colour, faded by an optional fader.
#include <string>

#include <boost/serialization/export.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>

#include "animation/SavedFlag.h"
#include "animation/TFader.h"
#include "core/Color.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class Font;

class TRenderableString : public TRenderable {
public:
    enum Alignment { kLeft = -1, kCentre = 0, kRight = 1 };
    enum VerticalAlignment { kMiddle = 0, kAbove = 1, kBelow = 2 };

    // No text and no font, for loading.
    TRenderableString();
    // The text looked up by id (none for an empty id), laid out at the
    // application's width.
    TRenderableString(const std::string& textId, Font* font);
    ~TRenderableString() override;

    // A copy with a clone of the fader.
    TClipContent* Clone() const override;
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;
    // The clip's colour; the drawn colour follows.
    void SetColor(const Color& clipColor) override;

    void SetTextId(const std::string& id);
    void SetText(const std::wstring& text);
    const std::string& GetTextId() const { return mTextId; }
    const std::wstring& GetText() const { return mText; }
    // Measures the text and puts the offsets back to hang the block below
    // the origin, aligned as set.
    void UpdateLayout();
    void SetAlignment(int alignment);
    void ApplyAlignment(int alignment);
    void SetVerticalAlignment(int alignment);
    // Lays the text out at the width, in the box from 0 to the width.
    void SetWidth(float width);
    void SetTextColor(const Color& color);
    void SetTextColorRGBA(int r, int g, int b, int a) { SetTextColor(Color::FromRGBA(r, g, b, a)); }
    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    void SetOffset(float x, float y);
    // Makes a fader without an image on first use.
    boost::shared_ptr<TFader> GetFader();

    float GetXOffset() const { return mXOffset; }
    float GetYOffset() const { return mYOffset; }
    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }
    int GetAlignment() const { return mAlignment; }
    const Color& GetTextColor() const { return mTextColor; }
    const Color& GetDrawnColor() const { return mDrawnColor; }
    void SetLineMode(float mode) { mLineMode = mode; }
    void SetReserved(float value) { mReserved = value; }
    void SetFromId(bool fromId) { mFromId = fromId; }
    bool IsFromId() const { return mFromId; }

    template <class Archive>
    void save(Archive& ar, unsigned int) const
    {
        const_cast<TRenderableString*>(this)->SerializeItems(ar);
    }
    // The text is not saved: it is looked up again by its id.
    template <class Archive>
    void load(Archive& ar, unsigned int)
    {
        SerializeItems(ar);
        ReloadText();
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    template <class Archive>
    void SerializeItems(Archive& ar);
    void ReloadText();

    std::string mTextId;
    std::wstring mText;
    Font* mFont = nullptr;
    Color mTextColor{255, 255, 255, 255};
    Color mClipColor{255, 255, 255, 255};
    Color mDrawnColor{255, 255, 255, 255};
    int mAlignment = kLeft;
    bool mFromId = false;
    float mXOffset = 0;
    float mYOffset = 0;
    float mWidth = 0;
    float mHeight = 32;
    float mReserved = -1;
    float mLineMode = 0;
    boost::shared_ptr<TFader> mFader;
};

template <class Archive>
void TRenderableString::SerializeItems(Archive& ar)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("TRenderable", boost::serialization::base_object<TRenderable>(*this));
    ar& make_nvp("mTextId", mTextId);
    SerializeFontRef(ar, mFont);
    ar& make_nvp("mTextColor", mTextColor) & make_nvp("mClipColor", mClipColor);
    ar& make_nvp("mDrawnColor", mDrawnColor) & make_nvp("mAlignment", mAlignment);
    SerializeFlag(ar, "mFromId", mFromId);
    ar& make_nvp("mXOffset", mXOffset) & make_nvp("mYOffset", mYOffset);
    ar& make_nvp("mWidth", mWidth) & make_nvp("mHeight", mHeight);
    ar& make_nvp("mReserved", mReserved) & make_nvp("mLineMode", mLineMode);
    ar& make_nvp("mFader", mFader);
}

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::TRenderableString, "Tesmi::TRenderableString")
