// Renderer-side data: materials, cameras, mesh/text/line renderers, particle
// bursts, lights and quality settings. Nothing here draws: the window front
// end reads these components each frame and draws them with OpenGL; headless
// runs and tests only use the data and the camera maths.
//
// Sections: materials · camera · renderers · particles · light · quality.
//
// Camera convention: a camera looks along its local +z (forward), its local +x
// is screen right and +y screen up — rotation * (0,0,1) is the view direction,
// so a camera with Euler angles (60, 0, 0) looks down at the x–z plane.
// Screen points are pixels with the origin at the top-left corner and y down;
// their z is the depth along the camera's forward axis in world units.
// The projection matrix maps that view space to OpenGL clip space (depth -1..1);
// since +z is forward, the front end draws with clockwise front faces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/loop/runtime.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace engine {

// ============================================================ materials

struct Material {
    std::string name;
    Color color;
};

/// Loads the material resource at `resourcePath` (JSON {"color":[r,g,b,a]},
/// channels 0..1, alpha optional). Loaded materials are shared per runtime, so
/// loading the same path twice gives the same pointer. A missing or malformed
/// resource logs a line and gives a white material named after the path
/// (never nullptr).
std::shared_ptr<const Material> LoadMaterial(const std::string& resourcePath);

// ============================================================ camera

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    /// The first active and enabled camera on an object tagged "MainCamera"
    /// (creation order), or nullptr.
    static Camera* main();

    /// Screen width / height in pixels (of the camera's runtime).
    float aspect() const;
    /// World to view space (view space: +z forward, +x right, +y up).
    Mat4 viewMatrix() const;
    /// View space to OpenGL clip space.
    Mat4 projectionMatrix() const;
    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;

    /// World point to screen pixels (top-left origin, y down); z = depth in
    /// world units along forward (negative behind the camera).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The ray from the near plane through a screen point (z ignored).
    Ray ScreenPointToRay(const Vec3& screen) const;
    /// Screen point with z = depth along forward, back to a world point.
    Vec3 ScreenToWorldPoint(const Vec3& screenWithDepth) const;
    /// Screen size in pixels that this camera renders to.
    Vec2 pixelSize() const;
};

// ============================================================ renderers

/// A mesh drawn with a material colour. Meshes are named shapes the front end
/// knows: "coin", "cell", "cube", "sphere", "ring", "quad", "cylinder".
class MeshRenderer : public Component {
public:
    std::string mesh = "cube";
    /// Shared material; SetColor gives this renderer its own copy.
    std::shared_ptr<const Material> material;
    bool castShadows = true;
    bool receiveShadows = true;

    /// The material's colour (white without a material).
    Color color() const;
    /// Recolours this renderer only: the material is replaced by a private copy
    /// with that colour (the shared material is left alone).
    void SetColor(Color c);
};

/// World-space text (the values printed on a coin's faces). Drawn in the
/// object's x–y plane facing its -z, centred on the object; characterSize is
/// the character height (the font's em) in the object's local units, so the
/// object's scale applies.
class TextMesh : public Component {
public:
    std::string text;
    Color color;
    float characterSize = 1;
    int fontSize = 0;  // 0: the front end's default
};

/// A polyline with a width that runs linearly from startWidth to endWidth.
class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color color;
    /// The line's own material (optional); its colour is used when set,
    /// otherwise `color`.
    std::shared_ptr<const Material> material;
    /// Positions are world points when true, local to the object otherwise.
    bool useWorldSpace = true;

    /// Sets point `i`; an index outside [0, positionCount) is ignored with a log line.
    void SetPosition(int i, Vec3 p);
    /// Point `i`, or (0,0,0) outside the range.
    Vec3 GetPosition(int i) const;
    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Grows (new points at the origin) or shrinks the list; negative gives 0.
    void SetPositionCount(int n);
    /// Sets both widths.
    void SetWidth(float w) { startWidth = endWidth = w; }
    /// The drawn colour: the material's when there is one, otherwise `color`.
    Color drawColor() const;
    /// Point `i` in world space (applies the object's transform when local).
    Vec3 WorldPosition(int i) const;
};

// ============================================================ particles

/// A one-shot burst: Play() emits `burstCount` particles from the object's
/// position; each flies outward in its own direction at about `startSpeed`
/// world units per second, shrinking and fading over `duration` seconds of
/// scaled time. The front end draws Particles().
class ParticleSystem : public Component {
public:
    Color startColor;
    float duration = 0.6f;  // seconds; also each particle's lifetime
    int burstCount = 16;
    float startSize = 0.15f, startSpeed = 2;
    float gravity = 0;  // world units / s², pulls along -y

    /// (Re)starts the burst: fresh particles, age 0.
    void Play();
    /// Stops emitting; particles already out live on until their lifetime ends.
    void Stop();
    /// Removes every particle at once (the system stays playing if it was).
    void Clear();
    /// True from Play until `duration` has passed or Stop.
    bool isPlaying() const;
    /// True while particles are visible (playing, or stopped with particles alive).
    bool IsAlive() const;
    /// Seconds of scaled time since the last Play (0 before any Play).
    float age() const;
    int playCount() const { return playCount_; }

    struct Particle {
        Vec3 position;  // world
        float size;
        Color color;
    };
    /// The visible particles now (empty when none are alive).
    std::vector<Particle> Particles() const;

private:
    struct Seed {
        Vec3 dir;
        float speed;
    };
    double Now() const;
    std::vector<Seed> seeds_;
    double startTime_ = 0;
    bool playing_ = false;
    bool stopped_ = false;
    bool cleared_ = true;
    int playCount_ = 0;
};

// ============================================================ light

class Light : public Component {
public:
    enum class Shadows { None = 0, Hard = 1, Soft = 2 };
    Shadows shadows = Shadows::Soft;
    Color color;
    float intensity = 1;

    /// Shadow mode from its number (0 none, 1 hard, 2 soft); another number
    /// logs a line and gives None.
    void SetShadowMode(int mode);
    int shadowMode() const { return static_cast<int>(shadows); }
};

// ============================================================ quality

/// The render-pipeline settings of one quality level.
struct RenderPipelineAsset {
    std::string name;
    float renderScale = 1;  // 0.1 .. 2: fraction of the screen resolution rendered

    /// Sets the render scale, clamped to 0.1 .. 2 (not a number: 1).
    void SetRenderScale(float s);
};

/// Quality levels 0..3 ("Very Low", "Low", "Medium", "High"), each with its own
/// render-pipeline asset. State of the current runtime (defaults: level 2,
/// every render scale 1); a fresh runtime starts from the defaults.
struct QualitySettings {
    static int GetQualityLevel();
    /// Clamps to 0..3 (a level outside logs a line). `applyExpensive` is kept for
    /// callers; the front end applies changes at its next frame either way.
    static void SetQualityLevel(int level, bool applyExpensive = true);
    static int levelCount();
    static std::string levelName(int level);
    /// Render scale of the current level's asset.
    static float renderScale();
    /// Sets the current level's render scale (clamped to 0.1 .. 2).
    static void SetRenderScale(float s);
    /// The asset of a level (clamped to 0..3); stays valid for the runtime's life.
    static RenderPipelineAsset* GetRenderPipelineAsset(int level);
    /// The asset of the current level.
    static RenderPipelineAsset* currentRenderPipeline();
};

/// Per-runtime render state behind QualitySettings and LoadMaterial.
class RenderSystem : public Subsystem {
public:
    RenderSystem();
    int qualityLevel = 2;
    RenderPipelineAsset assets[4];
    std::vector<std::pair<std::string, std::shared_ptr<const Material>>> materials;  // by path
};

}  // namespace engine
