// Script command and dump keys of the levels' debug objects, the remote level
// order and the debug console.
//
//   console LINE…            a line entered into the debug console
//   editor create H V        LevelEditor: H tiles per row, V rows of inside tiles
//   editor tile R C CODE     the tile at row R, column C of the layout built last
//                            (the editor's or the level's) takes the code name CODE
//   editor save              LevelEditor::SaveLevel: a new LevelScriptable record
//   editor override          LevelGenerator::OverrideLevel: over the level's record
//   editor sheet [ID NAME]   ReadGoogleSheet::ReadSheet (answered at a later frame)
// The editor commands need the level-editor object (--level-editor).
// Dump: "debugObjects" (which of the three debug objects are shown),
//       "remoteConfig" {active, levelOrder, savedLevelOrder, nextSceneTriggered},
//       "console" {open, lines}, "levelEditor" (LevelsScene.h).
#include <string>
#include <vector>

#include "devtools/IngameDebugConsole.h"
#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "levels/LevelEditor.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelManager.h"
#include "levels/ReadGoogleSheet.h"
#include "levels/RemoteConfigController.h"
#include "levels/TileLayout.h"
#include "levels/Tiles.h"
#include "persistence/LiveRecord.h"
#include "scenes/LevelsScene.h"
#include "scenes/LevelsTemplates.h"

namespace levels {

namespace {

namespace script = engine::script;

// Null, destroyed and inactive all count as not shown, so LevelManager's links can be passed in
// even when they were never set. An active object under an inactive parent is not shown either.
bool Shown(const engine::Object* o) { return o && !o->IsDestroyed() && o->activeInHierarchy(); }

// Finds the editor object whether active or not, and only if it carries a LevelEditor; callers may
// therefore use that component without a null check.
engine::Object* EditorObject() {
    for (engine::Object* o : engine::Runtime::Current().objects())
        if (!o->IsDestroyed() && o->name() == kLevelEditorName && o->GetComponent<LevelEditor>()) return o;
    return nullptr;
}

// The gate for the `editor` commands: a missing object and an inactive one give the same error.
// The dump calls EditorObject instead, so that it can report an inactive editor.
engine::Object* ActiveEditorObject() {
    engine::Object* o = EditorObject();
    if (!o || !o->activeInHierarchy())
        throw script::Error("editor: the level editor is off (start the game with --level-editor)");
    return o;
}

// A layout pointer can be null (nothing built yet) or point to a destroyed object; both mean there
// is no layout to read.
bool Built(const engine::Object* layout) { return layout && !layout->IsDestroyed(); }

nlohmann::json LayoutJson(const engine::Object* layout) {
    return Built(layout) ? nlohmann::json(tile_layout::LayoutString(layout)) : nlohmann::json(nullptr);
}

// args[0] is the word "tile" itself, so R, C and CODE make four arguments.
void Tile(engine::Object* obj, const std::vector<std::string>& args) {
    if (args.size() != 4) throw script::Error("usage: editor tile R C CODE");
    const int r = script::ParseInt(args[1]);
    const int c = script::ParseInt(args[2]);
    // The layout built last: the editor's own, or the one generated for the level.
    auto* editor = obj->GetComponent<LevelEditor>();
    auto* generator = obj->GetComponent<LevelGenerator>();
    // Start with the editor's own layout and its row width; the generator's replaces both below if
    // it is the newer one.
    engine::Object* layout = editor ? editor->createdLevel() : nullptr;
    int h = editor ? editor->HorizontalTileCount : 0;
    engine::Object* generated = generator ? generator->createdLevel() : nullptr;
    // Object ids stand in for build order: the higher id is taken as the later layout. With the
    // editor's at 40 and the generator's at 75, the generator's is edited; if only one of them
    // exists, that one is used.
    if (Built(generated) && (!Built(layout) || generated->id() > layout->id())) {
        layout = generated;
        // Without LevelData the width is 0, which the bounds check below turns into an error.
        h = generator->LevelData ? generator->LevelData->HorizontalTileCount : 0;
    }
    if (!Built(layout)) throw script::Error("editor tile: no layout is shown (editor create H V first)");
    const int count = tile_layout::TileCount(layout);
    // Rows are derived from the tiles present, not from a stored count: 12 tiles at width 4 give 3
    // rows. A width of 0 gives 0 rows instead of a division by zero.
    const int rows = h > 0 ? count / h : 0;
    // The column needs its own check: at width 4, tile 0,4 would otherwise become child 4, which
    // is the first tile of row 1.
    if (r < 0 || c < 0 || c >= h || r >= rows)
        throw script::Error("editor tile: no tile " + args[1] + "," + args[2] + " in a layout of " +
                            std::to_string(h) + " x " + std::to_string(rows));
    // Children are addressed row by row: at width 4, tile 1,2 is child 1 * 4 + 2 = 6. Adding other
    // children to the layout or reordering them would break this lookup.
    Tiles* tile = layout->transform()->GetChild(r * h + c)->gameObject()->GetComponent<Tiles>();
    std::string error;
    if (!tile || !tile->SetTileByCodeName(args[3], &error)) throw script::Error("editor tile: " + error);
}

/// The `levelEditor` dump key.
void DumpLevelEditor(nlohmann::json& state) {
    // Null for the whole key means the scene has no editor object; an editor that is merely off
    // still gives an object, with active false.
    engine::Object* obj = EditorObject();
    if (!obj) {
        state["levelEditor"] = nullptr;
        return;
    }
    nlohmann::json j{{"active", obj->activeInHierarchy()}};
    auto* editor = obj->GetComponent<LevelEditor>();
    // No null check on the editor, because EditorObject only returns objects that have one. The
    // sizes are dumped only together with a living layout.
    j["editor"] = Built(editor->createdLevel())
                      ? nlohmann::json{{"h", editor->HorizontalTileCount},
                                       {"v", editor->VerticalTileCount},
                                       {"layout", LayoutJson(editor->createdLevel())}}
                      : nlohmann::json(nullptr);
    auto* generator = obj->GetComponent<LevelGenerator>();
    j["generator"] = nullptr;
    // Depends on the record path, not on the layout: once a record is known the entry appears,
    // with a null layout if none stands and sizes of 0 without LevelData.
    if (generator && !generator->recordPath().empty()) {
        j["generator"] = {{"record", generator->recordPath()},
                          {"h", generator->LevelData ? generator->LevelData->HorizontalTileCount : 0},
                          {"v", generator->LevelData ? generator->LevelData->VerticalTileCount : 0},
                          {"layout", LayoutJson(generator->createdLevel())}};
    }
    auto* sheet = obj->GetComponent<ReadGoogleSheet>();
    // A sheet request is answered at a later frame, so a script has to let frames pass before it
    // looks for the result here.
    j["sheetData"] = sheet ? sheet->SheetData : "";
    j["pending"] = sheet ? sheet->pending() : 0;
    state["levelEditor"] = j;
}

}  // namespace

// `remoteConfig` and `levelEditor` are written on every call, while `debugObjects` and `console`
// are left out when their instance is missing.
void DumpLevelsState(nlohmann::json& state) {
    if (LevelManager* l = LevelManager::Instance)
        state["debugObjects"] = {{"AdvancedFPSControllerGO", Shown(l->AdvancedFPSControllerGO)},
                                 {"IngameDebugConsoleGO", Shown(l->IngameDebugConsoleGO)},
                                 {"SettingsButtonGO", Shown(l->SettingsButtonGO)}};
    nlohmann::json remote = nullptr;
    if (RemoteConfigController* c = RemoteConfigController::Instance) {
        // Both branches give the same four keys, so a reader needs no special case for a scene
        // without the controller.
        remote = {{"active", c->IsRemoveConfigActive},
                  {"levelOrder", nullptr},
                  {"savedLevelOrder", nullptr},
                  {"nextSceneTriggered", c->_nextSceneTriggered}};
        // Stays null until the controller holds an order.
        if (c->RemoteConfigData.CurrentLevelOrder) remote["levelOrder"] = *c->RemoteConfigData.CurrentLevelOrder;
    } else {
        remote = {{"active", false}, {"levelOrder", nullptr}, {"savedLevelOrder", nullptr}, {"nextSceneTriggered", false}};
    }
    // Read from the save record, not the controller, so a saved order shows even where no
    // controller exists. It has to come after the branches above, which assign the whole object.
    if (const SettingsData* s = live_record::Settings(); s && s->RemoteLevelOrder)
        remote["savedLevelOrder"] = *s->RemoteLevelOrder;
    state["remoteConfig"] = remote;
    if (IngameDebugConsole* c = IngameDebugConsole::Instance)
        state["console"] = {{"open", c->IsOpen()},
                            {"lines", std::vector<std::string>(c->LogLines.begin(), c->LogLines.end())}};
    DumpLevelEditor(state);
}

void RegisterLevelsScript() {
    script::RegisterDump(DumpLevelsState);
    script::RegisterCommand(
        "console",
        [](script::Context&, const std::vector<std::string>& args) {
            // Here args holds only the words after the command name.
            if (args.empty()) throw script::Error("usage: console LINE");
            IngameDebugConsole* c = IngameDebugConsole::Instance;
            // Tests the console's own object, which is the canvas, so a line can be entered while
            // the panel is closed.
            if (!c || !c->gameObject()->activeInHierarchy())
                throw script::Error("console: the debug console is not shown (it is part of a development build)");
            std::string line;
            // Puts the words back together with single spaces: "a", "b" and "c" become "a b c". No
            // space goes in front while the line is still empty.
            for (const auto& a : args) line += (line.empty() ? "" : " ") + a;
            c->Submit(line);
        },
        "console LINE", "enter LINE into the debug console (runs after the next frame)");
    script::RegisterCommand(
        "editor",
        [](script::Context&, const std::vector<std::string>& args) {
            if (args.empty()) throw script::Error("usage: editor create|tile|save|override|sheet ...");
            // Looked up before the action is examined, so with the editor off even an unknown
            // action reports that the editor is off.
            engine::Object* obj = ActiveEditorObject();
            const std::string& what = args[0];
            if (what == "create") {
                if (args.size() != 3) throw script::Error("usage: editor create H V");
                auto* editor = obj->GetComponent<LevelEditor>();
                // The counts must be set before CreateLevel, which takes no arguments. The
                // horizontal one is also the row width that `editor tile` and the dump use
                // afterwards.
                editor->HorizontalTileCount = script::ParseInt(args[1]);
                editor->VerticalTileCount = script::ParseInt(args[2]);
                editor->CreateLevel();
            } else if (what == "tile") {
                Tile(obj, args);
            } else if (what == "save") {
                // An empty result is the sign of a failed save; it becomes a script error here.
                if (obj->GetComponent<LevelEditor>()->SaveLevel().empty())
                    throw script::Error("editor save: the layout was not saved (see the log)");
            } else if (what == "override") {
                auto* generator = obj->GetComponent<LevelGenerator>();
                if (!generator || !generator->OverrideLevel())
                    throw script::Error("editor override: the record was not replaced (see the log)");
            } else if (what == "sheet") {
                auto* sheet = obj->GetComponent<ReadGoogleSheet>();
                // A given id and name are stored on the component, so a later bare `editor sheet`
                // reads the same sheet again. Giving just one of the two is a usage error.
                if (args.size() == 3) {
                    sheet->SheetID = args[1];
                    sheet->SheetName = args[2];
                } else if (args.size() != 1) {
                    throw script::Error("usage: editor sheet [SHEET_ID SHEET_NAME]");
                }
                sheet->ReadSheet();  // failures are logged with "ERROR: "
            } else {
                throw script::Error("editor: unknown action '" + what + "' (create, tile, save, override, sheet)");
            }
        },
        "editor create H V | tile R C CODE | save | override | sheet [ID NAME]",
        "the level-authoring kit (with --level-editor)");
}

}  // namespace levels
