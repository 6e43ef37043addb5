// UiChanges: the HUD's changed tiles, and drawing it inside boxes (see ui_changes.h).
#include "app/window/ui_changes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

namespace window {

namespace {

// Each byte is xored in and the product wraps in 64 bits, so the result depends on the order of
// the bytes as well as their values. Chaining calls through h hashes several fields as one run; n
// = 0 gives h back.
std::uint64_t Mix(std::uint64_t h, const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

}  // namespace

// Width and height must be positive when there are triangles, since std::clamp below needs an
// upper bound of at least 0. Both sizes are kept for Shown(), which files them with the hashes.
PixelRegion UiChanges::Find(const ImDrawData* ui, int width, int height) {
    width_ = width, height_ = height;
    // Rounded up, so a partial tile counts: a width of 100 gives (100 + 31) / 32 = 4 columns, the
    // last one 4 pixels wide.
    cols_ = (width + kTile - 1) / kTile, rows_ = (height + kTile - 1) / kTile;
    // A tile no triangle touches keeps this start value and so compares equal from frame to frame.
    // Without valid draw data all tiles keep it, and just those that had triangles before come out
    // as changed.
    next_.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), 1469598103934665603ull);
    if (ui && ui->Valid) {
        const ImVec2 at = ui->DisplayPos, scale = ui->FramebufferScale;
        for (int l = 0; l < ui->CmdListsCount; ++l) {
            const ImDrawList* list = ui->CmdLists[l];
            for (const ImDrawCmd& c : list->CmdBuffer) {
                if (c.UserCallback) continue;
                // the clip rectangle in window pixels, rows from the top
                const float cx0 = (c.ClipRect.x - at.x) * scale.x, cy0 = (c.ClipRect.y - at.y) * scale.y;
                const float cx1 = (c.ClipRect.z - at.x) * scale.x, cy1 = (c.ClipRect.w - at.y) * scale.y;
                // The same triangle under another texture or clip rectangle has to hash
                // differently, so both go in ahead of its vertices.
                const std::uint64_t seed = Mix(Mix(2166136261u, &c.ClipRect, sizeof c.ClipRect), &c.TextureId,
                                               sizeof c.TextureId);
                for (unsigned int e = 0; e + 2 < c.ElemCount; e += 3) {
                    const ImDrawVert* v[3];
                    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                    for (int k = 0; k < 3; ++k) {
                        v[k] = &list->VtxBuffer[static_cast<int>(c.VtxOffset + list->IdxBuffer[static_cast<int>(c.IdxOffset + e) + k])];
                        const float px = (v[k]->pos.x - at.x) * scale.x, py = (v[k]->pos.y - at.y) * scale.y;
                        x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
                    }
                    x0 = std::max(x0, cx0), y0 = std::max(y0, cy0), x1 = std::min(x1, cx1), y1 = std::min(y1, cy1);
                    if (!(x0 < x1 && y0 < y1)) continue;  // clipped away (or not a number)
                    std::uint64_t h = seed;
                    // Whole vertices are hashed, so a new colour or texture coordinate counts even
                    // where the outline stays put.
                    for (int k = 0; k < 3; ++k) h = Mix(h, v[k], sizeof(ImDrawVert));
                    // a pixel more each side: edges are sampled at pixel centres
                    const int tx0 = std::clamp(static_cast<int>(std::floor(x0 - 1)) / kTile, 0, cols_ - 1);
                    // With x1 = 63.5 the extra pixel gives 64, so tile 2 is marked although the
                    // triangle ends in tile 1.
                    const int tx1 = std::clamp(static_cast<int>(std::floor(x1 + 1)) / kTile, 0, cols_ - 1);
                    const int ty0 = std::clamp(static_cast<int>(std::floor(y0 - 1)) / kTile, 0, rows_ - 1);
                    const int ty1 = std::clamp(static_cast<int>(std::floor(y1 + 1)) / kTile, 0, rows_ - 1);
                    for (int ty = ty0; ty <= ty1; ++ty)
                        for (int tx = tx0; tx <= tx1; ++tx) {
                            std::uint64_t& t = next_[static_cast<size_t>(ty) * static_cast<size_t>(cols_) + static_cast<size_t>(tx)];
                            // Multiplying after each xor makes the drawing order count: two
                            // overlapping triangles that swap places change the tile.
                            t = (t ^ h) * 1099511628211ull;
                        }
                }
            }
        }
    }
    PixelRegion changed;
    // Tile indices depend on the column count, so hashes of a frame of another size can't be
    // compared one by one.
    if (!shownValid_ || shownWidth_ != width || shownHeight_ != height || shown_.size() != next_.size()) {
        changed.Add(PixelRect{0, 0, width, height});
        return changed;
    }
    for (int ty = 0; ty < rows_; ++ty)
        for (int tx = 0; tx < cols_; ++tx) {
            const size_t i = static_cast<size_t>(ty) * static_cast<size_t>(cols_) + static_cast<size_t>(tx);
            if (next_[i] == shown_[i]) continue;
            // tile rows count from the top; GL's from the bottom
            changed.Add(PixelRect{tx * kTile, height - (ty + 1) * kTile, (tx + 1) * kTile, height - ty * kTile});
        }
    // Edge tiles can reach past the window: at height 100, row 3 spans y -28 to 4 in GL rows.
    changed.Clip(width, height);
    return changed;
}

// Call it once after a Find whose frame was presented: the swap leaves the older hashes in next_,
// and a second call would bring them back. For a frame not presented, leave it out, and the next
// Find still compares with the screen.
void UiChanges::Shown() {
    shown_.swap(next_);
    shownWidth_ = width_, shownHeight_ = height_;
    shownValid_ = true;
}

void RenderUiIn(ImDrawData* ui, const PixelRegion& boxes, int height) {
    if (!ui || !ui->Valid) return;
    const ImVec2 at = ui->DisplayPos, scale = ui->FramebufferScale;
    // Saved flat, list by list; the loops below walk k in the same order and must keep doing so.
    std::vector<ImVec4> clips;
    for (int l = 0; l < ui->CmdListsCount; ++l)
        for (const ImDrawCmd& c : ui->CmdLists[l]->CmdBuffer) clips.push_back(c.ClipRect);
    // At height 100 and scale 1, GL rows 0 to 4 become 96 to 100 here.
    for (const PixelRect& r : boxes.Disjoint()) {  // blended: no pixel twice
        // the box in ImGui's coordinates (rows from the top)
        const ImVec4 box(static_cast<float>(r.x0) / scale.x + at.x,
                         static_cast<float>(height - r.y1) / scale.y + at.y,
                         static_cast<float>(r.x1) / scale.x + at.x,
                         static_cast<float>(height - r.y0) / scale.y + at.y);
        size_t k = 0;
        for (int l = 0; l < ui->CmdListsCount; ++l)
            for (ImDrawCmd& c : ui->CmdLists[l]->CmdBuffer) {
                // Cut from the saved rectangle, because ClipRect still holds the cut made for the
                // previous box.
                const ImVec4& o = clips[k++];
                c.ClipRect = ImVec4(std::max(o.x, box.x), std::max(o.y, box.y), std::min(o.z, box.z),
                                    std::min(o.w, box.w));
            }
        ImGui_ImplOpenGL3_RenderDrawData(ui);
    }
    // The caller gets its draw data back unchanged; rectangles left cut would also hash
    // differently in UiChanges::Find.
    size_t k = 0;
    for (int l = 0; l < ui->CmdListsCount; ++l)
        for (ImDrawCmd& c : ui->CmdLists[l]->CmdBuffer) c.ClipRect = clips[k++];
}

}  // namespace window
