// `coinstack author create|sheet|show`: tile layouts built by the level editor
// and stored as LevelScriptable records in the assets folder (--assets DIR,
// default the game's own).
//
//   create H V                         H tiles per row, V rows of inside tiles,
//                                      saved as the next record; prints its name
//   sheet --sheet-id ID --sheet-name NAME
//                                      the spreadsheet's layout (ReadGoogleSheet,
//                                      settings as in the game), saved as the next
//                                      record; prints its name
//   show N                             the record Level-N as rows of code names
//
// The level-editor object runs in a Runtime of its own with no scene: the sheet
// request is answered at a later frame, so frames are stepped until it is.
// Exit status: 0 done, 1 the record or the request failed (the log says why),
// 2 bad usage.
#include "app/author_cli.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "levels/LevelData.h"
#include "levels/LevelEditor.h"
#include "levels/ReadGoogleSheet.h"
#include "scenes/LevelsScene.h"

namespace {

const char* kUsage =
    "usage: coinstack author create H V [--assets DIR]\n"
    "       coinstack author sheet --sheet-id ID --sheet-name NAME [--assets DIR] [--data-dir DIR]\n"
    "       coinstack author show N [--assets DIR]\n"
    "Layouts are stored as LevelScriptable/Level-N.json in the assets folder (default: the game's own).\n"
    "The sheet's API key comes from COINSTACK_SHEETS_KEY or sheets.json in the data folder.\n";

int Usage(const std::string& why) {
    std::fprintf(stderr, "author: %s (see coinstack author --help)\n", why.c_str());
    return 2;
}

/// A whole number of 0 or more, or -1.
int Count(const std::string& s) {
    try {
        const int n = engine::script::ParseInt(s);
        return n >= 0 ? n : -1;
    } catch (const engine::script::Error&) {
        return -1;
    }
}

/// "LevelScriptable/Level-5" → "Level-5".
std::string RecordName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

int Save(LevelEditor* editor) {
    const std::string path = editor->SaveLevel();
    if (path.empty()) return 1;
    std::printf("%s\n", RecordName(path).c_str());
    return 0;
}

int Show(const std::string& number) {
    if (Count(number) < 1) return Usage("show needs a record number of 1 or more");
    const std::optional<LevelData> d = LevelData::Load(LevelData::kPrefix + number);
    if (!d) return 1;
    const std::vector<std::string> names = LevelData::SplitLayout(d->LevelCodeNames);
    const size_t h = static_cast<size_t>(d->HorizontalTileCount);
    for (size_t r = 0; h > 0 && r < static_cast<size_t>(d->VerticalTileCount); ++r) {
        std::string row;
        for (size_t c = 0; c < h && r * h + c < names.size(); ++c) row += (c ? " " : "") + names[r * h + c];
        std::printf("%s\n", row.c_str());
    }
    if (names.size() != h * static_cast<size_t>(d->VerticalTileCount))
        std::fprintf(stderr, "author: Level-%s has %zu code names for %d x %d tiles\n", number.c_str(), names.size(),
                     d->HorizontalTileCount, d->VerticalTileCount);
    return 0;
}

int Sheet(ReadGoogleSheet* sheet, LevelEditor* editor, engine::Runtime& rt) {
    if (!sheet->ReadSheet()) return 1;
    // The transfer gives up after its own timeout; the frames only hand its answer over.
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::seconds(30);
    bool said = false;
    while (sheet->pending() > 0 && std::chrono::steady_clock::now() < until) {
        rt.Frame(engine::script::kHeadlessFrameTime);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // A slow answer is not a hang: after a second, say what the wait is for.
        if (!said && std::chrono::steady_clock::now() - start >= std::chrono::seconds(1)) {
            std::fprintf(stderr, "author: waiting for the answer to the request of sheet \"%s\" (gives up after 30 s)\n",
                         sheet->SheetName.c_str());
            said = true;
        }
    }
    if (sheet->pending() > 0 || !editor->createdLevel()) return 1;  // logged with "ERROR: "
    return Save(editor);
}

}  // namespace

int RunAuthorCli(int argc, char** argv) {
    std::vector<std::string> words;
    std::string assets, dataDir, sheetId, sheetName;
    // argv[0] is "author".
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || !*argv[i + 1]) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--assets") {
            if (!value(assets)) return Usage("--assets needs a DIR");
            if (!std::filesystem::is_directory(assets)) return Usage("--assets: no such folder: " + assets);
        } else if (a == "--data-dir") {
            if (!value(dataDir)) return Usage("--data-dir needs a DIR");
        } else if (a == "--sheet-id") {
            if (!value(sheetId)) return Usage("--sheet-id needs an ID");
        } else if (a == "--sheet-name") {
            if (!value(sheetName)) return Usage("--sheet-name needs a NAME");
        } else if (a.rfind("--", 0) == 0) {
            return Usage("unknown option '" + a + "'");
        } else {
            words.push_back(a);
        }
    }
    if (words.empty()) return Usage("create, sheet or show?");
    const std::string& what = words[0];
    if (what == "create" && words.size() != 3) return Usage("create needs H and V");
    if (what == "create" && (Count(words[1]) < 0 || Count(words[2]) < 0))
        return Usage("create needs H and V, whole numbers of 0 or more");
    if (what == "sheet" && (words.size() != 1 || sheetId.empty() || sheetName.empty()))
        return Usage("sheet needs --sheet-id ID and --sheet-name NAME");
    if (what == "show" && words.size() != 2) return Usage("show needs a record number");
    if (what != "create" && what != "sheet" && what != "show") return Usage("unknown action '" + what + "'");

    engine::RuntimeOptions opts;
    opts.assetsDir = assets;
    opts.dataDir = dataDir;
    engine::Runtime rt(opts);
    if (what == "show") return Show(words[1]);

    engine::Object* obj = levels::BuildLevelEditor(true);
    auto* editor = obj->GetComponent<LevelEditor>();
    if (what == "create") {
        editor->HorizontalTileCount = Count(words[1]);
        editor->VerticalTileCount = Count(words[2]);
        editor->CreateLevel();
        return Save(editor);
    }
    auto* sheet = obj->GetComponent<ReadGoogleSheet>();
    sheet->SheetID = sheetId;
    sheet->SheetName = sheetName;
    return Sheet(sheet, editor, rt);
}
