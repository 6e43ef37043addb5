#include "camera/BoardFraming.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "board/BoardLayout.h"
#include "board/GridCell.h"
#include "camera/BaseCameraState.h"
#include "camera/CameraFollow.h"
#include "camera/CameraManager.h"
#include "camera/CameraParentController.h"
#include "camera/SmoothCamera.h"
#include "board/GridManager.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "ui/HudLayout.h"

namespace camera {

namespace {

// Half a tile around a cell centre (the tile is 1 unit wide, the coins 0.9).
constexpr float kTileHalf = 0.5f;
// From the bottom of the tiles (their top face is just under the bottom coin)...
constexpr float kBoxBottom = -0.22f;

/// The largest authored board, 7 columns × 8 rows around the origin: framed until the
/// first board is built.
FramedBox DefaultBox() {
    const engine::Vec3 half{3 * board::kCellSpacing, 0, 3.5f * board::kCellSpacing};
    return BoxAroundCells(-half, half);
}

/// The box's corners in the camera's axes: x along right, y along up, z along forward
/// (world coordinates projected, the camera's position not yet subtracted).
struct Axes {
    std::array<engine::Vec3, 8> p;
};

Axes CornersOnAxes(const FramedBox& box, engine::Vec3 r, engine::Vec3 u, engine::Vec3 f) {
    Axes a;
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 w{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                             (i & 4) ? box.max.z : box.min.z};
        a.p[static_cast<size_t>(i)] = {glm::dot(w, r), glm::dot(w, u), glm::dot(w, f)};
    }
    return a;
}

/// One screen axis of the fit. With the camera at offset `o` along the axis and
/// distance `d` back along forward, a corner at (s, z) on the axis is seen at the
/// tangent (s − o) / (z + d); it must lie in [lo, hi].
struct AxisFit {
    const Axes* axes;
    int axis;  // 0: right (x), 1: up (y)

    float S(size_t k) const { return axis == 0 ? axes->p[k].x : axes->p[k].y; }
    float Z(size_t k) const { return axes->p[k].z; }

    /// The smallest distance at which the box fits between the tangents lo < hi.
    float MinDistance(float lo, float hi) const {
        float a1 = INFINITY, a2 = -INFINITY;
        for (size_t k = 0; k < 8; ++k) {
            a1 = std::min(a1, S(k) - lo * Z(k));
            a2 = std::max(a2, S(k) - hi * Z(k));
        }
        return (a2 - a1) / (hi - lo);
    }
    /// The offset at distance d that leaves equal margins to lo and hi (d at least
    /// MinDistance(lo, hi)).
    float CentredOffset(float lo, float hi, float d) const {
        float a1 = INFINITY, a2 = -INFINITY;
        for (size_t k = 0; k < 8; ++k) {
            a1 = std::min(a1, S(k) - lo * Z(k));
            a2 = std::max(a2, S(k) - hi * Z(k));
        }
        // The offsets that keep the box inside run from oMin (touching hi) to oMax
        // (touching lo); the margins' difference falls along it.
        float oMin = a2 - hi * d, oMax = a1 - lo * d;
        if (oMin > oMax) std::swap(oMin, oMax);
        auto balance = [&](float o) {
            float tMin = INFINITY, tMax = -INFINITY;
            for (size_t k = 0; k < 8; ++k) {
                const float t = (S(k) - o) / (Z(k) + d);
                tMin = std::min(tMin, t);
                tMax = std::max(tMax, t);
            }
            return (tMin - lo) - (hi - tMax);
        };
        for (int i = 0; i < 48; ++i) {
            const float mid = 0.5f * (oMin + oMax);
            (balance(mid) > 0 ? oMin : oMax) = mid;
        }
        return 0.5f * (oMin + oMax);
    }
};

}  // namespace

FramedBox BoxAroundCells(engine::Vec3 lo, engine::Vec3 hi) {
    FramedBox b;
    b.min = {std::min(lo.x, hi.x) - kTileHalf, kBoxBottom, std::min(lo.z, hi.z) - kTileHalf};
    b.max = {std::max(lo.x, hi.x) + kTileHalf, GridCell::kCoinStep * kFramedStackCoins,
             std::max(lo.z, hi.z) + kTileHalf};
    return b;
}

bool FramedPosition(const engine::Camera* cam, engine::Quat rotation, const FramedBox& box, engine::Vec3& out) {
    if (!cam) return false;
    const engine::Vec2 px = cam->pixelSize();
    const ui::BoardRegion region = ui::BoardRegionFor(px);
    const float th = std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 170.0f)) * 0.5f);
    const float tw = th * cam->aspect();
    // Region edges as view tangents (screen y runs down, view y up).
    const float tLeft = (2 * region.left / px.x - 1) * tw;
    const float tRight = (2 * region.right / px.x - 1) * tw;
    auto tOfRow = [&](float y) { return (1 - 2 * y / px.y) * th; };
    if (!(tRight > tLeft) || !(region.bottom > region.top)) return false;

    const engine::Vec3 r = glm::normalize(rotation * engine::Vec3(1, 0, 0));
    const engine::Vec3 u = glm::normalize(rotation * engine::Vec3(0, 1, 0));
    const engine::Vec3 f = glm::normalize(rotation * engine::Vec3(0, 0, 1));
    const Axes axes = CornersOnAxes(box, r, u, f);
    const AxisFit across{&axes, 0}, upward{&axes, 1};
    // Caption bands kept clear by the share `keep` (0: none, 1: whole bands).
    auto rows = [&](float keep, float& lo, float& hi) {
        hi = tOfRow(region.top + keep * region.topBand);
        lo = tOfRow(region.bottom - keep * region.bottomBand);
    };
    auto verticalDistance = [&](float keep) {
        float lo, hi;
        rows(keep, lo, hi);
        return hi > lo ? upward.MinDistance(lo, hi) : INFINITY;
    };

    float nearest = -INFINITY;
    for (const auto& p : axes.p) nearest = std::max(nearest, cam->nearClipPlane + 0.5f - p.z);
    const float dAcross = std::max(across.MinDistance(tLeft, tRight), nearest);
    const float centreZ = glm::dot((box.min + box.max) * 0.5f, f);

    // Without the bands, then with as much of them as the board can spare.
    const float dFull = std::max(dAcross, verticalDistance(0));
    const float dCap = (centreZ + dFull) / kCaptionBandKeep - centreZ;
    float keep = 1;
    float d = std::max(dAcross, verticalDistance(1));
    if (!(d <= dCap)) {
        float lo = 0, hi = 1;
        for (int i = 0; i < 32; ++i) {
            const float mid = 0.5f * (lo + hi);
            (verticalDistance(mid) <= dCap ? lo : hi) = mid;
        }
        keep = lo;
        d = std::max(dAcross, std::max(dFull, verticalDistance(keep)));
    }
    if (!std::isfinite(d)) return false;

    float rowLo, rowHi;
    rows(keep, rowLo, rowHi);
    const float a = across.CentredOffset(tLeft, tRight, d);
    const float b = upward.CentredOffset(rowLo, rowHi, d);
    const engine::Vec3 p = r * a + u * b - f * d;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    out = p;
    return true;
}

void BoardFraming::Apply() {
    bool any = false;
    engine::Vec3 lo{0, 0, 0}, hi{0, 0, 0};
    if (GridManager::Instance) {
        for (GridCell* cell : GridManager::Instance->AllGridCells) {
            if (!cell || cell->IsDestroyed()) continue;
            const engine::Vec3 p = cell->transform()->position();
            lo = any ? glm::min(lo, p) : p;
            hi = any ? glm::max(hi, p) : p;
            any = true;
        }
    }
    // Between boards (a level being replaced) the last board stays framed.
    if (any) {
        Framed = BoxAroundCells(lo, hi);
        haveBoard_ = true;
    } else if (!haveBoard_) {
        Framed = DefaultBox();
    }
    const engine::Vec2 screen = gameObject()->runtime()->input().screen;
    const bool changed = screen != lastScreen_ || Framed.min != lastBox_.min || Framed.max != lastBox_.max;
    lastScreen_ = screen;
    lastBox_ = Framed;
    const bool free = Manager && !Manager->IsDestroyed() && Manager->CameraType == CameraManager::CameraTypes::FREE_CAMERA;
    if (free)
        ApplyFree(changed);
    else
        ApplyTarget(changed);
}

bool BoardFraming::FittedPosition(const engine::Camera* cam, engine::Quat rotation, engine::Vec3& out) {
    if (!cam) return false;
    const engine::Vec2 px = cam->pixelSize();
    const ui::BoardRegion r = ui::BoardRegionFor(px);
    const FitKey key{{px.x, px.y, r.left, r.top, r.right, r.bottom, r.topBand, r.bottomBand, cam->fieldOfView,
                      cam->nearClipPlane, rotation.w, rotation.x, rotation.y, rotation.z, Framed.min.x, Framed.min.y,
                      Framed.min.z, Framed.max.x, Framed.max.y, Framed.max.z}};
    if (!fitValid_ || !(key == fitKey_)) {
        fitKey_ = key;
        fitValid_ = true;
        fitOk_ = FramedPosition(cam, rotation, Framed, fitPosition_);
    }
    if (fitOk_) out = fitPosition_;
    return fitOk_;
}

void BoardFraming::ApplyTarget(bool changed) {
    if (!Smooth || Smooth->IsDestroyed()) return;
    const engine::Camera* cam = Smooth->gameObject()->GetComponentInChildren<engine::Camera>();
    if (!cam) return;
    // The look angle of the behaviour in force (of the first entry before the camera starts).
    const BaseCameraState* behaviour = Smooth->cameraState.get();
    if (!behaviour && !Smooth->cameraStates.empty()) behaviour = Smooth->cameraStates.front().cameraState.get();
    const engine::Quat rotation = behaviour ? engine::QuatFromEuler(behaviour->lookOffset) : transform()->rotation();
    engine::Vec3 p;
    if (!FittedPosition(cam, rotation, p)) return;
    transform()->SetPosition(p);
    transform()->SetRotation(rotation);
    if (changed) snapPending_ = true;
    // The camera settles once it follows: after its first-frame hook found this target.
    if (snapPending_ && Smooth->cameraState && Smooth->target == transform()) {
        Smooth->SnapToGoal();
        snapPending_ = false;
    }
}

void BoardFraming::ApplyFree(bool changed) {
    if (!FreeRig || !FreeFollow || FreeRig->IsDestroyed() || FreeFollow->IsDestroyed()) return;
    const engine::Camera* cam = FreeFollow->gameObject()->GetComponent<engine::Camera>();
    if (!cam) return;
    if (FreeFollow->Angles != lastAngles_) changed = true;
    lastAngles_ = FreeFollow->Angles;
    const engine::Quat rotation = FreeRig->transform()->rotation() * engine::QuatFromEuler(FreeFollow->Angles);
    if (placed_ && !changed) {
        KeepBoardInView(rotation, centreRig_);
        return;
    }
    engine::Vec3 p;
    if (!FittedPosition(cam, rotation, p)) return;
    // The camera stands its zoom distance back from the rig along its view. The
    // board is framed at the nearest zoom: every zoom level shows it whole (further
    // out, smaller), so no zoom runs the camera past a board framed large.
    const engine::Vec3 forward = rotation * engine::Vec3(0, 0, 1);
    centreRig_ = p + forward * std::min(FreeFollow->_zoomMinValue, FreeFollow->ZoomOutOffsetCurrent());
    FreeRig->transform()->SetPosition(centreRig_);
    FreeFollow->SetOffsetAndAngleFromEditor();
    placed_ = true;
}

void BoardFraming::KeepBoardInView(engine::Quat rotation, engine::Vec3 centre) {
    const engine::Camera* cam = FreeFollow->gameObject()->GetComponent<engine::Camera>();
    const engine::Vec3 f = rotation * engine::Vec3(0, 0, 1);
    // Where the camera stands for a rig position once it has followed it.
    auto cameraFor = [&](engine::Vec3 rig) {
        return rig + FreeFollow->PositionOffset - f * FreeFollow->ZoomOutOffsetCurrent();
    };
    auto shows = [&](engine::Vec3 rig) {
        return BoardShareOnScreen(cam, rotation, cameraFor(rig), Framed) >= kPanKeepShare;
    };
    const engine::Vec3 rig = FreeRig->transform()->position();
    if (shows(rig)) return;
    // The framed centre at the rig's height: on the same view axis, so the zoom
    // (which slides the camera along that axis) keeps it centred.
    if (std::fabs(f.y) > 1e-4f) centre += f * ((rig.y - centre.y) / f.y);
    centre.y = rig.y;
    // Zoomed in so far that not even the centred board shows half: centred it is.
    float lo = 0, hi = 1;
    if (shows(centre))
        for (int i = 0; i < 24; ++i) {
            const float mid = 0.5f * (lo + hi);
            (shows(centre + (rig - centre) * mid) ? lo : hi) = mid;
        }
    const engine::Vec3 kept = centre + (rig - centre) * lo;
    if (std::isfinite(kept.x) && std::isfinite(kept.y) && std::isfinite(kept.z)) FreeRig->transform()->SetPosition(kept);
}

float BoardShareOnScreen(const engine::Camera* cam, engine::Quat rotation, engine::Vec3 position, const FramedBox& box) {
    if (!cam) return 0;
    const float th = std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 170.0f)) * 0.5f);
    const float tw = th * cam->aspect();
    const engine::Vec3 r = glm::normalize(rotation * engine::Vec3(1, 0, 0));
    const engine::Vec3 u = glm::normalize(rotation * engine::Vec3(0, 1, 0));
    const engine::Vec3 f = glm::normalize(rotation * engine::Vec3(0, 0, 1));
    constexpr int kSamples = 16;  // a side: 256 points over the board
    int seen = 0;
    for (int i = 0; i < kSamples; ++i)
        for (int j = 0; j < kSamples; ++j) {
            const float a = (static_cast<float>(i) + 0.5f) / kSamples, b = (static_cast<float>(j) + 0.5f) / kSamples;
            const engine::Vec3 w{box.min.x + (box.max.x - box.min.x) * a, 0, box.min.z + (box.max.z - box.min.z) * b};
            const engine::Vec3 q = w - position;
            const float z = glm::dot(q, f);
            if (!(z > cam->nearClipPlane)) continue;
            if (std::fabs(glm::dot(q, r) / z) <= tw && std::fabs(glm::dot(q, u) / z) <= th) ++seen;
        }
    return static_cast<float>(seen) / (kSamples * kSamples);
}

}  // namespace camera
