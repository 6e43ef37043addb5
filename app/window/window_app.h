// WindowApp: the window front end's state and its frame, shared by the play
// loop (window.cpp) and the bench mode (bench.cpp).
//
// Sections: life · the frame · window events · pictures.
//
// One frame of the window:
//   1. PumpEvents   SDL events → engine input (held-back pointer events first),
//                   resize → screen size, focus/minimise → pause hooks,
//                   close/SIGINT/SIGTERM → closing()
//   2. Update       Runtime::Frame(dt)
//   3. Render       scene view → 3D renderer, UI tree → ImGui draw lists
//   4. Present      swap; then the loop paces to the target frame rate
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/window/fonts.h"
#include "app/window/frame_scene.h"
#include "app/window/renderer.h"
#include "app/window/scene_view.h"
#include "app/window/sdl_input.h"
#include "app/window/ui_draw.h"
#include "engine/loop/runtime.h"

namespace window {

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
    /// the game into it (scenes, script commands, scene 0).
    void BootGame();
    engine::Runtime& runtime() { return *rt_; }
    /// Runs the quit hooks once (closing, a signal, the end of a run).
    void RunQuitHooks();

    // ---- the frame
    /// Polls SDL. `feedInput` false: pointer and keys are dropped (a script drives).
    void PumpEvents(bool feedInput);
    /// One engine frame of `dt` seconds; returns its duration in seconds.
    double Update(float dt);
    /// Draws the scene and the UI into the back buffer; returns its duration
    /// (seconds, the swap included when `present`).
    double Render(bool present = true);
    /// Sleeps until the next frame is due at the game's target frame rate.
    void Pace();

    // ---- window events
    bool closing() const { return closing_; }
    /// The signal that asked to close (0: none).
    int signal() const { return signal_; }
    bool minimized() const { return minimized_; }

    // ---- events from scripts
    /// Puts a left-button mouse event (SDL_MOUSEMOTION / BUTTONDOWN / BUTTONUP) at a
    /// screen pixel into SDL's queue, as the mouse would; the next PumpEvents feeds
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
    /// Draws the current state twice, over the renderer's still layer and fully
    /// redrawn, and returns the share of pixels that differ (should be 0).
    double StillLayerMismatch();
    int width() const { return width_; }
    int height() const { return height_; }
    const Renderer& renderer() const { return renderer_; }
    /// Hides the 3D scene (bench: the empty frame draws clear + HUD only).
    void SetDrawScene(bool on) { drawScene_ = on; }
    /// The renderer's still layer on or off (bench).
    void SetCaching(bool on) { renderer_.SetCaching(on); }

private:
    static constexpr Uint32 kInjectedWindowId = 0x7ff0c0;  // marks the events above
    static bool IsInjected(const SDL_Event& e);
    void UpdateScreenSize();
    void SetPaused(bool focusLost, bool minimized);
    void DrawUiLayer();

    AppOptions opts_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    bool imguiReady_ = false;
    Fonts fonts_;
    Renderer renderer_;
    SceneView sceneView_;
    UiPainter uiPainter_;
    FrameScene frame_;
    SdlInput input_;
    std::unique_ptr<engine::Runtime> rt_;
    int width_ = 0, height_ = 0;
    float scaleX_ = 1, scaleY_ = 1;  // drawable pixels per window coordinate
    bool closing_ = false;
    int signal_ = 0;
    bool focusLost_ = false, minimized_ = false, paused_ = false;
    bool quitHooksRan_ = false;
    bool drawScene_ = true;
    std::uint64_t nextFrameDue_ = 0;  // performance-counter ticks
};

/// Installs the SIGINT/SIGTERM handlers the window polls (SDL's own are off).
void InstallSignalHandlers();

/// Adds the window's script commands (screenshot, screen-rect; window_script.cpp).
void RegisterWindowCommands(WindowApp& app);

/// `coinstack --bench-frames N`: frame figures of a full board and an empty frame.
int RunBench(WindowApp& app, int frames);

}  // namespace window
