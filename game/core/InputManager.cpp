/*
 * Splits each frame into press, hold or release of button 0 and passes the phase on to the player
 * hook and the camera. The press frame sets both stored positions, hold frames advance the
 * previous one, and the release clears both. Press times travel separately: CheckDoubleTap stamps
 * _currentTouchTime at the press, and the release copies it to _prevTouchTime for the next press
 * to be measured against.
 */
#include "core/InputManager.h"

#include <cmath>

#include "board/CoinInputManager.h"
#include "camera/CameraManager.h"
#include "core/PlayerController.h"
#include "engine/input/input.h"
#include "engine/loop/runtime.h"
#include "engine/loop/time.h"
#include "engine/ui/ui.h"

using engine::TouchPhase;
using engine::Vec3;
using GameStates = GameStateAdapter::GameStates;

namespace {
void ToCamera(TouchPhase phase, Vec3 pointer, bool zoom) {
    if (CameraManager::Instance) CameraManager::Instance->CameraInput(phase, pointer, zoom);
}
}  // namespace

void InputManager::Start() { _playerController = engine::Runtime::Current().FindObjectOfType<PlayerController>(); }

void InputManager::Update() {
    GetInputValues();
    const float wheel = engine::Input::mouseScrollDelta();
    if (wheel != 0 && CameraManager::Instance) CameraManager::Instance->WheelInput(wheel);
}

void InputManager::GetInputValues() {
    const Vec3 pointer = engine::Input::mousePosition();
    auto hook = [&](TouchPhase phase) {
        // The hook is looked up only once, in Start, so each call checks that it has not been
        // destroyed since.
        if (_playerController && !_playerController->IsDestroyed())
            _playerController->InputInterpreter(_inputInitialPosition, _inputPreviousPosition, pointer, phase);
    };
    if (engine::Input::GetMouseButtonDown(0)) {
        // CheckDoubleTap must stay first: it also stamps the press time, which a press over the UI
        // would otherwise skip.
        if (CheckDoubleTap() && !IsPointerOverUIObject()) ToCamera(TouchPhase::Began, pointer, true);
        if (_gameStateAdapter.CheckGameState(GameStates::PLAYING)) {
            _inputInitialPosition = _inputPreviousPosition = pointer;
            hook(TouchPhase::Began);
            ToCamera(TouchPhase::Began, pointer, false);
        }
    } else if (engine::Input::GetMouseButton(0)) {
        if (_gameStateAdapter.CheckGameState(GameStates::PLAYING)) {
            // Runs before the previous position is overwritten, so a move from x 100 to 108
            // reaches the hook as 100 and 108.
            hook(TouchPhase::Moved);
            ToCamera(TouchPhase::Moved, pointer, false);
            _inputPreviousPosition = pointer;
        }
    } else if (engine::Input::GetMouseButtonUp(0)) {
        _prevTouchTime = _currentTouchTime;
        if (_gameStateAdapter.CheckGameState(GameStates::MAIN_MENU)) {
            // The same start as the board's first press: a release that comes while the
            // board ignored the press must not skip the goals' entrance or the tutorial.
            CoinInputManager::StartPlay(_gameStateAdapter);
        } else if (_gameStateAdapter.CheckGameState(GameStates::PLAYING)) {
            hook(TouchPhase::Ended);
            ToCamera(TouchPhase::Ended, pointer, false);
        }
        _inputInitialPosition = _inputPreviousPosition = Vec3(0, 0, 0);
    }
}

bool InputManager::CheckDoubleTap() {
    const double now = engine::Runtime::Current().time().unscaledTime;
    _currentTouchTime = now;
    // In whole microseconds: as floats, a press exactly 0.3 s after the last one came
    // out a hair under the limit and counted as a double tap.
    auto micros = [](double s) { return std::llround(s * 1e6); };
    // The limit 0.3f rounds to 300000, so a gap of 0.25 s passes as 250000 while exactly 0.3 s
    // fails.
    return micros(now - _prevTouchTime) < micros(static_cast<double>(_doubleTapLimit));
}

bool InputManager::IsPointerOverUIObject() const {
    const Vec3 m = engine::Input::mousePosition();
    return !engine::UI::RaycastAll({m.x, m.y}).empty();
}
