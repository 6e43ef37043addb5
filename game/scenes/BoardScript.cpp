// Script commands and dump keys of the board and the levels.
//
//   set-cell R C VALUE AMOUNT   the cell holds AMOUNT coins of VALUE at rest (0 empties it)
//   set tutorial done|undone    MyGameData.DoneTutorial
// Dump: "level" (level number), "levelIndex", "levelResource" (e.g. "Levels/Level-1"),
//       "board" {"rows","cols","cells":[[{"v","n","t"}…]…]} row 0 first, column 0 first,
//       "coinRange" {"min","max"}.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BoardRecord.h"
#include "board/Coin.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "board/MyObjectPool.h"
#include "engine/script/script.h"
#include "levels/LevelManager.h"
#include "levels/LevelResource.h"
#include "persistence/MyGameData.h"
#include "scenes/BoardScene.h"
#include "scenes/SetCommand.h"

namespace board {
namespace {

using engine::script::Error;

/// Most coins a tester may put on one cell.
constexpr int kMaxSetAmount = 100;

void SetCellCommand(engine::script::Context&, const std::vector<std::string>& args) {
    if (args.size() != 4) throw Error("set-cell: usage: set-cell ROW COLUMN VALUE AMOUNT");
    const int row = engine::script::ParseInt(args[0]);
    const int col = engine::script::ParseInt(args[1]);
    const int value = engine::script::ParseInt(args[2]);
    const int amount = engine::script::ParseInt(args[3]);
    if (!GridManager::Instance) throw Error("set-cell: no board in this scene");
    GridCell* cell = GridManager::Instance->CellAt(row, col);
    if (!cell)
        throw Error("set-cell: no cell at row " + std::to_string(row) + ", column " + std::to_string(col) +
                    " (board is " + std::to_string(GridManager::Instance->RowCount()) + " x " +
                    std::to_string(GridManager::Instance->ColumnCount()) + ")");
    if (amount < 0 || amount > kMaxSetAmount)
        throw Error("set-cell: AMOUNT must lie in 0 .. " + std::to_string(kMaxSetAmount) + ", got " + args[3]);
    if (amount > 0 && !MyObjectPool::Instance) throw Error("set-cell: no coin pool in this scene");

    if (!cell->FillAtRest(value, amount)) throw Error("set-cell: the coin pool gave no coin");
}

void SetTutorial(engine::script::Context&, const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "done" && args[0] != "undone"))
        throw Error("set tutorial: usage: set tutorial done|undone");
    MyGameData* data = board_record::Data();
    if (!data) throw Error("set tutorial: no save record is loaded");
    data->DoneTutorial = args[0] == "done";
}

void BoardDump(nlohmann::json& state) {
    if (LevelManager* levels = LevelManager::Instance) {
        state["level"] = levels->_levelNumber;
        state["levelIndex"] = levels->_levelIndex;
        const LevelResource* res =
            levels->Level && !levels->Level->IsDestroyed() ? levels->Level->GetComponent<LevelResource>() : nullptr;
        state["levelResource"] = res ? res->Path : "";
    } else {
        state["level"] = nullptr;
        state["levelIndex"] = nullptr;
        state["levelResource"] = nullptr;
    }

    nlohmann::json board = {{"rows", 0}, {"cols", 0}, {"cells", nlohmann::json::array()}};
    if (GridManager* grid = GridManager::Instance) {
        const int rows = grid->RowCount();
        const int cols = grid->ColumnCount();
        board["rows"] = rows;
        board["cols"] = cols;
        for (int r = 0; r < rows; ++r) {
            nlohmann::json row = nlohmann::json::array();
            for (int c = 0; c < cols; ++c) {
                GridCell* cell = grid->CellAt(r, c);
                const bool has = cell && !cell->MyCoins.empty();
                row.push_back({{"v", has ? cell->Value() : 0},
                               {"n", cell ? cell->MyCoins.size() : 0},
                               {"t", has && cell->MyCoins.front()->TutorialCoin}});
            }
            board["cells"].push_back(row);
        }
    }
    state["board"] = board;
    state["coinRange"] = {{"min", board_record::MinCoinValue()}, {"max", board_record::MaxCoinValue()}};
}

}  // namespace

void RegisterBoardScript() {
    engine::script::RegisterCommand("set-cell", SetCellCommand, "set-cell ROW COLUMN VALUE AMOUNT");
    scenes::RegisterSetCommand("tutorial", SetTutorial, "set tutorial done|undone");
    engine::script::RegisterDump(BoardDump);
}

}  // namespace board
