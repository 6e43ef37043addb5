// Input: pointer, touches and keys as seen during one frame.
//
// The front end (SDL window, script runner, tests) feeds events through the
// Feed* calls before Runtime::Frame; the "this frame" flags are cleared when
// the frame ends. Positions are screen pixels, origin top-left, y down.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

struct InputState {
    Vec2 pointer{0, 0};
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    std::vector<Touch> touches;
    std::unordered_set<std::string> keysDown;  // pressed this frame, upper-case names ("A", "SPACE")
    std::unordered_set<std::string> keysHeld;
    Vec2 screen{1080, 1920};
    float scrollDelta = 0;
    /// The text typed this frame (UTF-8) as the keyboard layout makes it: lower
    /// and upper case, spaces, digits and signs. A focused input field appends it.
    std::string typedText;
    /// Set by a front end while it delivers typed text (its keyboard is in text
    /// mode). A focused input field then takes its characters from typedText
    /// only; the key names still edit it (BACKSPACE, RETURN, ESCAPE) and still
    /// reach keysDown. Unset (the script runner, tests) the key names type
    /// their characters, letters in upper case.
    bool textInput = false;

    // --- feeding (front ends) ---
    void FeedPointerDown(Vec2 p);
    void FeedPointerMove(Vec2 p);
    void FeedPointerUp(Vec2 p);
    /// A finger touches down, moves or lifts; `fingerId` is the caller's number for it.
    /// The first finger down drives the primary pointer until it lifts, as on a phone.
    /// False (nothing fed) for a finger already down, or one that is not down.
    bool FeedTouchDown(int fingerId, Vec2 p);
    bool FeedTouchMove(int fingerId, Vec2 p);
    bool FeedTouchUp(int fingerId, Vec2 p);
    /// The finger driving the primary pointer; -1 while none does.
    int primaryFinger = -1;
    /// True when the latest press was a finger's, false when it was the mouse's (or
    /// a script's `press`); what the game calls the press ("Tap" or "Click").
    bool lastPressTouch = false;
    void FeedKeyDown(const std::string& key);
    void FeedKeyUp(const std::string& key);
    /// Adds typed text (UTF-8) to this frame's typedText.
    void FeedText(const std::string& utf8);
    /// Clears the per-frame flags; called by the runtime at the end of a frame.
    void EndFrame();
};

/// Static access to the current runtime's input.
struct Input {
    /// Button 0 is the primary pointer (mouse button 1 / first finger).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    /// Pointer position in screen pixels (z = 0).
    static Vec3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int i);
    /// Key pressed this frame. Names: "A".."Z", "0".."9", "SPACE", "ESCAPE", "RETURN", …
    static bool GetKeyDown(const std::string& key);
    static bool GetKey(const std::string& key);
    static float mouseScrollDelta();
    /// True when the latest press was a finger's (InputState::lastPressTouch).
    static bool lastPressWasTouch();
};

/// Static access to the screen size (pixels).
struct Screen {
    static int width();
    static int height();
};

}  // namespace engine
