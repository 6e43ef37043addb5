// SdlInput: SDL events → engine::InputState.
//
// The mouse wheel becomes the frame's scroll steps (positive away from the
// player); the game reads it as a pinch of the free camera. A double click is
// two presses, which the game's touch input reads as a double tap.
//
// Mouse button 1 is the primary pointer. Finger events become touches (ids
// 0, 1, … in the order fingers went down); the first finger down also drives
// the primary pointer while it stays down, and SDL's mouse events synthesised
// from touches are ignored so nothing counts twice. Keys arrive by upper-case
// names ("A".."Z", "0".."9", "SPACE", "ESCAPE", "RETURN", "UP", "F1", …);
// the text they type (SDL_TEXTINPUT, while SDL's text input is on) arrives as
// the frame's typed text, so an input field gets lower case, spaces and signs.
//
// A frame sees at most one press or release of the pointer: when a second one
// arrives in the same frame (a quick click), it and every later pointer or
// finger event wait for the next frame, so a click is never lost between the
// "down" and "up" flags of a single frame.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/loop/runtime.h"

namespace window {

/// The engine's name of an SDL key ("A", "SPACE", "LEFTSHIFT"); "" for none.
std::string KeyName(SDL_Keycode key);

class SdlInput {
public:
    /// Pixels per window coordinate (HiDPI drawables are larger than the window).
    void SetScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    /// Feeds the events held back from the last frame; call before polling.
    void BeginFrame(engine::InputState& in);
    /// Feeds one event; true when it was an input event (consumed or deferred).
    bool Handle(const SDL_Event& e, engine::InputState& in);
    /// Drops every held pointer, finger and key (focus lost): releases what was down.
    void ReleaseAll(engine::InputState& in);
    /// Before a frame's events: SDL's text input goes on exactly while a shown
    /// input field of `rt` has the keyboard and the player's keys are fed
    /// (`feedInput`), and rt's input learns it (InputState::textInput). So the
    /// game's own keys never pass the system's text composer, and a field takes
    /// its characters from the typed text, not from the key names.
    void SyncTextInput(engine::Runtime& rt, bool feedInput);

private:
    bool Apply(const SDL_Event& e, engine::InputState& in);
    bool IsPointerEvent(const SDL_Event& e) const;
    engine::Vec2 FingerPos(const SDL_TouchFingerEvent& f, const engine::InputState& in) const;
    int TouchIndex(SDL_FingerID id) const;

    float scaleX_ = 1, scaleY_ = 1;
    bool transitionThisFrame_ = false;  // the pointer went down or up in this frame
    std::deque<SDL_Event> deferred_;
    struct Finger {
        SDL_FingerID sdl;
        int id;
    };
    std::vector<Finger> fingers_;  // fingers now down, in touch order
};

}  // namespace window
