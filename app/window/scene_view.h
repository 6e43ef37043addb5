// SceneView: reads the engine's renderer data into a FrameScene.
//
// Every frame it walks the live objects once: the main camera (view,
// projection, background), the first active light (direction = its forward,
// colour × intensity, shadow mode), each enabled MeshRenderer (its world
// matrix and colour, sorted into casters / receivers / transparent), each
// TextMesh (letters laid out from the font atlas in the object's x–y plane,
// read from its −z side, centred, the em characterSize local units tall;
// one quad per four letters, none for a text seen from behind), each LineRenderer (camera-facing ribbons with round
// joints, width from startWidth to endWidth along its length) and each live
// ParticleSystem's particles. No GL here.
#pragma once

#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/window/frame_scene.h"
#include "engine/loop/runtime.h"

struct ImFont;
namespace engine {
class TextMesh;
class LineRenderer;
}  // namespace engine

namespace window {

class SceneView {
public:
    /// The font whose atlas glyphs the TextMesh letters use (ImGui's atlas).
    void SetLetterFont(const ImFont* font) { font_ = font; }
    /// Fills `out` (cleared by the caller) from `rt`'s active objects.
    void Build(engine::Runtime& rt, FrameScene& out);

private:
    enum class Kind { None, Mesh, Text, Line, Particles, Light, Camera };
    Kind KindOf(const engine::Component* c);
    int MeshSlot(const std::string& name);
    void AddText(const engine::TextMesh& t, const glm::mat4& world, const glm::vec3& eye, FrameScene& out);
    void AddLine(const engine::LineRenderer& l, const glm::vec3& eye, FrameScene& out);

    const ImFont* font_ = nullptr;
    std::unordered_map<std::type_index, Kind> kinds_;
    std::unordered_map<std::string, int> slots_;
    std::unordered_set<std::string> warned_;
    struct Letter {
        float x0, y0, x1, y1;  // layout pixels, y up
        glm::vec4 uv;
    };
    std::vector<Letter> letters_;  // scratch of AddText
};

}  // namespace window
