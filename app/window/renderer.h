// Renderer: draws a FrameScene with OpenGL 3.3 core.
//
// Passes, in order:
//   1. shadow map (only when the light asks for Hard or Soft shadows): depth of
//      every shadow-casting instance seen from the light, in a box fitted to
//      the casters (kept while they stay inside it, so that moving casters do
//      not shift every shadow); only the texels of casters that came, went or
//      moved since the last frame are drawn again (the whole map when the box
//      or the light changed)
//   2. opaque instances, one draw call per shape (casters and receivers share
//      it), lit by the directional light, shadowed by pass 1 (hard: one
//      sample; soft: four filtered samples)
//   3. TextMesh letters (font-atlas quads), line ribbons, transparent
//      instances and particles, blended, depth-tested against pass 2
//
// The still layer: what has not moved for a while is drawn once into an
// offscreen layer (colour and depth, shadowed by the still casters only: a
// second map, drawn with the layer). A frame copies the layer, draws what
// moves over it, and then redraws in full (all instances, with the full
// shadow map) only the screen region that moving shadow casters, their
// shadows and whatever left the layer since it was drawn touch. Outside that region the layer is what a full
// redraw would show; inside it the pixels are a full redraw's.
//
// Shapes are drawn in one of two modes (chosen at Init):
//   Shapes  each instance is a screen rectangle whose pixels ray-cast the exact
//           solid (shaders.h): two triangles an instance, with the lit and
//           depth programs of its own solid (one pair per solid, so that a
//           pixel runs one intersection, not all seven). The default on
//           software renderers (llvmpipe, softpipe), where triangles are dear.
//   Meshes  the tessellated meshes of meshes.h, many copies of a shape per draw.
//           The default on GPUs.
// COINSTACK_SHAPES=meshes|raycast in the environment overrides the choice.
// Either way a full board is a handful of draw calls whatever its coin count.
// Needs a current GL context from Init to Shutdown.
//
// The bodies, by section: renderer.cpp (set-up, instance upload, the frame),
// renderer_still.cpp (the still layer, region redraw), renderer_shadow.cpp
// (shadow maps), renderer_rects.cpp (where things show); programs and
// framebuffer targets in gl.cpp.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/frame_scene.h"
#include "app/window/gl.h"
#include "app/window/multisample.h"
#include "app/window/pixel_region.h"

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
    ///
    /// `kept`: the framebuffer still holds, whole, the last frame this
    /// renderer drew into it, and the caller redraws the pixels of `*kept`
    /// over this one (the HUD where it changed). Then only where the frame
    /// differs from that one (and under `*kept`) is drawn: damage() after
    /// Render. Without it (null), or where that is most of the screen, all
    /// of it is drawn.
    void Render(const FrameScene& scene, int width, int height, float renderScale = 1,
                const PixelRegion* kept = nullptr);
    /// The pixels the last Render drew (the whole frame when stats().whole).
    const PixelRegion& damage() const { return damage_; }

    /// Off: every instance is drawn every frame (no still layer), and the
    /// next frame draws the whole shadow map afresh.
    void SetCaching(bool on) { caching_ = on, stillValid_ = false, fullMap_.env = on ? fullMap_.env : 0; }

    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int movingInstances = 0;   // drawn this frame over the still layer
        double redrawnShare = 0;   // share of the screen redrawn in full over the layer (1: all of it)
        int textQuads = 0;
        bool shadowRedrawn = false;
        bool stillRedrawn = false;  // the still layer was redrawn
        bool redrawn = false;       // every instance was drawn (no still layer used)
        bool whole = true;          // every pixel was drawn (damage() is the frame)
        const char* wholeWhy = "";  // why, when the caller asked for only the changes
    };
    /// Figures of the last Render.
    const Stats& stats() const { return stats_; }

private:
    struct TexelBuffer;
    struct ShadowMap;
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
    /// Shadow maps are square, about half the window's longer side (a power of
    /// two in this range): about a texel per pixel where the board is, so a
    /// caster costs no more texels than pixels.
    static constexpr int kMinShadowSize = 512, kMaxShadowSize = 2048;

    bool BuildMeshes();
    /// Sizes both shadow maps for a frame of this size (drawn afresh when that changes).
    void SizeShadowMaps(int width, int height);
    void UploadInstances(const FrameScene& scene);
    /// Instances [first, first + count) of one shape with the bound program.
    void DrawInstances(size_t slot, size_t first, size_t count, GLuint program);
    /// Fits the light's box (lightVP_, texelWorld_, shadowMode_) to the scene's
    /// casters: the last box is kept while every caster lies inside it and it
    /// is not much larger than they need. Mode 0 when nothing casts.
    void FitShadow(const FrameScene& scene);
    /// Draws `scene`'s casters into the map of `fbo`: the whole map, or with
    /// `rects` (texels) each of them cleared and drawn with the casters whose
    /// texels (casterTexels_) meet it.
    void ShadowPass(const FrameScene& scene, const ShadowMap& map, TexelBuffer& upload,
                    const std::vector<PixelRect>* rects = nullptr);
    /// Brings `map` to `scene`'s casters: only the texels of casters that
    /// came, went or moved since it was drawn are redrawn (all of them when
    /// the light's box changed).
    void UpdateShadow(ShadowMap& map, const FrameScene& scene, TexelBuffer& upload);
    /// The shadow-map texels an instance of mesh `slot` covers.
    PixelRect CasterTexels(const glm::mat4& model, size_t slot) const;
    /// How DrawScene treats the shadow maps.
    enum class ShadowWork {
        Refit,      // fit the box to this scene's casters, bring the full map to them
        Still,      // keep the box, bring the still map to this scene's casters and use it
        Keep,       // draw with the full map as it is
        KeepStill,  // draw with the still map as it is
    };
    /// Draws `scene` into the bound framebuffer. With `region` only those
    /// pixels are cleared and drawn.
    void DrawScene(const FrameScene& scene, int width, int height, bool clear, ShadowWork shadow,
                   const PixelRect* region = nullptr);
    /// The frame at the target's size, in named steps (each a pass mark of
    /// COINSTACK_RENDER_PROFILE): Classify and SplitScene, RedrawLayer,
    /// CopyLayer, DrawMoving, RedrawRegion; DrawWhole when the layer is not
    /// used or most of the screen changes.
    void RenderAtSize(const FrameScene& scene, int width, int height);
    /// Every instance drawn, the shadow map fitted and brought up to date.
    void DrawWhole(const FrameScene& scene, int width, int height);
    /// This frame's view, size, light and lowest point, for InstanceRect and TextRect.
    void MeasureScene(const FrameScene& scene, int width, int height);
    /// Sorts the scene into still_ and moving_ and notes where each instance
    /// shows; returns the region to redraw in full (clipped to the frame).
    PixelRegion SplitScene(const FrameScene& scene, bool rebuild);
    /// Brings the still layer to still_ (whole, or where something left or
    /// joined it); false when there is no offscreen target for it.
    bool RedrawLayer(int width, int height);
    /// The layer's colour copied onto `target`.
    void CopyLayer(GLuint target, int width, int height);
    /// What moves and casts no shadow, over the layer and tested against its depth.
    void DrawMoving(int width, int height);
    /// damage_ <- where this frame differs from the last one drawn (what moves
    /// now and moved then, the region, what changed in the layer, the caller's
    /// `kept` pixels), or the whole frame (and why) when that is not known or
    /// is most of it.
    void FindDamage(const PixelRegion& region, const char* whole);
    /// The region cleared and drawn in full, with the full shadow map brought up to date.
    void RedrawRegion(const FrameScene& scene, const PixelRegion& region, GLuint target, int width, int height);
    /// Where a scene's opaque instances (per mesh slot) and texts show.
    struct SceneRects {
        const std::vector<std::vector<PixelRect>>&casters, &receivers;
        const std::vector<PixelRect>& texts;
    };
    /// Clears each rectangle of `region` and draws there what of `scene` shows in it.
    void DrawRects(const FrameScene& scene, const SceneRects& at, const PixelRegion& region, ShadowWork shadow,
                   int width, int height);
    bool Classify(const FrameScene& scene, int width, int height);
    /// Where a set of world points shows, `margin` pixels more (the whole
    /// screen when one lies behind the eye).
    PixelRect PointsRect(const glm::vec3* points, size_t count, int margin) const;
    /// Where an instance of mesh `slot` shows (with `shadow`, also where its
    /// shadow falls, down to the scene's floor); the whole screen when unsure.
    PixelRect InstanceRect(const glm::mat4& model, size_t slot, bool shadow) const;
    PixelRect TextRect(const glm::mat4& model) const;
    /// The highest point of an instance of mesh `slot` (its box's).
    static float TopOf(const glm::mat4& model, size_t slot);
    /// Where the shadow of a caster of mesh `slot` can fall on receivers
    /// that reach no higher than `topY`.
    PixelRect ShadowBandRect(const glm::mat4& model, size_t slot, float topY) const;
    /// Sets a program's still-layer depth test (on while drawing over the layer).
    void SetStillTest(GLuint program);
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
    // instances: 0 still layer, 1 over it, 2 the full shadow map's casters,
    // 3 what the region shows, 4 the still shadow map's casters
    TexelBuffer instances_[5], texts_[4];
    int pass_ = 1;
    size_t maxInstances_ = 0;
    size_t drawable_ = 0;  // instances uploaded this frame
    bool warnedDropped_ = false;
    std::vector<glm::vec4> staging_;
    // per mesh slot: where its instances start in the instance buffer
    std::vector<size_t> firstCaster_, firstTransparent_;

    // lit / depth programs of the current mode (Shapes: one per solid, each
    // ray-casting only its own; Meshes: one for all), and the shared ones
    std::vector<GLuint> litPrograms_, depthPrograms_;
    GLuint LitProgram(size_t slot) const { return litPrograms_[std::min(slot, litPrograms_.size() - 1)]; }
    GLuint DepthProgram(size_t slot) const { return depthPrograms_[std::min(slot, depthPrograms_.size() - 1)]; }
    GLuint textProgram_ = 0, lineProgram_ = 0, particleProgram_ = 0;
    GLuint hardSampler_ = 0, softSampler_ = 0;
    // Two depth maps from the light: the full one holds every caster of the
    // last scene drawn, the still one the casters of the still layer; each is
    // kept up to date a few texels at a time.
    struct CasterMark {
        std::uint64_t key;  // the caster's solid and pose
        PixelRect texels;
    };
    struct ShadowMap {
        gl::Target target;  // depth only
        std::vector<CasterMark> marks;  // what it holds, sorted by key
        std::uint64_t env = 0;          // the light's box it was drawn in (0: it holds nothing)
    };
    ShadowMap fullMap_, stillMap_;
    std::vector<CasterMark> marks_;  // this scene's, while a map is brought up to date
    GLuint drawMap_ = 0;  // the map the lit pass samples
    std::vector<std::vector<PixelRect>> casterTexels_;  // per mesh slot, this scene's casters' texels
    glm::mat4 lightVP_{1.0f};
    float texelWorld_ = 0;
    int shadowSize_ = kMinShadowSize;  // texels a side of both maps
    int shadowMode_ = 0;
    bool haveBox_ = false;
    glm::vec3 boxMin_{0}, boxMax_{0}, boxDir_{0};  // the light's box (light view space) and its light
    std::uint64_t boxCasters_ = 0;                 // the casters the box was last fitted to
    std::uint32_t boxScenes_ = 0, looseSince_ = 0;  // scenes with changed casters; since when the box is loose (0: it is not)

    // this frame's view, for the screen rectangles of what moves
    glm::mat4 viewProj_{1.0f};
    int frameW_ = 1, frameH_ = 1;
    float floorY_ = 0;  // lowest point of the scene's opaque instances
    glm::vec3 lightDir_{0, -1, 0};
    bool shadowsOn_ = false;

    // The still layer: colour and depth of everything that has not moved for a
    // while, redrawn only when that set (or the camera, light, size) changes,
    // and then at most once in kPromoteEvery frames (kMinGap for a big group);
    // each frame copies it, draws what moves on top and redraws the region
    // around moving casters and what left the layer in full.
    static constexpr int kQuietFrames = 8;     // unchanged this long: may join the layer
    static constexpr int kPromoteGroup = 48;   // this many waiting: join after kMinGap
    static constexpr int kPromoteEvery = 30;   // otherwise at most once in this many frames
    static constexpr int kMinGap = 20;
    static constexpr double kFullRedrawShare = 0.6;  // a region this big: the whole frame is redrawn
    struct Track {
        std::uint64_t hash;
        int quiet;
        bool still;         // in the layer and unchanged since it was drawn
        bool joined;        // joins the layer as it is redrawn this frame
        std::uint32_t seen;
        PixelRect drawnAt;  // where it (and its shadow) shows in the layer, while `still`
    };
    std::unordered_map<std::uint64_t, Track> tracks_;
    PixelRegion stale_;  // where the layer shows what has moved or gone since it was drawn
    // Where the layer must be redrawn this frame (what left it, what joins
    // it), unless all of it is (layerWhole_: the camera, light or size changed).
    PixelRegion layerDirty_;
    bool layerWhole_ = false;
    std::uint32_t frameNo_ = 0, lastRebuild_ = 0;
    std::uint64_t stillEnv_ = 0;
    bool caching_ = true, stillValid_ = false, stillBroken_ = false, stillTest_ = false;
    bool windowDepth_ = true;  // DrawScene tests against the target's depth
    gl::Target stillTarget_;
    FrameScene still_, moving_, inRegion_;
    // where each instance of this frame shows (casters, receivers per mesh slot; texts)
    std::vector<std::vector<PixelRect>> casterRects_, receiverRects_;
    std::vector<PixelRect> textRects_;
    // the same for the still layer's instances (still_'s order)
    std::vector<std::vector<PixelRect>> stillCasterRects_, stillReceiverRects_;
    std::vector<PixelRect> stillTextRects_;
    // Where this frame draws over the layer (what moves, without the region),
    // what of the layer its redraw changed, and the region and what was
    // drawn over the layer in the last frame (to be undone where they were).
    PixelRegion movedOver_, layerChanged_, lastRegion_, lastOverlay_;
    std::uint64_t overlayHash_ = 0, lastOverlayHash_ = 0;  // what is drawn over the layer (moving_)
    std::vector<std::pair<size_t, const glm::mat4*>> movingCasters_;  // mesh slot, pose
    bool lastDrawnWhole_ = true;
    const PixelRegion* kept_ = nullptr;  // this frame's `kept` (null: draw it all)
    PixelRegion damage_;
    // the scaled target of a render scale other than 1
    gl::Target scaledTarget_;
    // into a multisampled target: the layer's multisampled twin, the drawn copies
    Multisample multisample_;
    int targetSamples_ = 0;  // of this frame's target

    std::vector<glm::vec4> textStaging_;
    GLuint quadVbo_ = 0, particleVao_ = 0, particleVbo_ = 0, lineVao_ = 0, lineVbo_ = 0;
    size_t particleCapacity_ = 0, lineCapacity_ = 0;
    GLuint glyphTexture_ = 0;

    Stats stats_;
};

}  // namespace window
