#include "board/CoinMaker.h"

#include <algorithm>
#include <string>

#include "board/Coin.h"
#include "board/CoinInputManager.h"
#include "board/CoinMovementController.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "board/MergeManager.h"
#include "board/MyObjectPool.h"
#include "board/ShuffleManager.h"
#include "persistence/LiveRecord.h"
#include "board/GamePlayManager.h"
#include "goals/TargetManager.h"
#include "persistence/MyGameData.h"
#include "engine/loop/runtime.h"
#include "engine/storage/log.h"
#include "engine/tween/tween.h"

namespace tw = engine::tween;

namespace {
/// Coins a restored cell may hold (the snapshot entry's rule, which the save reader
/// and writer hold too): a damaged or authored board must not flood the board.
constexpr const record_rules::Rule& kAmountRule = record_rules::Of("GridData", "Amount");
/// Cell names carry one digit per row and column.
constexpr int kMaxCells = 10;
}  // namespace

CoinMaker::CoinMaker() = default;
CoinMaker::~CoinMaker() = default;

// ============================================================ lifecycle

void CoinMaker::Awake() { Instance = this; }

void CoinMaker::OnDestroy() {
    // The grid goes with the level: nothing may keep reaching its cells (but a grid that
    // a newer CoinMaker already built stays indexed).
    if (GridManager* grid = GridManager::Instance; grid && !grid->AllGridCells.empty() &&
        std::find(_tempGridCells.begin(), _tempGridCells.end(), grid->AllGridCells.front()) != _tempGridCells.end())
        grid->ClearCells();
    // A newer CoinMaker may have taken Instance in its Awake already; its registration must
    // survive this one's end.
    if (Instance == this) Instance = nullptr;
}

void CoinMaker::Start() {
    // The pool must be filled first, since PutCoin takes its coins from it and leaves a cell short
    // when it gets none.
    if (MyObjectPool::Instance) MyObjectPool::Instance->CreateObjects();
    // The targets choose the set and the coin range before any coin is made.
    if (TargetManager::Instance) {
        TargetManager::Instance->SetDataTarget();
        TargetManager::Instance->SetTarget();
        // A level that starts with play already running presents its goals here; from the main
        // menu, CoinInputManager::StartPlay does it on the first press.
        if (GamePlayManager::Instance &&
            GamePlayManager::Instance->GameStateAdapter.CheckGameState(
                Corvane::GameStatesFactory::GameStateFactory::GameStates::PLAYING))
            TargetManager::Instance->LevelStartTargetGoalAnimation();
    }
    CreateGrid();
    // The coins are assigned to their cells by now, though they have not flown in yet, so the
    // check can follow the build directly.
    if (MergeManager::Instance) MergeManager::Instance->CheckCanMergeList();
}

// ============================================================ construction

void CoinMaker::CreateGrid() {
    ClearCurrentGrid();
    // Cleared before the early return below, so the list never keeps pointers to the cells just
    // destroyed.
    _tempGridCells.clear();
    if (!_gridCellTemplate) {
        engine::Debug::LogError("CoinMaker: no cell template; the board stays empty");
        return;
    }
    if (Ysize > kMaxCells || Xsize > kMaxCells) {
        engine::Debug::LogWarning("CoinMaker: a board of " + std::to_string(Ysize) + " x " + std::to_string(Xsize) +
                                  " is larger than 10 x 10; it is cut to 10 x 10");
        Ysize = std::min<float>(Ysize, kMaxCells);
        Xsize = std::min<float>(Xsize, kMaxCells);
    }
    // Comparing as floats rounds a fractional size up: Ysize 4.5 gives r = 0 to 4, five rows.
    for (int r = 0; Ysize > static_cast<float>(r); ++r) {
        for (int c = 0; Xsize > static_cast<float>(c); ++c) {
            GridCell* cell = _gridCellTemplate();
            // A failed cell leaves a gap: later cells keep the position and name of their own row
            // and column.
            if (!cell) continue;
            cell->transform()->SetPosition({Xoffset * static_cast<float>(c), 0, Yoffset * static_cast<float>(r)});
            cell->gameObject()->SetName(std::to_string(r) + "-" + std::to_string(c));
            _tempGridCells.push_back(cell);
        }
    }
    SetGridCenter();
    if (GridManager::Instance) GridManager::Instance->FindColumGridCells();
    CreateCoins();
    // A joker armed on the old board must not receive a cell of the new one, and a leftover
    // animation flag would keep CoinInputManager::Update from reading the pointer.
    CoinInputManager::FunctionalClick = false;
    TargetManager::IsNextTargetAnimation = false;
    // Instances are looked up when the call runs, because they may have gone by then. Cells may
    // still be waiting to launch at 0.1 s; MouseDown refuses those marked MyCoinsOnMove.
    tw::DelayedCall(
        0.1f,
        [] {
            if (CoinInputManager::Instance) CoinInputManager::Instance->_ignoreRaycast = false;
            if (ShuffleManager::Instance) ShuffleManager::Instance->CheckHaveStackeableCoins();
        },
        true, gameObject());
    tw::DelayedCall(
        0.5f,
        [] {
            if (ShuffleManager::Instance) ShuffleManager::Instance->CheckHaveStackeableCoins();
        },
        true, gameObject());
}

void CoinMaker::ClearCurrentGrid() {
    if (engine::Object* old = engine::Runtime::Current().Find("GRID_PARENT")) {
        // The index is emptied while the cells still exist; after the destruction it would hold
        // dangling pointers.
        if (GridManager::Instance) GridManager::Instance->ClearCells();
        engine::Object::DestroyImmediate(old);
    }
}

void CoinMaker::SetGridCenter() {
    engine::Object* parent = engine::Object::Create("GRID_PARENT");
    engine::Vec3 sum{0, 0, 0};
    // The parent goes to the mean of the cell positions, takes the cells without moving them, and
    // then carries them to the origin. Columns at x = 0, 1 and 2 have their mean at 1, so they end
    // at -1, 0 and 1.
    for (GridCell* cell : _tempGridCells) sum += cell->transform()->position();
    if (!_tempGridCells.empty()) parent->transform()->SetPosition(sum / static_cast<float>(_tempGridCells.size()));
    for (GridCell* cell : _tempGridCells) cell->transform()->SetParent(parent->transform(), true);
    parent->transform()->SetParent(gameObject()->transform()->parent(), true);
    parent->transform()->SetPosition({0, 0, 0});
}

// ============================================================ coins

void CoinMaker::PutCoin(GridCell* cell, int value, bool tutorialCoin) {
    engine::Object* obj = MyObjectPool::Instance ? MyObjectPool::Instance->GetObjectFromPool(Coin::kPoolName) : nullptr;
    Coin* coin = obj ? obj->GetComponent<Coin>() : nullptr;
    if (!coin) {
        engine::Debug::LogWarning("CoinMaker: no coin in the pool for cell " + cell->gameObject()->name());
        return;
    }
    // Joining the cell also raises AddedCoinCount, which is how the later flight knows to take
    // this coin. The world position set below is where that flight starts.
    cell->AddMyCoinList(coin);
    coin->SetMyValue(value);
    coin->transform()->SetPosition(kCoinStartPoint);
    coin->TutorialCoin = tutorialCoin;
}

namespace {

/// Fills the cells from a list of entries; returns how many cells it covered.
template <class Put>
size_t FillFromEntries(const std::vector<GridData>& entries, const std::vector<GridCell*>& cells, const char* what,
                       Put put) {
    const size_t n = std::min(entries.size(), cells.size());
    for (size_t i = 0; i < n; ++i) {
        int amount = entries[i].Amount;
        if (!kAmountRule.Holds(amount)) {
            const int held = kAmountRule.HoldInt(amount);
            engine::Debug::LogWarning(std::string("CoinMaker: ") + what + " entry " + std::to_string(i) +
                                      " holds " + std::to_string(amount) + " coins; using " + std::to_string(held));
            amount = held;
        }
        for (int k = 0; k < amount; ++k) put(cells[i], entries[i]);
    }
    if (entries.size() > cells.size())
        engine::Debug::LogWarning(std::string("CoinMaker: the ") + what + " has " + std::to_string(entries.size()) +
                                  " entries for " + std::to_string(cells.size()) + " cells; the rest is ignored");
    else if (entries.size() < cells.size())
        engine::Debug::LogWarning(std::string("CoinMaker: the ") + what + " has " + std::to_string(entries.size()) +
                                  " entries for " + std::to_string(cells.size()) +
                                  " cells; the other cells get random coins");
    return n;
}

}  // namespace

void CoinMaker::CreateCoins() {
    const MyGameData* data = live_record::Data();
    if (data && !data->GridData.empty())
        CreateWithData();
    else
        CreateWithDefaultData();
    MoveCoins();
}

void CoinMaker::CreateWithData() {
    const std::vector<GridCell*>& cells = GridManager::Instance ? GridManager::Instance->AllGridCells : _tempGridCells;
    const size_t covered = FillFromEntries(live_record::Data()->GridData, cells, "saved board",
                                           [this](GridCell* cell, const GridData& e) { PutCoin(cell, e.Value, false); });
    for (size_t i = covered; i < cells.size(); ++i) PutCoin(cells[i], Coin::GetRandomCoinValue(), false);
}

void CoinMaker::CreateWithDefaultData() {
    const MyGameData* data = live_record::Data();
    if (data && live_record::CurrentTargetIndex() != 0) {
        CreateRandomValue();
        return;
    }
    const std::vector<GridCell*>& cells = GridManager::Instance ? GridManager::Instance->AllGridCells : _tempGridCells;
    const size_t covered =
        FillFromEntries(_defaultGridData, cells, "authored board",
                        [this](GridCell* cell, const GridData& e) { PutCoin(cell, e.Value, e.IsTutorialCoin); });
    for (size_t i = covered; i < cells.size(); ++i) PutCoin(cells[i], Coin::GetRandomCoinValue(), false);
}

void CoinMaker::CreateRandomValue() {
    if (!GridManager::Instance) return;
    for (GridCell* cell : GridManager::Instance->AllGridCells) PutCoin(cell, Coin::GetRandomCoinValue(), false);
}

void CoinMaker::MoveCoins() {
    if (!GridManager::Instance) return;
    const float speed = live_record::CoinMoveSpeed();
    const auto& cells = GridManager::Instance->AllGridCells;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i]->MyCoinMovementController)
            cells[i]->MyCoinMovementController->NewCoinsStartMove(false, 0.01f * static_cast<float>(i), speed);
}
