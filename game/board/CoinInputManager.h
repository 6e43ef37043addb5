// CoinInputManager: turns the primary pointer into board actions.
//
// A press on a coin picks that coin's cell and starts a selection path; while
// the pointer is held, the drag marker (the trigger object that carries
// CoinController) follows the finger over the board on a leash of
// `_maxDistance` from the cell picked last, so the path grows one neighbour at
// a time; the release asks CoinController to stack the path. While a joker is
// armed (FunctionalClick) a press hands the touched cell to the joker instead.
// In the main menu the first press starts play and selects nothing.
//
// Depends on: GamePlayManager (state checks), CoinController (the path),
// GridCell/Coin (what a ray hit), LineController (the current segment),
// engine physics (ray casts) and render (the camera).
//
// Sections: class-level state · scene values · the frame · press/drag/release.
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
struct RaycastHit;
}
class CoinController;
class GridCell;
class IGameStateFacade;

class CoinInputManager : public engine::Component {
public:
    /// The armed joker's handler: takes the touched cell. Two handlers are the
    /// same handler when they were made for the same owner object, so a joker
    /// can remove what it stored by naming itself.
    class FunctionalMethod {
    public:
        FunctionalMethod() = default;
        FunctionalMethod(const void* owner, std::function<void(GridCell*)> fn)
            : owner_(owner), fn_(std::move(fn)) {}
        /// A handler that calls `(obj->*method)(cell)`; its identity is `obj`.
        template <class T>
        static FunctionalMethod Of(T* obj, void (T::*method)(GridCell*)) {
            return FunctionalMethod(obj, [obj, method](GridCell* c) { (obj->*method)(c); });
        }
        explicit operator bool() const { return static_cast<bool>(fn_); }
        void operator()(GridCell* cell) const {
            if (fn_) fn_(cell);
        }
        const void* owner() const { return owner_; }
        /// Same owner (a handler without an owner equals none).
        bool operator==(const FunctionalMethod& o) const { return owner_ != nullptr && owner_ == o.owner_; }

    private:
        const void* owner_ = nullptr;
        std::function<void(GridCell*)> fn_;
    };

    /// The live input manager; null when none exists (tests build small scenes).
    static inline CoinInputManager* Instance = nullptr;

    /// Board input is blocked while true. Writers: a stack starts (true), the
    /// refill's completion call (false), 0.1 s after a grid build (false), the
    /// minimum-value sweep (true), the goal animations, jokers and the settings
    /// panel. A block that starts mid-path freezes the marker and hides releases.
    bool _ignoreRaycast = false;
    /// Physics layer mask of the coins' colliders (scene value).
    int _coinLayer = 0;
    /// Physics layer mask of the catch surface the dragging ray hits (scene value).
    int _wallLayer = 0;
    /// The drag marker's controller (registered by CoinController before its first frame).
    CoinController* _coinController = nullptr;
    /// World point where the last dragging ray hit the catch surface; (0,0,0) on a miss.
    engine::Vec3 _currentFingerPos{0, 0, 0};
    /// The camera that casts the rays (scene value; Camera::main() when unset).
    engine::Camera* _cam = nullptr;
    /// The cell the path ends at (the cell added last); null when no path is drawn.
    GridCell* _currentGridCell = nullptr;
    /// Leash of the drag marker from the current cell, world units (scene value).
    float _maxDistance = 1.5f;
    /// True while a joker is armed: the next press on a coin goes to `_functionalMethod`.
    /// Set by a joker button; cleared by the joker's effect or cancel and by every
    /// grid build. Reset by ResetGameStatics().
    static inline bool FunctionalClick = false;
    /// The armed joker's handler.
    FunctionalMethod _functionalMethod;

    /// Where the drag marker waits while no path is drawn (off the board).
    static constexpr engine::Vec3 kMarkerParkPosition{10, 0, 10};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Stores `method` as the handler, replacing any earlier one.
    void AddFunctionalMethod(FunctionalMethod method);
    /// Clears the handler when it is `method` (same owner); otherwise keeps it.
    void RemoveFunctionalMethod(const FunctionalMethod& method);

    void ChangeCurrentGridCell(GridCell* gridCell) { _currentGridCell = gridCell; }
    GridCell* SendCurrentGridCell() const { return _currentGridCell; }
    engine::Vec3 SendCurrentFingerPosition() const { return _currentFingerPos; }
    void GetCoinController(CoinController* coinController) { _coinController = coinController; }
    /// Sets `_ignoreRaycast`; `asd` is the caller's tag for reading code, unused.
    void SetRaycastIgnore(bool state, const std::string& asd = "");
    bool SendRaycastIgnor() const { return _ignoreRaycast; }

    /// The point `distance` beyond the projection of `point` onto the segment
    /// lineStart→lineEnd, along its direction (zero direction for a segment of
    /// 1e-5 or less). With point = lineStart it is lineStart + distance·dir.
    static engine::Vec3 ClampPointToLine(engine::Vec3 point, engine::Vec3 lineStart,
                                         engine::Vec3 lineEnd, float distance);

    /// Play starts from the main menu: `states` enters PLAYING, then the level's goals
    /// are presented and the tutorial starts (when it is not done yet). The board's
    /// first press and the touch input's tap to start both take this path.
    static void StartPlay(IGameStateFacade& states);

private:
    void MouseDown();
    void OnMouse();
    void MouseUp();
    /// Ray from `_cam` through the pointer against `layer`; empty hit on a miss.
    engine::RaycastHit SendRay(int layer) const;
    void FollowMouseCoinController();
    void ParkMarker();
    /// True when the pointer is over a UI object on the layer "TutorialImage".
    bool IsPointerOverImage() const;
};
