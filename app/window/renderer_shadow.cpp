// Renderer: the shadow maps (see renderer.h).
//
// Sections: shadow maps (FitShadow: the light's box; CasterTexels: where a
// caster falls in the map; ShadowPass: casters drawn into a map, whole or in
// rectangles; UpdateShadow: only the texels of casters that came, went or
// moved drawn again).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/window/renderer.h"
#include "app/window/renderer_parts.h"
#include "app/window/shaders.h"

namespace window {

using render_parts::HashWords;

// ============================================================ shadow maps

void Renderer::SizeShadowMaps(int width, int height) {
    int size = kMinShadowSize;
    while (size < std::max(width, height) / 2 && size < kMaxShadowSize) size *= 2;
    if (size == shadowSize_) return;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    bool ok = true;
    for (ShadowMap* m : {&fullMap_, &stillMap_}) ok = m->target.Ensure(size, size, false, false) && ok;
    if (!ok)  // GL refused the size: both keep the one they had
        for (ShadowMap* m : {&fullMap_, &stillMap_}) m->target.Ensure(shadowSize_, shadowSize_, false, false);
    else shadowSize_ = size;
    for (ShadowMap* m : {&fullMap_, &stillMap_}) m->env = 0, m->marks.clear();  // they hold nothing now
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

// An orthographic box along the light around every caster. Its far side
// reaches well past them, so receivers below the casters stay inside;
// receivers nearer the light than every caster cannot be shadowed anyway.
// The box holds still while the casters move inside it: a coin in flight
// then changes only the shadow it casts, not the texel grid every other shadow
// falls on (a new grid redraws the whole shadow map and the still layer).
// When a caster leaves it, the box grows to take it in as well, so that play
// which sweeps back and forth (stacks flying off, the board refilling) settles
// on one box; a box more than kBoxSlack larger than the casters need on any
// side is fitted afresh once it has been so for kLooseScenes scenes with
// changed casters (at once when the grown one would be more than twice that).
void Renderer::FitShadow(const FrameScene& scene) {
    // world units, across the light (x, y) and along it (z: only the depth range)
    const glm::vec3 kBoxMargin(0.8f, 0.8f, 4.0f), kBoxSlack(2.4f, 2.4f, 12.0f);
    constexpr std::uint32_t kLooseScenes = 300;
    shadowMode_ = 0;
    if (!scene.hasCamera || scene.shadows == ShadowMode::None) return;
    glm::vec3 dir = scene.lightDirection;
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    const glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(glm::vec3(0), dir, up);
    glm::vec3 cmin(1e30f), cmax(-1e30f);
    bool any = false;
    std::uint64_t casters = 1469598103934665603ull;
    for (const MeshBatch& b : scene.meshes)
        for (const MeshInstance& i : b.casters) {
            casters = HashWords(&i.model, sizeof i.model, casters);
            const glm::vec3 p = glm::vec3(view * i.model[3]);
            const float r = std::sqrt(std::max({glm::dot(glm::vec3(i.model[0]), glm::vec3(i.model[0])),
                                                glm::dot(glm::vec3(i.model[1]), glm::vec3(i.model[1])),
                                                glm::dot(glm::vec3(i.model[2]), glm::vec3(i.model[2]))}));
            cmin = glm::min(cmin, p - glm::vec3(r));
            cmax = glm::max(cmax, p + glm::vec3(r));
            any = true;
        }
    if (!any) return;
    const bool inside = glm::all(glm::lessThanEqual(boxMin_, cmin)) && glm::all(glm::lessThanEqual(cmax, boxMax_));
    const bool snug = glm::all(glm::lessThanEqual(cmin - boxMin_, kBoxSlack)) &&
                      glm::all(glm::lessThanEqual(boxMax_ - cmax, kBoxSlack));
    // scenes are counted only when the casters changed: drawing one scene
    // twice (a full redraw to compare with) fits the same box
    if (casters != boxCasters_) boxCasters_ = casters, ++boxScenes_;
    auto fresh = [&] {
        boxMin_ = cmin - kBoxMargin;
        boxMax_ = cmax + kBoxMargin;
        boxDir_ = dir;
        haveBox_ = true;
        looseSince_ = 0;
    };
    auto snugIn = [&](const glm::vec3& lo, const glm::vec3& hi, float times) {
        return glm::all(glm::lessThanEqual(cmin - lo, kBoxSlack * times)) &&
               glm::all(glm::lessThanEqual(hi - cmax, kBoxSlack * times));
    };
    if (!haveBox_ || dir != boxDir_) {
        fresh();
    } else if (!inside) {
        const glm::vec3 lo = glm::min(boxMin_, cmin - kBoxMargin), hi = glm::max(boxMax_, cmax + kBoxMargin);
        if (snugIn(lo, hi, 2.0f)) boxMin_ = lo, boxMax_ = hi;
        else fresh();
    } else if (!snug) {
        if (looseSince_ == 0) looseSince_ = boxScenes_;
        else if (boxScenes_ - looseSince_ >= kLooseScenes) fresh();
    } else {
        looseSince_ = 0;
    }
    // the view looks down −z: near/far are distances along −z
    const float nearD = -boxMax_.z - 0.5f, farD = -boxMin_.z + 50.0f;
    lightVP_ = glm::ortho(boxMin_.x, boxMax_.x, boxMin_.y, boxMax_.y, nearD, farD) * view;
    texelWorld_ = std::max(boxMax_.x - boxMin_.x, boxMax_.y - boxMin_.y) / static_cast<float>(shadowSize_);
    shadowMode_ = scene.shadows == ShadowMode::Hard ? 1 : 2;
}

PixelRect Renderer::CasterTexels(const glm::mat4& model, size_t slot) const {
    // a texel more each side: a proxy's (or a triangle's) edge pixels
    constexpr int kMargin = 2;
    const float* half = shaders::kShapeHalf[std::min<size_t>(slot, 6)];
    const glm::mat4 m = lightVP_ * model;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int k = 0; k < 8; ++k) {
        const glm::vec4 c = m * glm::vec4((k & 1 ? 1.0f : -1.0f) * half[0], (k & 2 ? 1.0f : -1.0f) * half[1],
                                          (k & 4 ? 1.0f : -1.0f) * half[2], 1.0f);
        const glm::vec2 texel = (glm::vec2(c) / c.w * 0.5f + 0.5f) * static_cast<float>(shadowSize_);
        lo = glm::min(lo, texel), hi = glm::max(hi, texel);
    }
    if (!(lo.x <= hi.x && lo.y <= hi.y)) return {0, 0, shadowSize_, shadowSize_};  // not a number: anywhere
    PixelRect r{static_cast<int>(std::floor(std::max(lo.x, -1.0f))) - kMargin,
                static_cast<int>(std::floor(std::max(lo.y, -1.0f))) - kMargin,
                static_cast<int>(std::ceil(std::min(hi.x, shadowSize_ + 1.0f))) + kMargin,
                static_cast<int>(std::ceil(std::min(hi.y, shadowSize_ + 1.0f))) + kMargin};
    return r;
}

void Renderer::ShadowPass(const FrameScene& scene, const ShadowMap& map, TexelBuffer& upload,
                          const std::vector<PixelRect>* rects) {
    stats_.shadowRedrawn = true;
    // the casters each rectangle draws (every one for the whole map), back to back
    const size_t slots = scene.meshes.size(), passes = rects ? rects->size() : 1;
    struct Range {
        size_t first, count;
    };
    std::vector<Range> ranges;
    ranges.reserve(passes * slots);
    staging_.clear();
    size_t at = 0;
    for (size_t p = 0; p < passes; ++p)
        for (size_t s = 0; s < slots; ++s) {
            const size_t first = at;
            const std::vector<MeshInstance>& casters = scene.meshes[s].casters;
            for (size_t k = 0; k < casters.size() && at < maxInstances_; ++k) {
                if (rects && !(*rects)[p].Meets(casterTexels_[s][k])) continue;
                const MeshInstance& i = casters[k];
                staging_.insert(staging_.end(), {i.model[0], i.model[1], i.model[2], i.model[3], i.color});
                ++at;
            }
            ranges.push_back({first, at - first});
        }
    drawable_ = at;
    UploadTexels(upload, staging_);

    // The map must not stay bound for sampling while it is drawn into (WebGL
    // refuses such a feedback loop outright).
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(gl::kTexelTarget, upload.tex);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, map.target.fbo);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(gl::Uniform(depthProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(lightVP_));
    const glm::mat4 inv = glm::inverse(lightVP_);
    glUniformMatrix4fv(gl::Uniform(depthProgram_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform1i(gl::Uniform(depthProgram_, "uInstances"), 1);
    for (size_t p = 0; p < passes; ++p) {
        if (rects) {
            const PixelRect& r = (*rects)[p];
            glEnable(GL_SCISSOR_TEST);
            glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        }
        glClear(GL_DEPTH_BUFFER_BIT);
        for (size_t s = 0; s < slots; ++s)
            DrawInstances(s, ranges[p * slots + s].first, ranges[p * slots + s].count, depthProgram_);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
}

// The full map changes only where a caster came, went or moved: those texels
// (where it was and where it is) are cleared and drawn again with every caster
// that covers them, which leaves each texel as drawing the whole map would.
void Renderer::UpdateShadow(ShadowMap& map, const FrameScene& scene, TexelBuffer& upload) {
    std::uint64_t env = HashWords(&lightVP_, sizeof lightVP_);
    const int mode[2] = {static_cast<int>(mode_) + 1, shadowSize_};
    env = HashWords(mode, sizeof mode, env);
    if (env == 0) env = 1;
    marks_.clear();
    casterTexels_.resize(scene.meshes.size());
    for (size_t s = 0; s < scene.meshes.size(); ++s) {
        casterTexels_[s].clear();
        const std::uint64_t seed = HashWords(&s, sizeof s);
        for (const MeshInstance& i : scene.meshes[s].casters) {
            casterTexels_[s].push_back(CasterTexels(i.model, s));
            marks_.push_back({HashWords(&i.model, sizeof i.model, seed), casterTexels_[s].back()});
        }
    }
    std::sort(marks_.begin(), marks_.end(), [](const CasterMark& a, const CasterMark& b) { return a.key < b.key; });
    const bool whole = env != map.env;
    PixelRegion dirty;
    if (!whole) {
        // the casters on one side only: sorted by key, so one walk over both
        size_t a = 0, b = 0;
        const std::vector<CasterMark>& held = map.marks;
        while (a < held.size() || b < marks_.size()) {
            if (b == marks_.size() || (a < held.size() && held[a].key < marks_[b].key)) {
                dirty.Add(held[a++].texels);
            } else if (a == held.size() || marks_[b].key < held[a].key) {
                dirty.Add(marks_[b++].texels);
            } else {
                ++a, ++b;
            }
        }
        dirty.Clip(shadowSize_, shadowSize_);
    }
    map.marks.swap(marks_);
    map.env = env;
    if (!whole && dirty.empty()) return;
    const double share = static_cast<double>(dirty.area()) / (static_cast<double>(shadowSize_) * shadowSize_);
    if (whole || share > kFullRedrawShare) ShadowPass(scene, map, upload);
    else ShadowPass(scene, map, upload, &dirty.rects);
}

}  // namespace window
