// The hidden-matching level file: the root "HiddenMatchingElements" and, at
// any depth below it, one "Level" per stage with its "nr", "row" and "col".
#include <algorithm>
#include <memory>

#include <boost/lexical_cast.hpp>

#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/LevelReadError.h"
#include "resources/XMLParser.h"

namespace Tesmi {

// Indexed from 0, while the file counts its levels from 1. Being static, the entries are shared by
// all boards and outlive each of them.
HiddenMatchingLevel HiddenMatchingElements::sLevels[HiddenMatching::kStageCount];
// Set only once the entries have been read to the end without an error, so a failed read can be
// tried again.
bool HiddenMatchingElements::sLevelsRead = false;

namespace {

const char* const kRootName = "HiddenMatchingElements";
const char* const kLevelName = "Level";
const char* const kUnexpected = "unexpected element '%s'";

// Turns a null name into an empty one, since the result goes into a "%s" message.
const char* NameOf(const XMLElement& element)
{
    return element.GetName() != nullptr ? element.GetName() : "";
}

int RequiredInt(const XMLElement& element, const char* name, const char* missing)
{
    const char* text = nullptr;
    // The message is passed as an argument, not as the format, so a percent sign in it would do no
    // harm.
    if (!element.GetAttribute(name, text) || text == nullptr)
        RaiseLevelError("%s", missing);
    // The whole text must be a number: "5x" or "5 " makes lexical_cast throw.
    return boost::lexical_cast<int>(text);
}

// A board dimension: negative counts as 0; above the largest, whose button
// ids would reach those of the scene objects, the read fails.
int Dimension(const XMLElement& element, const char* name, const char* missing)
{
    const int value = RequiredInt(element, name, missing);
    if (value > HiddenMatching::kMaxDimension)
        RaiseLevelError("the attribute '%s' is out of range", name);
    return std::max(0, value);
}

bool IsSkipped(const XMLElement& element)
{
    return element.GetType() == 4 || element.GetType() == 5;
}

}  // namespace

bool HiddenMatchingElements::ReadLevels() { return ReadLevelsFrom(kLevelFile); }

// True only for the call that actually read the file. Once the levels are there it returns false
// without opening anything, so false does not have to mean a failure.
bool HiddenMatchingElements::ReadLevelsFrom(const std::string& path)
{
    if (sLevelsRead)
        return false;
    bool rooted = false;
    const bool read = ReadLevelCatching(path, [&] {
        const auto reader = std::make_shared<XMLParser>();
        if (!reader->OpenFile(path, 1, true))
            RaiseLevelError("the file cannot be opened");
        XMLElement element;
        while (!reader->HasError() && reader->NextElement(element)) {
            // Before the root only these skipped types may appear; anything else that is not a
            // start element fails the read.
            if (IsSkipped(element))
                continue;
            if (element.GetType() == XMLElement::TYPE_START) {
                if (!element.IsNamed(kRootName))
                    RaiseLevelError("expected the element 'HiddenMatchingElements' but found '%s'", NameOf(element));
                ReadLevelEntries(*reader, reader);
                // Reached only if the entries were read without an error. A file that ends before
                // any root raises nothing, and this flag is what makes the result false then.
                rooted = true;
                return;
            }
            RaiseLevelError(kUnexpected, NameOf(element));
        }
    });
    return read && rooted;
}

void HiddenMatchingElements::ReadLevelEntries(XMLParser& reader, const std::shared_ptr<XMLParser>& keepAlive)
{
    std::shared_ptr<XMLParser> hold = keepAlive;
    XMLElement element;
    while (!reader.HasError() && reader.NextElement(element)) {
        // End elements are passed over without counting depth, which is why a "Level" is accepted
        // at any nesting.
        if (element.GetType() != XMLElement::TYPE_START)
            continue;
        if (!element.IsNamed(kLevelName))
            RaiseLevelError(kUnexpected, NameOf(element));
        const int nr = RequiredInt(element, "nr", "the attribute 'nr' is missing");
        // Other numbers are skipped before "row" and "col" are looked at, so those may be missing
        // there. Number 1 fills entry 0, and a repeated number overwrites the earlier entry.
        if (nr != 1 && nr != 2)
            continue;
        HiddenMatchingLevel& level = sLevels[nr - 1];
        level.rows = Dimension(element, "row", "the attribute 'row' is missing");
        level.columns = Dimension(element, "col", "the attribute 'col' is missing");
    }
    // A reader that stopped on an error did not read the file completely.
    if (reader.HasError())
        RaiseLevelError("%s", reader.GetErrorText().c_str());
    sLevelsRead = true;
    hold.reset();
}

// Clamps the stage to the nearest entry, so -1 gives the first and anything past the end gives the
// last.
const HiddenMatchingLevel& HiddenMatchingElements::GetLevel(int stage)
{
    return sLevels[std::min(std::max(stage, 0), HiddenMatching::kStageCount - 1)];
}

// An entry out of range is ignored. sLevelsRead stays as it is, so a later first read of the file
// can overwrite what was set here.
void HiddenMatchingElements::SetLevel(int entry, const HiddenMatchingLevel& level)
{
    if (entry >= 0 && entry < HiddenMatching::kStageCount)
        sLevels[entry] = level;
}

// Clearing the flag as well lets the next ReadLevels open the file again.
void HiddenMatchingElements::ForgetLevels()
{
    for (HiddenMatchingLevel& level : sLevels)
        level = HiddenMatchingLevel();
    sLevelsRead = false;
}

}  // namespace Tesmi
