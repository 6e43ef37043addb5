// Renderer: where things show on the screen (see renderer.h).
//
// Sections: where things show (MeasureScene: this frame's view and floor;
// PixelRect and PixelRegion: a few rectangles covering what was added to
// them; InstanceRect, TextRect: the pixels an instance, its shadow or a text
// covers).
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/window/renderer.h"
#include "app/window/shaders.h"

namespace window {

// ============================================================ where things show

float Renderer::TopOf(const glm::mat4& m, size_t slot) {
    const float* half = shaders::kShapeHalf[std::min<size_t>(slot, 6)];
    // the solid's box: its centre, and its extent along y
    return m[3].y + std::abs(m[0].y) * half[0] + std::abs(m[1].y) * half[1] + std::abs(m[2].y) * half[2];
}

// This frame's view, light and lowest point: what InstanceRect and TextRect
// measure with.
void Renderer::MeasureScene(const FrameScene& scene, int width, int height) {
    viewProj_ = scene.projection * scene.view;
    frameW_ = width, frameH_ = height;
    shadowsOn_ = shadowMode_ != 0;
    lightDir_ = glm::length(scene.lightDirection) > 1e-6f ? glm::normalize(scene.lightDirection) : glm::vec3(0, -1, 0);
    floorY_ = 1e30f;
    for (size_t s = 0; s < scene.meshes.size(); ++s) {
        for (const auto* list : {&scene.meshes[s].casters, &scene.meshes[s].receivers})
            for (const MeshInstance& i : *list) floorY_ = std::min(floorY_, 2 * i.model[3].y - TopOf(i.model, s));
    }
}

void PixelRect::Grow(const PixelRect& r) {
    if (r.empty()) return;
    if (empty()) {
        *this = r;
        return;
    }
    x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0), x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
}

void PixelRegion::Add(PixelRect r) {
    if (r.empty()) return;
    // join every rectangle that the new one overlaps or nearly does (their
    // bounding box not much bigger than the two)
    for (size_t i = 0; i < rects.size();) {
        PixelRect u = rects[i];
        u.Grow(r);
        if (static_cast<double>(u.area()) <= 1.2 * static_cast<double>(rects[i].area() + r.area())) {
            r = u;
            rects.erase(rects.begin() + static_cast<long>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    rects.push_back(r);
    // too many: join the two whose bounding box adds least
    while (rects.size() > kMaxRects) {
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                PixelRect u = rects[i];
                u.Grow(rects[j]);
                const long extra = u.area() - rects[i].area() - rects[j].area();
                if (best < 0 || extra < best) best = extra, bi = i, bj = j;
            }
        rects[bi].Grow(rects[bj]);
        rects.erase(rects.begin() + static_cast<long>(bj));
    }
}

void PixelRegion::Clip(int width, int height) {
    for (PixelRect& r : rects) {
        r.x0 = std::max(r.x0, 0), r.y0 = std::max(r.y0, 0);
        r.x1 = std::min(r.x1, width), r.y1 = std::min(r.y1, height);
    }
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }), rects.end());
}

std::vector<PixelRect> PixelRegion::Disjoint() const {
    std::vector<PixelRect> out;
    for (const PixelRect& r : rects) {
        // r less what is already out: each piece cut into the parts that lie
        // below, above, left and right of one rectangle out
        std::vector<PixelRect> pieces{r}, next;
        for (const PixelRect& o : out) {
            next.clear();
            for (const PixelRect& p : pieces) {
                if (!p.Meets(o)) {
                    next.push_back(p);
                    continue;
                }
                const int y0 = std::max(p.y0, o.y0), y1 = std::min(p.y1, o.y1);
                for (const PixelRect& cut : {PixelRect{p.x0, p.y0, p.x1, y0}, PixelRect{p.x0, y1, p.x1, p.y1},
                                             PixelRect{p.x0, y0, std::max(p.x0, o.x0), y1},
                                             PixelRect{std::min(p.x1, o.x1), y0, p.x1, y1}})
                    if (!cut.empty()) next.push_back(cut);
            }
            pieces.swap(next);
        }
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    return out;
}

long PixelRegion::area() const {
    long a = 0;
    for (const PixelRect& r : rects) a += r.area();
    return a;
}

namespace {

// The window pixels around a set of world points; `ok` false when one lies
// behind the eye (its projection is no bound).
struct ScreenBounds {
    const glm::mat4& viewProj;
    int width, height;
    glm::vec2 lo{1e30f}, hi{-1e30f};
    bool ok = true;
    void Add(const glm::vec3& p) {
        const glm::vec4 c = viewProj * glm::vec4(p, 1.0f);
        if (c.w <= 1e-4f) {
            ok = false;
            return;
        }
        const glm::vec2 px = (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(width, height);
        lo = glm::min(lo, px), hi = glm::max(hi, px);
    }
};

}  // namespace

PixelRect Renderer::InstanceRect(const glm::mat4& model, size_t slot, bool shadow) const {
    // a few pixels more: soft shadows' taps and the normal bias reach past the solid's edge
    constexpr int kMargin = 4;
    const PixelRect whole{0, 0, frameW_, frameH_};
    const float* half = shaders::kShapeHalf[std::min<size_t>(slot, 6)];
    if (shadow && lightDir_.y > -0.05f) return whole;  // a light along the ground: shadows reach far
    ScreenBounds b{viewProj_, frameW_, frameH_};
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 local((k & 1 ? 1.0f : -1.0f) * half[0], (k & 2 ? 1.0f : -1.0f) * half[1],
                              (k & 4 ? 1.0f : -1.0f) * half[2]);
        const glm::vec3 p = glm::vec3(model * glm::vec4(local, 1.0f));
        b.Add(p);
        // along the light down to the lowest point of the scene: the shadow
        // volume, which holds every spot the shadow can fall on
        if (shadow) b.Add(p + lightDir_ * (std::max(p.y - floorY_, 0.0f) / -lightDir_.y));
    }
    if (!b.ok) return whole;
    return {static_cast<int>(std::floor(b.lo.x)) - kMargin, static_cast<int>(std::floor(b.lo.y)) - kMargin,
            static_cast<int>(std::ceil(b.hi.x)) + kMargin, static_cast<int>(std::ceil(b.hi.y)) + kMargin};
}

// The caster's box carried along the light onto the planes y = top (its own
// top when that is lower) and y = floor: the still receivers all lie between
// them, so its shadow on them falls inside the projection of those points.
// (Its shadow on things that move too falls inside their own rectangles.)
PixelRect Renderer::ShadowBandRect(const glm::mat4& model, size_t slot, float topY) const {
    const PixelRect whole{0, 0, frameW_, frameH_};
    if (lightDir_.y > -0.05f) return whole;  // a light along the ground: shadows reach far
    const float* half = shaders::kShapeHalf[std::min<size_t>(slot, 6)];
    glm::vec3 corners[8];
    float highest = -1e30f;
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 local((k & 1 ? 1.0f : -1.0f) * half[0], (k & 2 ? 1.0f : -1.0f) * half[1],
                              (k & 4 ? 1.0f : -1.0f) * half[2]);
        corners[k] = glm::vec3(model * glm::vec4(local, 1.0f));
        highest = std::max(highest, corners[k].y);
    }
    const float top = std::max(std::min(topY, highest), floorY_);
    glm::vec3 band[16];
    for (int k = 0; k < 8; ++k) {
        const glm::vec3& p = corners[k];
        band[2 * k] = p + lightDir_ * ((p.y - top) / -lightDir_.y);
        band[2 * k + 1] = p + lightDir_ * ((p.y - floorY_) / -lightDir_.y);
    }
    // a few pixels more: soft shadows' taps and the normal bias reach past the edge
    return PointsRect(band, 16, 4);
}

PixelRect Renderer::PointsRect(const glm::vec3* points, size_t count, int margin) const {
    ScreenBounds b{viewProj_, frameW_, frameH_};
    for (size_t k = 0; k < count; ++k) b.Add(points[k]);
    if (!b.ok) return {0, 0, frameW_, frameH_};
    return {static_cast<int>(std::floor(b.lo.x)) - margin, static_cast<int>(std::floor(b.lo.y)) - margin,
            static_cast<int>(std::ceil(b.hi.x)) + margin, static_cast<int>(std::ceil(b.hi.y)) + margin};
}

PixelRect Renderer::TextRect(const glm::mat4& model) const {
    glm::vec3 corners[4];
    for (int k = 0; k < 4; ++k) corners[k] = glm::vec3(model * glm::vec4(k & 1 ? 1.0f : 0.0f, k & 2 ? 1.0f : 0.0f, 0, 1));
    return PointsRect(corners, 4, 2);
}

}  // namespace window
