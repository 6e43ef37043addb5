// The board camera's framing: keeps the fixed camera's view angle and moves it so
// that the whole board — every cell and stacks up to kFramedStackCoins coins — shows
// as large as fits, centred, in the screen region the HUD leaves free
// (ui::BoardRegionFor), whatever the window's size and aspect. Recomputed every
// frame from the screen size and the current board, so a resized window or a new
// level is framed at once.
//
// Fitting: with the camera's rotation fixed, the left/right edges of the region
// constrain only the camera's sideways offset and its distance, the top/bottom
// edges only its upward offset and the distance; the distance is the smallest that
// satisfies both pairs, and the offset of the looser pair centres the board. The
// caption bands at the region's top and bottom are kept clear as long as that
// leaves the board at least kCaptionBandKeep of its size without them; on shorter
// windows the bands narrow (continuously) and the captions lie over the board's
// edge rows.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
}

namespace board {

/// Coins of the tallest stack the framing leaves room for.
inline constexpr int kFramedStackCoins = 10;
/// Share of its size the board gives up at most to keep the caption bands clear.
inline constexpr float kCaptionBandKeep = 0.8f;

/// The world box the camera frames.
struct FramedBox {
    engine::Vec3 min{0, 0, 0}, max{0, 0, 0};
};
/// The box of a board whose cell centres span [lo, hi] (x and z; y ignored): the
/// tiles' edges around them, from under the tiles up to a tall stack.
FramedBox BoxAroundCells(engine::Vec3 lo, engine::Vec3 hi);

/// Puts `cam` (its rotation and field of view as they are) where it frames `box` in
/// the HUD's free region of its screen. Returns false (camera untouched) when the
/// box cannot be framed (degenerate screen).
bool FrameBox(engine::Camera* cam, const FramedBox& box);

/// On the board camera: frames the current board every frame, before the input
/// reads the pointer and again after the frame's changes, before drawing.
class BoardFraming : public engine::Component {
public:
    static constexpr int kExecutionOrder = -600;
    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    void LateUpdate() override { Apply(); }

    /// The box last framed (the default board's until a board is built).
    FramedBox Framed;

private:
    void Apply();
    bool haveBoard_ = false;
};

}  // namespace board
