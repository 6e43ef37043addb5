/*
 * Collects pointer, touch, key and text events into an InputState, which the static getters read
 * through the current runtime. Finger events go into the touch list, and those of the primary
 * finger are also passed to the pointer feeds, so code that reads the mouse responds to touch as
 * well. EndFrame drops what belongs to one frame, while the pointer position, held button and held
 * keys carry over.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/loop/runtime.h"

namespace engine {

void InputState::FeedPointerDown(Vec2 p) {
    pointer = p;
    held = true;
    downThisFrame = true;
    lastPressTouch = false;  // a finger's press sets it again right after
}
void InputState::FeedPointerMove(Vec2 p) { pointer = p; }
void InputState::FeedPointerUp(Vec2 p) {
    pointer = p;
    held = false;
    // downThisFrame stays set, so a press and release fed before the same frame are both seen,
    // with held already false.
    upThisFrame = true;
}
namespace {
// Skipping ended touches lets a finger lift and land again within one frame: the old entry stays
// Ended beside a new Began one.
Touch* LiveTouch(std::vector<Touch>& touches, int id) {
    for (auto& t : touches)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}
// The live touch of finger `id` moved to `p` (its delta grows by the step), or
// nullptr when that finger is not down.
Touch* MoveLiveTouch(std::vector<Touch>& touches, int id, Vec2 p) {
    Touch* t = LiveTouch(touches, id);
    if (!t) return nullptr;
    // Steps add up within a frame: moves from x 10 to 14 to 20 leave a delta of 10.
    t->deltaPosition += p - t->position;
    t->position = p;
    return t;
}
}  // namespace
bool InputState::FeedTouchDown(int id, Vec2 p) {
    if (LiveTouch(touches, id)) return false;
    touches.push_back({id, p, {0, 0}, TouchPhase::Began});
    // A finger landing while the mouse button or another finger holds the pointer is listed as a
    // touch but does not move the pointer.
    if (primaryFinger < 0 && !held) {
        primaryFinger = id;
        FeedPointerDown(p);
    }
    lastPressTouch = true;
    return true;
}
bool InputState::FeedTouchMove(int id, Vec2 p) {
    Touch* t = MoveLiveTouch(touches, id, p);
    if (!t) return false;
    // A touch that lands and moves in one frame stays Began, so its start is not lost to readers.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (primaryFinger == id) FeedPointerMove(p);
    return true;
}
bool InputState::FeedTouchUp(int id, Vec2 p) {
    Touch* t = MoveLiveTouch(touches, id, p);
    if (!t) return false;
    t->phase = TouchPhase::Ended;
    if (primaryFinger == id) {
        // Fingers still down are not promoted; the next one to land takes the pointer.
        primaryFinger = -1;
        FeedPointerUp(p);
    }
    return true;
}
void InputState::FeedKeyDown(const std::string& key) {
    keysDown.insert(key);
    keysHeld.insert(key);
}
// keysDown keeps the key until EndFrame, so a quick tap still registers.
void InputState::FeedKeyUp(const std::string& key) { keysHeld.erase(key); }
void InputState::FeedText(const std::string& utf8) { typedText += utf8; }
void InputState::EndFrame() {
    downThisFrame = false;
    upThisFrame = false;
    keysDown.clear();
    typedText.clear();
    scrollDelta = 0;
    // Touches that ended are dropped; the rest become stationary until moved.
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) {
                                     return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                 }),
                  touches.end());
    for (auto& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

bool Input::GetMouseButtonDown(int b) { return b == 0 && Runtime::Current().input().downThisFrame; }
bool Input::GetMouseButton(int b) { return b == 0 && Runtime::Current().input().held; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && Runtime::Current().input().upThisFrame; }
Vec3 Input::mousePosition() {
    auto p = Runtime::Current().input().pointer;
    return {p.x, p.y, 0};
}
int Input::touchCount() { return static_cast<int>(Runtime::Current().input().touches.size()); }
Touch Input::GetTouch(int i) {
    auto& t = Runtime::Current().input().touches;
    // An index out of range yields a default Touch, which reads as finger 0 in phase Began, so
    // check touchCount first.
    if (i < 0 || i >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(i)];
}
bool Input::GetKeyDown(const std::string& k) { return Runtime::Current().input().keysDown.count(k) > 0; }
bool Input::GetKey(const std::string& k) { return Runtime::Current().input().keysHeld.count(k) > 0; }
float Input::mouseScrollDelta() { return Runtime::Current().input().scrollDelta; }
bool Input::lastPressWasTouch() { return Runtime::Current().input().lastPressTouch; }

int Screen::width() { return static_cast<int>(Runtime::Current().input().screen.x); }
int Screen::height() { return static_cast<int>(Runtime::Current().input().screen.y); }

}  // namespace engine
