// The board camera's framing: for a given view angle, the camera position at which
// the whole board — every cell and stacks up to kFramedStackCoins coins — shows as
// large as fits, centred, in the screen region the HUD leaves free
// (ui::BoardRegionFor), whatever the window's size and aspect.
//
// BoardFraming applies it to the scene's camera set-up every frame, from the screen
// size and the current board:
//   - the target camera: the framing object is the smooth camera's target, placed
//     where the camera frames the board at the look angle of the behaviour in force
//     (and turned to that angle); when the window's size or the board changes the
//     camera is put on its goal at once, so a resized window or a new level is framed
//     at once, and the behaviour eases only what the states and the testers change;
//   - the free camera: the rig is placed so that the camera, at its current zoom
//     distance and angles, frames the board; only when the window's size, the board
//     or the angles change, so the player's pan and zoom stay theirs. Whatever the
//     pan, pinch, wheel or double tap did, the rig is then kept where at least half
//     of the board shows (kPanKeepShare): past that it is drawn back toward the
//     framed centre, in every view, the map view too.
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

#include <array>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
}
class CameraFollow;
class CameraManager;
class CameraParentController;
class SmoothCamera;

namespace camera {

/// Coins of the tallest stack the framing leaves room for (1.8 world units, about
/// the height ten of the thinner coins once took).
inline constexpr int kFramedStackCoins = 7;
/// Share of its size the board gives up at most to keep the caption bands clear.
inline constexpr float kCaptionBandKeep = 0.8f;

/// Share of the board's area the free camera keeps on screen, whatever the pan.
inline constexpr float kPanKeepShare = 0.5f;

/// The world box the camera frames.
struct FramedBox {
    engine::Vec3 min{0, 0, 0}, max{0, 0, 0};
};
/// The box of a board whose cell centres span [lo, hi] (x and z; y ignored): the
/// tiles' edges around them, from under the tiles up to a tall stack.
FramedBox BoxAroundCells(engine::Vec3 lo, engine::Vec3 hi);

/// The position at which a camera turned by `rotation`, with `cam`'s field of view
/// and screen, frames `box` in the HUD's free region. False (out untouched) when the
/// box cannot be framed (degenerate screen).
bool FramedPosition(const engine::Camera* cam, engine::Quat rotation, const FramedBox& box, engine::Vec3& out);

/// Share (0..1) of the board's area (the box's x–z rectangle at the tiles' height)
/// that a camera at `position`, turned by `rotation`, with `cam`'s lens and screen,
/// shows on screen; sampled on a grid of points.
float BoardShareOnScreen(const engine::Camera* cam, engine::Quat rotation, engine::Vec3 position, const FramedBox& box);

/// On the smooth camera's target: frames the current board every frame, before the
/// input reads the pointer and again after the frame's changes, before the camera
/// moves and the frame is drawn.
class BoardFraming : public engine::Component {
public:
    static constexpr int kExecutionOrder = -600;
    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    void LateUpdate() override { Apply(); }

    // ---- scene values
    CameraManager* Manager = nullptr;
    SmoothCamera* Smooth = nullptr;
    CameraParentController* FreeRig = nullptr;
    CameraFollow* FreeFollow = nullptr;

    /// The box last framed (the default board's until a board is built).
    FramedBox Framed;

private:
    void Apply();
    /// FramedPosition, fitted again only when what it depends on changed: the
    /// screen, the HUD's board region, the camera's lens, the angle, the box.
    bool FittedPosition(const engine::Camera* cam, engine::Quat rotation, engine::Vec3& out);
    void ApplyTarget(bool changed);
    void ApplyFree(bool changed);
    /// Draws the free rig back toward `centre` (same height) until kPanKeepShare of
    /// the board shows; `rotation` is the camera's.
    void KeepBoardInView(engine::Quat rotation, engine::Vec3 centre);
    bool haveBoard_ = false;
    bool snapPending_ = true;
    bool placed_ = false;
    engine::Vec2 lastScreen_{0, 0};
    FramedBox lastBox_;
    engine::Vec3 lastAngles_{0, 0, 0};
    engine::Vec3 centreRig_{0, 0, 0};  // the rig where the framing placed it
    struct FitKey {
        std::array<float, 20> v{};  // screen, region, lens, rotation, box
        bool operator==(const FitKey& o) const { return v == o.v; }
    };
    FitKey fitKey_;
    bool fitValid_ = false, fitOk_ = false;
    engine::Vec3 fitPosition_{0, 0, 0};
};

}  // namespace camera
