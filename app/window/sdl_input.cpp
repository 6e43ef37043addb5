// SdlInput: see sdl_input.h for the rules.
#include "app/window/sdl_input.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/ui.h"

namespace window {

// Translates SDL events into the engine's InputState. Pointer events pass through Handle to Apply,
// which lets the primary pointer change between pressed and released at most once a frame; a
// further change waits in deferred_, with the pointer events after it, until BeginFrame replays
// them in order. BeginFrame therefore has to run before a frame's new events are handled. Keys,
// text and the wheel skip that queue. ReleaseAll drops whatever is held or waiting, and
// SyncTextInput switches SDL's text events to match the focused field.
std::string KeyName(SDL_Keycode key) {
    // SDL's letter and digit keycodes are consecutive character codes, so the offset from the
    // first picks the name: SDLK_c is 2 past SDLK_a and gives "C".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    // the keypad types the same digits and signs (the settings panel's number fields)
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (key - SDLK_KP_1)));
    switch (key) {
        case SDLK_SPACE: return "SPACE";
        case SDLK_ESCAPE: return "ESCAPE";
        case SDLK_RETURN: return "RETURN";
        case SDLK_KP_ENTER: return "RETURN";
        // SDL numbers keypad 0 after keypad 9, so the range test above does not catch it.
        case SDLK_KP_0: return "0";
        case SDLK_KP_MINUS: return "MINUS";
        case SDLK_KP_PERIOD: return "PERIOD";
        case SDLK_BACKSPACE: return "BACKSPACE";
        case SDLK_TAB: return "TAB";
        case SDLK_DELETE: return "DELETE";
        case SDLK_UP: return "UP";
        case SDLK_DOWN: return "DOWN";
        case SDLK_LEFT: return "LEFT";
        case SDLK_RIGHT: return "RIGHT";
        case SDLK_MINUS: return "MINUS";
        case SDLK_EQUALS: return "EQUALS";
        case SDLK_PLUS: return "PLUS";
        case SDLK_PERIOD: return "PERIOD";
        case SDLK_COMMA: return "COMMA";
        default: break;
    }
    // Everything else: SDL's name, upper case, without spaces ("Left Shift" → "LEFTSHIFT").
    std::string out;
    // A key SDL has no name for yields an empty string, which Apply does not feed. The cast to
    // unsigned char is needed because toupper is undefined for negative values.
    for (const char* p = SDL_GetKeyName(key); p && *p; ++p)
        if (*p != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return out;
}

// Tells which events must keep their order in the queue. Mouse events that SDL makes up from
// touches are left out, since Apply discards them anyway.
bool SdlInput::IsPointerEvent(const SDL_Event& e) const {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            // Motion events are read through e.button too: SDL lays out both structs alike up to
            // `which`.
            return e.button.which != SDL_TOUCH_MOUSEID;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

// Opens the frame for one new press or release, then replays what waited. A press, release and
// press within one frame thus spread over three: the first press at once, the release in the next
// frame, the second press in the one after.
void SdlInput::BeginFrame(engine::InputState& in) {
    transitionThisFrame_ = false;
    std::deque<SDL_Event> pending;
    // Swapped out first, because Handle tests deferred_ and may append to it while the old events
    // are replayed.
    pending.swap(deferred_);
    for (const SDL_Event& e : pending) Handle(e, in);
}

bool SdlInput::Handle(const SDL_Event& e, engine::InputState& in) {
    if (IsPointerEvent(e) && !deferred_.empty()) {
        deferred_.push_back(e);  // keep the order behind what already waits
        return true;
    }
    return Apply(e, in);
}

engine::Vec2 SdlInput::FingerPos(const SDL_TouchFingerEvent& f, const engine::InputState& in) const {
    // finger coordinates are 0..1 across the window
    return {f.x * in.screen.x, f.y * in.screen.y};
}

// −1 for a finger not on record, such as one still down after ReleaseAll; its later motion and
// lift are then ignored.
int SdlInput::TouchIndex(SDL_FingerID id) const {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].sdl == id) return static_cast<int>(i);
    return -1;
}

bool SdlInput::Apply(const SDL_Event& e, engine::InputState& in) {
    auto defer = [&] {
        deferred_.push_back(e);
        return true;
    };
    switch (e.type) {
        // ---- mouse: button 1 is the primary pointer
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events; they are swallowed here because the finger
            // events already feed them.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            if (in.primaryFinger < 0)
                in.FeedPointerMove({static_cast<float>(e.motion.x) * scaleX_, static_cast<float>(e.motion.y) * scaleY_});
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            // While a finger drives the pointer the mouse buttons are ignored, as its motion is
            // above.
            if (e.button.button != SDL_BUTTON_LEFT || in.primaryFinger >= 0) return true;
            const engine::Vec2 p{static_cast<float>(e.button.x) * scaleX_, static_cast<float>(e.button.y) * scaleY_};
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Tested before the transition check, so that an event without effect is not put in
            // the queue, where it would hold up later ones.
            if (down == in.held) return true;  // nothing changes (a repeat after focus games)
            if (transitionThisFrame_) return defer();
            transitionThisFrame_ = true;
            if (down) {
                SDL_CaptureMouse(SDL_TRUE);  // the release is seen even outside the window
                in.FeedPointerDown(p);
            } else {
                SDL_CaptureMouse(SDL_FALSE);
                in.FeedPointerUp(p);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // Steps away from the player are positive, whatever the system's
            // "natural scrolling"; a touchpad's fractions of a step count too.
#if SDL_VERSION_ATLEAST(2, 0, 18)
            float y = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
#else
            float y = static_cast<float>(e.wheel.y);
#endif
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            // Added up, so several wheel events in one frame all count.
            in.scrollDelta += y;
            return true;
        }

        // ---- fingers: touches, the first one driving the pointer (engine::InputState's rule)
        case SDL_FINGERDOWN: {
            const engine::Vec2 p = FingerPos(e.tfinger, in);
            // Only a finger that would press the pointer has to wait for the next frame; a second
            // finger, or one put down while the mouse is held, starts its touch at once.
            const bool becomesPrimary = in.primaryFinger < 0 && !in.held;
            if (becomesPrimary && transitionThisFrame_) return defer();
            // The smallest id not in use: with 0 and 2 taken, a new finger gets 1. Ids stay small
            // and are reused, unlike SDL's own.
            int id = 0;
            while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) ++id;
            // Recorded only after the deferral above, so a replayed event does not enter its
            // finger twice.
            fingers_.push_back({e.tfinger.fingerId, id});
            in.FeedTouchDown(id, p);
            if (becomesPrimary) transitionThisFrame_ = true;
            return true;
        }
        case SDL_FINGERMOTION: {
            const int i = TouchIndex(e.tfinger.fingerId);
            if (i >= 0) in.FeedTouchMove(fingers_[static_cast<size_t>(i)].id, FingerPos(e.tfinger, in));
            return true;
        }
        case SDL_FINGERUP: {
            const int i = TouchIndex(e.tfinger.fingerId);
            if (i < 0) return true;
            const int id = fingers_[static_cast<size_t>(i)].id;
            const bool isPrimary = in.primaryFinger == id;
            // Ids are reused, so an Ended touch of an earlier finger may carry the same id; the
            // phase test passes over it.
            auto t = std::find_if(in.touches.begin(), in.touches.end(), [&](const engine::Touch& x) {
                return x.fingerId == id && x.phase != engine::TouchPhase::Ended;
            });
            // a touch that began this frame ends next frame, so "Began" is seen
            if ((t != in.touches.end() && t->phase == engine::TouchPhase::Began) || (isPrimary && transitionThisFrame_))
                return defer();
            // The record is erased only once the lift is really fed: a deferred one must still
            // find its finger on replay.
            in.FeedTouchUp(id, FingerPos(e.tfinger, in));
            fingers_.erase(fingers_.begin() + i);
            if (isPrimary) transitionThisFrame_ = true;
            return true;
        }

        // ---- keys
        case SDL_KEYDOWN: {
            // Auto-repeat is dropped, so a held key is fed as one press; repeated characters still
            // arrive as SDL_TEXTINPUT.
            if (e.key.repeat) return true;
            const std::string name = KeyName(e.key.keysym.sym);
            if (!name.empty()) in.FeedKeyDown(name);
            return true;
        }
        case SDL_KEYUP: {
            const std::string name = KeyName(e.key.keysym.sym);
            if (!name.empty()) in.FeedKeyUp(name);
            return true;
        }
        case SDL_TEXTINPUT:
            in.FeedText(e.text.text);
            return true;
        default:
            return false;
    }
}

void SdlInput::ReleaseAll(engine::InputState& in) {
    // Emptied first, or a waiting press would be replayed next frame, after everything was
    // released.
    deferred_.clear();
    if (in.held) {
        SDL_CaptureMouse(SDL_FALSE);
        // No event supplies a position here, so the release happens where the pointer last was.
        in.FeedPointerUp(in.pointer);
    }
    in.primaryFinger = -1;
    // Canceled rather than Ended, so an interrupted touch can be told from a finger that was
    // lifted.
    for (auto& t : in.touches) t.phase = engine::TouchPhase::Canceled;
    fingers_.clear();
    in.keysHeld.clear();
}

// With feedInput false no field counts as typing, so text input is switched off if it was on.
void SdlInput::SyncTextInput(engine::Runtime& rt, bool feedInput) {
    bool typing = false;
    if (feedInput)
        for (engine::EventSystem* es : rt.Get<engine::UISystem>().eventSystems)
            if (es->isActiveAndEnabled()) {  // the one that hands out the keys
                // The cast gives null when nothing is selected or the selected object is not an
                // input field.
                const auto* field = dynamic_cast<const engine::InputField*>(es->selected());
                typing = field && field->isFocused() && field->isActiveAndEnabled();
                break;
            }
    // SDL is called only when the state has to change, not every frame.
    if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (typing) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    rt.input().textInput = typing;
}

}  // namespace window
