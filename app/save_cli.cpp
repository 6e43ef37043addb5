// `coinstack save export|import`: the save file as JSON, and JSON back into
// the save file (see game/persistence/SaveTransfer.h).
#include "app/save_cli.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "persistence/SaveTransfer.h"

namespace {
// Turns the words after `save` into one call of save_transfer and its Result into output and an
// exit status. Options may stand anywhere, so the loop gathers the plain words first and the
// action is chosen only once all are read. A command line that fits no action ends in Usage with
// status 2, before any save is touched; both actions end in Finish.
const char* kUsage =
    "usage: coinstack save export [--data-dir DIR]\n"
    "       coinstack save import FILE [--data-dir DIR]   (FILE '-' reads standard input)\n";

/// One line on stderr, exit status 2.
int Usage(const std::string& why) {
    std::fprintf(stderr, "save: %s (see coinstack save --help)\n", why.c_str());
    return 2;
}

int Finish(const save_transfer::Result& r) {
    // Output and message go to different streams, so redirected output holds no messages; both may
    // be present.
    if (!r.output.empty()) std::fwrite(r.output.data(), 1, r.output.size(), stdout);
    if (!r.message.empty()) std::fprintf(stderr, "save: %s\n", r.message.c_str());
    return r.exitCode;
}
}  // namespace

int RunSaveCli(int argc, char** argv) {
    std::vector<std::string> words;
    std::string dataDir;
    // argv[0] is "save".
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data-dir") {
            // The next word is taken whatever it looks like: `--data-dir --help` names a folder.
            if (i + 1 >= argc) return Usage("--data-dir needs a folder");
            dataDir = argv[++i];
        } else if (a.rfind("--data-dir=", 0) == 0) {
            // The prefix is 11 characters long, so "--data-dir=/tmp/a" gives "/tmp/a".
            dataDir = a.substr(11);
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" has size 1 and so passes on to the words, where import reads it as
            // standard input.
            return Usage("unknown option '" + a + "'");
        } else {
            words.push_back(a);
        }
    }
    if (words.size() == 1 && words[0] == "export") return Finish(save_transfer::ExportSave(dataDir));
    if (words.size() == 2 && words[0] == "import") {
        std::string text;
        if (words[1] == "-") {
            text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        } else {
            std::ifstream in(words[1], std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "save: cannot open %s\n", words[1].c_str());
                return 2;
            }
            std::ostringstream ss;
            ss << in.rdbuf();
            text = ss.str();
        }
        return Finish(save_transfer::ImportSave(text, dataDir));
    }
    // Has to come first: the checks below read words[0].
    if (words.empty()) return Usage("export or import?");
    if (words[0] == "import" && words.size() == 1) return Usage("import needs a FILE ('-' reads standard input)");
    if (words[0] == "export" || words[0] == "import") return Usage("too many words after '" + words[0] + "'");
    return Usage("unknown action '" + words[0] + "'");
}
