// The browser front end: the window front end's WindowApp on a WebGL2 canvas,
// driven by the browser's frames (emscripten_set_main_loop), with the save
// folder in IndexedDB.
//
// Start-up: main() mounts the save folder (/save, IDBFS) and reads it back from
// IndexedDB; when that is done the page's shell calls coinstack_web_start(),
// which opens the canvas, boots the game and starts the frames. The shell
// passes the options as command-line words (the canvas size as --screen, and
// those of the page's URL).
//
// Each browser frame: one WindowApp::Step at the real frame time (the browser
// paces it), the command lines queued from the URL or the console, then the
// save folder is written back to IndexedDB as soon as a file in it changed (a
// save lands after every move the game keeps): one sync at a time, and the
// changes made while one runs go in one more sync after it. A save counts as
// written once that sync has finished (the shell counts them in
// Module.coinstackSyncs). Hiding the page pauses the game as a phone app sent
// to the background does, which saves.
//
// The canvas is drawn in device pixels: its CSS size × the device's pixel
// ratio, capped by the quality tier (Module.coinstackPixelCap, read by
// pixel_ratio.js); a new tier, a resize or a turn of the phone sizes it anew.
// Haptics go to navigator.vibrate, a short pattern per kind.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>
#include <dirent.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/window/window_app.h"
#include "engine/render/render.h"
#include "engine/script/script.h"
#include "engine/services/services.h"

namespace {

constexpr const char* kSaveDir = "/save";
// Browser frames: live input, real frame times, paced by the browser.
constexpr window::FrameMode kBrowserFrames{true, true, false};
// A command line's own frames (`frames 30`): 1/30 s each, as fast as they draw.
constexpr window::FrameMode kLineFrames{true, false, false};

AppOptions g_opts;
std::unique_ptr<window::WindowApp> g_app;
std::unique_ptr<engine::script::Context> g_console;
std::string g_saveState;  // names, sizes and times of the save folder's files at the last sync
bool g_syncing = false, g_syncAgain = false;
constexpr double kSyncRetryMs = 2000;
double g_retryAt = 0;  // after a failed sync: no new one before this time (ms)

std::string SaveFolderState() {
    std::string state;
    if (DIR* d = opendir(kSaveDir)) {
        while (dirent* e = readdir(d)) {
            const std::string path = std::string(kSaveDir) + "/" + e->d_name;
            struct stat st {};
            if (e->d_name[0] == '.' || stat(path.c_str(), &st) != 0) continue;
            state += path + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtime) + "/" +
                     std::to_string(st.st_ino) + ";";
        }
        closedir(d);
    }
    return state;
}

void SyncSaveFolder();

extern "C" EMSCRIPTEN_KEEPALIVE void coinstack_web_synced(int failed) {
    g_syncing = false;
    if (failed) {
        // The folder as it stands is not in IndexedDB: tried again in a while
        // (not every frame: a full or refused store fails again at once).
        std::fprintf(stderr, "Web: the save folder could not be stored in IndexedDB; trying again in %.0f s\n",
                     kSyncRetryMs / 1000);
        g_saveState.clear();
        g_retryAt = emscripten_get_now() + kSyncRetryMs;
        return;
    }
    if (g_syncAgain) SyncSaveFolder();
}

// Writes the save folder back to IndexedDB when it changed since the last sync.
void SyncSaveFolder() {
    if (emscripten_get_now() < g_retryAt) return;
    const std::string state = SaveFolderState();
    if (state == g_saveState && !g_syncAgain) return;
    if (g_syncing) {
        g_syncAgain = true;  // once the running sync is done
        return;
    }
    g_saveState = state;
    g_syncing = true;
    g_syncAgain = false;
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (!err) Module.coinstackSyncs = (Module.coinstackSyncs || 0) + 1;
            Module._coinstack_web_synced(err ? 1 : 0);
        });
    });
}

// ---- device pixels

// The most device pixels per CSS pixel the quality level draws: 2 on the two
// lowest levels, 3 above (a phone's screen has at most 3).
float PixelCap(int qualityLevel) { return qualityLevel <= 1 ? 2.0f : 3.0f; }

float g_pixelCap = 0;

// Sizes the canvas anew when the cap changed (a new quality tier): the
// window's size stays its CSS size, the backing store follows the ratio.
void ApplyPixelCap() {
    const float cap = PixelCap(engine::QualitySettings::GetQualityLevel());
    if (cap == g_pixelCap) return;
    g_pixelCap = cap;
    EM_ASM({ Module.coinstackPixelCap = $0; }, cap);
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    if (w >= 1 && h >= 1) g_app->Resize(static_cast<int>(w), static_cast<int>(h));
}

// ---- haptics

// The game's haptics on the phone's vibration motor, where the browser has
// one (navigator.vibrate); each kind a short pattern of its own, in ms
// (buzz, pause, buzz …). The game plays them only while Vibration is on.
const char* VibrationPattern(engine::HapticTypes type) {
    using engine::HapticTypes;
    switch (type) {
        case HapticTypes::Selection: return "[8]";
        case HapticTypes::LightImpact: return "[12]";
        case HapticTypes::SoftImpact: return "[18]";
        case HapticTypes::MediumImpact: return "[25]";
        case HapticTypes::RigidImpact: return "[30]";
        case HapticTypes::HeavyImpact: return "[40]";
        case HapticTypes::Success: return "[15,60,25]";
        case HapticTypes::Warning: return "[30,80,30]";
        case HapticTypes::Failure: return "[40,60,40,60,40]";
        case HapticTypes::None: return nullptr;
    }
    return nullptr;
}

void Vibrate(engine::HapticTypes type) {
    const char* pattern = VibrationPattern(type);
    if (!pattern) return;
    EM_ASM({
        if (navigator.vibrate) try { navigator.vibrate(JSON.parse(UTF8ToString($0))); } catch (e) {}
    }, pattern);
}

void ShowFailure(const std::string& text) {
    std::fprintf(stderr, "coinstack: %s\n", text.c_str());
    EM_ASM({ if (Module.coinstackFailed) Module.coinstackFailed(UTF8ToString($0)); }, text.c_str());
}

void Frame() {
    window::StepTimes times;
    if (!g_app->Step(kBrowserFrames, &times)) {
        emscripten_cancel_main_loop();
        g_app->RunQuitHooks();
        SyncSaveFolder();
        EM_ASM({ if (Module.coinstackEnded) Module.coinstackEnded(); });
        return;
    }
    if (engine::script::QueuedLineCount() > 0) engine::script::RunQueuedLines(*g_console);
    SyncSaveFolder();
    ApplyPixelCap();
    // For the page's readers (the web test's figures): frames drawn, when the
    // first one was, and what the last ones cost.
    EM_ASM({
        Module.coinstackFrames = (Module.coinstackFrames || 0) + 1;
        if (!Module.coinstackFirstFrameAt) {
            Module.coinstackFirstFrameAt = performance.now();
            if (Module.coinstackFirstFrame) Module.coinstackFirstFrame();
        }
        var t = Module.coinstackFrameMs || (Module.coinstackFrameMs = []);
        t.push($0 * 1000);
        if (t.length > 600) t.shift();
    }, times.update + times.render);
}

// The page hidden (another tab, the phone's home screen) or about to go: the
// game pauses as when a window is minimised, which saves; the sync follows.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!g_app) return EM_FALSE;
    g_app->InjectWindowEvent(e->hidden ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED);
    if (e->hidden) {
        g_app->Step(kLineFrames);  // the browser runs no frames while hidden: handle it now
        SyncSaveFolder();
    }
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent* e, void*) {
    if (g_app && e->windowInnerWidth > 0 && e->windowInnerHeight > 0)
        g_app->Resize(e->windowInnerWidth, e->windowInnerHeight);
    return EM_FALSE;
}

}  // namespace

// Runs a line of the command language between two frames (the console's
// coinstack.run(line), the URL's run= lines); its outcome and what it printed
// go to the shell's Module.coinstackLineDone.
extern "C" EMSCRIPTEN_KEEPALIVE void coinstack_web_run(const char* line) {
    if (!g_app) return;
    engine::script::QueueLine(line, [](const engine::script::Outcome& o, const std::string& out) {
        EM_ASM({ if (Module.coinstackLineDone) Module.coinstackLineDone($0, UTF8ToString($1), UTF8ToString($2)); },
               o.exitCode, o.message.c_str(), out.c_str());
    });
}

// The page's pause: the same as hiding it (tests use it to save on purpose).
extern "C" EMSCRIPTEN_KEEPALIVE void coinstack_web_pause(int paused) {
    EmscriptenVisibilityChangeEvent e{};
    e.hidden = paused;
    OnVisibility(0, &e, nullptr);
}

extern "C" EMSCRIPTEN_KEEPALIVE void coinstack_web_start() {
    g_app = std::make_unique<window::WindowApp>(g_opts);
    std::string err;
    if (!g_app->Open(&err)) {
        ShowFailure("cannot start WebGL2: " + err);
        return;
    }
    if (!g_app->BootGame()) {
        ShowFailure("the game could not start (see the console)");
        return;
    }
    if (engine::LocalHaptics* haptics = engine::Services::LocalHapticEngine()) haptics->SetMotor(Vibrate);
    g_console = std::make_unique<engine::script::Context>(g_app->runtime(), std::cout,
                                                          [] { g_app->Step(kLineFrames); });
    // ?bench=N: the window's frame figures (game board, a full board, an empty
    // frame) on this page's WebGL, printed to the console before play begins.
    // Each frame is drawn and waited for: the figures are the raster work, as
    // the desktop's swap waits for it.
    if (g_opts.benchFrames > 0) {
        g_app->SetDrawEveryFrame(true);
        g_app->SetFinishEachFrame(true);
        window::RunBench(*g_app, g_opts.benchFrames);
        g_app->SetDrawEveryFrame(false);
        g_app->SetFinishEachFrame(false);
    }
    ApplyPixelCap();
    g_saveState = SaveFolderState();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
    EM_ASM({ if (Module.coinstackStarted) Module.coinstackStarted(); });
    emscripten_set_main_loop(Frame, 0, false);
}

int main(int argc, char** argv) {
    if (const int rc = ParseAppOptions(argc, argv, g_opts); rc >= 0) return rc;
    g_opts.dataDir = kSaveDir;
    g_opts.assetsDir = "/assets";
    // The save folder lives in IndexedDB: read it back before the game starts.
    EM_ASM({
        FS.mkdir(UTF8ToString($0));
        FS.mount(IDBFS, {}, UTF8ToString($0));
        FS.syncfs(true, function(err) {
            if (err) console.warn('coinstack: the saved folder could not be read from IndexedDB: ' + err);
            Module._coinstack_web_start();
        });
    }, kSaveDir);
    return 0;
}
