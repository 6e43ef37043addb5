// InputManager: reads the primary pointer once per frame (the first touch on a
// phone, the left mouse button elsewhere) and derives from it
//   - tap to start: a release in the main menu starts play;
//   - the double tap: a press less than _doubleTapLimit seconds of unscaled time
//     after the press of the previous completed touch, not over the UI, toggles the
//     camera zoom (in every state);
//   - the press, drag and release phases, during PLAYING, for the player hook and for
//     the camera manager (which pans or pinches the free camera);
//   - the mouse wheel, as a pinch of the free camera.
// The board's own coin selection reads the pointer separately (CoinInputManager).
//
// Depends on: the state machine (its own adapter), PlayerController, CameraManager,
// the engine's input and UI ray cast.
#pragma once

#include "core/GameStateAdapter.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

class PlayerController;

class InputManager : public engine::Component {
public:
    GameStateAdapter _gameStateAdapter;
    /// The player hook, found before the first frame.
    PlayerController* _playerController = nullptr;
    /// Pointer at the press and at the previous drag frame, pixels; zero while no press runs.
    engine::Vec3 _inputInitialPosition{0, 0, 0};
    engine::Vec3 _inputPreviousPosition{0, 0, 0};
    /// Unscaled time of the latest press, and of the press that began the last completed
    /// touch: seconds, kept in double so that long sessions do not blur the interval.
    double _currentTouchTime = 0;
    double _prevTouchTime = -1000;
    /// Longest press-to-press interval of a double tap, seconds.
    float _doubleTapLimit = 0.3f;

    void Start() override;
    void Update() override;

    /// One frame of the pointer (see the header comment).
    void GetInputValues();
    /// Stamps the press time; true when it follows the previous touch's press by less than
    /// _doubleTapLimit, compared in whole microseconds (exactly the limit is not a double tap).
    bool CheckDoubleTap();
    /// True when the pointer is over at least one UI element.
    bool IsPointerOverUIObject() const;
};
