/*
 * Keeps a table of options and serves them all through one script command: registering an option
 * stores it and registers the command again with fresh usage text, and a call hands the words
 * after the first to that option's handler.
 */
#include "scenes/SetCommand.h"

#include <map>
#include <vector>

namespace scenes {

namespace {

struct Option {
    engine::script::Command handler;
    std::string usage;
};

// The map is created on first use, so registering works however early it is called.
std::map<std::string, Option>& Options() {
    static std::map<std::string, Option> options;
    return options;
}

// With options "money" (no usage given) and "sounds on|off" the result is "set: usage: set money …
// | sounds on|off", sorted by name because the map is.
std::string Usage() {
    std::string text = "set: usage: set";
    const char* sep = " ";
    for (const auto& [name, option] : Options()) {
        text += sep + (option.usage.empty() ? name + " …" : option.usage);
        sep = " | ";
    }
    return text;
}

void SetCommand(engine::script::Context& ctx, const std::vector<std::string>& args) {
    if (args.empty()) throw engine::script::Error(Usage());
    auto it = Options().find(args[0]);
    if (it == Options().end()) throw engine::script::Error("set: unknown option '" + args[0] + "'; " + Usage());
    it->second.handler(ctx, std::vector<std::string>(args.begin() + 1, args.end()));
}

}  // namespace

void RegisterSetCommand(const std::string& option, engine::script::Command handler, const std::string& usage) {
    // "set sounds on|off" is stored as "sounds on|off", since Usage writes the leading "set" once
    // for the whole list.
    const std::string shown = usage.rfind("set ", 0) == 0 ? usage.substr(4) : usage;
    Options()[option] = {std::move(handler), shown};
    // Runs after the table is updated so that the help includes the new option. The 12 is the
    // length of "set: usage: "; changing that prefix in Usage means changing this number too.
    engine::script::RegisterCommand("set", SetCommand, Usage().substr(12), "set one value at once (for testers)");
}

}  // namespace scenes
