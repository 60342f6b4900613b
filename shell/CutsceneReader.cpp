// The cutscene file reader: turns the XML of a cutscene into the frames, the
// default frame time and the skip ranges of the screen. Every failure is an
// error text raised to the top of the reading, which keeps what was complete.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include "core/DebugLog.h"
#include "core/StringUtils.h"
#include "graphics/Font.h"
#include "resources/ResourceManager.h"
#include "resources/XMLParser.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TRenderableString.h"
#include "scenegraph/TTransform.h"
#include "shell/Cutscene.h"

namespace Tesmi {

namespace {

// Carries a failure from any depth of the recursive reading up to PreLoadMap, which keeps its text
// as the last error. The reading methods therefore need no status for failures; a false from them
// means only that something was absent or did not match.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The exception copies the text, so the local buffer may go out of scope. Messages longer than
// 1023 characters are cut.
[[noreturn]] __attribute__((format(printf, 1, 2))) void Fail(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    throw ReadError(buffer);
}

// An element without a name gives an empty string, because a null must not reach the "%s" of Fail.
const char* NameOf(const XMLElement& element) { return element.GetName() ? element.GetName() : ""; }

bool IsBlank(const std::wstring& text) {
    for (const wchar_t c : text)
        if (c != L' ' && c != L'\t' && c != L'\r' && c != L'\n') return false;
    return true;
}

// The whole value converted, or the reading fails; a float must be finite.
template <class T>
bool Read(const XMLElement& element, const char* name, T& out) {
    // A missing attribute returns false and leaves `out` alone, which is how the defaults set in
    // the item structures survive.
    const char* text = nullptr;
    if (!element.GetAttribute(name, text)) return false;
    T value{};
    if (!boost::conversion::try_lexical_convert(text, value))
        Fail("Bad value '%s' of the attribute '%s' in '%s'", text, name, NameOf(element));
    // The conversion accepts "inf" and "nan" as floats. Either would spread through every time and
    // position computed from it, so both fail the reading.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) Fail("Bad value '%s' of the attribute '%s' in '%s'", text, name, NameOf(element));
    }
    out = value;
    return true;
}

bool ReadText(const XMLElement& element, const char* name, std::string& out) {
    return element.GetAttributeString(name, out);
}

// "true" and "false" exactly, else a strict bool ("0" or "1").
void ReadFlag(const XMLElement& element, const char* name, bool& out) {
    std::string text;
    if (!ReadText(element, name, text)) return;
    if (text == "true")
        out = true;
    else if (text == "false")
        out = false;
    else
        Read(element, name, out);
}

// "0x" and hexadecimal digits as a packed 0xAARRGGBB colour; false otherwise.
bool ReadColor(const XMLElement& element, Color& out, bool& present) {
    // `present` and the result differ for a malformed colour: present is true, the result false
    // and `out` untouched. "0x80FF0000" gives alpha 0x80 and full red.
    std::string text;
    present = ReadText(element, "color", text);
    int packed = 0;
    if (!present || text.compare(0, 2, "0x") != 0 || !ParseHex(text.c_str(), packed)) return false;
    out = Color::FromARGB(static_cast<std::uint32_t>(packed));
    return true;
}

Font* RequireFont(const std::string& id) { return gResourceManager ? gResourceManager->RequireFont(id) : nullptr; }

}  // namespace

// Recursive descent over a pull parser. Each method that reads an element's content must also
// consume that element's end tag and nothing beyond it, since the loops above take the next end
// tag they see as their own. Results go straight into the screen as they are completed, so
// whatever was stored before a failure remains.
class CutsceneReader {
public:
    CutsceneReader(Cutscene& screen, XMLParser& parser) : mScreen(screen), mParser(parser) {}

    // True when the root element was read to its end.
    bool ReadFile(const std::string& path) {
        if (!mParser.OpenFile(path, 1, true)) Fail("Cannot open the file '%s'", path.c_str());
        XMLElement element;
        while (mParser.NextElement(element)) {
            // Only blank text may come before the root; other text or any other kind of element
            // fails the reading.
            if (element.GetType() == XMLElement::TYPE_TEXT && IsBlank(element.GetValue())) continue;
            if (element.GetType() != XMLElement::TYPE_START) Fail("Unexpected section '%s'", NameOf(element));
            if (!element.IsNamed("cutscene"))
                Fail("Expected the section 'cutscene', found '%s'", NameOf(element));
            ReadSections();
            // Whatever follows the root's end tag is not read.
            return true;
        }
        // The input ended before any root element. No exception is raised here; PreLoadMap tells a
        // syntax error from an empty file by asking the parser.
        return false;
    }

private:
    // The next element; the input ending inside an element fails the reading.
    void Next(XMLElement& element) {
        if (mParser.NextElement(element)) return;
        FailAtEnd();
    }

    // The reading stopped short: a syntax error (a file cut short among
    // them) with its line, else the end of the text.
    [[noreturn]] void FailAtEnd() {
        if (mParser.HasError()) Fail("%s on Line %d", mParser.GetErrorText().c_str(), mParser.GetCurrentLineNum());
        Fail("Unexpected end of the file");
    }

    void ReadSections() {
        XMLElement element;
        for (;;) {
            Next(element);
            if (element.GetType() == XMLElement::TYPE_END) return;
            // Inside the root, text and other elements that are not tags are skipped, unlike at
            // the top of the file.
            if (element.GetType() != XMLElement::TYPE_START) continue;
            if (element.IsNamed("defaults")) {
                // A new "defaults" section replaces the earlier one whole. Frames copy the default
                // time when they are read, so it affects only the frames and clips that come after
                // it in the file.
                mScreen.mDefaults = Cutscene::Frame();
                Read(element, "frameTime", mScreen.mDefaults.time);
                ReadItems(mScreen.mDefaults, nullptr, 0);
            } else if (element.IsNamed("frame")) {
                Cutscene::Frame frame;
                frame.time = mScreen.mDefaults.time;
                Read(element, "time", frame.time);
                ReadItems(frame, nullptr, 0);
                // Stored only once its items are read to the end, so a failure inside a frame
                // drops that frame but keeps the ones before it. The copy shares the items through
                // their pointers.
                mScreen.mFrames.push_back(frame);
            } else if (element.IsNamed("skipRanges")) {
                ReadSkipRanges();
            } else {
                Fail("Unexpected section '%s'", NameOf(element));
            }
        }
    }

    void ReadSkipRanges() {
        XMLElement element;
        for (;;) {
            Next(element);
            if (element.GetType() == XMLElement::TYPE_END) return;
            if (element.GetType() != XMLElement::TYPE_START) continue;
            if (!element.IsNamed("skipRange")) Fail("Unexpected section '%s'", NameOf(element));
            Cutscene::SkipRange range;
            // Both ends are required, as the zero defaults of a range would otherwise pass for
            // real times.
            if (!Read(element, "begTime", range.begTime)) Fail("The attribute 'begTime' is missing");
            if (!Read(element, "endTime", range.endTime)) Fail("The attribute 'endTime' is missing");
            mScreen.mSkipRanges.push_back(range);
            // Takes the range's own end tag. Left in the input, it would be read by this loop as
            // the end of "skipRanges" and the remaining ranges would be lost to the caller.
            if (!mParser.SkipToEndOf("skipRange")) FailAtEnd();
        }
    }

    // The items of a frame, of the defaults or of a clip (then `clip` is set)
    // up to the container's end tag.
    void ReadItems(Cutscene::Frame& frame, Cutscene::ClipCutscene* clip, int depth) {
        XMLElement element;
        for (;;) {
            Next(element);
            // Every child below has consumed its own end tag, so this one belongs to the
            // container.
            if (element.GetType() == XMLElement::TYPE_END) return;
            if (element.GetType() != XMLElement::TYPE_START) continue;
            boost::shared_ptr<Cutscene::FrameBase> item;
            if (element.IsNamed("clip")) {
                // A frame starts at depth 0, so 32 clips may be nested and the 33rd fails. The
                // limit bounds the recursion here and also in StartFrame and DrawFrame, which
                // descend the same tree.
                if (depth >= Cutscene::kMaxClipDepth)
                    Fail("Clips nested too deeply (over %d)", Cutscene::kMaxClipDepth);
                const auto inner = boost::make_shared<Cutscene::ClipCutscene>();
                // A clip inherits a `time` from both of its bases. ReadCommon then overwrites only
                // the one of FrameBase.
                inner->FrameBase::time = inner->Frame::time = mScreen.mDefaults.time;
                ReadCommon(element, *inner);
                // The clip is passed twice: as the frame that receives the items and as the item
                // that receives "move", "zoom" and "rotate" tags placed directly inside it.
                ReadItems(*inner, inner.get(), depth + 1);
                frame.items.push_back(inner);
                // ReadItems has already taken the clip's end tag; going on to ReadItemChildren
                // would eat into the surrounding container.
                continue;
            }
            if (element.IsNamed("text")) {
                const auto text = boost::make_shared<Cutscene::FrameText>();
                ReadTextItem(element, *text);
                ReadItemChildren(*text);
                // Both lists share one object: `texts` serves the fades and the drawing, `items`
                // the movements.
                frame.texts.push_back(text);
                frame.items.push_back(text);
                continue;
            } else if (element.IsNamed("image") || element.IsNamed("Image") || element.IsNamed("ImageEx")) {
                const auto image = boost::make_shared<Cutscene::FrameImage>();
                ReadImage(element, *image);
                item = image;
            } else if (element.IsNamed("focus")) {
                const auto focus = boost::make_shared<Cutscene::FrameImage>();
                ReadFocus(element, *focus);
                item = focus;
            } else if (element.IsNamed("sound") || element.IsNamed("Sound")) {
                const auto sound = boost::make_shared<Cutscene::FrameSound>();
                ReadSound(element, *sound);
                item = sound;
            } else if (clip && ReadMovement(element, *clip)) {
                continue;
            } else {
                Fail("Unexpected section '%s'", NameOf(element));
            }
            // Reads the movements of an image, focus or sound item and takes its end tag, even
            // when it has no children.
            ReadItemChildren(*item);
            frame.items.push_back(item);
        }
    }

    // "move", "zoom" and "rotate" up to the item's end tag.
    void ReadItemChildren(Cutscene::FrameBase& item) {
        XMLElement element;
        for (;;) {
            Next(element);
            if (element.GetType() == XMLElement::TYPE_END) return;
            if (element.GetType() != XMLElement::TYPE_START) continue;
            if (!ReadMovement(element, item)) Fail("Unexpected section '%s'", NameOf(element));
        }
    }

    // False when the element is none of "move", "zoom" and "rotate".
    bool ReadMovement(const XMLElement& element, Cutscene::FrameBase& item) {
        // Attributes left out keep the structure's defaults: a move with only a speed runs for 1
        // second without delay, acceleration or slow-down.
        if (element.IsNamed("move")) {
            Cutscene::ImageMove move;
            Read(element, "speedX", move.speedX);
            Read(element, "speedY", move.speedY);
            Read(element, "delay", move.delay);
            Read(element, "time", move.time);
            Read(element, "accelTime", move.accelTime);
            Read(element, "slowdownTime", move.slowdownTime);
            item.moves.push_back(move);
        } else if (element.IsNamed("zoom")) {
            Cutscene::ImageZoom zoom;
            float scale = 1;
            Read(element, "scale", scale);
            // The file gives one scale for both axes, and it is an absolute target, not a factor
            // on the current scale.
            zoom.x = zoom.y = scale;
            Read(element, "delay", zoom.delay);
            Read(element, "time", zoom.time);
            item.zooms.push_back(zoom);
        } else if (element.IsNamed("rotate")) {
            Cutscene::ImageRotate rotate;
            Read(element, "angle", rotate.angle);
            Read(element, "delay", rotate.delay);
            Read(element, "time", rotate.time);
            item.rotations.push_back(rotate);
        } else {
            return false;
        }
        // These carry no children: the one element after them is their end tag.
        XMLElement end;
        // Exactly one element is taken, so the tag must be empty. A child would be consumed in
        // place of the end tag, which would then close the surrounding item early.
        Next(end);
        return true;
    }

    // Images and focus items lie at the centre of the game area unless placed.
    void PlaceAtCentre(Cutscene::FrameBase& item) const {
        // Must run before the position attributes are read, since those overwrite it. A game area
        // of 1024 by 768 gives 512 and 384.
        item.x = static_cast<float>(mScreen.GetGameWidth()) / 2;
        item.y = static_cast<float>(mScreen.GetGameHeight()) / 2;
    }

    // Attributes are read in order of rising priority: "Path" wins over "name", "transx" over
    // "positionX", and "scaleX" over "scale". A scale of 2 with a scaleX of 3 ends as 3 by 2.
    void ReadCommon(const XMLElement& element, Cutscene::FrameBase& item) {
        ReadText(element, "name", item.name);
        ReadText(element, "Path", item.name);
        Read(element, "positionX", item.x);
        Read(element, "transx", item.x);
        Read(element, "positionY", item.y);
        Read(element, "transy", item.y);
        float scale = 1;
        if (Read(element, "scale", scale)) item.scaleX = item.scaleY = scale;
        Read(element, "scaleX", item.scaleX);
        Read(element, "scaleY", item.scaleY);
        float rotation = 0;
        Read(element, "rotate", rotation);
        // Flips are whole numbers and only 1 flips; a word such as "true" fails the reading.
        int flipV = 0, flipH = 0;
        Read(element, "bFlipV", flipV);
        Read(element, "bFlipH", flipH);
        Read(element, "delay", item.delay);
        Read(element, "time", item.time);
        Read(element, "fadeOutTime", item.fadeOutTime);
        Read(element, "fadeInTime", item.fadeInTime);
        float fadingTime = 0;
        // One fading time replaces both separate fades, even when they are given too.
        if (Read(element, "fadingTime", fadingTime)) item.fadeInTime = item.fadeOutTime = fadingTime;
        Read(element, "startAnimTime", item.startAnimTime);
        Read(element, "stopAnimTime", item.stopAnimTime);

        // Built last, when all values are final. The flip negates only the transform's scale;
        // `scaleX` and `scaleY` keep their sign, and ReadImage uses them for its alignment shift.
        item.transform = boost::make_shared<TTransform>();
        item.transform->SetScale(flipH == 1 ? -item.scaleX : item.scaleX, flipV == 1 ? -item.scaleY : item.scaleY);
        item.transform->SetRotationDegrees(rotation);
        item.transform->SetTranslation(item.x, item.y);
    }

    void ReadTextItem(const XMLElement& element, Cutscene::FrameText& text) {
        // Used unless a "font" attribute replaces it below.
        text.font = RequireFont("FONT_DEFAULT");
        ReadCommon(element, text);
        std::string value;
        if (ReadText(element, "justification", value)) {
            // -1 is left, 1 is right, and any other word, a misspelt one included, gives 0.
            if (value == "RIGHT" || value == "right" || value == "Right")
                text.justification = 1;
            else if (value == "LEFT" || value == "left" || value == "Left")
                text.justification = -1;
            else
                text.justification = 0;
        }
        Read(element, "wordWrap", text.wordWrap);
        // Only the exact word "true" turns it on; "1" turns it off without failing the reading.
        if (ReadText(element, "darkBackground", value)) text.darkBackground = value == "true";
        bool hasColor = false;
        // The result is ignored on purpose of the default: a missing or malformed colour leaves
        // the text's colour as it was.
        ReadColor(element, text.color, hasColor);
        if (ReadText(element, "font", value)) text.font = RequireFont(value);
        Read(element, "delay", text.delay);
        Read(element, "time", text.time);
        // NextFrame uses `fadingTime` for both fades of a text; the separate fade times are only
        // kept in step with it.
        if (Read(element, "fadingTime", text.fadingTime)) text.fadeInTime = text.fadeOutTime = text.fadingTime;
        std::string id;
        ReadText(element, "sText", id);
        // The marker is dropped only when something follows it: "L#INTRO" becomes "INTRO", while
        // "L#" alone stays as it is.
        if (id.size() > 2 && id.compare(0, 2, "L#") == 0) id.erase(0, 2);

        text.text = boost::make_shared<TRenderableString>(id, text.font);
        text.text->SetAlignment(text.justification);
        // The wrap width becomes the width of the layout box, half of which DrawFrame uses to
        // centre the text.
        text.text->SetWidth(static_cast<float>(text.wordWrap));
        text.text->SetTextColorRGBA(text.color.mRed, text.color.mGreen, text.color.mBlue, text.color.mAlpha);
    }

    void ReadImage(const XMLElement& element, Cutscene::FrameImage& image) {
        PlaceAtCentre(image);
        ReadCommon(element, image);
        bool hasColor = false;
        Color color;
        // A colour that is present but malformed becomes 0 and is still applied at the end; a
        // missing one is not applied at all.
        if (!ReadColor(element, color, hasColor)) color = Color::FromARGB(0);
        int filtering = 1;
        // Remembered so that a picture without the attribute keeps its own filtering.
        const bool hasFiltering = Read(element, "Filtering", filtering);
        std::string value;
        int align = 0, valign = 0;
        if (ReadText(element, "align", value)) align = value == "left" ? 1 : value == "right" ? 2 : 0;
        if (ReadText(element, "valign", value)) valign = value == "top" ? 1 : value == "bottom" ? 2 : 0;
        bool additive = false;
        // Read as a strict bool, so only "0" and "1" pass; unlike the flags of a sound, "true"
        // fails the reading.
        Read(element, "additive", additive);

        try {
            // The item's name, from "name" or "Path", is also the key of the picture. Without a
            // resource manager the renderable is made with a null picture.
            Image* picture = gResourceManager ? gResourceManager->GetImage(image.name) : nullptr;
            image.image = boost::make_shared<TImageExRenderable>(picture);
        } catch (const std::exception&) {
            // Any exception of the loading is turned into a reading failure that names the
            // picture, so one missing picture stops the whole reading.
            Fail("Cannot load the image '%s'", image.name.c_str());
        }
        if (hasFiltering) image.image->SetFiltering(filtering == 1);
        if (additive) image.image->SetBlendMode(1);
        // Half of the scaled cell: a cell 200 wide at a scale of 0.5 gives 50, so "left" shifts
        // the picture 50 to the right and "right" 50 to the left. It must follow ReadCommon, which
        // makes the transform and sets the scale.
        const float halfWidth = static_cast<float>(image.image->GetCellWidth()) * 0.5f * image.scaleX;
        const float halfHeight = static_cast<float>(image.image->GetCellHeight()) * 0.5f * image.scaleY;
        if (align == 1) image.transform->Translate(halfWidth, 0);
        if (align == 2) image.transform->Translate(-halfWidth, 0);
        if (valign == 1) image.transform->Translate(0, halfHeight);
        if (valign == 2) image.transform->Translate(0, -halfHeight);
        if (hasColor) image.image->SetImageColor(color);
    }

    void ReadFocus(const XMLElement& element, Cutscene::FrameImage& focus) {
        // ReadCommon is not used here, so a focus item has no transform, and StartFrame has to
        // check for that.
        focus.focus = true;
        PlaceAtCentre(focus);
        Read(element, "positionX", focus.x);
        Read(element, "positionY", focus.y);
        Read(element, "delay", focus.delay);
        Read(element, "time", focus.time);
        // Read through a wider type, because a direct conversion to unsigned char would take a
        // single character, turning "7" into 55. The value should lie between 0 and 255, as only
        // the low eight bits are kept.
        unsigned alpha = focus.alpha;
        if (Read(element, "alpha", alpha)) focus.alpha = static_cast<unsigned char>(alpha);
        Read(element, "fadeInTime", focus.fadeInTime);
    }

    void ReadSound(const XMLElement& element, Cutscene::FrameSound& sound) {
        // The delay and time read here become the start and the duration argument of the sound
        // that StartFrame schedules.
        ReadCommon(element, sound);
        ReadText(element, "id", sound.id);
        ReadFlag(element, "looping", sound.looping);
        ReadFlag(element, "fadeout", sound.fadeout);
        Read(element, "balance", sound.balance);
        Read(element, "volume", sound.volume);
    }

    Cutscene& mScreen;
    XMLParser& mParser;
};

// Frames and skip ranges are added to those already held, not replaced, so a second call on the
// same screen would append to the first.
bool Cutscene::PreLoadMap() {
    mParser = boost::make_shared<XMLParser>();
    mLastError.clear();
    bool read = false;
    try {
        read = CutsceneReader(*this, *mParser).ReadFile(mCutsceneFile);
        // A false without an exception means that no root was found. The error text must be taken
        // here, while the parser still exists.
        if (!read) mLastError = mParser->HasError() ? mParser->GetErrorText() + StrFormat(" on Line %d", mParser->GetCurrentLineNum()) : "No section 'cutscene'";
    } catch (const std::exception& error) {
        // Catches ReadError as well as library exceptions, such as a failed allocation, so none of
        // them leaves this method.
        mLastError = error.what();
    } catch (...) {
        mLastError = "Unknown error";
    }
    mParser.reset();
    if (!read) {
        const std::string line = "The cutscene file " + mCutsceneFile + " cannot be read: " + mLastError;
        WriteLogLine(kLogWarning, line.c_str());
    }
    return read;
}

}  // namespace Tesmi
