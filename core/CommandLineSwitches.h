#pragma once
// Reading the application's command line: the arguments after the program
// name, the "/cutscene"-style options that name a thing to start with, and
// the split of an argument text into name=value switches.
#include <functional>
#include <string>

namespace Tesmi {

using SwitchHandler = std::function<void(const std::string& name, const std::string& value)>;

// The text after the program name and the blank that follows it. False when
// a quoted program name never closes or nothing follows the name.
bool ArgumentsAfterProgramName(const std::string& commandLine, std::string& arguments);

// When `text` contains `option`, `name` becomes the rest after the option and
// one separating character, lower-cased (empty when nothing follows), and the
// answer is true.
bool TakeNamedOption(const std::string& text, const std::string& option, std::string& name);

// Splits `text` into switches: blanks separate them outside double quotes,
// a closing quote also ends one, '=' starts the value. Each switch with a
// non-empty name is handed to `handler` in order.
void SplitSwitches(const std::string& text, const SwitchHandler& handler);

}  // namespace Tesmi
