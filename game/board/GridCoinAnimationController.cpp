/*
 * Drives a cell's visual feedback from the coins its GridCell holds at the moment of the call, so
 * Awake must have found that GridCell before a pulse can run.
 */
#include "board/GridCoinAnimationController.h"

#include "board/Coin.h"
#include "board/GridCell.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"

void GridCoinAnimationController::Awake() { _myGridCell = gameObject()->GetComponent<GridCell>(); }

void GridCoinAnimationController::JokerDotCircleActivity(bool state) {
    if (JokerDotCircle) JokerDotCircle->SetActive(state);
}

void GridCoinAnimationController::SelectedImageSetActive(bool state) {
    if (!_myGridCell) return;
    for (Coin* coin : _myGridCell->MyCoins) {
        if (state)
            coin->ScaleAnimation(1.1f, -1, 0.2f);
        else
            coin->StopScaleAnimation();
    }
}

void GridCoinAnimationController::PlaySelectParticle() {
    if (!_selectParticle) return;
    _selectParticle->Clear();
    _selectParticle->Play();
    // With an empty cell or no material on the bottom coin, the burst keeps its earlier colour.
    if (_myGridCell && !_myGridCell->MyCoins.empty())
        if (const auto& material = _myGridCell->MyCoins.front()->MyMaterialInstance)
            _selectParticle->startColor = material->color;
}
