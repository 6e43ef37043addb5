// ShownFrame: what the window shows, and whether a new frame would look the same.
//
// A frame that would draw exactly what is already on screen need not be drawn
// or swapped: the window keeps showing the last frame presented (its front
// buffer; the web canvas keeps its picture too). The window records, for every
// frame, everything that decides its pixels — the 3D scene as the renderer gets
// it (camera, light, every instance, text quad, line vertex and particle, byte
// for byte), the size and render scale, and the UI's ImGui draw data (vertices,
// indices, commands with their clip rectangles and textures) — and compares it
// with the record of the frame on screen. Byte equality is exact: a float that
// merely rounds the same way counts as a change, which only costs a draw.
//
// What the record cannot see forces a draw: nothing shown yet, and any window
// event (exposed, resized, shown, focus) through Invalidate().
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/window/frame_scene.h"

struct ImDrawData;

namespace window {

class ShownFrame {
public:
    /// Records the frame about to be drawn (or kept).
    void Record(const FrameScene& scene, const ImDrawData* ui, int width, int height, float renderScale);
    /// The recorded frame would look exactly like the one on screen.
    bool SameAsShown() const { return valid_ && next_ == shown_; }
    /// The recorded frame was drawn and presented: it is what the screen shows.
    void Shown();
    /// The screen may no longer show the last frame presented (or it never
    /// did): the next frame is drawn.
    void Invalidate() { valid_ = false; }

private:
    void Put(const void* p, size_t n);
    template <class T>
    void PutValue(const T& v) {
        Put(&v, sizeof v);
    }
    template <class T>
    void PutVector(const std::vector<T>& v) {
        PutValue(v.size());
        Put(v.data(), v.size() * sizeof(T));
    }

    std::vector<std::uint8_t> next_, shown_;

    bool valid_ = false;
};

}  // namespace window
