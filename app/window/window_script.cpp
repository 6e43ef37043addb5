// The window's own script commands, next to the game's:
//   screenshot FILE      the current frame as PNG
//   screen-rect NAME     prints "screen-rect NAME X Y W H": where the named object
//                        shows on screen, in pixels (a UI element: its rect; a 3D
//                        object: the box round the shapes drawn under it), so a
//                        check can look at the right pixels of a screenshot;
//                        "Board" is the board's box: its cells and coins as they show
//   mouse-drag NAME NAME …   the left mouse button pressed on the first named
//                        object's screen centre, moved through the others'
//                        (six frames a leg), released on the last: real SDL
//                        events through the window's input, as a player's drag
//   mouse-click NAME     press and release on the named object's centre
//   finger-tap X Y       a finger down and up at a screen pixel
//   window-event focus-lost|focus-gained|minimized|restored|close
//                        the window event as SDL reports it (pause hooks, quit)
//   still-layer-check    draws the frame over the renderer's still layer and
//                        fully redrawn; an error when more than 0.1 % of the
//                        pixels differ (the layer must never show a stale thing)
//   window-size W H      resizes the window (the engine's screen follows)
//   render-scale S       the current quality level's render scale (0.1 .. 2)
//   shadows none|hard|soft   sets the shadow mode of every active light (to
//                        compare the looks; the game's quality settings set it too)
// and the dump key "window": {"drawn", "kept", "keptInARow", "layer"}: frames
// presented, frames kept (the screen already showed them), kept since the last
// one drawn, and whether the last frame drawn was drawn over the still layer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/window/meshes.h"
#include "app/window/shaders.h"
#include "app/window/window_app.h"
#include "engine/render/render.h"
#include "engine/script/script.h"
#include "engine/ui/ui.h"

namespace window {

namespace {

constexpr const char* kBoardName = "Board";
constexpr const char* kGridName = "GRID_PARENT";  // the parent of every cell (GridManager)

// The screen box of everything drawn under `o`, through the main camera.
bool ShapesOnScreen(engine::Object* o, float& x0, float& y0, float& x1, float& y1) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const auto& names = MeshNames();
    bool any = false;
    x0 = y0 = 1e30f, x1 = y1 = -1e30f;
    for (engine::MeshRenderer* mr : o->GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!mr->enabled()) continue;
        const auto it = std::find(names.begin(), names.end(), mr->mesh);
        const size_t slot = it == names.end() ? 0 : static_cast<size_t>(it - names.begin());
        const float* half = shaders::kShapeHalf[std::min<size_t>(slot, 6)];
        const engine::Mat4 m = mr->transform()->localToWorldMatrix();
        for (int k = 0; k < 8; ++k) {
            const engine::Vec4 local((k & 1) ? half[0] : -half[0], (k & 2) ? half[1] : -half[1],
                                     (k & 4) ? half[2] : -half[2], 1);
            const engine::Vec3 s = cam->WorldToScreenPoint(engine::Vec3(m * local));
            if (s.z <= 0) continue;  // behind the camera
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
            any = true;
        }
    }
    return any;
}

// The screen centre of a named object (UI rect or drawn shapes).
engine::Vec2 CentreOf(engine::Runtime& rt, const std::string& name) {
    engine::Object* o = rt.Find(name);
    if (!o) throw engine::script::Error("no active object named '" + name + "'");
    if (auto* rect = o->GetComponent<engine::RectTransform>()) return rect->ScreenCenter();
    float x0, y0, x1, y1;
    if (!ShapesOnScreen(o, x0, y0, x1, y1)) throw engine::script::Error("'" + name + "' shows nothing on screen");
    return {0.5f * (x0 + x1), 0.5f * (y0 + y1)};
}

}  // namespace

void RegisterWindowCommands(WindowApp& app) {
    using engine::script::Error;
    engine::script::RegisterCommand(
        "screenshot",
        [&app](engine::script::Context&, const std::vector<std::string>& args) {
            if (args.size() != 1) throw Error("usage: screenshot FILE");
            std::string err;
            if (!app.Screenshot(args[0], &err)) throw Error(err);
        },
        "screenshot FILE", "save the window's picture as a PNG file");
    engine::script::RegisterCommand(
        "screen-rect",
        [](engine::script::Context& ctx, const std::vector<std::string>& args) {
            if (args.size() != 1) throw Error("usage: screen-rect NAME");
            // The board: the grid's cells with their coins (the object named Board holds
            // the board's managers and its pool of coins not in play).
            engine::Object* o = ctx.rt.Find(args[0] == kBoardName ? kGridName : args[0]);
            if (!o) throw Error("no active object named '" + args[0] + "'");
            float x0, y0, x1, y1;
            if (auto* rect = o->GetComponent<engine::RectTransform>()) {
                const auto r = rect->ScreenRect();
                x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
            } else if (!ShapesOnScreen(o, x0, y0, x1, y1)) {
                throw Error("'" + args[0] + "' shows nothing on screen");
            }
            ctx.out << "screen-rect " << args[0] << " " << std::lround(x0) << " " << std::lround(y0) << " "
                    << std::lround(x1 - x0) << " " << std::lround(y1 - y0) << "\n";
            ctx.out.flush();
        },
        "screen-rect NAME", "print where an object shows on screen (x y w h, pixels)");
    engine::script::RegisterCommand(
        "mouse-drag",
        [&app](engine::script::Context& ctx, const std::vector<std::string>& args) {
            if (args.empty()) throw Error("usage: mouse-drag NAME NAME ...");
            std::vector<engine::Vec2> points;
            for (const std::string& n : args) points.push_back(CentreOf(ctx.rt, n));
            app.InjectMouse(SDL_MOUSEMOTION, points[0]);
            app.InjectMouse(SDL_MOUSEBUTTONDOWN, points[0]);
            ctx.StepFrames(2);
            for (size_t i = 1; i < points.size(); ++i)
                for (int k = 1; k <= 6; ++k) {
                    app.InjectMouse(SDL_MOUSEMOTION, points[i - 1] + (points[i] - points[i - 1]) * (k / 6.0f));
                    ctx.StepFrames(1);
                }
            app.InjectMouse(SDL_MOUSEBUTTONUP, points.back());
            ctx.StepFrames(2);
        },
        "mouse-drag NAME NAME ...", "drag the mouse through the centres of these objects");
    engine::script::RegisterCommand(
        "mouse-click",
        [&app](engine::script::Context& ctx, const std::vector<std::string>& args) {
            if (args.size() != 1) throw Error("usage: mouse-click NAME");
            const engine::Vec2 p = CentreOf(ctx.rt, args[0]);
            app.InjectMouse(SDL_MOUSEMOTION, p);
            app.InjectMouse(SDL_MOUSEBUTTONDOWN, p);
            app.InjectMouse(SDL_MOUSEBUTTONUP, p);  // same frame: the input holds it back a frame
            ctx.StepFrames(3);
        },
        "mouse-click NAME", "click the mouse on an object's centre");
    engine::script::RegisterCommand(
        "finger-tap",
        [&app](engine::script::Context& ctx, const std::vector<std::string>& args) {
            if (args.size() != 2) throw Error("usage: finger-tap X Y");
            const engine::Vec2 p{engine::script::ParseFloat(args[0]), engine::script::ParseFloat(args[1])};
            app.InjectFinger(SDL_FINGERDOWN, 1, p);
            ctx.StepFrames(2);
            app.InjectFinger(SDL_FINGERUP, 1, p);
            ctx.StepFrames(2);
        },
        "finger-tap X Y", "tap one finger at screen pixel X Y");
    engine::script::RegisterCommand(
        "window-event",
        [&app](engine::script::Context& ctx, const std::vector<std::string>& args) {
            static const std::pair<const char*, Uint8> kEvents[] = {
                {"focus-lost", SDL_WINDOWEVENT_FOCUS_LOST}, {"focus-gained", SDL_WINDOWEVENT_FOCUS_GAINED},
                {"minimized", SDL_WINDOWEVENT_MINIMIZED},   {"restored", SDL_WINDOWEVENT_RESTORED},
                {"close", SDL_WINDOWEVENT_CLOSE}};
            if (args.size() != 1) throw Error("usage: window-event focus-lost|focus-gained|minimized|restored|close");
            for (auto& [name, code] : kEvents)
                if (args[0] == name) {
                    app.InjectWindowEvent(code);
                    ctx.StepFrames(1);
                    return;
                }
            throw Error("window-event: unknown event '" + args[0] + "'");
        },
        "window-event focus-lost|focus-gained|minimized|restored|close",
        "send the window an SDL window event");
    engine::script::RegisterCommand(
        "still-layer-check",
        [&app](engine::script::Context&, const std::vector<std::string>& args) {
            if (!args.empty()) throw Error("usage: still-layer-check");
            const double share = app.StillLayerMismatch();
            if (share > 0.001) {
                char msg[160];
                std::snprintf(msg, sizeof msg, "still-layer-check: %.2f %% of the pixels differ from a full redraw",
                              share * 100);
                throw Error(msg);
            }
        },
        "still-layer-check", "fail when the still layer differs from a full redraw");
    engine::script::RegisterDump([&app](nlohmann::json& state) {
        const Renderer::Stats& last = app.renderer().stats();
        state["window"] = {{"drawn", app.framesDrawn()},
                           {"kept", app.framesKept()},
                           {"keptInARow", app.keptInARow()},
                           {"layer", last.instances > 0 && !last.redrawn}};
    });
    engine::script::RegisterCommand(
        "window-size",
        [&app](engine::script::Context& ctx, const std::vector<std::string>& args) {
            if (args.size() != 2) throw Error("usage: window-size W H");
            const int w = engine::script::ParseInt(args[0]), h = engine::script::ParseInt(args[1]);
            if (w < 1 || h < 1) throw Error("window-size: W and H must be positive");
            app.Resize(w, h);
            ctx.StepFrames(2);
        },
        "window-size W H", "resize the window");
    engine::script::RegisterCommand(
        "render-scale",
        [](engine::script::Context&, const std::vector<std::string>& args) {
            if (args.size() != 1) throw Error("usage: render-scale S");
            engine::QualitySettings::SetRenderScale(engine::script::ParseFloat(args[0]));
        },
        "render-scale S", "set the current quality level's render scale (0.1 .. 2)");
    engine::script::RegisterCommand(
        "shadows",
        [](engine::script::Context& ctx, const std::vector<std::string>& args) {
            if (args.size() != 1) throw Error("usage: shadows none|hard|soft");
            engine::Light::Shadows mode;
            if (args[0] == "none") mode = engine::Light::Shadows::None;
            else if (args[0] == "hard") mode = engine::Light::Shadows::Hard;
            else if (args[0] == "soft") mode = engine::Light::Shadows::Soft;
            else throw Error("shadows: '" + args[0] + "' is not none, hard or soft");
            for (engine::Light* l : ctx.rt.FindObjectsOfType<engine::Light>()) l->shadows = mode;
        },
        "shadows none|hard|soft", "set the shadows of every light");
}

}  // namespace window
