// WindowApp: the window front end's state and its one frame, Step(), which
// every way of running the window is built on: play, a script, fixed frames,
// the debug console's lines (window.cpp) and the bench (bench.cpp).
//
// Sections: life · the frame · window events · pictures.
//
// One frame of the window (Step):
//   1. events   SDL events → engine input (held-back pointer events first),
//               resize → screen size, focus/minimise → pause hooks (and the
//               sound device pauses),
//               close/SIGINT/SIGTERM/SIGHUP → closing() (the runtime is asked to quit)
//   2. update   Runtime::Frame(dt): 1/30 s, or the time since the last frame
//   3. draw     scene view → 3D scene, UI tree → ImGui draw lists; when they
//               would look exactly like the frame on screen (shown_frame.h)
//               nothing is drawn or swapped, else 3D renderer, ImGui, swap
//   4. pace     sleep until the next frame is due at the game's frame rate
#pragma once

#include <SDL.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/replay_session.h"
#include "app/window/audio_device.h"
#include "app/window/fonts.h"
#include "app/window/frame_scene.h"
#include "app/window/present.h"
#include "app/window/renderer.h"
#include "app/window/scene_view.h"
#include "app/window/sdl_input.h"
#include "app/window/shown_frame.h"
#include "app/window/ui_changes.h"
#include "app/window/ui_draw.h"
#include "engine/loop/runtime.h"

struct ImDrawData;

namespace window {

/// How the frames of a run go; the modes below are every one the window uses.
struct FrameMode {
    bool liveInput;  // the player's pointer and keys reach the game (false: a script
                     // drives; only its own injected SDL events do)
    bool realTime;   // the frame lasts the time since the last one (at most
                     // kMaxFrameStep; minimised: no frame); else 1/30 s as headless
    bool paced;      // waits until the next frame is due at the game's frame rate
};
inline constexpr FrameMode kPlayFrames{true, true, true};      // play
inline constexpr FrameMode kConsoleFrames{true, false, true};  // a console line's frames in play
inline constexpr FrameMode kScriptFrames{false, false, true};  // --script
inline constexpr FrameMode kFixedFrames{false, false, false};  // --frames N, --screenshot, the bench

/// A stall (window drag, breakpoint) is not a jump in time.
inline constexpr float kMaxFrameStep = 0.25f;

/// What a frame cost, in seconds.
struct StepTimes {
    double update = 0;  // Runtime::Frame
    double render = 0;  // scene walk, GL, UI, swap
};

class WindowApp {
public:
    explicit WindowApp(const AppOptions& opts) : opts_(opts) {}
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    // ---- life
    /// Opens the window and the GL context and sets up ImGui and the renderer.
    /// False with a one-line reason when there is no display or no GL 3.3.
    bool Open(std::string* err);
    /// Creates the runtime for this window (screen = drawable size) and boots
    /// the game into it (scenes, script commands, the window's commands, the
    /// sound device as the audio service's output, scene 0). False when the
    /// game cannot start (the reason on stderr).
    bool BootGame();
    engine::Runtime& runtime() { return *rt_; }
    /// Off before BootGame: the session is not recorded (a replay being played).
    void SetRecording(bool on) { record_ = on; }
    /// The next Step's frame lasts `dt` seconds and is paced to `dt / speed` of real
    /// time (a replay); 0 gives the mode's own time back.
    void SetNextFrame(float dt, float speed) { nextDt_ = dt, speed_ = speed; }
    /// Runs the quit hooks once (closing, a signal, the end of a run).
    void RunQuitHooks();

    // ---- the frame
    /// One frame in `mode` (steps 1-4 above). False when the run should end:
    /// the window is closing (the runtime is then asked to quit, which ends a
    /// script's StepFrames) or the game asked to quit; no frame ran then. A
    /// real-time frame while minimised only waits (up to 0.1 s) for events.
    /// `times`: what the update and the draw cost.
    bool Step(FrameMode mode, StepTimes* times = nullptr);

    // ---- window events
    bool closing() const { return closing_; }

    // ---- events from scripts
    /// Puts a left-button mouse event (SDL_MOUSEMOTION / BUTTONDOWN / BUTTONUP) at a
    /// screen pixel into SDL's queue, as the mouse would; the next frame feeds
    /// it through the same path as real input, also while a script runs.
    void InjectMouse(Uint32 type, engine::Vec2 px);
    /// The same for a finger (SDL_FINGERDOWN / MOTION / UP).
    void InjectFinger(Uint32 type, SDL_FingerID finger, engine::Vec2 px);
    /// A window event of this window (SDL_WINDOWEVENT_FOCUS_LOST, …).
    void InjectWindowEvent(Uint8 event);
    /// Resizes the window; the screen size follows with SDL's resize event.
    void Resize(int w, int h) { SDL_SetWindowSize(window_, w, h); }

    // ---- pictures
    /// Draws the current state and writes it as PNG; false with `err`.
    bool Screenshot(const std::string& path, std::string* err);
    /// Draws the current state twice, over the renderer's still layer (and
    /// only where it changed since the frame on screen, as the next frame
    /// would be) and fully redrawn, and returns the share of pixels that
    /// differ by more than a rounding (should be 0).
    double StillLayerMismatch();
    int width() const { return width_; }
    int height() const { return height_; }
    const Renderer& renderer() const { return renderer_; }
    /// Hides the 3D scene (bench: the empty frame draws clear + HUD only).
    void SetDrawScene(bool on) { drawScene_ = on; }
    /// The renderer's still layer on or off (bench).
    void SetCaching(bool on) { renderer_.SetCaching(on); }
    /// On: every frame is drawn and swapped, also one that would look exactly
    /// like the one on screen (the bench measures the drawing).
    void SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    /// On: each drawn frame waits until the GL has finished it, so that its
    /// render time is the raster work too (the page's bench).
    void SetFinishEachFrame(bool on) { finishEachFrame_ = on; }
    /// Frames presented, frames kept because the screen already showed them,
    /// and the frames kept since the last one presented.
    long framesDrawn() const { return framesDrawn_; }
    long framesKept() const { return framesKept_; }
    long keptInARow() const { return keptInARow_; }

private:
    static constexpr Uint32 kInjectedWindowId = 0x7ff0c0;  // marks the events above
    static bool IsInjected(const SDL_Event& e);
    void PumpEvents(bool feedInput);
    double Update(float dt);    // seconds it took
    /// Draws the frame (only where it changed, with `onlyChanges`, when the
    /// back buffer holds the frame on screen); seconds it took (the present
    /// included when `present`).
    double Render(bool present, bool onlyChanges);
    void Pace();
    void UpdateScreenSize();
    void SetPaused(bool focusLost, bool minimized);
    /// The sound device, once its worker has opened it (with `wait`: waits for it).
    void TakeAudio(bool wait);
    /// The UI tree as this frame's ImGui draw data (not drawn yet).
    const ImDrawData* BuildUiLayer();
    /// Puts the drawn frame on the screen (only where it changed, when the
    /// renderer drew only that); the screen now shows it.
    void Present();
    /// "Window: N frame(s) presented, M of them only where they changed; ..."
    /// with why the others were drawn whole.
    std::string PresentSummary() const;

    AppOptions opts_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    bool imguiReady_ = false;
    Fonts fonts_;
    Renderer renderer_;
    SceneView sceneView_;
    UiPainter uiPainter_;
    FrameScene frame_;
    ShownFrame shown_;  // what the screen shows; a frame that would look the same is kept
    Presenter presenter_;
    UiChanges uiChanges_;
    bool backBufferHolds_ = false;  // the back buffer holds the frame on screen, whole
    long presentedWhole_ = 0;
    std::map<std::string, long> wholeWhy_;  // frames presented whole, by why
    std::string wholeWhyLast_;  // why the frame drawn last was drawn whole
    bool drawEveryFrame_ = false;
    bool finishEachFrame_ = false;
    long framesDrawn_ = 0, framesKept_ = 0, keptInARow_ = 0;
    SdlInput input_;
    AudioOpening audioOpening_;
    std::shared_ptr<AudioDevice> audio_;  // null without a sound device (or until it is open)
    std::unique_ptr<engine::Runtime> rt_;
    std::unique_ptr<SessionRecording> recording_;  // after rt_: it goes first
    bool record_ = true;
    float nextDt_ = 0, speed_ = 1;
    int width_ = 0, height_ = 0;
    float scaleX_ = 1, scaleY_ = 1;  // drawable pixels per window coordinate
    bool closing_ = false;
    bool focusLost_ = false, minimized_ = false, paused_ = false;
    bool quitHooksRan_ = false;
    bool drawScene_ = true;
    std::uint64_t openedAt_ = 0;      // performance-counter ticks when Open began
    std::uint64_t lastFrame_ = 0;     // performance-counter ticks when the last frame began
    std::chrono::steady_clock::time_point nextFrameDue_{};  // when the next paced frame may begin
};

/// Adds the window's script commands (screenshot, screen-rect; window_script.cpp).
void RegisterWindowCommands(WindowApp& app);

/// `coinstack --bench-frames N`: frame figures of a full board and an empty frame.
int RunBench(WindowApp& app, int frames);

/// Opens the window; false after one line on stderr saying why it cannot.
bool OpenOrSayWhy(WindowApp& app);

}  // namespace window
