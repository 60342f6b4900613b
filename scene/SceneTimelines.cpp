// The "Timelines" element of a scene file: the timelines of key frames and
// the named frames of the animation made by the enclosing "Animation".
#include <cstring>
#include <string>

#include <boost/pointer_cast.hpp>

#include "animation/TTimeAnimation.h"
#include "resources/XMLElement.h"
#include "resources/XMLParser.h"
#include "scene/Scene.h"

namespace Tesmi {

namespace {

// The type is tested along with the name because an end tag carries the same name as its start
// tag.
bool IsStart(const XMLElement& item, const char* name)
{
    return item.GetType() == XMLElement::TYPE_START && item.IsNamed(name);
}

bool IsEndOf(const XMLElement& item, const char* name)
{
    return item.GetType() == XMLElement::TYPE_END && item.IsNamed(name);
}

// Gives an empty pointer both for an empty clip and for a clip whose content is some other type,
// so callers need one test for the two cases.
boost::shared_ptr<TTimeAnimation> AnimationOf(const boost::shared_ptr<Clip>& clip)
{
    return clip ? boost::dynamic_pointer_cast<TTimeAnimation>(clip->GetContent()) : nullptr;
}

// Each axis falls back to 0 by itself, for "Scale" as well: a scale that names only x passes 0,
// not 1, as the default for y.
TesmiVector2 ReadPair(const XMLElement& element)
{
    TesmiVector2 pair;
    Scene::ReadFloatAttrib(element, "x", pair.x, 0.0f);
    Scene::ReadFloatAttrib(element, "y", pair.y, 0.0f);
    return pair;
}

// False for a name that is no command.
bool CommandOf(const std::string& name, eFrameCommand& out)
{
    static const struct {
        const char* name;
        eFrameCommand command;
    } kCommands[] = {{"play", kFramePlay},
                     {"stop", kFrameStop},
                     {"goto", kFrameGoto},
                     {"gotoandplay", kFrameGotoAndPlay},
                     {"gotoandstop", kFrameGotoAndStop}};
    // The whole name must match, case included, so "goto" is not taken for "gotoandplay". On a
    // miss the output is left untouched, and ParseNamedFrames relies on that to keep the earlier
    // command.
    for (const auto& entry : kCommands) {
        if (name == entry.name) {
            out = entry.command;
            return true;
        }
    }
    return false;
}

}  // namespace

// Returns before touching the reader unless the item is the start tag, since it is offered items
// of other names too. From there it pulls items from the shared mReader up to its own end tag, and
// the nested parsers do the same for theirs, so each call leaves the reader just past the element
// it was given.
void Scene::ParseTimelines(const XMLElement& item, const boost::shared_ptr<Clip>& parent)
{
    if (!IsStart(item, "Timelines"))
        return;
    XMLElement child;
    while (mReader->NextElement(child) && !IsEndOf(child, "Timelines")) {
        if (IsStart(child, "Timeline")) {
            sTimeline timeline;
            // The timeline is parsed before the animation is looked up, so its "Id" is checked and
            // its items are consumed even where no animation takes the result.
            ParseTimeline(child, timeline);
            // Only the clip of an "Animation" takes timelines.
            if (const auto animation = AnimationOf(parent))
                animation->AddTimeline(timeline);
        } else if (IsStart(child, "NamedFrames")) {
            ParseNamedFrames(child, parent);
        }
    }
}

// Keys are collected in file order and are not sorted by time here. The loop also ends when the
// reader has no further item, so a cut-off element yields the keys read so far.
void Scene::ParseTimeline(const XMLElement& item, sTimeline& timeline)
{
    std::string id;
    if (!ReadStringAttrib(item, "Id", id))
        RaiseError("The section 'Timeline' has no 'Id' attribute");
    XMLElement child;
    while (mReader->NextElement(child) && !IsEndOf(child, "Timeline")) {
        if (!IsStart(child, "KeyFrame"))
            continue;
        sTimelineKey key;
        ParseKeyFrame(child, key);
        timeline.Keys.push_back(key);
    }
    timeline.Id = id;
}

// A child written twice replaces the earlier value.
void Scene::ParseKeyFrame(const XMLElement& /*item*/, sTimelineKey& key)
{
    // Clears whatever the caller passed in, so a child that is absent leaves the default of
    // sTimelineKey rather than an old value.
    key = sTimelineKey();
    XMLElement child;
    while (mReader->NextElement(child) && !IsEndOf(child, "KeyFrame")) {
        // Skips the end tags of the children. Such a tag has the name of its start tag but no
        // attributes, so reading it would replace a value just read with the default.
        if (child.GetType() != XMLElement::TYPE_START)
            continue;
        if (child.IsNamed("Time")) {
            // The fallback is -1 rather than 0, which keeps a "Time" without a value apart from a
            // real time 0.
            ReadIntAttrib(child, "value", key.Time, -1);
        } else if (child.IsNamed("Position")) {
            key.Position = ReadPair(child);
        } else if (child.IsNamed("Scale")) {
            key.Scale = ReadPair(child);
        } else if (child.IsNamed("Pivot")) {
            key.Pivot = ReadPair(child);
        } else if (child.IsNamed("Rotation")) {
            float rotation = 0;
            ReadFloatAttrib(child, "value", rotation, 0.0f);
            key.Rotation = rotation;
        } else if (child.IsNamed("Show")) {
            ReadBoolAttrib(child, "value", key.Show, true);
        } else if (child.IsNamed("Opacity")) {
            // Opacity falls back to 1 where rotation falls back to 0. Both fields are assigned
            // only when their element occurs.
            float opacity = 1;
            ReadFloatAttrib(child, "value", opacity, 1.0f);
            key.Opacity = opacity;
        }
    }
}

// One record serves the whole element: what a "NamedFrame" leaves out keeps
// the value of the one before; the first starts at time 0 with "play".
void Scene::ParseNamedFrames(const XMLElement& /*item*/, const boost::shared_ptr<Clip>& clip)
{
    // Looked up once for the whole element. With no animation the loop still runs, to bring the
    // reader to the end tag.
    const boost::shared_ptr<TTimeAnimation> animation = AnimationOf(clip);
    sNamedFrame frame;
    XMLElement child;
    while (mReader->NextElement(child) && !IsEndOf(child, "NamedFrames")) {
        if (!IsStart(child, "NamedFrame"))
            continue;
        ReadStringAttrib(child, "Name", frame.Name);
        // Read into a local with its own default, and copied only when the read succeeds, so that
        // the default 0 can't overwrite the time carried over. With Time 10 on one frame and none
        // on the next, both get 10.
        int time = 0;
        if (ReadIntAttrib(child, "Time", time, 0))
            frame.Time = time;
        std::string command;
        // The result of CommandOf is not used: an unknown word after a "stop" frame leaves "stop"
        // in force, just as a missing attribute does.
        if (ReadStringAttrib(child, "Command", command))
            CommandOf(command, frame.Command);
        ReadStringAttrib(child, "CommandParams", frame.CommandParams);
        if (animation)
            animation->AddNamedFrame(frame);
    }
}

}  // namespace Tesmi
