// Renderer: draws a FrameScene with OpenGL 3.3 core.
//
// Passes, in order:
//   1. shadow map (only when the light asks for Hard or Soft shadows): depth of
//      every shadow-casting mesh instance, from the light, fitted to the casters
//   2. opaque meshes, instanced: one draw call per mesh shape (casters and
//      receivers share it), lit by the directional light, shadowed by pass 1
//   3. coin value letters (font-atlas quads), line ribbons, transparent meshes
//      and particles, blended, depth-tested against pass 2
// A full board is therefore a handful of draw calls whatever its coin count.
// Needs a current GL context from Init to Shutdown.
#pragma once

#include <string>
#include <vector>

#include "app/window/frame_scene.h"
#include "app/window/gl.h"

namespace window {

class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Builds the meshes, programs and the shadow map; false with `err` on failure.
    bool Init(std::string* err);
    void Shutdown();

    /// The texture the glyph instances' uv rectangles refer to (alpha = coverage).
    void SetGlyphTexture(GLuint texture) { glyphTexture_ = texture; }

    /// Draws the scene into the bound framebuffer, `width` × `height` pixels.
    /// Clears colour and depth first.
    void Render(const FrameScene& scene, int width, int height);

    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int glyphs = 0;
    };
    /// Figures of the last Render.
    const Stats& stats() const { return stats_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    void UploadInstances(const FrameScene& scene);
    void BindInstanceAttribs(GLuint vao, size_t firstInstance);
    void DrawMesh(size_t slot, size_t first, size_t count);
    /// The light's box around the casters; false when nothing casts. `texelWorld`:
    /// world units per shadow-map texel.
    bool FitShadow(const FrameScene& scene, glm::mat4& lightViewProj, float& texelWorld) const;
    void ShadowPass(const FrameScene& scene, const glm::mat4& lightViewProj);

    std::vector<GpuMesh> meshes_;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    // per mesh slot: where its instances start in the instance buffer
    std::vector<size_t> firstCaster_, firstTransparent_;

    GLuint litProgram_ = 0, depthProgram_ = 0, glyphProgram_ = 0, lineProgram_ = 0, particleProgram_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0, hardSampler_ = 0, softSampler_ = 0;
    int shadowSize_ = 1024;

    GLuint quadVao_ = 0, quadVbo_ = 0;          // unit square corners; quadVao_ has the glyph layout
    GLuint particleVao_ = 0;
    GLuint glyphVbo_ = 0, particleVbo_ = 0, lineVao_ = 0, lineVbo_ = 0;
    size_t glyphCapacity_ = 0, particleCapacity_ = 0, lineCapacity_ = 0;
    GLuint glyphTexture_ = 0;

    Stats stats_;
};

}  // namespace window
