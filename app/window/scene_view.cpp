// SceneView: one walk over the objects per frame (see scene_view.h).
#include "app/window/scene_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <imgui.h>
#include <imgui_internal.h>  // ImTextCharFromUtf8

#include "app/window/meshes.h"
#include "engine/render/render.h"
#include "engine/storage/log.h"

namespace window {

namespace {

// Flattens the engine's live objects into the draw lists of a FrameScene. Build reads the main
// camera first, because texts and lines are laid out against its position, then walks the objects
// and sorts every live, enabled component by its kind: meshes, particles and the light are copied
// in place, while texts and lines go through AddText and AddLine. Results are appended, so
// leftovers in the scene would be drawn again. Component kinds and mesh slots are remembered from
// frame to frame, which leaves a hash lookup for each after the first meeting.
glm::vec4 ToVec4(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

// Decodes one UTF-8 character at s; advances s.
unsigned NextCodepoint(const char*& s, const char* end) {
    unsigned c = 0;
    const int n = ImTextCharFromUtf8(&c, s, end);
    // Moves on by at least one byte even when the decoder reports none, or AddText's loop would
    // never reach the end.
    s += n > 0 ? n : 1;
    return c;
}

}  // namespace

// Looks the kind up by the component's dynamic class, so the chain of casts runs once per class.
// Build's static_casts rely on this answer.
SceneView::Kind SceneView::KindOf(const engine::Component* c) {
    const std::type_index key(typeid(*c));
    auto it = kinds_.find(key);
    if (it != kinds_.end()) return it->second;
    Kind k = Kind::None;  // decided once per component class
    // dynamic_cast also matches derived classes, so a subclass of MeshRenderer is drawn as a mesh.
    // The typeid key alone would not show that relation.
    if (dynamic_cast<const engine::MeshRenderer*>(c)) k = Kind::Mesh;
    else if (dynamic_cast<const engine::TextMesh*>(c)) k = Kind::Text;
    else if (dynamic_cast<const engine::LineRenderer*>(c)) k = Kind::Line;
    else if (dynamic_cast<const engine::ParticleSystem*>(c)) k = Kind::Particles;
    else if (dynamic_cast<const engine::Light*>(c)) k = Kind::Light;
    else if (dynamic_cast<const engine::Camera*>(c)) k = Kind::Camera;
    kinds_.emplace(key, k);
    return k;
}

// The slot is the name's position in MeshNames(), which is also the index of its batch in
// FrameScene::meshes. Unknown names are remembered too, as slot 0, so the search and the warning
// happen once per name.
int SceneView::MeshSlot(const std::string& name) {
    auto it = slots_.find(name);
    if (it != slots_.end()) return it->second;
    const auto& names = MeshNames();
    int slot = 0;  // unknown: the cube
    auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) {
        slot = static_cast<int>(found - names.begin());
    } else if (warned_.insert(name).second) {
        engine::Debug::LogWarning("MeshRenderer mesh \"" + name + "\" is not a known shape; drawn as a cube");
    }
    slots_.emplace(name, slot);
    return slot;
}

void SceneView::Build(engine::Runtime& rt, FrameScene& out) {
    // One batch per known shape, so that each slot from MeshSlot is a valid index below.
    if (out.meshes.size() != MeshNames().size()) out.meshes.resize(MeshNames().size());

    engine::Camera* cam = engine::Camera::main();
    // Stays at the origin without an active camera; texts and lines are then turned towards that
    // point.
    glm::vec3 eye(0);
    if (cam && cam->isActiveAndEnabled()) {
        out.hasCamera = true;
        out.view = cam->viewMatrix();
        out.projection = cam->projectionMatrix();
        eye = cam->transform()->position();
        out.cameraPosition = eye;
        out.clearColor = ToVec4(cam->backgroundColor);
    }

    bool haveLight = false;
    for (engine::Object* o : rt.objects()) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        // The world matrix is worked out on first use and shared by the object's mesh and text
        // components; an object with neither never pays for it.
        bool haveWorld = false;
        glm::mat4 world(1.0f);
        auto worldMatrix = [&]() -> const glm::mat4& {
            if (!haveWorld) world = o->transform()->localToWorldMatrix(), haveWorld = true;
            return world;
        };
        for (const auto& up : o->components()) {
            engine::Component* c = up.get();
            if (c->IsDestroyed() || !c->enabled()) continue;
            switch (KindOf(c)) {
                case Kind::Mesh: {
                    auto* mr = static_cast<engine::MeshRenderer*>(c);
                    MeshBatch& b = out.meshes[static_cast<size_t>(MeshSlot(mr->mesh))];
                    // The component's address is the instance's identity: it stays the same from
                    // frame to frame while the component lives, whatever its pose or colour.
                    const MeshInstance inst{worldMatrix(), ToVec4(mr->color()), reinterpret_cast<std::uintptr_t>(mr)};
                    // Transparency is tested first, so a see-through mesh never lands among the
                    // casters even with castShadows set. An alpha of 0.9995 still counts as
                    // opaque, 0.99 does not.
                    if (inst.color.a < 0.999f) b.transparent.push_back(inst);
                    else if (mr->castShadows) b.casters.push_back(inst);
                    else b.receivers.push_back(inst);
                    break;
                }
                case Kind::Text: {
                    auto* t = static_cast<engine::TextMesh*>(c);
                    if (!t->text.empty()) AddText(*t, worldMatrix(), eye, out);
                    break;
                }
                case Kind::Line:
                    AddLine(*static_cast<engine::LineRenderer*>(c), eye, out);
                    break;
                case Kind::Particles: {
                    auto* ps = static_cast<engine::ParticleSystem*>(c);
                    if (!ps->IsAlive()) break;
                    for (const auto& p : ps->Particles())
                        if (p.size > 0 && p.color.a > 0) out.particles.push_back({p.position, p.size, ToVec4(p.color)});
                    break;
                }
                case Kind::Light: {
                    if (haveLight) break;  // the first active light lights the scene
                    haveLight = true;
                    auto* l = static_cast<engine::Light*>(c);
                    // The light shines along its local +z axis: unrotated, the direction is (0, 0,
                    // 1).
                    out.lightDirection = l->transform()->rotation() * glm::vec3(0, 0, 1);
                    out.lightColor = {l->color.r, l->color.g, l->color.b};
                    out.lightIntensity = l->intensity;
                    out.shadows = l->shadows == engine::Light::Shadows::Hard   ? ShadowMode::Hard
                                  : l->shadows == engine::Light::Shadows::Soft ? ShadowMode::Soft
                                                                               : ShadowMode::None;
                    break;
                }
                default:
                    break;
            }
        }
    }
    // Without a light there is no direction to cast shadows along, so the mode is forced off.
    if (!haveLight) out.shadows = ShadowMode::None;
}

// Letters sit in the object's x–y plane (x right, y up, read from −z). The
// string is centred on the object by the box of its drawn glyphs, so digits sit
// in the middle of a coin face whatever the font's ascent. A text seen from
// behind (a coin's lower face from above) is skipped: it cannot be read and
// the face under it hides it.
void SceneView::AddText(const engine::TextMesh& t, const glm::mat4& world, const glm::vec3& eye, FrameScene& out) {
    if (!font_) return;
    const glm::vec3 facing = -glm::vec3(world[2]);  // the readable side: the object's −z
    // For an unrotated text at the origin, an eye at z = −5 gives a dot product of 5 and the text
    // is kept; at z = 5 it gives −5 and it is skipped. Exactly edge-on gives 0 and is skipped as
    // well.
    if (glm::dot(facing, eye - glm::vec3(world[3])) <= 0) return;

    letters_.clear();
    const float px = font_->FontSize;
    // lineY is the top of the current line. It falls by one font size per newline, since y points
    // up here.
    float pen = 0, lineY = 0;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    const char* s = t.text.c_str();
    const char* end = s + t.text.size();
    while (s < end) {
        const unsigned cp = NextCodepoint(s, end);
        if (cp == '\n') {
            pen = 0;
            lineY -= px;
            continue;
        }
        const ImFontGlyph* g = font_->FindGlyph(static_cast<ImWchar>(cp));
        if (!g) continue;
        // Blank glyphs such as spaces move the pen but stay out of the box, so leading or trailing
        // spaces do not push the visible letters off centre.
        if (g->Visible) {
            // atlas layout has y down from the line top; ours has y up
            Letter l{pen + g->X0, lineY - g->Y1, pen + g->X1, lineY - g->Y0, {g->U0, g->V0, g->U1, g->V1}};
            // On the first line, a glyph with Y0 = 3 and Y1 = 15 spans y −15 to −3, so y0 is still
            // the lower edge and plain min and max suffice.
            minX = std::min(minX, l.x0), maxX = std::max(maxX, l.x1);
            minY = std::min(minY, l.y0), maxY = std::max(maxY, l.y1);
            letters_.push_back(l);
        }
        pen += g->AdvanceX;
    }
    // With no visible glyph the box still holds its ±1e30 start values and has no usable centre.
    if (letters_.empty()) return;
    // With characterSize 0.5 and a 20 px font, one layout pixel is 0.025 local units.
    const float unit = t.characterSize / px;  // local units per layout pixel: the em is characterSize
    const float cx = 0.5f * (minX + maxX), cy = 0.5f * (minY + maxY);
    // Applied right to left: the box's centre moves to the origin, pixels become local units, then
    // the object's own transform places the text. Scaling before centring would need the offset in
    // local units.
    const glm::mat4 layout = world * glm::scale(glm::mat4(1.0f), glm::vec3(unit, unit, 1)) *
                             glm::translate(glm::mat4(1.0f), glm::vec3(-cx, -cy, 0));
    const glm::vec4 color = ToVec4(t.color);
    // Ten letters at four per quad give quads of 4, 4 and 2.
    for (size_t first = 0; first < letters_.size(); first += TextQuad::kLetters) {
        const size_t n = std::min<size_t>(TextQuad::kLetters, letters_.size() - first);
        // Each quad gets the tight box of its own letters, not that of the whole text.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (size_t i = first; i < first + n; ++i) {
            x0 = std::min(x0, letters_[i].x0), y0 = std::min(y0, letters_[i].y0);
            x1 = std::max(x1, letters_[i].x1), y1 = std::max(y1, letters_[i].y1);
        }
        // The lower bound keeps the divisions below finite for a box without extent.
        const float w = std::max(x1 - x0, 1e-3f), h = std::max(y1 - y0, 1e-3f);
        TextQuad q;
        // Consecutive ids for the quads of one text, stable while the component lives: for address
        // 1000 the third quad gets 8002.
        q.id = reinterpret_cast<std::uintptr_t>(&t) * 8 + first / TextQuad::kLetters;
        // Maps the unit square onto the quad's box in layout pixels, then through the layout
        // above.
        q.model = layout * glm::translate(glm::mat4(1.0f), glm::vec3(x0, y0, 0)) *
                  glm::scale(glm::mat4(1.0f), glm::vec3(w, h, 1));
        q.color = color;
        // All slots are written, also in a short last quad: an unused one gets a rectangle whose
        // minimum exceeds its maximum, which contains no point.
        for (size_t k = 0; k < TextQuad::kLetters; ++k) {
            if (k < n) {
                const Letter& l = letters_[first + k];
                // Fractions of the quad's box: in a box from x = 10 to 50, a letter from 20 to 30
                // becomes 0.25 to 0.5.
                q.rect[k] = {(l.x0 - x0) / w, (l.y0 - y0) / h, (l.x1 - x0) / w, (l.y1 - y0) / h};
                q.uv[k] = l.uv;
            } else {
                q.rect[k] = {1, 1, 0, 0};  // empty
                q.uv[k] = {0, 0, 0, 0};
            }
        }
        out.texts.push_back(q);
    }
}

// Ribbons facing the camera: one quad per segment and a round joint at every
// inner point, so bends have no gaps.
void SceneView::AddLine(const engine::LineRenderer& l, const glm::vec3& eye, FrameScene& out) {
    const int n = l.positionCount();
    if (n < 2) return;
    const glm::vec4 color = ToVec4(l.drawColor());
    if (color.a <= 0) return;
    std::vector<glm::vec3> pts(static_cast<size_t>(n));
    // The full length must be known before any width can be interpolated, hence a separate pass
    // over the points.
    float total = 0;
    for (int i = 0; i < n; ++i) {
        pts[static_cast<size_t>(i)] = l.WorldPosition(i);
        if (i) total += glm::length(pts[static_cast<size_t>(i)] - pts[static_cast<size_t>(i - 1)]);
    }
    // Width at a distance along the line: from 0.4 to 0.2, the halfway point gets 0.3. A line of
    // zero length keeps startWidth instead of dividing by zero.
    auto widthAt = [&](float along) {
        const float t = total > 0 ? along / total : 0;
        return l.startWidth + (l.endWidth - l.startWidth) * t;
    };
    auto push = [&](const glm::vec3& p) { out.lines.push_back({p, color}); };
    float along = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const glm::vec3 a = pts[static_cast<size_t>(i)], b = pts[static_cast<size_t>(i + 1)];
        const glm::vec3 d = b - a;
        const float len = glm::length(d);
        // Coinciding points give no direction to divide out.
        if (len < 1e-6f) continue;
        const glm::vec3 view = glm::normalize(eye - 0.5f * (a + b));
        // Perpendicular to both the segment and the line of sight, so the ribbon shows its full
        // width to the eye. It vanishes when the segment points straight at the eye, and
        // normalizing it would then fail.
        glm::vec3 side = glm::cross(d / len, view);
        if (glm::length(side) < 1e-6f) continue;
        side = glm::normalize(side);
        const float wa = 0.5f * widthAt(along), wb = 0.5f * widthAt(along + len);
        along += len;
        const glm::vec3 a0 = a - side * wa, a1 = a + side * wa, b0 = b - side * wb, b1 = b + side * wb;
        // Two triangles sharing the diagonal from a0 to b1.
        push(a0), push(b0), push(b1);
        push(a0), push(b1), push(a1);
    }
    // joints: a small disc facing the camera at each inner point
    along = 0;
    // End points get no disc, so a line of two points has no joints.
    for (int i = 1; i + 1 < n; ++i) {
        along += glm::length(pts[static_cast<size_t>(i)] - pts[static_cast<size_t>(i - 1)]);
        const glm::vec3 c = pts[static_cast<size_t>(i)];
        const glm::vec3 view = glm::normalize(eye - c);
        // Any axis across the view direction will do; looking straight up or down makes the cross
        // product with y vanish, so x takes over.
        glm::vec3 ax = glm::cross(view, glm::vec3(0, 1, 0));
        if (glm::length(ax) < 1e-4f) ax = glm::cross(view, glm::vec3(1, 0, 0));
        ax = glm::normalize(ax);
        const glm::vec3 ay = glm::normalize(glm::cross(view, ax));
        const float r = 0.5f * widthAt(along);
        constexpr int kSeg = 10;
        // Ten wedges, 30 vertices per joint; the last wedge ends at a full turn, where the first
        // began.
        for (int k = 0; k < kSeg; ++k) {
            const float t0 = 6.2831853f * static_cast<float>(k) / kSeg, t1 = 6.2831853f * static_cast<float>(k + 1) / kSeg;
            push(c);
            push(c + (ax * std::cos(t0) + ay * std::sin(t0)) * r);
            push(c + (ax * std::cos(t1) + ay * std::sin(t1)) * r);
        }
    }
}

}  // namespace window
