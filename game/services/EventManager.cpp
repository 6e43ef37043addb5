/*
 * Builds one level-tagged text per call and hands it to whichever of the two services is switched
 * on, so both receive the same wording. Nothing is kept between calls except the shared Instance
 * pointer.
 */
#include "services/EventManager.h"

#include "engine/services/services.h"

void EventManager::Awake() { Instance = this; }

void EventManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Key "Coins" with level 3 and value 20 is sent as "Coins - Level 3" with 20.0.
void EventManager::SendCustomEvent(const std::string& key, int levelNumber, int value) {
    const std::string name = key + " - Level " + std::to_string(levelNumber);
    if (UseProgressionAnalytics) engine::Services::Progression().NewDesignEvent(name, static_cast<float>(value));
    if (UseEventService) engine::Services::Events().CustomEvent(name, static_cast<float>(value));
}

// START goes out as status 1 to progression analytics and as type 0 to the event service.
void EventManager::SendProgressionEvent(ProgressionTypes eventType, int levelNumber) {
    const std::string level = "Level " + std::to_string(levelNumber);
    if (UseProgressionAnalytics)
        engine::Services::Progression().NewProgressionEvent(
            static_cast<engine::ProgressionStatus>(static_cast<int>(eventType)), level);
    if (UseEventService) {
        // The event service numbers its types from "started" = 0.
        const int type = static_cast<int>(eventType) - 1;
        engine::Services::Events().ProgressionEvent(static_cast<engine::EventProgressionType>(type), "Level",
                                                    level);
    }
}
