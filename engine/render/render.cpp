// Renderer-side data: materials, camera maths, renderers, particles, light,
// quality levels.
#include "engine/render/render.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/storage/log.h"
#include "engine/scene/object.h"

#include "engine/resources/resources.h"

namespace engine {

// ============================================================ materials

namespace {
// Never returns null: a missing file or a bad colour logs a warning and returns the material with
// its default colour. The name starts as the last path segment, and a "name" string in the JSON
// replaces it even when the colour is then rejected.
std::shared_ptr<const Material> ParseMaterial(const std::string& path) {
    auto m = std::make_shared<Material>();
    const size_t slash = path.find_last_of('/');
    m->name = slash == std::string::npos ? path : path.substr(slash + 1);
    const nlohmann::json* j = Resources::Load(path);
    if (!j) {
        Debug::LogWarning("Material \"" + path + "\" not found; using white");
        return m;
    }
    if (j->is_object() && j->contains("name") && (*j)["name"].is_string()) m->name = (*j)["name"].get<std::string>();
    // A root that is not an object takes end(), so the one test below covers both that case and an
    // absent key.
    const auto it = j->is_object() ? j->find("color") : j->end();
    bool ok = it != j->end() && it->is_array() && (it->size() == 3 || it->size() == 4);
    float ch[4] = {1, 1, 1, 1};
    if (ok) {
        for (size_t i = 0; i < it->size(); ++i) {
            // One non-numeric channel rejects the whole colour. With three channels, ch[3] stays
            // 1, so the material is opaque.
            if (!(*it)[i].is_number()) {
                ok = false;
                break;
            }
            ch[i] = (*it)[i].get<float>();
        }
    }
    if (!ok) {
        Debug::LogWarning("Material \"" + path + "\" has no valid \"color\" [r,g,b(,a)]; using white");
        return m;
    }
    bool clamped = false;
    for (float& c : ch) {
        // Written as a negated range test so that NaN counts as out of range too; NaN then becomes
        // 1, because std::clamp would pass it through. For example [2, -0.5, 0.25] ends as (1, 0,
        // 0.25, 1).
        if (!(c >= 0 && c <= 1)) clamped = true;
        c = std::isnan(c) ? 1.0f : std::clamp(c, 0.0f, 1.0f);
    }
    if (clamped) Debug::LogWarning("Material \"" + path + "\": colour channels outside 0..1 were clamped");
    m->color = {ch[0], ch[1], ch[2], ch[3]};
    return m;
}
}  // namespace

std::shared_ptr<const Material> LoadMaterial(const std::string& resourcePath) {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return ParseMaterial(resourcePath);
    // The cache belongs to the runtime and is searched by exact path. Fallback materials are
    // stored as well, so a bad path warns once while its entry lasts. Callers with the same path
    // share one instance; without a runtime each call parses again.
    auto& cache = rt->Get<RenderSystem>().materials;
    for (auto& [p, m] : cache)
        if (p == resourcePath) return m;
    auto m = ParseMaterial(resourcePath);
    cache.emplace_back(resourcePath, m);
    return m;
}

// ============================================================ camera

Camera* Camera::main() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    for (Object* o : rt->objects()) {
        // The first match in the runtime's object order wins. A tagged object whose cameras are
        // all disabled does not end the search.
        if (o->IsDestroyed() || !o->activeInHierarchy() || o->tag != "MainCamera") continue;
        for (Camera* c : o->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

Vec2 Camera::pixelSize() const {
    Runtime* rt = RuntimeOf(this);
    Vec2 s = rt ? rt->input().screen : Vec2(1080, 1920);
    // The negated test catches NaN as well as zero and negative sizes, so aspect() and ViewDir
    // have a positive divisor.
    if (!(s.x > 0)) s.x = 1;
    if (!(s.y > 0)) s.y = 1;
    return s;
}

float Camera::aspect() const {
    const Vec2 s = pixelSize();
    return s.x / s.y;
}

Vec3 Camera::forward() const { return glm::normalize(transform()->rotation() * Vec3(0, 0, 1)); }
Vec3 Camera::right() const { return glm::normalize(transform()->rotation() * Vec3(1, 0, 0)); }
Vec3 Camera::up() const { return glm::normalize(transform()->rotation() * Vec3(0, 1, 0)); }

Mat4 Camera::viewMatrix() const {
    // The camera's pose without scale: view = inverse(translate * rotate).
    const Quat r = glm::normalize(transform()->rotation());
    // Leaving scale out keeps view-space z in world units, which WorldToScreenPoint returns as
    // depth.
    const Mat4 world = glm::translate(Mat4(1.0f), transform()->position()) * glm::mat4_cast(r);
    return glm::inverse(world);
}

// The inputs are corrected here rather than in the fields: the near plane must be positive and the
// far plane beyond it. Near 0 with far 0 gives 0.01 and 1.01. The result is left-handed (+z
// forward) with depth in -1..1.
Mat4 Camera::projectionMatrix() const {
    const float fov = glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f));
    const float n = nearClipPlane > 0 ? nearClipPlane : 0.01f;
    const float f = farClipPlane > n ? farClipPlane : n + 1;
    return glm::perspectiveLH_NO(fov, aspect(), n, f);
}

namespace {
float TanHalfFov(float fovDeg) { return std::tan(glm::radians(std::clamp(fovDeg, 0.01f, 179.0f)) * 0.5f); }
}  // namespace

// Pixels count from the top left, hence the flipped y. With a 1080x1920 screen and a 90 degree
// field of view, view-space (0, 5, 10) has ndcY 0.5 and lands on (540, 480, 10). Behind the camera
// z is negative and x and y come out mirrored, so callers should check z first.
Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 v = Vec3(viewMatrix() * Vec4(world, 1.0f));  // view space, +z forward
    const Vec2 px = pixelSize();
    const float th = TanHalfFov(fieldOfView);
    const float z = v.z;
    // Keeps the division finite for a point in the camera's own plane; the returned z is still the
    // real one.
    const float safeZ = std::fabs(z) < 1e-12f ? 1e-12f : z;
    const float ndcX = v.x / (safeZ * th * aspect());
    const float ndcY = v.y / (safeZ * th);
    return {(ndcX + 1) * 0.5f * px.x, (1 - ndcY) * 0.5f * px.y, z};
}

namespace {
// Direction in view space (z = 1) through a screen pixel.
Vec3 ViewDir(const Camera& cam, const Vec3& screen) {
    // Undoes the mapping of WorldToScreenPoint: pixel (540, 480) in the example there gives (0,
    // 0.5, 1). Because z is 1 and the vector is not normalised, multiplying it by a depth gives
    // the point at that depth.
    const Vec2 px = cam.pixelSize();
    const float th = TanHalfFov(cam.fieldOfView);
    const float ndcX = screen.x / px.x * 2 - 1;
    const float ndcY = 1 - screen.y / px.y * 2;
    return {ndcX * th * cam.aspect(), ndcY * th, 1};
}
}  // namespace

// The ray starts at nearClipPlane depth, not at the camera, so hit distances are measured from
// there.
Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    const Vec3 dv = ViewDir(*this, screen);
    const Quat r = glm::normalize(transform()->rotation());
    const Vec3 origin = transform()->position() + r * (dv * nearClipPlane);
    return Ray(origin, r * dv);
}

// s.z is depth along the camera's forward axis, not distance from the camera, which matches the z
// that WorldToScreenPoint returns. Depth 0 gives the camera position for any pixel.
Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
    const Vec3 dv = ViewDir(*this, s);
    const Quat r = glm::normalize(transform()->rotation());
    return transform()->position() + r * (dv * s.z);
}

// ============================================================ renderers

Color MeshRenderer::color() const { return material ? material->color : Color{}; }

// Works on a copy because LoadMaterial hands the same material to several users; writing to it in
// place would recolour them all.
void MeshRenderer::SetColor(Color c) {
    auto m = std::make_shared<Material>(material ? *material : Material{});
    m->color = c;
    material = std::move(m);
}

void LineRenderer::SetPosition(int i, Vec3 p) {
    if (i < 0 || i >= positionCount()) {
        Debug::LogWarning("LineRenderer.SetPosition: index " + std::to_string(i) + " outside 0.." +
                     std::to_string(positionCount() - 1) + " ignored");
        return;
    }
    positions[static_cast<size_t>(i)] = p;
}

// A bad index gives the zero point without a log line, unlike SetPosition.
Vec3 LineRenderer::GetPosition(int i) const {
    if (i < 0 || i >= positionCount()) return {0, 0, 0};
    return positions[static_cast<size_t>(i)];
}

// Growing appends points at zero, shrinking drops the tail, and a negative count empties the line.
void LineRenderer::SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n)), Vec3(0, 0, 0)); }

Color LineRenderer::drawColor() const { return material ? material->color : color; }

Vec3 LineRenderer::WorldPosition(int i) const {
    const Vec3 p = GetPosition(i);
    return useWorldSpace || !transform() ? p : transform()->TransformPoint(p);
}

// ============================================================ particles

double ParticleSystem::Now() const {
    Runtime* rt = RuntimeOf(this);
    // Without a runtime the clock stays at 0, so a burst does not age.
    return rt ? rt->time().time : 0.0;
}

void ParticleSystem::Play() {
    // Directions come from a generator of this system (object id and play count),
    // so bursts are repeatable and do not draw from the game's random stream.
    ++playCount_;
    std::uint64_t s = (gameObject() ? gameObject()->id() : 0) * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(playCount_);
    auto next = [&s] {
        s += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 24 bits fit a float exactly, so the quotient cannot round up to 1.
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);  // [0, 1)
    };
    seeds_.clear();
    const int n = std::clamp(burstCount, 0, 10000);
    for (int i = 0; i < n; ++i) {
        // A uniform z with a uniform angle spreads directions evenly over the sphere. Each
        // particle draws z, angle and speed factor (0.6 to 1.4) in that order; changing the order
        // or number of draws changes every burst.
        const float zc = next() * 2 - 1;
        const float a = next() * glm::two_pi<float>();
        const float rxy = std::sqrt(std::max(0.0f, 1 - zc * zc));
        seeds_.push_back({Vec3(rxy * std::cos(a), rxy * std::sin(a), zc), 0.6f + 0.8f * next()});
    }
    startTime_ = Now();
    playing_ = true;
    stopped_ = false;
    cleared_ = false;
}

// Leaves the seeds alone, so particles already launched live out the duration. Clear() is the
// reverse: it removes them at once but leaves playing_ as it is.
void ParticleSystem::Stop() {
    if (!playing_) return;
    playing_ = false;
    stopped_ = true;
}

void ParticleSystem::Clear() {
    seeds_.clear();
    cleared_ = true;
}

float ParticleSystem::age() const { return playCount_ == 0 ? 0.0f : static_cast<float>(Now() - startTime_); }

bool ParticleSystem::isPlaying() const { return playing_ && age() < duration; }

bool ParticleSystem::IsAlive() const { return !cleared_ && !seeds_.empty() && age() < duration; }

// Computes the burst directly from its age, so nothing is integrated between calls. At age 1 of
// duration 2, k is 0.5, halving size and alpha; speed 4 with factor 1 and gravity 10 gives 4 units
// along the direction and 5 down. The origin is read now, so a moving object carries its whole
// burst along.
std::vector<ParticleSystem::Particle> ParticleSystem::Particles() const {
    std::vector<Particle> out;
    if (!IsAlive() || !transform()) return out;
    const float t = age();
    const float life = duration > 0 ? duration : 1e-6f;
    const float k = 1 - std::clamp(t / life, 0.0f, 1.0f);
    const Vec3 origin = transform()->position();
    for (const Seed& sd : seeds_) {
        Particle p;
        p.position = origin + sd.dir * (startSpeed * sd.speed * t) - Vec3(0, 0.5f * gravity * t * t, 0);
        p.size = startSize * k;
        p.color = startColor;
        p.color.a *= k;
        out.push_back(p);
    }
    return out;
}

// ============================================================ light

void Light::SetShadowMode(int mode) {
    // Checked before the cast, which would accept any integer.
    if (mode < 0 || mode > 2) {
        Debug::LogWarning("Light: shadow mode " + std::to_string(mode) + " is not 0, 1 or 2; shadows off");
        shadows = Shadows::None;
        return;
    }
    shadows = static_cast<Shadows>(mode);
}

// ============================================================ quality

namespace {
const char* kLevelNames[4] = {"Very Low", "Low", "Medium", "High"};
// The level and the pipeline assets live in the current runtime's RenderSystem, so the quality
// calls need a current runtime.
RenderSystem& Render() { return Runtime::Current().Get<RenderSystem>(); }
}  // namespace

RenderSystem::RenderSystem() {
    for (int i = 0; i < 4; ++i) assets[i].name = std::string(kLevelNames[i]) + " Pipeline";
}

int QualitySettings::GetQualityLevel() { return Render().qualityLevel; }

void QualitySettings::SetQualityLevel(int level, bool /*applyExpensive*/) {
    if (level < 0 || level > 3) {
        const int c = std::clamp(level, 0, 3);
        Debug::LogWarning("QualitySettings: level " + std::to_string(level) + " is outside 0..3; using " +
                     std::to_string(c));
        level = c;
    }
    Render().qualityLevel = level;
}

int QualitySettings::levelCount() { return 4; }

std::string QualitySettings::levelName(int level) { return kLevelNames[std::clamp(level, 0, 3)]; }

float QualitySettings::renderScale() { return currentRenderPipeline()->renderScale; }

// NaN is handled apart because std::clamp would let it through; 5 becomes 2.
void RenderPipelineAsset::SetRenderScale(float s) { renderScale = std::isnan(s) ? 1.0f : std::clamp(s, 0.1f, 2.0f); }

// Changes only the current level's asset, so switching level brings in that level's own scale.
void QualitySettings::SetRenderScale(float s) { currentRenderPipeline()->SetRenderScale(s); }

// Clamps silently, unlike SetQualityLevel. The pointer refers into the RenderSystem, which keeps
// ownership.
RenderPipelineAsset* QualitySettings::GetRenderPipelineAsset(int level) {
    return &Render().assets[std::clamp(level, 0, 3)];
}

RenderPipelineAsset* QualitySettings::currentRenderPipeline() { return GetRenderPipelineAsset(GetQualityLevel()); }

}  // namespace engine
