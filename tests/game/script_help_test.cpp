// `help` in the command language: every command the game registers shows on
// one line with its usage and what it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/script/script.h"
#include "game/scenes/GameSetup.h"

TEST(ScriptHelp, EveryGameCommandHasAUsageAndASummary) {
    RegisterGameScript();
    const std::string help = engine::script::HelpText();
    std::istringstream lines(help);
    std::string line;
    size_t count = 0;
    while (std::getline(lines, line)) {
        ++count;
        // USAGE, at least two spaces, then what the command does.
        const size_t gap = line.find("  ");
        ASSERT_NE(gap, std::string::npos) << "no summary: " << line;
        EXPECT_NE(line.find_first_not_of(' ', gap), std::string::npos) << "no summary: " << line;
    }
    const auto names = engine::script::CommandNames();
    EXPECT_EQ(count, names.size()) << help;
    for (const std::string& name : names) {
        const std::string head = "\n" + name;
        EXPECT_TRUE(help.rfind(name, 0) == 0 || help.find(head + " ") != std::string::npos ||
                    help.find(head + "\n") != std::string::npos)
            << name << " is not listed:\n" << help;
    }
    for (const char* name : {"set-cell", "path", "state", "save", "set", "console", "help"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}
