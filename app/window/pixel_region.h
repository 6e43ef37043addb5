// PixelRect and PixelRegion: rectangles of window pixels, and a few of them
// covering what was added (near ones joined). The renderer's screen
// rectangles, the parts of a frame that changed, the box a present copies.
#pragma once

#include <cstddef>
#include <vector>

namespace window {

/// Window pixels (GL's: origin bottom left), [x0, x1) × [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool Meets(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    void Grow(const PixelRect& r);
};
/// A few rectangles covering what was added to them (near ones joined).
struct PixelRegion {
    static constexpr size_t kMaxRects = 6;
    std::vector<PixelRect> rects;
    void Add(PixelRect r);
    void Add(const PixelRegion& o) {
        for (const PixelRect& r : o.rects) Add(r);
    }
    void Clip(int width, int height);
    long area() const;
    bool empty() const { return rects.empty(); }
    bool Meets(const PixelRect& r) const {
        for (const PixelRect& o : rects)
            if (o.Meets(r)) return true;
        return false;
    }
    /// The same pixels as rectangles that do not overlap (the rectangles
    /// above may: what is drawn blended must not be drawn twice).
    std::vector<PixelRect> Disjoint() const;
};

}  // namespace window
