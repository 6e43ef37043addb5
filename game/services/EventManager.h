// EventManager: sends named custom events and level progression events to the
// two analytics services, each in its own format, gated by a scene switch per
// service.
//
// Sections: switches · operations.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"

class EventManager : public engine::Component {
public:
    /// Progression status, one byte, numbered as the progression analytics service numbers it.
    enum class ProgressionTypes : std::uint8_t { UNDIFINED = 0, START = 1, COMPLETE = 2, FAIL = 3 };

    /// Published at creation, cleared when destroyed.
    static inline EventManager* Instance = nullptr;

    // ---- switches (scene values) ----
    /// Send to the progression analytics service.
    bool UseProgressionAnalytics = true;
    /// Send to the event and remote-configuration service.
    bool UseEventService = true;
    /// Switches for services this game does not ship; nothing reads them.
    bool UseAdjust = false;
    bool UseFirebase = false;
    bool UseAppsFlyer = false;
    bool UseFacebook = false;

    void Awake() override;
    void OnDestroy() override;

    /// Sends the event `key + " - Level " + levelNumber` with `value` (as a float) to
    /// each enabled service: a design event for progression analytics, a custom event
    /// for the event service.
    void SendCustomEvent(const std::string& key, int levelNumber, int value);
    /// Sends a progression event for "Level " + levelNumber: status `eventType` to
    /// progression analytics, type `eventType` − 1 with environment "Level" to the
    /// event service; in that order, each only when switched on.
    void SendProgressionEvent(ProgressionTypes eventType, int levelNumber);
};
