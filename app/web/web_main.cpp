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
// save folder is written back to IndexedDB when any file in it changed. A save
// counts as written once that sync has finished (the shell counts them in
// Module.coinstackSyncs). Hiding the page pauses the game as a phone app sent
// to the background does, which saves.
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
#include "engine/script/script.h"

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
    if (failed) std::fprintf(stderr, "Web: the save folder could not be stored in IndexedDB\n");
    if (g_syncAgain) SyncSaveFolder();
}

// Writes the save folder back to IndexedDB when it changed since the last sync.
void SyncSaveFolder() {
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
    // For the page's readers (the web test's figures): frames drawn, when the
    // first one was, and what the last ones cost.
    EM_ASM({
        Module.coinstackFrames = (Module.coinstackFrames || 0) + 1;
        if (!Module.coinstackFirstFrameAt) Module.coinstackFirstFrameAt = performance.now();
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
    g_console = std::make_unique<engine::script::Context>(g_app->runtime(), std::cout,
                                                          [] { g_app->Step(kLineFrames); });
    // ?bench=N: the window's frame figures (game board, a full board, an empty
    // frame) on this page's WebGL, printed to the console before play begins.
    if (g_opts.benchFrames > 0) window::RunBench(*g_app, g_opts.benchFrames);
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
