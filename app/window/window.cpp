// The window front end: opening the window, its one frame (Step, see
// window_app.h), and RunWindow's ways to run on it: play, a script, or a fixed
// number of frames (the bench is bench.cpp).
//
// Sections: opening · booting the game · the frame · window events · pictures ·
// RunWindow.
#include "app/window/window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "app/run.h"
#include "app/script_reader.h"
#include "app/stop_signals.h"
#include "app/window/gl.h"
#include "app/window/screenshot.h"
#include "app/window/window_app.h"
#include "engine/render/render.h"
#include "engine/script/script.h"
#include "engine/services/audio.h"
#include "engine/storage/log.h"

namespace window {

namespace {
constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
}  // namespace

// ============================================================ opening

namespace {

// SDL falls back to an invisible "offscreen" driver when there is no display;
// a player would see nothing, so only real displays are tried unless
// SDL_VIDEODRIVER names a driver on purpose.
bool InitVideo(std::string* err) {
#ifdef __EMSCRIPTEN__
    // The browser's canvas is the one display.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    *err = std::string("cannot start the video driver: ") + SDL_GetError();
    return false;
#endif
    if (const char* forced = std::getenv("SDL_VIDEODRIVER"); forced && *forced) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        *err = std::string("cannot start the video driver '") + forced + "': " + SDL_GetError();
        return false;
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    std::string tried;
    for (auto [driver, display] : {std::pair{"wayland", wayland}, std::pair{"x11", x11}}) {
        if (!display || !*display) continue;
        if (SDL_VideoInit(driver) == 0) return true;
        tried += std::string(tried.empty() ? "" : "; ") + driver + " " + display + ": " + SDL_GetError();
    }
    if (tried.empty())
        *err = "no display (DISPLAY and WAYLAND_DISPLAY are not set); run it on a desktop, under "
               "xvfb-run, or with --headless --script FILE";
    else
        *err = "cannot reach the display (" + tried + ")";
    return false;
}

}  // namespace

WindowApp::~WindowApp() {
    recording_.reset();  // the recording's last write reads the runtime's clock
    TakeAudio(true);
    if (rt_ && framesDrawn_ > 0) engine::Debug::Log(PresentSummary());
    rt_.reset();  // objects go before the GL objects that drew them
    audio_.reset();  // the device closes before SDL quits
    if (imguiReady_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    renderer_.Shutdown();
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool WindowApp::Open(std::string* err) {
    openedAt_ = SDL_GetPerformanceCounter();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // ours run the quit hooks
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        *err = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    if (!InitVideo(err)) return false;

#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    int w = kDefaultWidth, h = kDefaultHeight;
    if (opts_.screenGiven) w = static_cast<int>(opts_.screen.x), h = static_cast<int>(opts_.screen.y);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
#ifdef __EMSCRIPTEN__
    // The canvas's backing store in device pixels (its CSS size × the page's
    // pixel ratio, which app/web caps by the quality tier); window coordinates
    // stay CSS pixels, scaled to drawable pixels as on a high-density desktop.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    if (opts_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("coinstack", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        *err = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        *err = std::string("OpenGL 3.3 core is not available: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, gl_);
#ifndef __EMSCRIPTEN__
    SDL_GL_SetSwapInterval(0);  // the loop paces itself to the game's frame rate
#endif

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    io.LogFilename = nullptr;
    // ImGui only draws here (the game reads SDL's events itself): it leaves the
    // mouse cursor alone, which saves the backend setting it anew (a request to
    // the display) every frame.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    fonts_ = LoadFonts();
    ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    ImGui_ImplOpenGL3_Init(gl::kGlslVersion);
    ImGui_ImplOpenGL3_CreateDeviceObjects();  // builds the font atlas texture now
    imguiReady_ = true;

    if (!renderer_.Init(err)) return false;
    presenter_.Init(window_);
    renderer_.SetGlyphTexture(static_cast<GLuint>(reinterpret_cast<std::intptr_t>(io.Fonts->TexID)));
    sceneView_.SetLetterFont(fonts_.large);
    uiPainter_.SetFonts(fonts_);
    UpdateScreenSize();
    return true;
}

// ============================================================ booting the game

bool WindowApp::BootGame() {
    AppOptions o = opts_;
    o.screen = {static_cast<float>(width_), static_cast<float>(height_)};
    rt_ = StartGame(o, [this] {
        RegisterWindowCommands(*this);
        // The sound device opens on a worker (the first frames do not wait
        // for it); TakeAudio hands it to the audio service when it is ready.
        audioOpening_.Begin();
    });
    lastFrame_ = SDL_GetPerformanceCounter();
    if (rt_ && record_) recording_ = std::make_unique<SessionRecording>(*rt_, o, o.recordPath, true);
    return rt_ != nullptr;
}

void WindowApp::TakeAudio(bool wait) {
    if (!audioOpening_.pending() || !audioOpening_.Take(&audio_, wait)) return;
    if (!audio_) return;
    audio_->SetPaused(paused_);
    engine::Audio::Service().SetOutput(audio_);
}

void WindowApp::RunQuitHooks() {
    TakeAudio(true);  // its line is logged; the quit hooks' sounds find it
    if (quitHooksRan_ || !rt_) return;
    quitHooksRan_ = true;
    rt_->Quit();
    if (recording_) recording_->Finish();
}

// ============================================================ the frame

namespace {
double Seconds(std::uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

bool WindowApp::Step(FrameMode mode, StepTimes* times) {
    if (rt_->quitRequested()) return false;
    TakeAudio(false);
    // 1. events
    PumpEvents(mode.liveInput);
    if (closing_) {
        rt_->RequestQuit();  // ends a script's StepFrames and the script after its line
        return false;
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const float sinceLast = static_cast<float>(Seconds(now - lastFrame_));
    lastFrame_ = now;
    if (mode.realTime && minimized_) {
        SDL_WaitEventTimeout(nullptr, 100);  // nothing to show: wait for the window to come back
        return true;
    }
    // 2. the engine frame
    const double update = Update(nextDt_ > 0       ? nextDt_
                                 : mode.realTime ? std::min(sinceLast, kMaxFrameStep)
                                                 : engine::script::kHeadlessFrameTime);
    if (rt_->quitRequested()) return false;  // the game asked to quit
    // 3. draw and present
    const double render = Render(true, true);
    if (times) *times = {update, render};
    // 4. pace
    if (mode.paced) Pace();
    return true;
}

void WindowApp::PumpEvents(bool feedInput) {
    if (rt_) input_.SyncTextInput(*rt_, feedInput);
    // Scripts drop the real pointer and keys but keep what their own mouse and
    // finger commands put into SDL's queue.
    if (rt_) input_.BeginFrame(rt_->input());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
            case SDL_QUIT:
                closing_ = true;
                break;
            case SDL_WINDOWEVENT:
                shown_.Invalidate();  // exposed, resized, shown, focus: the next frame is drawn
                backBufferHolds_ = false;  // and drawn whole
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: closing_ = true; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateScreenSize();
                        presenter_.Resized();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(true, minimized_); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(false, minimized_); break;
                    case SDL_WINDOWEVENT_MINIMIZED: SetPaused(focusLost_, true); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: SetPaused(focusLost_, false); break;
                    default: break;
                }
                break;
            default:
                if (rt_ && (feedInput || IsInjected(e))) input_.Handle(e, rt_->input());
                break;
        }
    }
    if (stop_signals::Received()) closing_ = true;
}

double WindowApp::Update(float dt) {
    const std::uint64_t t0 = SDL_GetPerformanceCounter();
    if (recording_) recording_->BeforeFrame(dt);
    rt_->Frame(dt);
    if (recording_) recording_->AfterFrame();
    return Seconds(SDL_GetPerformanceCounter() - t0);
}

double WindowApp::Render(bool present, bool onlyChanges) {
    const std::uint64_t t0 = SDL_GetPerformanceCounter();
    frame_.Clear();
    if (rt_ && drawScene_) sceneView_.Build(*rt_, frame_);
    const float renderScale = rt_ ? engine::QualitySettings::renderScale() : 1.0f;
    const ImDrawData* ui = BuildUiLayer();
    shown_.Record(frame_, ui, width_, height_, renderScale);
    if (present && !drawEveryFrame_ && shown_.SameAsShown()) {
        ++framesKept_, ++keptInARow_;  // the screen already shows this frame
        return Seconds(SDL_GetPerformanceCounter() - t0);
    }
    // Only what changed since the frame on screen, when the back buffer still
    // holds that frame: where the HUD changed, and where the renderer finds
    // the 3D did; the rest of the back buffer is left as it is.
    const bool kept = onlyChanges && backBufferHolds_ && presenter_.keepsBackBuffer();
    const PixelRegion uiChanged = uiChanges_.Find(ui, width_, height_);
    renderer_.Render(frame_, width_, height_, renderScale, kept ? &uiChanged : nullptr);
    wholeWhyLast_ = !presenter_.keepsBackBuffer() ? presenter_.why().c_str()
               : !onlyChanges               ? "a picture or a check"
               : !kept                      ? "the first frames, or one after a window event"
                                            : renderer_.stats().wholeWhy;
    if (renderer_.stats().whole) ImGui_ImplOpenGL3_RenderDrawData(const_cast<ImDrawData*>(ui));
    else RenderUiIn(const_cast<ImDrawData*>(ui), renderer_.damage(), height_);
    if (finishEachFrame_) {
        // One pixel read back waits until the GL has drawn the whole frame
        // (a browser's WebGL only queues the calls otherwise).
        unsigned char px[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    }
    if (present) Present();
    return Seconds(SDL_GetPerformanceCounter() - t0);
}

void WindowApp::Present() {
    const bool whole = renderer_.stats().whole;
    presenter_.Present(window_, width_, height_, whole ? nullptr : &renderer_.damage());
    backBufferHolds_ = presenter_.backBufferKept();
    uiChanges_.Shown();
    if (whole) {
        ++presentedWhole_;
        ++wholeWhy_[wholeWhyLast_];
    }
    shown_.Shown();
    if (framesDrawn_ == 0)
        engine::Debug::Log("Window: the first frame shown " +
                           std::to_string(std::lround(Seconds(SDL_GetPerformanceCounter() - openedAt_) * 1000)) +
                           " ms after the window began to open");
    ++framesDrawn_;
    keptInARow_ = 0;
}

const ImDrawData* WindowApp::BuildUiLayer() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The painter draws in drawable pixels (the game's screen), not in window
    // coordinates: one ImGui unit is one pixel whatever the pixel density.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
    if (rt_) uiPainter_.Paint(*rt_, ImGui::GetBackgroundDrawList());
    ImGui::Render();
    return ImGui::GetDrawData();
}

// Sleeps (no spinning: the CPU is free between frames) until the next frame is
// due. The kernel's absolute sleep on the monotonic clock wakes within a
// fraction of a millisecond, so frames keep their rate without a busy wait.
void WindowApp::Pace() {
    using Clock = std::chrono::steady_clock;
    int fps = rt_ ? rt_->time().targetFrameRate : -1;
    if (fps <= 0) fps = 60;
    const double seconds = nextDt_ > 0 ? nextDt_ / speed_ : 1.0 / fps;  // a replay's frame at its speed
    nextDt_ = 0;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const Clock::time_point now = Clock::now();
    if (nextFrameDue_ == Clock::time_point{} || now > nextFrameDue_ + period) nextFrameDue_ = now;  // fell behind: start afresh
    nextFrameDue_ += period;
    std::this_thread::sleep_until(nextFrameDue_);
}

bool WindowApp::IsInjected(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: return e.motion.windowID == kInjectedWindowId;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.windowID == kInjectedWindowId;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return e.tfinger.windowID == kInjectedWindowId;
        default: return false;
    }
}

void WindowApp::InjectMouse(Uint32 type, engine::Vec2 px) {
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(std::lround(px.x / scaleX_)), y = static_cast<int>(std::lround(px.y / scaleY_));
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = kInjectedWindowId;
        e.motion.x = x, e.motion.y = y;
    } else {
        e.button.windowID = kInjectedWindowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x, e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void WindowApp::InjectFinger(Uint32 type, SDL_FingerID finger, engine::Vec2 px) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.windowID = kInjectedWindowId;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = px.x / static_cast<float>(width_);
    e.tfinger.y = px.y / static_cast<float>(height_);
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

void WindowApp::InjectWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(window_);
    SDL_PushEvent(&e);
}

std::string WindowApp::PresentSummary() const {
    std::string line = "Window: " + std::to_string(framesDrawn_) + " frame(s) presented, " +
                       std::to_string(framesDrawn_ - presentedWhole_) + " of them only where they changed";
    if (presentedWhole_ > 0) {
        line += "; drawn whole:";
        for (const auto& [why, count] : wholeWhy_) line += " " + std::to_string(count) + " (" + why + ")";
    }
    return line;
}

// ============================================================ window events

void WindowApp::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
    scaleX_ = ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1.0f;
    scaleY_ = wh > 0 ? static_cast<float>(height_) / static_cast<float>(wh) : 1.0f;
    input_.SetScale(scaleX_, scaleY_);
    if (rt_) rt_->input().screen = {static_cast<float>(width_), static_cast<float>(height_)};
}

// The pause hooks run once when the window stops being the player's (focus
// lost or minimised) and once when it comes back.
void WindowApp::SetPaused(bool focusLost, bool minimized) {
    focusLost_ = focusLost;
    minimized_ = minimized;
    const bool paused = focusLost || minimized;
    if (paused == paused_ || !rt_) return;
    paused_ = paused;
    if (paused) input_.ReleaseAll(rt_->input());
    if (audio_) audio_->SetPaused(paused);
    if (recording_) recording_->recorder().Note(paused ? "pause" : "resume");
    rt_->Pause(paused);
}

// ============================================================ pictures

namespace {

// The share of pixels of two RGB pictures that differ by more than a rounding
// (8 of 255 in some channel).
double ShareDiffering(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    size_t differ = 0;
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[i + c] - b[i + c]));
        if (d > 8) ++differ;
    }
    return a.empty() ? 0.0 : static_cast<double>(differ) / static_cast<double>(a.size() / 3);
}

}  // namespace

double WindowApp::StillLayerMismatch() {
    glReadBuffer(GL_BACK);
    // drawn as the next frame would be: over the still layer and, where the
    // back buffer still holds the frame on screen, only where it changed
    Render(false, true);
    const std::vector<unsigned char> layered = ReadFramebuffer(width_, height_);
    renderer_.SetCaching(false);
    Render(false, false);
    const std::vector<unsigned char> redrawn = ReadFramebuffer(width_, height_);
    renderer_.SetCaching(true);
    Present();
    return ShareDiffering(layered, redrawn);
}

bool WindowApp::Screenshot(const std::string& path, std::string* err) {
    Render(false, false);
    glReadBuffer(GL_BACK);
    const bool ok = WriteFramebufferPng(path, width_, height_, err);
    Present();
    return ok;
}

bool OpenOrSayWhy(WindowApp& app) {
    std::string err;
    if (app.Open(&err)) return true;
    std::fprintf(stderr, "coinstack: cannot open the window: %s\n", err.c_str());
    return false;
}

}  // namespace window

// ============================================================ RunWindow

namespace {

int ExitAfterClose(window::WindowApp& app) {
    app.RunQuitHooks();
    return stop_signals::ExitStatus(0);
}

// Frames in `mode` until `count` have run (-1: until the window closes or the
// game quits). Lines typed in the debug console run between frames, on frames
// of `lineMode`. True when a console `quit` ended the run (the hooks ran).
bool RunFrames(window::WindowApp& app, window::FrameMode mode, window::FrameMode lineMode, int count) {
    engine::script::Context console(app.runtime(), std::cout, [&] { app.Step(lineMode); });
    for (int i = 0; (count < 0 || i < count) && app.Step(mode); ++i) {
        if (engine::script::QueuedLineCount() == 0) continue;
        engine::script::RunQueuedLines(console);
        if (console.quit) return true;
    }
    return false;
}

// A script drives the window one rendered frame per scripted frame, each
// 1/30 s of game time like a headless run, shown at the game's frame rate.
int RunScript(window::WindowApp& app, const AppOptions& opts) {
    ScriptReader script;
    if (const int rc = script.Open(opts.scriptPath); rc >= 0)
        return stop_signals::Received() ? ExitAfterClose(app) : rc;  // the game is up: a signal saves
    engine::script::Context ctx(app.runtime(), std::cout, [&] { app.Step(window::kScriptFrames); });
    const engine::script::Outcome o = RunScriptLines(ctx, script);
    if (app.closing() || stop_signals::Received()) return ExitAfterClose(app);
    if (o.exitCode != 0) {
        std::fprintf(stderr, "%s\n", o.message.c_str());
        app.RunQuitHooks();
        return o.exitCode;
    }
    if (ctx.quit) return 0;  // `quit` ran the hooks
    return -1;               // ran through: the caller goes on (frames, screenshot)
}

}  // namespace

int RunWindow(const AppOptions& opts) {
    stop_signals::Install();
    window::WindowApp app(opts);
    if (!window::OpenOrSayWhy(app)) return 1;
    if (!app.BootGame()) return 2;
    if (opts.benchFrames > 0) {
        app.SetDrawEveryFrame(true);  // it measures what frames cost to draw
        const int rc = window::RunBench(app, opts.benchFrames);
        app.RunQuitHooks();
        return rc;
    }

    bool scripted = false;
    if (!opts.scriptPath.empty()) {
        const int rc = RunScript(app, opts);
        if (rc >= 0) return rc;
        scripted = true;
    }

    // Fixed frames (--frames N, or a picture): 1/30 s each, as fast as they draw.
    int frames = opts.frames;
    if (frames < 0 && !opts.screenshotPath.empty() && !scripted) frames = 60;
    if (frames >= 0 || scripted) {
        if (RunFrames(app, window::kFixedFrames, window::kFixedFrames, std::max(frames, 0))) return 0;
        if (app.closing()) return ExitAfterClose(app);
        std::string err;
        if (!opts.screenshotPath.empty() && !app.Screenshot(opts.screenshotPath, &err)) {
            std::fprintf(stderr, "coinstack: screenshot: %s\n", err.c_str());
            app.RunQuitHooks();
            return 1;
        }
        app.RunQuitHooks();
        return 0;
    }

    // Play: real frame times at the game's frame rate until closed or the game quits.
    if (RunFrames(app, window::kPlayFrames, window::kConsoleFrames, -1)) return 0;  // `quit` ran the hooks
    return ExitAfterClose(app);
}
