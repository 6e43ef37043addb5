// FrameScene: everything the 3D renderer draws in one frame, as plain data.
//
// The scene view (scene_view.h) fills it from the engine's objects; the
// renderer (renderer.h) turns it into GL draw calls. Keeping the two apart
// means the renderer never walks objects and the walk never touches GL.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace window {

/// One drawn copy of a mesh: its world matrix and colour (0..1 RGBA). `id`
/// names the same drawable from frame to frame (0: none), so the renderer can
/// tell what stood still.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
    std::uint64_t id = 0;
};

/// The copies of one mesh, split by how they are drawn.
struct MeshBatch {
    std::vector<MeshInstance> casters;      // opaque, in the shadow map too
    std::vector<MeshInstance> receivers;    // opaque, no shadow of their own
    std::vector<MeshInstance> transparent;  // alpha below 1: blended after the opaque ones
    void Clear() { casters.clear(), receivers.clear(), transparent.clear(); }
    size_t size() const { return casters.size() + receivers.size() + transparent.size(); }
};

/// Up to four letters of a TextMesh on one quad: `model` maps the unit square
/// (0..1, y up) onto the quad in the world; letter i covers `rect[i]` of that
/// square (x0, y0, x1, y1; empty when x0 > x1) and shows `uv[i]` of the font
/// atlas (u0, v0, u1, v1). One quad per four letters keeps text to two
/// triangles a coin face.
struct TextQuad {
    static constexpr int kLetters = 4;
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 rect[kLetters];
    glm::vec4 uv[kLetters];
    std::uint64_t id = 0;  // as MeshInstance::id
};

/// A vertex of the line ribbons (already triangulated, two triangles a segment).
struct LineVertex {
    glm::vec3 position;
    glm::vec4 color;
};

/// One particle of a burst: world position, size in world units, colour.
struct ParticleInstance {
    glm::vec3 position;
    float size;
    glm::vec4 color;
};

enum class ShadowMode { None, Hard, Soft };

struct FrameScene {
    // camera
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0, 0, 0};
    glm::vec4 clearColor{0.1f, 0.12f, 0.16f, 1};
    bool hasCamera = false;
    // light (direction travels from the light into the scene)
    glm::vec3 lightDirection{-0.3f, -1.0f, 0.4f};
    glm::vec3 lightColor{1, 1, 1};
    float lightIntensity = 1;
    ShadowMode shadows = ShadowMode::None;
    // drawables
    std::vector<MeshBatch> meshes;  // indexed like MeshNames()
    std::vector<TextQuad> texts;
    std::vector<LineVertex> lines;
    std::vector<ParticleInstance> particles;

    void Clear() {
        for (auto& m : meshes) m.Clear();
        texts.clear();
        lines.clear();
        particles.clear();
        hasCamera = false;
    }
    size_t InstanceCount() const {
        size_t n = 0;
        for (auto& m : meshes) n += m.size();
        return n;
    }
};

}  // namespace window
