// The shared `set` command of the script language: `set WHAT ARGS…`.
//
// Each subsystem adds its own options (`set tutorial done`, `set money 50`, …) with
// RegisterSetCommand; the command dispatches on its first word and lists the known
// options when it is given an unknown one.
#pragma once

#include <string>

#include "engine/script/script.h"

namespace scenes {

/// Adds (or replaces) `set <option> …`; the handler gets the words after the option.
/// `usage` may be given with or without the leading "set ".
void RegisterSetCommand(const std::string& option, engine::script::Command handler, const std::string& usage = "");

}  // namespace scenes
