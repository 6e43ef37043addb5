// Anchored-position tweens, built on the tween library's value tweens.
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace engine::tween {

Tween DOAnchorPos(RectTransform* rect, Vec2 to, float d) {
    if (!rect || rect->IsDestroyed() || !rect->gameObject() || rect->gameObject()->IsDestroyed()) return Tween();
    // Read and write through Sync so that a transform moved meanwhile is seen
    // and the transform follows at once.
    return To([rect]() -> Vec2 { rect->Sync(); return rect->anchoredPosition; },
              [rect](Vec2 v) { rect->anchoredPosition = v; rect->Sync(); }, to, d)
        .SetTarget(rect->transform())
        .SetLink(rect->gameObject());
}

Tween DOShakeAnchorPos(RectTransform* rect, float d, float strength, int vibrato, float randomness, bool snapping,
                       bool fadeOut) {
    if (!rect || rect->IsDestroyed() || !rect->gameObject() || rect->gameObject()->IsDestroyed()) return Tween();
    return Shake(
               [rect]() -> Vec3 {
                   rect->Sync();
                   return Vec3(rect->anchoredPosition, 0);
               },
               [rect](Vec3 v) {
                   rect->anchoredPosition = Vec2(v);
                   rect->Sync();
               },
               d, strength, vibrato, randomness, snapping, fadeOut, /*planar=*/true)
        .SetTarget(rect->transform())
        .SetLink(rect->gameObject());
}

}  // namespace engine::tween
