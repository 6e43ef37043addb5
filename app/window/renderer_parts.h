// What the renderer's files (renderer*.cpp) share: word hashing, the pass
// profile, copying a scene's camera and light. Only those files include this.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/window/frame_scene.h"
#include "app/window/gl.h"

namespace window::render_parts {

// FNV-1a over 32-bit words (read with memcpy: the data are floats).
inline std::uint64_t HashWords(const void* p, size_t bytes, std::uint64_t h = 1469598103934665603ull) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i + 4 <= bytes; i += 4) {
        std::uint32_t w;
        std::memcpy(&w, b + i, 4);
        h = (h ^ w) * 1099511628211ull;
    }
    return h;
}

// A part of a scene is drawn with the whole one's camera and light.
inline void CopySceneSettings(const FrameScene& from, FrameScene& to) {
    to.view = from.view, to.projection = from.projection, to.cameraPosition = from.cameraPosition;
    to.clearColor = from.clearColor, to.hasCamera = from.hasCamera;
    to.lightDirection = from.lightDirection, to.lightColor = from.lightColor;
    to.lightIntensity = from.lightIntensity, to.shadows = from.shadows;
}

// COINSTACK_RENDER_PROFILE=N in the environment: every N frames (300 for a
// value that is not a number) the mean time of each pass of the frames with
// a region drawn over the still layer, on stderr. Each mark waits for the GL
// (glFinish), so the figures are the raster work of the pass (with
// LP_NUM_THREADS=1 on llvmpipe: its whole cost), and the frame gets slower.
struct PassProfile {
    // the passes of a frame, in the order RenderAtSize marks them
    enum Pass { kClassify, kLayer, kCopy, kMoving, kRegionShadow, kRegionDraw, kFull };
    static constexpr int kPasses = 7;
    static constexpr const char* kNames[kPasses] = {"classify", "layer", "copy", "moving", "region-shadow",
                                                    "region-draw", "full"};
    int every = 0, frames = 0, regionFrames = 0, layerFrames = 0;
    long drawn = 0;  // instances drawn (each rectangle counted)
    double drawnAt[kPasses] = {}, drawnSum[kPasses] = {};
    double sum[kPasses] = {}, regionSum[kPasses] = {};
    double frameSum = 0, regionFrameSum = 0;
    double now[kPasses] = {};
    std::chrono::steady_clock::time_point last;
    PassProfile() {
        if (const char* e = std::getenv("COINSTACK_RENDER_PROFILE")) {
            every = std::atoi(e);
            if (every <= 0) every = 300;
        }
    }
    bool on() const { return every > 0; }
    void Start() {
        if (!on()) return;
        glFinish();
        std::fill(now, now + kPasses, 0.0);
        std::fill(drawnAt, drawnAt + kPasses, 0.0);
        drawn = 0;
        last = std::chrono::steady_clock::now();
    }
    void Mark(int pass) {
        if (!on()) return;
        glFinish();
        const auto t = std::chrono::steady_clock::now();
        now[pass] += std::chrono::duration<double, std::milli>(t - last).count();
        last = t;
        drawnAt[pass] += static_cast<double>(drawn);
        drawn = 0;
    }
    void End(bool region, bool layer) {
        if (!on()) return;
        double total = 0;
        for (int i = 0; i < kPasses; ++i) total += now[i], sum[i] += now[i];
        frameSum += total;
        ++frames;
        layerFrames += layer;
        if (region && !layer) {
            for (int i = 0; i < kPasses; ++i) regionSum[i] += now[i], drawnSum[i] += drawnAt[i];
            regionFrameSum += total;
            ++regionFrames;
        }
        if (frames < every) return;
        std::fprintf(stderr, "render profile: %d frames, %.2f ms a frame (%d rebuilt the layer) |", frames,
                     frameSum / frames, layerFrames);
        for (int i = 0; i < kPasses; ++i) std::fprintf(stderr, " %s %.2f", kNames[i], sum[i] / frames);
        if (regionFrames > 0) {
            std::fprintf(stderr, "\nrender profile: %d frames with a region, layer kept: %.2f ms |", regionFrames,
                         regionFrameSum / regionFrames);
            for (int i = 0; i < kPasses; ++i)
                std::fprintf(stderr, " %s %.2f (%.0f drawn)", kNames[i], regionSum[i] / regionFrames,
                             drawnSum[i] / regionFrames);
        }
        std::fprintf(stderr, "\n");
        *this = PassProfile();
    }
};
inline PassProfile gProfile;

}  // namespace window::render_parts
