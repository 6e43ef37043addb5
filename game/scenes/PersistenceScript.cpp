// Script command of the save record.
//
//   save                write the save record now
#include <string>
#include <vector>

#include "engine/script/script.h"
#include "persistence/SaveLoadController.h"
#include "scenes/PersistenceScene.h"

namespace persistence {

void RegisterPersistenceScript() {
    namespace script = engine::script;
    script::RegisterCommand(
        "save",
        [](script::Context&, const std::vector<std::string>& args) {
            if (!args.empty()) throw script::Error("save takes no arguments");
            if (!SaveLoadController::Instance) throw script::Error("save: there is no SaveLoadController in this scene");
            SaveLoadController::Instance->SaveGameData();
            SaveLoadController::WaitForSaves();  // on disk when the next line runs
        },
        "save", "write the save record now (and wait until it is on disk)");
}

}  // namespace persistence
