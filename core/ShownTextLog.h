#pragma once
// Texts set to be shown to a player: hover and click texts, descriptions and
// messages, scene texts, search list lines and trophy names. The places that
// set them note each one here with the id it was looked up by, whether the
// text tables knew the id, and the thing whose words they are (an object's
// name, while an Owner scope lives). A listener (a test's walkthrough)
// checks them. Without a listener a note costs one atomic load.
#include <functional>
#include <string>

namespace Tesmi {
namespace ShownTextLog {

struct Shown {
    std::string id;      // the text id it was looked up by
    std::wstring text;   // what the player reads
    bool fromTable;      // false: the id is unknown and a code default or the id itself is shown
    std::string owner;   // the code name of the thing it describes; empty: none
};

using Listener = std::function<void(const Shown&)>;

// While one lives, the notes of its thread name `owner` as the thing the
// text describes. Scopes nest; the innermost names it.
class Owner {
public:
    explicit Owner(const std::string& owner);
    ~Owner();
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

private:
    std::string mOuter;
};

// The listener that hears every later note, from any thread (one at a time);
// an empty one stops listening.
void SetListener(Listener listener);
void Note(const std::string& id, const std::wstring& text, bool fromTable);

}  // namespace ShownTextLog
}  // namespace Tesmi
