// Renderer: the still layer and the region redraw (see renderer.h).
//
// Sections: the still layer (what an instance looks like, Classify: what
// stood still and what moves; SplitScene: the frame's scene in those two
// parts and where each shows; RedrawLayer: the layer brought up to date) ·
// region redraw (RedrawRegion, DrawRects: rectangles cleared and drawn in
// full).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "app/window/renderer.h"
#include "app/window/renderer_parts.h"

namespace window {

using render_parts::CopySceneSettings;
using render_parts::gProfile;
using render_parts::HashWords;
using render_parts::PassProfile;

// ============================================================ the still layer

namespace {

// Floats rounded to 1/8192 before hashing: a transform turned by a spin every
// frame wobbles in its last bits without moving by a visible amount.
std::uint64_t HashRounded(const float* v, size_t n) {
    std::uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) {
        const long q = std::lround(static_cast<double>(v[i]) * 8192.0);
        h = HashWords(&q, sizeof q, h);
    }
    return h;
}

// What an instance looks like, to tell whether it changed. Round solids
// turning about their own axis look the same, so a spinning ring (or coin)
// whose place, axis, size and colour stay put has not changed.
std::uint64_t LookHash(size_t slot, const MeshInstance& i) {
    const glm::vec3 x(i.model[0]), y(i.model[1]), z(i.model[2]), p(i.model[3]);
    const bool turnsAboutY = slot == 2 || slot == 3 || slot == 5;  // cylinder, coin, ring
    const float lx = glm::length(x), lz = glm::length(z), ly = std::max(glm::length(y), 1e-6f);
    const bool roundInXz = std::abs(lx - lz) <= 1e-4f * std::max(lx, 1e-6f) &&
                           std::abs(glm::dot(x, y)) <= 1e-4f * lx * ly && std::abs(glm::dot(z, y)) <= 1e-4f * lz * ly;
    if (turnsAboutY && roundInXz) {
        const float key[11] = {p.x, p.y, p.z, y.x, y.y, y.z, lx, i.color.r, i.color.g, i.color.b, i.color.a};
        return HashRounded(key, 11);
    }
    float all[20];
    std::memcpy(all, &i.model, sizeof(glm::mat4));
    std::memcpy(all + 16, &i.color, sizeof(glm::vec4));
    return HashRounded(all, 20);
}

}  // namespace

// Follows every tracked drawable and sorts this frame's scene into what stood
// still (drawn into the still layer when it is rebuilt) and what moves (drawn
// every frame). Whatever leaves the layer (moved or gone) adds where it showed
// in the layer to stale_, redrawn in full every frame until the layer is
// rebuilt. Returns true when the still layer must be redrawn.
bool Renderer::Classify(const FrameScene& scene, int width, int height) {
    ++frameNo_;
    bool staleNow = false;
    auto leave = [&](Track& t) {
        if (!t.still) return;
        t.still = false;
        stale_.Add(t.drawnAt);
        staleNow = true;
    };
    auto track = [&](std::uint64_t id, std::uint64_t hash) {
        auto [it, fresh] = tracks_.try_emplace(id, Track{hash, 0, false, false, frameNo_, {}});
        Track& t = it->second;
        if (!fresh) {
            if (t.hash != hash) {
                leave(t);  // it moved: out of the still layer
                t.quiet = 0;
                t.hash = hash;
            } else {
                ++t.quiet;
            }
        }
        t.seen = frameNo_;
    };
    for (size_t s = 0; s < scene.meshes.size(); ++s)
        for (const auto* list : {&scene.meshes[s].casters, &scene.meshes[s].receivers})
            for (const MeshInstance& i : *list)
                if (i.id) track(i.id, LookHash(s, i));
    for (const TextQuad& q : scene.texts)
        if (q.id) track(q.id, HashWords(&q, offsetof(TextQuad, id)));
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.seen != frameNo_) {
            leave(it->second);  // gone: out of the still layer
            it = tracks_.erase(it);
        } else {
            ++it;
        }
    }
    // what the whole layer depends on: camera, light and its box, background, size
    std::uint64_t env = HashWords(&scene.view, sizeof scene.view);
    env = HashWords(&scene.projection, sizeof scene.projection, env);
    env = HashWords(&scene.clearColor, sizeof scene.clearColor, env);
    env = HashWords(&scene.lightDirection, sizeof scene.lightDirection, env);
    env = HashWords(&scene.lightColor, sizeof scene.lightColor, env);
    env = HashWords(&scene.lightIntensity, sizeof scene.lightIntensity, env);
    env = HashWords(&lightVP_, sizeof lightVP_, env);
    const int extra[6] = {static_cast<int>(scene.shadows), width, height, scene.hasCamera ? 1 : 0, shadowMode_,
                          shadowSize_};
    env = HashWords(extra, sizeof extra, env);
    const bool envChanged = env != stillEnv_;
    stillEnv_ = env;

    // Promote what has been quiet long enough, in groups and not too often, so
    // that a run of landings does not redraw the layer once per coin; what has
    // left the layer meanwhile is redrawn in its region.
    int eligible = 0;
    for (auto& [id, t] : tracks_)
        if (!t.still && t.quiet >= kQuietFrames) ++eligible;
    const std::uint32_t since = frameNo_ - lastRebuild_;
    const bool stale = !stale_.empty() || staleNow;
    const bool promote = envChanged || ((eligible > 0 || stale) && since >= kPromoteEvery) ||
                         (eligible >= kPromoteGroup && since >= kMinGap);
    if (promote) {
        for (auto& [id, t] : tracks_) {
            t.joined = !t.still && t.quiet >= kQuietFrames;
            t.still = t.quiet >= kQuietFrames;
        }
        lastRebuild_ = frameNo_;
        layerDirty_ = stale_;  // the joining ones add theirs as the scene is split
        layerWhole_ = envChanged;
        stale_ = {};
    }
    return promote;
}

// Splits the scene: still opaque instances and texts (still_) vs the rest
// (moving_), and notes where each shows. The region returned, to redraw in
// full, grows by every moving caster and its shadow and by every moving
// opaque instance (they sample the shadow map). After MeasureScene.
PixelRegion Renderer::SplitScene(const FrameScene& scene, bool rebuild) {
    still_.meshes.resize(scene.meshes.size());
    moving_.meshes.resize(scene.meshes.size());
    for (FrameScene* f : {&still_, &moving_}) {
        f->Clear();
        CopySceneSettings(scene, *f);
    }
    auto trackOf = [&](std::uint64_t id) -> Track* {
        if (!id) return nullptr;
        auto it = tracks_.find(id);
        return it != tracks_.end() && it->second.still ? &it->second : nullptr;
    };
    PixelRegion region = stale_;
    movedOver_ = {};
    movingCasters_.clear();
    float stillTop = floorY_;  // the highest point of the still opaque instances
    casterRects_.resize(scene.meshes.size());
    receiverRects_.resize(scene.meshes.size());
    stillCasterRects_.resize(scene.meshes.size());
    stillReceiverRects_.resize(scene.meshes.size());
    textRects_.clear();
    stillTextRects_.clear();
    // a rebuilt layer's new drawable: where it shows joins the part redrawn
    auto drawnAt = [&](Track& t, const PixelRect& r) {
        if (!rebuild) return;
        t.drawnAt = r;
        if (t.joined) layerDirty_.Add(r);
    };
    for (size_t s = 0; s < scene.meshes.size(); ++s) {
        const MeshBatch& b = scene.meshes[s];
        casterRects_[s].clear();
        receiverRects_[s].clear();
        stillCasterRects_[s].clear();
        stillReceiverRects_[s].clear();
        for (int caster = 1; caster >= 0; --caster)
            for (const MeshInstance& i : caster ? b.casters : b.receivers) {
                std::vector<PixelRect>& rects = caster ? casterRects_[s] : receiverRects_[s];
                if (Track* t = trackOf(i.id)) {
                    (caster ? still_.meshes[s].casters : still_.meshes[s].receivers).push_back(i);
                    stillTop = std::max(stillTop, TopOf(i.model, s));
                    if (rebuild) drawnAt(*t, InstanceRect(i.model, s, caster && shadowsOn_));
                    rects.push_back(t->drawnAt);
                    (caster ? stillCasterRects_[s] : stillReceiverRects_[s]).push_back(t->drawnAt);
                } else if (shadowsOn_) {
                    // drawn with the region below, not over the layer; its
                    // shadow's rectangle once the still receivers' top is known
                    rects.push_back(InstanceRect(i.model, s, false));
                    region.Add(rects.back());
                    if (caster) movingCasters_.push_back({s, &i.model});
                    ++stats_.movingInstances;
                } else {
                    (caster ? moving_.meshes[s].casters : moving_.meshes[s].receivers).push_back(i);
                    rects.push_back(InstanceRect(i.model, s, false));
                    movedOver_.Add(rects.back());
                }
            }
        moving_.meshes[s].transparent = b.transparent;
        for (const MeshInstance& i : b.transparent) movedOver_.Add(InstanceRect(i.model, s, false));
    }
    for (const TextQuad& q : scene.texts) {
        if (Track* t = trackOf(q.id)) {
            still_.texts.push_back(q);
            if (rebuild) drawnAt(*t, TextRect(q.model));
            textRects_.push_back(t->drawnAt);
            stillTextRects_.push_back(t->drawnAt);
        } else {
            moving_.texts.push_back(q);
            textRects_.push_back(TextRect(q.model));
            movedOver_.Add(textRects_.back());
        }
    }
    moving_.lines = scene.lines;
    moving_.particles = scene.particles;
    // line ribbons are triangles of their own vertices; a particle is a square
    // facing the camera, at most its size across
    for (size_t k = 0; k < scene.lines.size(); k += 3) {
        const glm::vec3 corners[3] = {scene.lines[k].position, scene.lines[std::min(k + 1, scene.lines.size() - 1)].position,
                                      scene.lines[std::min(k + 2, scene.lines.size() - 1)].position};
        movedOver_.Add(PointsRect(corners, 3, 2));
    }
    for (const ParticleInstance& p : scene.particles) {
        glm::vec3 corners[8];
        for (int k = 0; k < 8; ++k)
            corners[k] = p.position + 0.5f * p.size * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
        movedOver_.Add(PointsRect(corners, 8, 2));
    }
    for (const auto& [slot, model] : movingCasters_) region.Add(ShadowBandRect(*model, slot, stillTop));
    region.Clip(frameW_, frameH_);
    movedOver_.Clip(frameW_, frameH_);
    // what is drawn over the layer, to tell a frame that draws the same there
    std::uint64_t h = HashWords(&viewProj_, sizeof viewProj_);
    for (size_t s = 0; s < moving_.meshes.size(); ++s)
        for (const auto* list : {&moving_.meshes[s].casters, &moving_.meshes[s].receivers, &moving_.meshes[s].transparent}) {
            const size_t at[2] = {s, list->size()};
            h = HashWords(at, sizeof at, h);
            h = HashWords(list->data(), list->size() * sizeof(MeshInstance), h);
        }
    const size_t counts[3] = {moving_.texts.size(), moving_.lines.size(), moving_.particles.size()};
    h = HashWords(counts, sizeof counts, h);
    h = HashWords(moving_.texts.data(), moving_.texts.size() * sizeof(TextQuad), h);
    h = HashWords(moving_.lines.data(), moving_.lines.size() * sizeof(LineVertex), h);
    overlayHash_ = HashWords(moving_.particles.data(), moving_.particles.size() * sizeof(ParticleInstance), h);
    stats_.movingInstances += static_cast<int>(moving_.InstanceCount());
    return region;
}


// Brings the layer to still_: drawn whole, or only where something left or
// joined it. False (and never again) when there is no offscreen target.
bool Renderer::RedrawLayer(int width, int height) {
    // Drawn into the multisampled twin when the target is multisampled, then
    // resolved into the layer's textures.
    const bool made = stillTarget_.Ensure(width, height, true, true);
    const GLuint layer = targetSamples_ > 0 ? multisample_.Layer(width, height, targetSamples_) : stillTarget_.fbo;
    if (!made || !layer) {
        stillBroken_ = true;
        std::fprintf(stderr, "coinstack: no offscreen target for the still layer; redrawing every frame\n");
        return false;
    }
    // the layer's shadows come from what stands still (a moving caster
    // would leave its shadow behind in it); the box is the whole scene's
    glBindFramebuffer(GL_FRAMEBUFFER, layer);
    pass_ = 0;
    layerDirty_.Clip(width, height);
    const double dirtyShare = static_cast<double>(layerDirty_.area()) / (static_cast<double>(width) * height);
    if (layerWhole_ || !stillValid_ || dirtyShare > kFullRedrawShare) {
        DrawScene(still_, width, height, true, ShadowWork::Still);
        layerChanged_.Add(PixelRect{0, 0, width, height});
    } else if (!layerDirty_.empty()) {
        layerChanged_ = layerDirty_;
        // Only where something left or joined the layer does it change
        // (its shadow included): those rectangles are drawn again, with
        // the still instances that show there.
        if (shadowMode_ != 0) {
            UpdateShadow(stillMap_, still_, instances_[4]);
            glBindFramebuffer(GL_FRAMEBUFFER, layer);
        }
        DrawRects(still_, {stillCasterRects_, stillReceiverRects_, stillTextRects_}, layerDirty_,
                  ShadowWork::KeepStill, width, height);
    }
    if (targetSamples_ > 0) multisample_.Resolve(stillTarget_.fbo, width, height);
    layerWhole_ = false;
    layerDirty_ = {};
    pass_ = 1;
    stillValid_ = true;
    stats_.stillRedrawn = true;
    return true;
}

// ============================================================ region redraw

// The region around moving casters, their shadows and what left the layer:
// cleared and drawn in full, every caster in the shadow map there. Only what
// shows in the region is drawn there; the shadow map takes every caster,
// wherever it stands, as its shadow may fall into the region.
void Renderer::RedrawRegion(const FrameScene& scene, const PixelRegion& region, GLuint target, int width,
                            int height) {
    if (shadowMode_ != 0) {
        UpdateShadow(fullMap_, scene, instances_[2]);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    }
    gProfile.Mark(PassProfile::kRegionShadow);
    pass_ = 3;
    DrawRects(scene, {casterRects_, receiverRects_, textRects_}, region, ShadowWork::Keep, width, height);
    pass_ = 1;
    gProfile.Mark(PassProfile::kRegionDraw);
}

// Each rectangle is cleared and drawn with the opaque instances and texts
// whose screen rectangles meet it (and every line, particle and transparent
// instance): the pixels a whole redraw of `scene` gives there.
void Renderer::DrawRects(const FrameScene& scene, const SceneRects& at, const PixelRegion& region, ShadowWork shadow,
                         int width, int height) {
    FrameScene& part = inRegion_;
    part.meshes.resize(scene.meshes.size());
    for (const PixelRect& r : region.rects) {
        part.Clear();
        CopySceneSettings(scene, part);
        for (size_t s = 0; s < scene.meshes.size(); ++s) {
            const MeshBatch& b = scene.meshes[s];
            for (size_t k = 0; k < b.casters.size(); ++k)
                if (r.Meets(at.casters[s][k])) part.meshes[s].casters.push_back(b.casters[k]);
            for (size_t k = 0; k < b.receivers.size(); ++k)
                if (r.Meets(at.receivers[s][k])) part.meshes[s].receivers.push_back(b.receivers[k]);
            part.meshes[s].transparent = b.transparent;
        }
        for (size_t k = 0; k < scene.texts.size(); ++k)
            if (r.Meets(at.texts[k])) part.texts.push_back(scene.texts[k]);
        part.lines = scene.lines;
        part.particles = scene.particles;
        DrawScene(part, width, height, true, shadow, &r);
    }
}

}  // namespace window
