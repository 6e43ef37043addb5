/*
 * Keeps a cell's coin stack, its links to the cells around it and the coins it draws in a refill.
 * Every coin enters through AddMyCoinList and leaves through RemoveMyCoinList, which keep old and
 * new cell in step and have the merge controller look again after each change. Neighbours are
 * found by object name in Start, and both the upward search of GetMyCoins and the group search of
 * SameValueNeighboursFind depend on those links. Movement is left to the movement controller,
 * which learns of newcomers through AddedCoinCount.
 */
#include "board/GridCell.h"

#include <algorithm>
#include <string>

#include "board/Coin.h"
#include "board/CoinMovementController.h"
#include "board/MergeController.h"
#include "board/MergeManager.h"
#include "board/MyObjectPool.h"
#include "persistence/LiveRecord.h"
#include "engine/loop/runtime.h"
#include "engine/render/render.h"
#include "engine/storage/log.h"

namespace {

bool Holds(const std::vector<GridCell*>& list, const GridCell* cell) {
    return std::find(list.begin(), list.end(), cell) != list.end();
}

GridCell* CellNamed(const std::string& name) {
    engine::Object* o = engine::Runtime::Current().Find(name);
    return o ? o->GetComponent<GridCell>() : nullptr;
}

std::string CellName(int row, int col) { return std::to_string(row) + "-" + std::to_string(col); }

void RestartParticle(MergeController* mc) {
    if (!mc || !mc->MergeParticle) return;
    mc->MergeParticle->Clear();
    mc->MergeParticle->Play();
}

}  // namespace

// ============================================================ lifecycle

void GridCell::Start() {
    // The lookup runs once and links only this cell's side, so the surrounding cells must already
    // exist under their final names.
    FindMyNeighbours();
    SetTutoDark(false);
}

void GridCell::OnDestroy() {
    // The merge list outlives the grid; a destroyed cell left on it would be merged
    // (and counted against the targets) by the next press.
    if (MergeManager::Instance) MergeManager::Instance->RemoveCanMergeList(this);
}

// An empty cell gives 0, which would pass a test such as Value() < minimum, so callers that look
// for low cells check for emptiness first.
int GridCell::Value() const { return MyCoins.empty() ? 0 : MyCoins.front()->SendMyValue(); }

int GridCell::Row() const {
    const std::string& n = gameObject()->name();
    return (!n.empty() && n[0] >= '0' && n[0] <= '9') ? n[0] - '0' : 0;
}

// ============================================================ stack changes

void GridCell::AddMyCoinList(Coin* coin) {
    if (!coin || std::find(MyCoins.begin(), MyCoins.end(), coin) != MyCoins.end()) return;
    // The coin's link still names its old cell here; it must leave that stack before SetMyGridCell
    // overwrites the link, or two cells would hold it.
    if (GridCell* previous = coin->SendMyGridCell()) previous->RemoveMyCoinList(coin);
    MyCoins.push_back(coin);
    // Counts coins placed directly at rest as well; SetMyCoinPositions clears the count for those.
    if (MyCoinMovementController) ++MyCoinMovementController->AddedCoinCount;
    coin->transform()->SetParent(transform(), true);
    coin->SetMyGridCell(this);
    if (MyMergeController) MyMergeController->CanIMerge();
}

void GridCell::RemoveMyCoinList(Coin* coin) {
    auto it = std::find(MyCoins.begin(), MyCoins.end(), coin);
    if (it == MyCoins.end()) return;
    MyCoins.erase(it);
    if (MyMergeController) MyMergeController->CanIMerge();
}

void GridCell::ChangeMyCoinsValues(int value) {
    RestartParticle(MyMergeController);
    // A value change can clear low cells (coin range rising); walk a copy.
    std::vector<Coin*> coins = MyCoins;
    for (Coin* coin : coins) coin->SetMyValue(value);
}

void GridCell::DestroyCoins() {
    const size_t n = MyCoins.size();
    RestartParticle(MyMergeController);
    // Each pass takes the bottom coin, as removal shifts the rest down. The starting size bounds
    // the loop, so 4 coins take at most 4 passes, and the emptiness test ends it early if coins
    // leave by another way.
    for (size_t i = 0; i < n && !MyCoins.empty(); ++i) {
        Coin* bottom = MyCoins.front();
        bottom->DestroySelf();
        RemoveMyCoinList(bottom);
    }
    // Comes after the loop because each removal runs the merge check again; an emptied cell must
    // not stay on the list.
    if (MergeManager::Instance) MergeManager::Instance->RemoveCanMergeList(this);
}

void GridCell::SetMyCoinPositions() {
    for (size_t i = 0; i < MyCoins.size(); ++i) {
        engine::Transform* t = MyCoins[i]->transform();
        // The third coin, i = 2, rests at height 0.52.
        t->SetLocalPosition({0, kCoinStep * static_cast<float>(i), 0});
        t->SetLocalRotation(engine::QuatIdentity());
    }
    if (MyMergeController) MyMergeController->CanIMerge();
    // Coins snapped to rest are no longer newcomers; a count left over would make the next flight
    // lift them again.
    if (MyCoinMovementController) MyCoinMovementController->AddedCoinCount = 0;
    MyCoinsOnMove = false;
}

void GridCell::SetTutoDark(bool state) {
    if (_tutoDark) _tutoDark->SetActive(state);
}

bool GridCell::FillAtRest(int value, int amount) {
    // RemoveMyCoinList shrinks MyCoins, so the loop walks a copy.
    std::vector<Coin*> old = MyCoins;
    for (Coin* coin : old) {
        coin->DestroySelf();
        RemoveMyCoinList(coin);
    }
    bool complete = true;
    for (int i = 0; i < amount; ++i) {
        engine::Object* obj = MyObjectPool::Instance->GetObjectFromPool(Coin::kPoolName);
        Coin* coin = obj ? obj->GetComponent<Coin>() : nullptr;
        if (!coin) {
            complete = false;
            break;
        }
        // Adding runs the merge check before the coin has its new value; SetMyCoinPositions
        // repeats the check once all values are set.
        AddMyCoinList(coin);
        coin->SetMyValue(value);
    }
    SetMyCoinPositions();
    return complete;
}

// ============================================================ refill helpers

const std::vector<Coin*>& GridCell::GetMyCoins(int index) {
    // Climbs until a cell with coins is found. If none has any, cell ends on the topmost one,
    // whose position the new coin's start is measured from.
    GridCell* cell = this;
    while (true) {
        if (!cell->MyCoins.empty()) return cell->MyCoins;
        if (!cell->_topNeighbour) break;
        cell = cell->_topNeighbour;
    }
    // Nothing above: one new coin waits beyond the topmost cell of the column.
    _spawnedCoins.clear();
    engine::Object* obj = MyObjectPool::Instance ? MyObjectPool::Instance->GetObjectFromPool(Coin::kPoolName) : nullptr;
    Coin* coin = obj ? obj->GetComponent<Coin>() : nullptr;
    if (!coin) {
        engine::Debug::LogWarning("GridCell " + gameObject()->name() + ": no coin in the pool for the refill");
        // The empty list makes SetNewCoin add nothing, so the cell stays empty.
        return _spawnedCoins;
    }
    // Row 2 gives k = 1: one unit up and one along z from the topmost cell. Higher rows start
    // farther out, so new coins of one column do not overlap.
    const float k = 0.5f * static_cast<float>(index);
    coin->transform()->SetPosition(cell->transform()->position() + engine::Vec3(0, k, k));
    coin->SetMyValue(Coin::GetRandomCoinValue());
    _spawnedCoins.push_back(coin);
    return _spawnedCoins;
}

void GridCell::SetNewCoin(std::vector<Coin*> newCoins) {
    // AddMyCoinList erases each coin from its old cell's stack, which may be the very list that
    // was passed; the by-value parameter keeps this walk intact.
    for (Coin* coin : newCoins) AddMyCoinList(coin);
    if (MyCoinMovementController)
        MyCoinMovementController->NewCoinsStartMove(false, 0, live_record::CoinMoveSpeed());
}

// ============================================================ neighbours

void GridCell::FindMyNeighbours() {
    const std::string& name = gameObject()->name();
    // Only single digits fit the lookups below: "12-3" is refused because its second character is
    // not a dash.
    if (name.size() < 3 || name[1] != '-' || name[0] < '0' || name[0] > '9' || name[2] < '0' || name[2] > '9') {
        engine::Debug::LogWarning("GridCell: the name \"" + name + "\" is not <row>-<column>; no neighbours");
        return;
    }
    const int r = name[0] - '0';
    const int c = name[2] - '0';
    myXindex = c;
    // Row − 1 keeps the rest of the own name, as the row is only the first character.
    _downNeighbour = CellNamed(std::to_string(r - 1) + name.substr(1));
    // Cell "2-3" collects 1-3, 3-3, 2-2, 2-4, 3-4, 3-2, 1-4 and 1-2, in this order, which is also
    // the order the group search follows. At the edge a name such as "-1-3" finds no cell and is
    // dropped.
    AddNeighbours(_downNeighbour);
    _topNeighbour = CellNamed(CellName(r + 1, c));
    AddNeighbours(_topNeighbour);
    AddNeighbours(CellNamed(CellName(r, c - 1)));
    AddNeighbours(CellNamed(CellName(r, c + 1)));
    AddNeighbours(CellNamed(CellName(r + 1, c + 1)));
    AddNeighbours(CellNamed(CellName(r + 1, c - 1)));
    AddNeighbours(CellNamed(CellName(r - 1, c + 1)));
    AddNeighbours(CellNamed(CellName(r - 1, c - 1)));
}

void GridCell::AddNeighbours(GridCell* gridCell) {
    if (gridCell && gridCell != this && !Holds(_myNeighbours, gridCell)) _myNeighbours.push_back(gridCell);
}

void GridCell::SameValueNeighboursFind(std::vector<GridCell*>& gridCells) {
    if (MyCoins.empty()) return;
    const int value = Value();
    for (size_t i = 0; i < _myNeighbours.size(); ++i) {
        GridCell* n = _myNeighbours[i];
        // The links are plain pointers that are not cleared when a neighbour is destroyed, hence
        // the first test.
        if (n->IsDestroyed() || n->MyCoins.empty() || n->Value() != value || Holds(gridCells, n)) continue;
        // The list doubles as the visited set, so the cell goes in before the recursion or two
        // equal neighbours would call each other endlessly. The starting cell is not added first:
        // with equal neighbours A and B, a search from A yields B, then A; a lone cell yields
        // nothing.
        gridCells.push_back(n);
        n->SameValueNeighboursFind(gridCells);
    }
}
