// Renderer: draws a FrameScene with OpenGL 3.3 core.
//
// Passes, in order:
//   1. shadow map (only when the light asks for Hard or Soft shadows): depth of
//      every shadow-casting instance seen from the light, in a box fitted to
//      the casters; kept from the last frame when no caster and not the light
//      changed
//   2. opaque instances, one draw call per shape (casters and receivers share
//      it), lit by the directional light, shadowed by pass 1 (hard: one
//      sample; soft: four filtered samples)
//   3. TextMesh letters (font-atlas quads), line ribbons, transparent
//      instances and particles, blended, depth-tested against pass 2
//
// Shapes are drawn in one of two modes (chosen at Init):
//   Shapes  each instance is a screen rectangle whose pixels ray-cast the exact
//           solid (shaders.h): two triangles an instance. The default on
//           software renderers (llvmpipe, softpipe), where triangles are dear.
//   Meshes  the tessellated meshes of meshes.h, many copies of a shape per draw.
//           The default on GPUs.
// COINSTACK_SHAPES=meshes|raycast in the environment overrides the choice.
// Either way a full board is a handful of draw calls whatever its coin count.
// Needs a current GL context from Init to Shutdown.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/frame_scene.h"
#include "app/window/gl.h"

namespace window {

class Renderer {
public:
    enum class Mode { Shapes, Meshes };

    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Builds programs, buffers and the shadow map; false with `err` on failure.
    bool Init(std::string* err);
    void Shutdown();
    Mode mode() const { return mode_; }

    /// The texture the text quads' uv rectangles refer to (alpha = coverage).
    void SetGlyphTexture(GLuint texture) { glyphTexture_ = texture; }

    /// Draws the scene into the bound framebuffer, `width` × `height` pixels.
    /// Clears colour and depth first. `renderScale` (the quality level's render
    /// scale, 0.1 .. 2) draws the 3D at that fraction of the size and stretches
    /// it onto the framebuffer.
    void Render(const FrameScene& scene, int width, int height, float renderScale = 1);

    /// Off: every instance is drawn every frame (no still layer).
    void SetCaching(bool on) { caching_ = on, stillValid_ = false; }

    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int movingInstances = 0;   // drawn this frame over the still layer
        int textQuads = 0;
        bool shadowRedrawn = false;
        bool stillRedrawn = false;  // the still layer was redrawn
        bool redrawn = false;       // every instance was drawn (no still layer used)
    };
    /// Figures of the last Render.
    const Stats& stats() const { return stats_; }

private:
    /// A shape's buffers in Meshes mode hold `copies` copies of it.
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indicesPerCopy = 0;
        int copies = 1;
    };
    static constexpr size_t kTexelsPerInstance = 5;
    static constexpr size_t kTexelsPerText = 13;
    static constexpr size_t kCopyVertexBudget = 65536;  // vertices of all copies of one shape
    static constexpr size_t kMaxCopies = 256;
    static constexpr int kShadowSize = 1024;

    bool BuildMeshes();
    void UploadInstances(const FrameScene& scene);
    /// Instances [first, first + count) of one shape with the bound program.
    void DrawInstances(size_t slot, size_t first, size_t count, GLuint program);
    /// The light's box around the casters; false when nothing casts. `texelWorld`:
    /// world units per shadow-map texel.
    bool FitShadow(const FrameScene& scene, glm::mat4& lightViewProj, float& texelWorld) const;
    std::uint64_t CasterHash(const FrameScene& scene) const;
    void ShadowPass(const FrameScene& scene, const glm::mat4& lightViewProj);
    /// Draws `scene` into the bound framebuffer; `refitShadow` fits (and, when
    /// the casters changed, redraws) the shadow map to this scene's casters,
    /// otherwise the last fitted map is used.
    void DrawScene(const FrameScene& scene, int width, int height, bool clear, bool refitShadow);
    void RenderAtSize(const FrameScene& scene, int width, int height);
    bool Classify(const FrameScene& scene, int width, int height);
    /// Sets a program's still-layer depth test (on while drawing over the layer).
    void SetStillTest(GLuint program);
    bool EnsureStillTarget(int width, int height);
    void SetLitUniforms(GLuint program, const FrameScene& scene, const glm::mat4& viewProj,
                        const glm::mat4& lightViewProj, int shadowMode, float texelWorld);
    void DrawTexts(const FrameScene& scene, const glm::mat4& viewProj);
    void DrawLines(const FrameScene& scene, const glm::mat4& viewProj);
    void DrawParticles(const FrameScene& scene, const glm::mat4& viewProj);

    Mode mode_ = Mode::Shapes;
    std::vector<GpuMesh> meshes_;
    GLuint emptyVao_ = 0;  // attribute-less draws (shapes, texts)

    /// A table of RGBA32F texels (a buffer texture; on WebGL2 a 2D texture,
    /// see gl.h). One per pass of
    /// a frame (0: the still layer, 1: the window), so a pass never rewrites
    /// what an earlier pass of the same frame still reads.
    struct TexelBuffer {
        GLuint vbo = 0, tex = 0;
        size_t bytes = 0;
    };
    void UploadTexels(TexelBuffer& b, const std::vector<glm::vec4>& data);
    TexelBuffer instances_[2], texts_[2];
    int pass_ = 1;
    size_t maxInstances_ = 0;
    size_t drawable_ = 0;  // instances uploaded this frame
    bool warnedDropped_ = false;
    std::vector<glm::vec4> staging_;
    // per mesh slot: where its instances start in the instance buffer
    std::vector<size_t> firstCaster_, firstTransparent_;

    // lit / depth programs of the current mode, and the shared ones
    GLuint litProgram_ = 0, depthProgram_ = 0;
    GLuint textProgram_ = 0, lineProgram_ = 0, particleProgram_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0, hardSampler_ = 0, softSampler_ = 0;
    std::uint64_t shadowKey_ = 0;  // what the shadow map holds (0: nothing)
    glm::mat4 lightVP_{1.0f};
    float texelWorld_ = 0;
    int shadowMode_ = 0;

    // The still layer: colour and depth of everything that has not moved for a
    // while, redrawn only when that set (or the camera, light, size) changes;
    // each frame copies it and draws only what moves on top.
    static constexpr int kQuietFrames = 8;     // unchanged this long: may join the layer
    static constexpr int kPromoteGroup = 48;   // this many waiting: join at once
    static constexpr int kPromoteEvery = 30;   // otherwise at most once in this many frames
    struct Track {
        std::uint64_t hash;
        int quiet;
        bool still;
        std::uint32_t seen;
    };
    std::unordered_map<std::uint64_t, Track> tracks_;
    std::uint32_t frameNo_ = 0, lastRebuild_ = 0;
    std::uint64_t stillEnv_ = 0;
    bool caching_ = true, stillValid_ = false, stillBroken_ = false, stillTest_ = false;
    GLuint stillFbo_ = 0, stillColor_ = 0, stillDepth_ = 0;
    int stillW_ = 0, stillH_ = 0;
    FrameScene still_, moving_;
    // the scaled target of a render scale other than 1
    GLuint scaledFbo_ = 0, scaledColor_ = 0, scaledDepth_ = 0;
    int scaledW_ = 0, scaledH_ = 0;

    std::vector<glm::vec4> textStaging_;
    GLuint quadVbo_ = 0, particleVao_ = 0, particleVbo_ = 0, lineVao_ = 0, lineVbo_ = 0;
    size_t particleCapacity_ = 0, lineCapacity_ = 0;
    GLuint glyphTexture_ = 0;

    Stats stats_;
};

}  // namespace window
