/*
 * Moves the newest coins of one cell to their rest heights with two parallel tweens each, an arc
 * and a flip. NewCoinsStartMove keeps the speed and refill flag and waits; CoinMover then picks
 * the newcomers off the top of MyCoins and passes each to NiceMovement, which starts the arc and
 * calls CoinRotate. Only the flip reports the landing. Coins must be in MyCoins before take-off,
 * because their index there gives both the height and the test for the last landing.
 */
#include "board/CoinMovementController.h"

#include <algorithm>

#include "board/Coin.h"
#include "board/GamePlayManager.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "persistence/LiveRecord.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "services/SoundBank.h"
#include "services/SoundController.h"

namespace tw = engine::tween;

// ============================================================ flights

void CoinMovementController::Awake() { _myGridCell = gameObject()->GetComponent<GridCell>(); }

void CoinMovementController::NewCoinsStartMove(bool isFillEmpty, float startDelay, float speed) {
    // Speed and flag belong to the component, not to one flight, so a second call made before the
    // delay ends changes them for both.
    _speed = speed;
    _fillEmptySlots = isFillEmpty;
    tw::DelayedCall(startDelay, [this] { CoinMover(); }, true, gameObject());
}

void CoinMovementController::CoinMover() {
    if (!_myGridCell) return;
    const int n = static_cast<int>(_myGridCell->MyCoins.size());
    // RemoveMyCoinList does not lower AddedCoinCount, so it can exceed the stack; the clamp keeps
    // i from starting below 0. With n = 5 and a = 2, coins 3 and 4 fly to heights 0.78 and 1.04.
    const int a = std::clamp(AddedCoinCount, 0, n);
    const float moveDelay = live_record::CoinMoveDelay();
    int k = 1;
    for (int i = n - a; i < n; ++i, ++k) {
        const float fk = static_cast<float>(k);
        NiceMovement(_myGridCell->MyCoins[static_cast<size_t>(i)], GridCell::kCoinStep * static_cast<float>(i), i,
                     fk - fk * moveDelay);
    }
    AddedCoinCount = 0;
}

void CoinMovementController::NiceMovement(Coin* coin, float tempY, int index, float delay) {
    engine::Transform* t = coin->transform();
    // A coin that is still on an earlier flight (it was handed on mid-air) follows only
    // this one; two arcs pulling one coin toward two rest places would leave it askew.
    tw::Kill(t);
    const engine::Vec3 end{0, tempY, 0};
    const float height = tempY + 3;
    tw::To([] { return 0.0f; },
           [t, end, height](float v) {
               // The start is the coin's present position, so each step covers the share v of the
               // way still left; at v = 1 the lift is zero and the result is exactly end.
               t->SetLocalPosition(ParabolicTransition::Parabol(t->localPosition(), end, height, v));
           },
           1.0f, _speed)
        .SetEase(_ease)
        .SetDelay(delay)
        .SetTarget(t)
        .SetLink(coin->gameObject());
    CoinRotate(coin, index, delay);
}

void CoinMovementController::CoinRotate(Coin* coin, int index, float delay) {
    engine::Transform* t = coin->transform();
    // The direction is taken when the flight is scheduled, before its delay has passed.
    const engine::Vec3 euler = FindDirection::GetTargetCoinDirection(coin, transform()->position());
    tw::DORotate(t, euler, _speed, tw::RotateMode::FastBeyond360)
        .SetEase(_ease)
        .SetDelay(delay)
        .SetLink(coin->gameObject())
        .OnComplete([this, index, coin] { CoinMoveOnComplete(index, coin); });
}

void CoinMovementController::CoinMoveOnComplete(int index, Coin* coin) {
    // The flip is linked to the coin's object, not to the cell, so it can complete after the cell
    // is destroyed.
    if (IsDestroyed() || !_myGridCell) return;
    if (GamePlayManager::Instance) GamePlayManager::Instance->SelectionVibrate();
    if (coin->TickOnLanding) {
        // A little higher as the stack grows.
        coin->TickOnLanding = false;
        SoundController::Play(sound_bank::kLand, 0.45f, 1.0f + 0.02f * static_cast<float>(std::min(index, 20)));
    }
    coin->transform()->SetLocalRotation(engine::QuatIdentity());
    // Index 4 is the top only in a stack of 5; if a coin joined after take-off, this landing
    // leaves the flag to the later one.
    if (static_cast<int>(_myGridCell->MyCoins.size()) == index + 1) {
        _myGridCell->MyCoinsOnMove = false;
        if (_fillEmptySlots && GridManager::Instance) GridManager::Instance->StartFill();
    }
}

// ============================================================ helpers

engine::Vec3 ParabolicTransition::Parabol(engine::Vec3 start, engine::Vec3 end, float height, float t) {
    const float s = std::clamp(t, 0.0f, 1.0f);
    engine::Vec3 p = start + (end - start) * s;
    p.y += height * t - height * t * t;
    return p;
}

engine::Vec3 FindDirection::GetTargetCoinDirection(Coin* coin, engine::Vec3 targetPos) {
    const engine::Vec3 delta = targetPos - coin->transform()->position();
    const float len = glm::length(delta);
    // A coin already at the target has no direction; the zero vector avoids a division by zero and
    // ends in the +180 case.
    const engine::Vec3 d = len > 1e-5f ? delta / len : engine::Vec3(0, 0, 0);
    auto same = [&d](engine::Vec3 v) {
        const engine::Vec3 e = d - v;
        return glm::dot(e, e) < 1e-10f;
    };
    if (same({1, 0, 0})) return {0, 0, -180};
    if (same({-1, 0, 0})) return {0, 0, 180};
    if (d.x > 0.5f) return {0, 0, -180};
    if (d.x < 0.5f) return {0, 0, 180};
    return {1, 1, 1};
}
