// RemoteConfigController: fetches the level order in the loader scene and moves
// on to the game scene exactly once.
//
// The game scene is requested on the first of: the first GetRemoteConfigValues()
// with remote configuration off, the first update of the remote configuration,
// or the 2-second timer started before the first frame. The controller survives
// scene loads, so an order that arrives after the game scene has started still
// lands in RemoteConfigData and is used from the next level load on
// (LevelManager). The first live controller is kept; a later one logs a line
// and destroys its own object.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "levels/RemoteConfig.h"

class RemoteConfigController : public engine::Component {
public:
    /// The live controller (first one created); cleared when it is destroyed.
    static inline RemoteConfigController* Instance = nullptr;
    /// The record the fetch fills (defaults from creation on).
    RemoteConfig RemoteConfigData;
    /// Set in the scene: whether the level order is fetched at all.
    bool IsRemoveConfigActive = false;
    /// The game scene has been requested (the request happens once).
    bool _nextSceneTriggered = false;

    /// Seconds the loader waits for the remote configuration before it moves on.
    static constexpr float kWaitSeconds = 2.0f;
    /// The remote-configuration key of the level order.
    static constexpr const char* kLevelOrderKey = "level_order";

    void Awake() override;
    /// Starts the 2-second timer.
    void Start() override;
    void OnDestroy() override;

    /// Called by SdkManager every frame once the event service is ready: moves on
    /// at once with remote configuration off, otherwise (re)registers the update
    /// callback, which stores "level_order" and moves on.
    void GetRemoteConfigValues();

    /// Longest level order accepted: 1,000 levels of four-digit suffixes fit
    /// about five times over.
    static constexpr size_t kMaxLevelOrderBytes = 64u << 10;
    /// False, with the reason, for an order that is too long or holds a
    /// control character (NUL, line breaks): it would reach file paths and log lines.
    static bool AcceptableLevelOrder(const std::string& order, std::string& reason);

private:
    /// Requests the game scene (build index 1) unless it was requested already.
    void ToTheNextScene();
    /// The update callback: stores the level order, then moves on.
    void OnRemoteConfigUpdated();
};
