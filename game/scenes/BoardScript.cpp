// Script commands and dump keys of the board, its levels and the play actions.
//
//   set-cell R C VALUE AMOUNT   the cell holds AMOUNT coins of VALUE at rest (0 empties it)
//   set tutorial done|undone    MyGameData.DoneTutorial
//   cell R C                    press and release on the top coin of cell (R, C)
//   path R,C R,C ...            press on the first cell, drag through each next one
//                               (kFramesPerStep frames each), release
// Dump: "level" (level number), "levelIndex", "levelResource" (e.g. "Levels/Level-1"),
//       "board" {"rows","cols","cells":[[{"v","n","t"}…]…]} row 0 first, column 0 first,
//       "coinRange" {"min","max"}, "path" ([row,col] pairs), "mergeList" (count),
//       "mergeButton" (shown), "input" {"blocked","functionalClick"}.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "persistence/LiveRecord.h"
#include "board/Coin.h"
#include "board/CoinController.h"
#include "board/CoinInputManager.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "board/MergeManager.h"
#include "board/MyObjectPool.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "engine/ui/ui.h"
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
    MyGameData* data = live_record::Data();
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
    state["coinRange"] = {{"min", live_record::MinCoinValue()}, {"max", live_record::MaxCoinValue()}};
}


/// Frames the pointer takes from one path cell to the next.
constexpr int kFramesPerStep = 4;

struct CellRef {
    int row = 0, col = 0;
};

CellRef ParseCellPair(const std::string& text) {
    auto comma = text.find(',');
    if (comma == std::string::npos) throw Error("path: expected R,C but got \"" + text + "\"");
    return {engine::script::ParseInt(text.substr(0, comma)), engine::script::ParseInt(text.substr(comma + 1))};
}

GridCell* CellOrThrow(const char* cmd, CellRef ref) {
    if (!GridManager::Instance) throw Error(std::string(cmd) + ": no board in this scene");
    GridCell* cell = GridManager::Instance->CellAt(ref.row, ref.col);
    if (!cell)
        throw Error(std::string(cmd) + ": no cell at row " + std::to_string(ref.row) + ", column " +
                    std::to_string(ref.col) + " (board is " + std::to_string(GridManager::Instance->RowCount()) +
                    " x " + std::to_string(GridManager::Instance->ColumnCount()) + ")");
    return cell;
}

engine::Camera* CameraOrThrow(const char* cmd) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) throw Error(std::string(cmd) + ": no main camera");
    return cam;
}

engine::Vec2 ToScreen(engine::Camera* cam, engine::Vec3 world) {
    engine::Vec3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

/// Screen point of the cell's top coin (the cell's own position when it is empty).
engine::Vec2 TopCoinPoint(engine::Camera* cam, GridCell* cell) {
    engine::Vec3 at = cell->MyCoins.empty() ? cell->transform()->position() : cell->MyCoins.back()->transform()->position();
    return ToScreen(cam, at);
}

/// Screen point of the cell's centre on the board plane (where a dragging finger aims).
engine::Vec2 CellPoint(engine::Camera* cam, GridCell* cell) { return ToScreen(cam, cell->transform()->position()); }

void CellCommand(engine::script::Context& ctx, const std::vector<std::string>& args) {
    if (args.size() != 2) throw Error("cell: usage: cell ROW COLUMN");
    GridCell* cell = CellOrThrow("cell", {engine::script::ParseInt(args[0]), engine::script::ParseInt(args[1])});
    engine::Camera* cam = CameraOrThrow("cell");
    // Press and Release each feed the pointer and step one frame.
    ctx.Press(TopCoinPoint(cam, cell));
    ctx.Release();
}

void PathCommand(engine::script::Context& ctx, const std::vector<std::string>& args) {
    if (args.empty()) throw Error("path: usage: path R,C R,C ...");
    std::vector<GridCell*> cells;
    for (const std::string& a : args) cells.push_back(CellOrThrow("path", ParseCellPair(a)));
    engine::Camera* cam = CameraOrThrow("path");
    // Press, Move and Release each feed the pointer and step one frame.
    ctx.Press(TopCoinPoint(cam, cells[0]));
    engine::Vec2 from = CellPoint(cam, cells[0]);
    ctx.Move(from);
    for (size_t i = 1; i < cells.size(); ++i) {
        engine::Vec2 to = CellPoint(cam, cells[i]);
        for (int f = 1; f <= kFramesPerStep; ++f)
            ctx.Move(from + (to - from) * (static_cast<float>(f) / kFramesPerStep));
        from = to;
    }
    ctx.Release();
}

void PlayDump(nlohmann::json& state) {
    nlohmann::json path = nlohmann::json::array();
    if (CoinController::Instance)
        for (GridCell* cell : CoinController::Instance->_selectedGridCells)
            path.push_back({cell->Row(), cell->myXindex});
    state["path"] = path;
    state["mergeList"] = MergeManager::Instance ? MergeManager::Instance->_canMergeList.size() : 0;
    bool shown = MergeManager::Instance && MergeManager::Instance->_mergeButton &&
                 MergeManager::Instance->_mergeButton->gameObject()->activeInHierarchy();
    state["mergeButton"] = shown;
    state["input"] = {{"blocked", CoinInputManager::Instance ? CoinInputManager::Instance->_ignoreRaycast : false},
                      {"functionalClick", CoinInputManager::FunctionalClick}};
}

}  // namespace

void RegisterBoardScript() {
    engine::script::RegisterCommand("set-cell", SetCellCommand, "set-cell ROW COLUMN VALUE AMOUNT",
                                    "put AMOUNT coins of VALUE on a cell, at rest (0 empties it)");
    scenes::RegisterSetCommand("tutorial", SetTutorial, "set tutorial done|undone");
    engine::script::RegisterDump(BoardDump);
    engine::script::RegisterCommand("cell", CellCommand, "cell ROW COLUMN", "press and release on the cell's top coin");
    engine::script::RegisterCommand("path", PathCommand, "path R,C R,C ...",
                                    "press on the first cell, drag through each next one, release");
    engine::script::RegisterDump(PlayDump);
}

}  // namespace board
