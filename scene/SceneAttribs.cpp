// Attribute readers of the scene file and the transform they give a clip.
#include "scene/SceneAttribs.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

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
    kValue,
    kAttribKeyCount
};

constexpr const char* kAttribNames[kAttribKeyCount] = {
    "scale", "ScaleX", "ScaleY", "rotate", "transx", "transy", "bFlipH", "bFlipV", "bDrawCenter", "visible",
    "CenterColor", "color", "drawAbsolute", "absoluteSize", "group", "ScreenAlign", "ScreenVAlign", "id", "name",
    "align", "valign", "cell", "row", "ReversedAnim", "Paused", "Filtering", "UseAlpha", "Path", "iStartFrame",
    "fUPan", "fVPan", "bAdditive", "Additive",
    "width", "height", "borderIm", "cornerIm",
    "sText", "sFont", "WordWrap",
    "value",
};

// Room for the longest known name: two 64-bit words.
constexpr std::size_t kLongestName = 16;

constexpr std::size_t NameLength(const char* name)
{
    std::size_t length = 0;
    while (name[length])
        ++length;
    return length;
}

constexpr bool NamesFit()
{
    for (const char* name : kAttribNames) {
        if (NameLength(name) == 0 || NameLength(name) > kLongestName)
            return false;
    }
    return true;
}
static_assert(NamesFit(), "a known attribute name is empty or longer than kLongestName");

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

// A name of up to 16 bytes as two little-endian words, zero-padded; the
// folded form has bit 5 set in each of its bytes.
struct NameWords {
    std::uint64_t mWords[2] = {};
    std::uint64_t mFolded[2] = {};
};

constexpr NameWords WordsOf(const char* name)
{
    NameWords words;
    for (std::size_t i = 0; name[i]; ++i) {
        const std::uint64_t byte = static_cast<unsigned char>(name[i]);
        words.mWords[i / 8] |= byte << (8 * (i % 8));
        words.mFolded[i / 8] |= (byte | 0x20u) << (8 * (i % 8));
    }
    return words;
}

// The slot of a name among 128, from its folded first word: the multiplier
// is picked so that no two known names share a slot (checked below), so a
// name is found or refused with one comparison.
constexpr std::uint64_t kSlotMultiplier = 0xfb5c9d5658f92debull;
constexpr unsigned kSlotBits = 7;

constexpr unsigned SlotOf(std::uint64_t foldedFirstWord)
{
    return static_cast<unsigned>((foldedFirstWord * kSlotMultiplier) >> (64 - kSlotBits));
}

struct AttribKeyTable {
    signed char mSlots[1u << kSlotBits] = {};
    NameWords mNames[kAttribKeyCount] = {};
    bool mPerfect = true;
};

constexpr AttribKeyTable MakeAttribKeyTable()
{
    AttribKeyTable table;
    for (signed char& slot : table.mSlots)
        slot = -1;
    for (int key = 0; key < kAttribKeyCount; ++key) {
        table.mNames[key] = WordsOf(kAttribNames[key]);
        const unsigned slot = SlotOf(table.mNames[key].mFolded[0]);
        if (table.mSlots[slot] >= 0)
            table.mPerfect = false;
        table.mSlots[slot] = static_cast<signed char>(key);
    }
    return table;
}

constexpr AttribKeyTable kAttribKeyTable = MakeAttribKeyTable();
static_assert(kAttribKeyTable.mPerfect, "two known attribute names share a slot: pick another multiplier");

// The key of the name; -1 for a name the readers do not take. The name's
// bytes are gathered into words (a longer name is no known one), then
// compared whole with the one known name of its slot, as written or folded.
int FindAttribKey(const char* name, bool caseInsensitive)
{
    std::uint64_t word0 = 0;
    std::uint64_t word1 = 0;
    std::size_t length = 0;
    for (; length < 8 && name[length]; ++length)
        word0 |= std::uint64_t{static_cast<unsigned char>(name[length])} << (8 * length);
    if (length == 8) {
        for (; length < kLongestName && name[length]; ++length)
            word1 |= std::uint64_t{static_cast<unsigned char>(name[length])} << (8 * (length - 8));
        if (length == kLongestName && name[length])
            return -1;
    }
    // Bit 5 in each byte of the name, none in the padding.
    constexpr std::uint64_t kAllFold = 0x2020202020202020ull;
    std::uint64_t folded0 = word0;
    std::uint64_t folded1 = word1;
    if (length >= 8) {
        folded0 |= kAllFold;
        if (length > 8)
            folded1 |= kAllFold >> (8 * (kLongestName - length));
    } else if (length > 0) {
        folded0 |= kAllFold >> (8 * (8 - length));
    }
    const int key = kAttribKeyTable.mSlots[SlotOf(folded0)];
    if (key < 0)
        return -1;
    const NameWords& known = kAttribKeyTable.mNames[key];
    if (caseInsensitive)
        return folded0 == known.mFolded[0] && folded1 == known.mFolded[1] ? key : -1;
    return word0 == known.mWords[0] && word1 == known.mWords[1] ? key : -1;
}

// The texts of an element's known attributes; null where an attribute is
// absent or empty. Names compare as the element compares them.
class AttribTexts {
public:
    explicit AttribTexts(const XMLElement& element)
    {
        const XMLElement::AttributeMap& attributes = element.GetAttributes();
        const bool caseInsensitive = attributes.IsCaseInsensitive();
        // Each name appears once, so the order the pairs come in decides nothing.
        attributes.ForEachUnordered([&](const char* name, const char* text) {
            const int key = FindAttribKey(name, caseInsensitive);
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
    // Unsigned, so that a long run of digits wraps harmlessly before it is
    // refused for its count.
    std::uint64_t digits = 0;
    const char* const whole = at;
    for (; *at >= '0' && *at <= '9'; ++at)
        digits = digits * 10 + static_cast<unsigned>(*at - '0');
    std::ptrdiff_t count = at - whole;
    std::ptrdiff_t fraction = 0;
    if (*at == '.') {
        const char* const part = ++at;
        for (; *at >= '0' && *at <= '9'; ++at)
            digits = digits * 10 + static_cast<unsigned>(*at - '0');
        fraction = at - part;
        count += fraction;
    }
    if (*at != '\0' || count == 0 || count > 15)
        return false;
    double value = static_cast<double>(digits);
    if (fraction > 0)
        value /= kPowersOfTen[fraction];
    out = static_cast<float>(negative ? -value : value);
    return true;
}

int HexDigit(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c |= 0x20u;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// An int whose text starts with a digit, read as ParseInt reads it: "0x"
// and hexadecimal digits up to the first other byte (eight digits wrap to
// the int's bit pattern), else decimal digits up to the first other byte,
// out of range giving the default and false.
bool ReadIntFromDigit(const char* text, int& out, int defaultValue)
{
    if (text[0] == '0' && text[1] == 'x') {
        unsigned int value = 0;
        for (const char* at = text + 2;; ++at) {
            const int digit = HexDigit(static_cast<unsigned char>(*at));
            if (digit < 0)
                break;
            value = value * 16u + static_cast<unsigned int>(digit);
        }
        out = static_cast<int>(value);
        return true;
    }
    std::int64_t value = 0;
    for (const char* at = text; *at >= '0' && *at <= '9'; ++at) {
        value = value * 10 + (*at - '0');
        if (value > std::numeric_limits<int>::max()) {
            out = defaultValue;
            return false;
        }
    }
    out = static_cast<int>(value);
    return true;
}

bool ReadIntText(const char* text, int& out, int defaultValue)
{
    if (*text >= '0' && *text <= '9')
        return ReadIntFromDigit(text, out, defaultValue);
    if (!StartsNumber(text)) {
        out = defaultValue;
        return false;
    }
    return ParseInt(text, out, defaultValue);
}

bool ReadFloatText(const char* text, float& out, float defaultValue)
{
    if (ReadPlainDecimal(text, out))
        return true;
    if (!StartsNumber(text) || !ParseFloat(text, out, defaultValue) || !std::isfinite(out)) {
        out = defaultValue;
        return false;
    }
    return true;
}

// The readers of one attribute's text (null when absent or empty). An
// absent attribute, the common case, costs a test and a store.
inline bool ReadBool(const char* text, bool& out, bool defaultValue)
{
    if (!text) {
        out = defaultValue;
        return false;
    }
    // "1" and "0", as most files write them, without the spelled-out words.
    if ((text[0] == '1' || text[0] == '0') && text[1] == '\0') {
        out = text[0] == '1';
        return true;
    }
    return ParseBool(text, out, defaultValue);
}

inline bool ReadInt(const char* text, int& out, int defaultValue)
{
    if (!text) {
        out = defaultValue;
        return false;
    }
    return ReadIntText(text, out, defaultValue);
}

inline bool ReadFloat(const char* text, float& out, float defaultValue)
{
    if (!text) {
        out = defaultValue;
        return false;
    }
    return ReadFloatText(text, out, defaultValue);
}

inline bool ReadString(const char* text, std::string& out)
{
    if (!text)
        return false;
    // Appending to an empty string takes a shorter path than replacing.
    if (out.empty())
        out.append(text);
    else
        out = text;
    return true;
}

// As ReadString, keeping a view of the text rather than a copy.
inline bool ReadView(const char* text, std::string_view& out)
{
    if (!text)
        return false;
    out = text;
    return true;
}

bool ReadMaskText(const char* text, int& out)
{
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

inline bool ReadMask(const char* text, int& out, int defaultValue)
{
    if (!text) {
        out = defaultValue;
        return false;
    }
    return ReadMaskText(text, out);
}

// Answers whether the colour read, which ReadImage reports.
bool ReadCommon(const AttribTexts& texts, sSceneNodeAttribs& out)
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
    ReadInt(texts[kCenterColor], out.mCenterColor, static_cast<int>(0xFF000000u));
    ReadBool(texts[kDrawAbsolute], out.mDrawAbsolute, false);
    ReadBool(texts[kAbsoluteSize], out.mAbsoluteSize, false);
    out.mScreenAlign = ScreenAlignment(texts[kScreenAlign], "right");
    out.mScreenVAlign = ScreenAlignment(texts[kScreenVAlign], "bottom");
    ReadView(texts[kId], out.mId);
    ReadBool(texts[kVisible], out.mVisible, true);
    const bool colorRead = ReadInt(texts[kColor], out.mColor, static_cast<int>(0xFFFFFFFFu));
    ReadMask(texts[kGroup], out.mLayerMask, -1);
    ReadView(texts[kName], out.mName);
    out.mValueText = texts[kValue];
    return colorRead;
}

// After ReadCommon, which has read the colour (`colorRead` its answer).
void ReadImage(const AttribTexts& texts, bool colorRead, sSceneNodeAttribs& out)
{
    out.mAlign = PivotAlignment(texts[kAlign], "left", "right");
    out.mVAlign = PivotAlignment(texts[kVAlign], "top", "bottom");
    out.mColorGiven = colorRead;
    ReadBool(texts[kCell], out.mCell, false);
    ReadBool(texts[kRow], out.mRow, false);
    ReadBool(texts[kReversedAnim], out.mReversed, false);
    ReadBool(texts[kPaused], out.mPaused, false);
    ReadBool(texts[kFiltering], out.mFiltering, true);
    ReadBool(texts[kUseAlpha], out.mUseAlpha, true);
    ReadView(texts[kPath], out.mPath);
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

bool Scene::ReadBoolText(const char* text, bool& out, bool defaultValue)
{
    return ReadBool(text, out, defaultValue);
}

bool Scene::ReadIntText(const char* text, int& out, int defaultValue)
{
    return ReadInt(text, out, defaultValue);
}

bool Scene::ReadFloatText(const char* text, float& out, float defaultValue)
{
    return ReadFloat(text, out, defaultValue);
}

bool Scene::ReadStringText(const char* text, std::string& out)
{
    return ReadString(text, out);
}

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
    ReadImage(texts, ReadCommon(texts, out), out);
}

void Scene::ReadRectAttribs(const XMLElement& element, sSceneNodeAttribs& out)
{
    const AttribTexts texts(element);
    ReadImage(texts, ReadCommon(texts, out), out);
    ReadRect(texts, out);
}

void Scene::ReadFrameAttribs(const XMLElement& element, sSceneNodeAttribs& out)
{
    const AttribTexts texts(element);
    ReadImage(texts, ReadCommon(texts, out), out);
    ReadRect(texts, out);
    ReadView(texts[kBorderIm], out.mBorderImage);
    ReadView(texts[kCornerIm], out.mCornerImage);
}

void Scene::ReadTextAttribs(const XMLElement& element, sSceneNodeAttribs& out)
{
    const AttribTexts texts(element);
    ReadImage(texts, ReadCommon(texts, out), out);
    ReadView(texts[kSText], out.mText);
    if (!ReadView(texts[kSFont], out.mFont) && out.mFont.empty())
        out.mFont = "FONT_DEFAULT";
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

void ApplyNodeTransform(TTransform& transform, const sSceneNodeAttribs& attribs)
{
    // Each setter rebuilds the local matrix and hands the world matrix on;
    // steps that would leave the components as they are to the bit (most
    // clips are neither flipped, scaled nor turned) are not taken.
    if (attribs.mFlipH || attribs.mFlipV)
        transform.ScaleByV(TesmiVector2(attribs.mFlipH ? -1.0f : 1.0f, attribs.mFlipV ? -1.0f : 1.0f));
    if (attribs.mScaleX != 1.0f || attribs.mScaleY != 1.0f)
        transform.ScaleByV(TesmiVector2(attribs.mScaleX, attribs.mScaleY));
    // Turning by zero wraps the angle: only a +0 angle is sure to stay.
    const float rotation = transform.GetRotation();
    if (attribs.mRotation != 0.0f || rotation != 0.0f || std::signbit(rotation))
        transform.RotateDegrees(attribs.mRotation);
    const TesmiVector2 offset = attribs.GetScreenOffset();
    TranslateUnlessUnchanged(transform, TesmiVector2(attribs.mTransX + offset.x, attribs.mTransY + offset.y));
}

void TranslateUnlessUnchanged(TTransform& transform, const TesmiVector2& offset)
{
    // Adding a zero changes only a -0 (adding +0 makes it +0).
    const TesmiVector2 current = transform.GetTranslation();
    if (offset.x != 0.0f || offset.y != 0.0f || std::signbit(current.x) || std::signbit(current.y))
        transform.TranslateV(offset);
}

}  // namespace Tesmi
