// Attribute readers of the scene file and the transform they give a clip.
#include "scene/SceneAttribs.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/StringUtils.h"
#include "graphics/ApplicationSize.h"
#include "graphics/Image.h"
#include "resources/XMLElement.h"
#include "scene/Scene.h"
#include "scenegraph/TTransform.h"

namespace Tesmi {

namespace {

// The attributes the shared readers take, each found once per element: one
// pass over the element's attributes puts the text of every known one in
// its place, so a reader of some forty attributes makes no look-ups.
enum AttribKey {
    kScale, kScaleX, kScaleY, kRotate, kTransX, kTransY, kFlipH, kFlipV, kDrawCenter, kVisible, kCenterColor,
    kColor, kDrawAbsolute, kAbsoluteSize, kGroup, kScreenAlign, kScreenVAlign, kId, kName,
    kAlign, kVAlign, kCell, kRow, kReversedAnim, kPaused, kFiltering, kUseAlpha, kPath, kStartFrame, kUPan,
    kVPan, kBAdditive, kAdditive,
    kWidth, kHeight, kBorderIm, kCornerIm,
    kSText, kSFont, kWordWrap,
    kAttribKeyCount
};

constexpr const char* kAttribNames[kAttribKeyCount] = {
    "scale", "ScaleX", "ScaleY", "rotate", "transx", "transy", "bFlipH", "bFlipV", "bDrawCenter", "visible",
    "CenterColor", "color", "drawAbsolute", "absoluteSize", "group", "ScreenAlign", "ScreenVAlign", "id", "name",
    "align", "valign", "cell", "row", "ReversedAnim", "Paused", "Filtering", "UseAlpha", "Path", "iStartFrame",
    "fUPan", "fVPan", "bAdditive", "Additive",
    "width", "height", "borderIm", "cornerIm",
    "sText", "sFont", "WordWrap",
};

// Room for the longest known name, folded.
constexpr std::size_t kLongestName = 16;

constexpr bool NamesFit()
{
    for (const char* name : kAttribNames) {
        std::size_t length = 0;
        while (name[length])
            ++length;
        if (length > kLongestName)
            return false;
    }
    return true;
}
static_assert(NamesFit(), "a known attribute name is longer than kLongestName");

// Every known name is ASCII letters only, so a byte matches a folded letter
// exactly when the byte with bit 5 set equals it.
constexpr bool NamesAreLetters()
{
    for (const char* name : kAttribNames) {
        for (; *name; ++name) {
            if (!((*name >= 'a' && *name <= 'z') || (*name >= 'A' && *name <= 'Z')))
                return false;
        }
    }
    return true;
}
static_assert(NamesAreLetters(), "a known attribute name holds more than letters");

unsigned FoldedLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// Names that compare equal without letter case hash alike: the hash takes
// the length and the first and last letters, which tell the known names
// apart well enough for a probe or two.
unsigned ShortHash(const char* name, std::size_t length)
{
    return static_cast<unsigned>(length) * 37u + FoldedLetter(static_cast<unsigned char>(name[0])) * 5u +
           FoldedLetter(static_cast<unsigned char>(name[length - 1]));
}

// An open-addressed table of the known names by their short hash.
class AttribKeyTable {
public:
    AttribKeyTable()
    {
        for (signed char& slot : mSlots)
            slot = -1;
        for (int key = 0; key < kAttribKeyCount; ++key) {
            mLengths[key] = std::strlen(kAttribNames[key]);
            for (std::size_t i = 0; i < mLengths[key]; ++i)
                mFolded[key][i] = static_cast<char>(FoldedLetter(static_cast<unsigned char>(kAttribNames[key][i])));
            unsigned at = ShortHash(kAttribNames[key], mLengths[key]) % kSlots;
            while (mSlots[at] >= 0)
                at = (at + 1) % kSlots;
            mSlots[at] = static_cast<signed char>(key);
        }
    }

    // The key of the name; -1 for a name the readers do not take.
    int Find(const char* name, bool caseInsensitive) const
    {
        const std::size_t length = std::strlen(name);
        if (length == 0)
            return -1;
        for (unsigned at = ShortHash(name, length) % kSlots;; at = (at + 1) % kSlots) {
            const int key = mSlots[at];
            if (key < 0)
                return -1;
            if (mLengths[key] == length && SameName(name, key, length, caseInsensitive))
                return key;
        }
    }

private:
    static constexpr unsigned kSlots = 256;

    // Against the known name as written, or with its letters folded.
    bool SameName(const char* name, int key, std::size_t length, bool caseInsensitive) const
    {
        if (!caseInsensitive)
            return std::memcmp(name, kAttribNames[key], length) == 0;
        const char* folded = mFolded[key];
        for (std::size_t i = 0; i < length; ++i) {
            if ((static_cast<unsigned char>(name[i]) | 0x20u) != static_cast<unsigned char>(folded[i]))
                return false;
        }
        return true;
    }

    signed char mSlots[kSlots];
    std::size_t mLengths[kAttribKeyCount] = {};
    char mFolded[kAttribKeyCount][kLongestName] = {};
};

// The texts of an element's known attributes; null where an attribute is
// absent or empty. Names compare as the element compares them.
class AttribTexts {
public:
    explicit AttribTexts(const XMLElement& element)
    {
        static const AttribKeyTable table;
        const XMLElement::AttributeMap& attributes = element.GetAttributes();
        const bool caseInsensitive = attributes.IsCaseInsensitive();
        // Each name appears once, so the order the pairs come in decides nothing.
        attributes.ForEachUnordered([&](const char* name, const char* text) {
            const int key = table.Find(name, caseInsensitive);
            if (key >= 0 && text && *text)
                mTexts[key] = text;
        });
    }
    const char* operator[](AttribKey key) const { return mTexts[key]; }

private:
    const char* mTexts[kAttribKeyCount] = {};
};

// The attribute text when present and not empty.
const char* AttributeText(const XMLElement& element, const char* name)
{
    const char* text = nullptr;
    if (!element.GetAttribute(name, text) || !text || !*text)
        return nullptr;
    return text;
}

int ScreenAlignment(const char* text, const char* farWord)
{
    if (!text)
        return 1;
    if (std::strcmp(text, "center") == 0)
        return 0;
    return std::strcmp(text, farWord) == 0 ? 2 : 1;
}

int PivotAlignment(const char* text, const char* nearWord, const char* farWord)
{
    if (!text)
        return 0;
    if (std::strcmp(text, nearWord) == 0)
        return 1;
    return std::strcmp(text, farWord) == 0 ? 2 : 0;
}

// Whether the text starts a number at all (blanks and a sign may come
// first); text that does not counts as unreadable.
bool StartsNumber(const char* text)
{
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '+' || *text == '-')
        ++text;
    if (*text == '.')
        ++text;
    return std::isdigit(static_cast<unsigned char>(*text)) != 0;
}

float PivotPart(int alignment, float scale, float size)
{
    if (alignment == 1)
        return scale * 0.5f * size;
    if (alignment == 2)
        return scale * 0.5f * -size;
    return 0.0f;
}

// A decimal number of at most 15 significant digits, without exponent or
// blanks, read exactly: the digits and the power of ten are exact doubles,
// so one division rounds as the C library's correctly rounded reading does.
// False for any other text, which the C library then reads.
bool ReadPlainDecimal(const char* text, float& out)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* at = text;
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+')
        ++at;
    std::int64_t digits = 0;
    int count = 0;
    int fraction = -1;  // digits after the point, once there is one
    for (;; ++at) {
        if (*at >= '0' && *at <= '9') {
            if (++count > 15)
                return false;
            digits = digits * 10 + (*at - '0');
            if (fraction >= 0)
                ++fraction;
        } else if (*at == '.' && fraction < 0) {
            fraction = 0;
        } else {
            break;
        }
    }
    if (*at != '\0' || count == 0)
        return false;
    double value = static_cast<double>(digits);
    if (fraction > 0)
        value /= kPowersOfTen[fraction];
    out = static_cast<float>(negative ? -value : value);
    return true;
}

// The readers of one attribute's text (null when absent or empty).
bool ReadBool(const char* text, bool& out, bool defaultValue)
{
    // "1" and "0", as most files write them, without the spelled-out words.
    if (text && (text[0] == '1' || text[0] == '0') && text[1] == '\0') {
        out = text[0] == '1';
        return true;
    }
    return ParseBool(text, out, defaultValue);
}

bool ReadInt(const char* text, int& out, int defaultValue)
{
    if (!text || !StartsNumber(text)) {
        out = defaultValue;
        return false;
    }
    return ParseInt(text, out, defaultValue);
}

bool ReadFloat(const char* text, float& out, float defaultValue)
{
    if (text && ReadPlainDecimal(text, out))
        return true;
    if (!text || !StartsNumber(text) || !ParseFloat(text, out, defaultValue) || !std::isfinite(out)) {
        out = defaultValue;
        return false;
    }
    return true;
}

bool ReadString(const char* text, std::string& out)
{
    if (!text)
        return false;
    out = text;
    return true;
}

bool ReadMask(const char* text, int& out, int defaultValue)
{
    if (!text) {
        out = defaultValue;
        return false;
    }
    // Every character counts a bit from the right; only "1" sets it.
    unsigned int mask = 0;
    const std::size_t length = std::strlen(text);
    for (std::size_t bit = 0; bit < length && bit < 32; ++bit) {
        if (text[length - 1 - bit] == '1')
            mask |= 1u << bit;
    }
    out = static_cast<int>(mask);
    return true;
}

void ReadCommon(const AttribTexts& texts, sSceneNodeAttribs& out)
{
    float scale = 1.0f;
    ReadFloat(texts[kScale], scale, 1.0f);
    // Attribute names compare without letter case, so one name stands for
    // every spelling ("ScaleX", "scaleX", "scalex").
    ReadFloat(texts[kScaleX], out.mScaleX, scale);
    ReadFloat(texts[kScaleY], out.mScaleY, scale);
    ReadFloat(texts[kRotate], out.mRotation, 0.0f);
    ReadFloat(texts[kTransX], out.mTransX, 0.0f);
    ReadFloat(texts[kTransY], out.mTransY, 0.0f);
    ReadBool(texts[kFlipH], out.mFlipH, false);
    ReadBool(texts[kFlipV], out.mFlipV, false);
    ReadBool(texts[kDrawCenter], out.mDrawCenter, false);
    ReadBool(texts[kVisible], out.mVisible, true);
    ReadInt(texts[kCenterColor], out.mCenterColor, static_cast<int>(0xFF000000u));
    ReadInt(texts[kColor], out.mColor, static_cast<int>(0xFFFFFFFFu));
    ReadBool(texts[kDrawAbsolute], out.mDrawAbsolute, false);
    ReadBool(texts[kAbsoluteSize], out.mAbsoluteSize, false);
    ReadMask(texts[kGroup], out.mLayerMask, -1);
    out.mScreenAlign = ScreenAlignment(texts[kScreenAlign], "right");
    out.mScreenVAlign = ScreenAlignment(texts[kScreenVAlign], "bottom");
    ReadString(texts[kId], out.mId);
    ReadString(texts[kName], out.mName);
}

void ReadImage(const AttribTexts& texts, sSceneNodeAttribs& out)
{
    out.mAlign = PivotAlignment(texts[kAlign], "left", "right");
    out.mVAlign = PivotAlignment(texts[kVAlign], "top", "bottom");
    ReadBool(texts[kCell], out.mCell, false);
    ReadBool(texts[kRow], out.mRow, false);
    out.mColorGiven = ReadInt(texts[kColor], out.mColor, static_cast<int>(0xFFFFFFFFu));
    ReadBool(texts[kReversedAnim], out.mReversed, false);
    ReadBool(texts[kPaused], out.mPaused, false);
    ReadBool(texts[kFiltering], out.mFiltering, true);
    ReadBool(texts[kUseAlpha], out.mUseAlpha, true);
    ReadString(texts[kPath], out.mPath);
    ReadInt(texts[kStartFrame], out.mStartFrame, 0);
    ReadFloat(texts[kUPan], out.mUPan, 0.0f);
    ReadFloat(texts[kVPan], out.mVPan, 0.0f);
    ReadBool(texts[kBAdditive], out.mAdditive, false);
    bool additive = false;
    if (ReadBool(texts[kAdditive], additive, false))
        out.mAdditive = additive;
}

void ReadRect(const AttribTexts& texts, sSceneNodeAttribs& out)
{
    ReadFloat(texts[kWidth], out.mWidth, 1.0f);
    ReadFloat(texts[kHeight], out.mHeight, 1.0f);
}

}  // namespace

bool Scene::ReadBoolAttrib(const XMLElement& element, const char* name, bool& out, bool defaultValue)
{
    return ReadBool(AttributeText(element, name), out, defaultValue);
}

bool Scene::ReadIntAttrib(const XMLElement& element, const char* name, int& out, int defaultValue)
{
    return ReadInt(AttributeText(element, name), out, defaultValue);
}

bool Scene::ReadFloatAttrib(const XMLElement& element, const char* name, float& out, float defaultValue)
{
    return ReadFloat(AttributeText(element, name), out, defaultValue);
}

bool Scene::ReadStringAttrib(const XMLElement& element, const char* name, std::string& out)
{
    return ReadString(AttributeText(element, name), out);
}

bool Scene::ReadMaskAttrib(const XMLElement& element, const char* name, int& out, int defaultValue)
{
    return ReadMask(AttributeText(element, name), out, defaultValue);
}

void Scene::ReadCommonAttribs(const XMLElement& element, sSceneNodeAttribs& out)
{
    ReadCommon(AttribTexts(element), out);
}

void Scene::ReadImageAttribs(const XMLElement& element, sSceneNodeAttribs& out)
{
    const AttribTexts texts(element);
    ReadCommon(texts, out);
    ReadImage(texts, out);
}

void Scene::ReadRectAttribs(const XMLElement& element, sSceneNodeAttribs& out)
{
    const AttribTexts texts(element);
    ReadCommon(texts, out);
    ReadImage(texts, out);
    ReadRect(texts, out);
}

void Scene::ReadFrameAttribs(const XMLElement& element, sSceneNodeAttribs& out)
{
    const AttribTexts texts(element);
    ReadCommon(texts, out);
    ReadImage(texts, out);
    ReadRect(texts, out);
    ReadString(texts[kBorderIm], out.mBorderImage);
    ReadString(texts[kCornerIm], out.mCornerImage);
}

void Scene::ReadTextAttribs(const XMLElement& element, sSceneNodeAttribs& out)
{
    const AttribTexts texts(element);
    ReadCommon(texts, out);
    ReadImage(texts, out);
    ReadString(texts[kSText], out.mText);
    ReadString(texts[kSFont], out.mFont);
    ReadInt(texts[kWordWrap], out.mWordWrap, 0);
}

TesmiVector2 sSceneNodeAttribs::GetScreenOffset() const
{
    // Left and top, as most clips are, add nothing whatever the size.
    if (mScreenAlign == 1 && mScreenVAlign == 1)
        return TesmiVector2(0.0f, 0.0f);
    int width = 0;
    int height = 0;
    GetApplicationSize(width, height);
    const auto part = [](int alignment, int size) {
        if (alignment == 0)
            return static_cast<float>(size) * 0.5f;
        return alignment == 2 ? static_cast<float>(size) : 0.0f;
    };
    return TesmiVector2(part(mScreenAlign, width), part(mScreenVAlign, height));
}

TesmiVector2 sSceneNodeAttribs::GetPivotOffset(const Image* image) const
{
    if (!image)
        return TesmiVector2(0.0f, 0.0f);
    return GetPivotOffsetForSize(static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight()));
}

TesmiVector2 sSceneNodeAttribs::GetPivotOffsetForSize(float width, float height) const
{
    return TesmiVector2(PivotPart(mAlign, mScaleX, width), PivotPart(mVAlign, mScaleY, height));
}

void ApplyNodeTransform(const boost::shared_ptr<TTransform>& transform, const sSceneNodeAttribs& attribs)
{
    if (!transform)
        return;
    // Each setter rebuilds the local matrix and hands the world matrix on;
    // steps that would leave the components as they are to the bit (most
    // clips are neither flipped, scaled nor turned) are not taken.
    if (attribs.mFlipH || attribs.mFlipV)
        transform->ScaleByV(TesmiVector2(attribs.mFlipH ? -1.0f : 1.0f, attribs.mFlipV ? -1.0f : 1.0f));
    if (attribs.mScaleX != 1.0f || attribs.mScaleY != 1.0f)
        transform->ScaleByV(TesmiVector2(attribs.mScaleX, attribs.mScaleY));
    // Turning by zero wraps the angle: only a +0 angle is sure to stay.
    const float rotation = transform->GetRotation();
    if (attribs.mRotation != 0.0f || rotation != 0.0f || std::signbit(rotation))
        transform->RotateDegrees(attribs.mRotation);
    const TesmiVector2 offset = attribs.GetScreenOffset();
    TranslateUnlessUnchanged(*transform, TesmiVector2(attribs.mTransX + offset.x, attribs.mTransY + offset.y));
}

void TranslateUnlessUnchanged(TTransform& transform, const TesmiVector2& offset)
{
    // Adding a zero changes only a -0 (adding +0 makes it +0).
    const TesmiVector2 current = transform.GetTranslation();
    if (offset.x != 0.0f || offset.y != 0.0f || std::signbit(current.x) || std::signbit(current.y))
        transform.TranslateV(offset);
}

}  // namespace Tesmi
