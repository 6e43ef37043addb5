#include "levels/RemoteConfigController.h"

#include <cstdio>

#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/services.h"
#include "engine/storage/log.h"
#include "engine/tween/tween.h"

void RemoteConfigController::Awake() {
    if (Instance && Instance != this) {
        engine::Debug::Log("RemoteConfigController: only one instance may run; removing the new one");
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    RemoteConfigData = RemoteConfig{};
    engine::Object::DontDestroyOnLoad(gameObject());
}

void RemoteConfigController::Start() {
    if (Instance != this) return;  // a duplicate on its way out
    // Linked to this (persistent) object: it outlives the loader scene and is
    // harmless after the move, since the request is made once.
    engine::tween::DelayedCall(kWaitSeconds, [this] { ToTheNextScene(); }, true, gameObject());
}

void RemoteConfigController::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    if (engine::Runtime::CurrentOrNull()) engine::Services::Events().RemoveRemoteConfigListener(this);
}

void RemoteConfigController::GetRemoteConfigValues() {
    if (!IsRemoveConfigActive) {
        ToTheNextScene();
        return;
    }
    // Registered under this controller: each call replaces the previous
    // registration, so a call every frame keeps one listener, which stays for
    // later updates too.
    engine::Services::Events().OnRemoteConfigUpdated([this] { OnRemoteConfigUpdated(); }, this);
}

bool RemoteConfigController::AcceptableLevelOrder(const std::string& order, std::string& reason) {
    if (order.size() > kMaxLevelOrderBytes) {
        reason = std::to_string(order.size()) + " bytes, more than " + std::to_string(kMaxLevelOrderBytes);
        return false;
    }
    for (size_t i = 0; i < order.size(); ++i) {
        const auto c = static_cast<unsigned char>(order[i]);
        if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", c);
            reason = std::string("a control character (") + hex + ") at byte " + std::to_string(i);
            return false;
        }
    }
    return true;
}

void RemoteConfigController::OnRemoteConfigUpdated() {
    std::string order =
        engine::Services::Events().GetRemoteConfigString(kLevelOrderKey, RemoteConfigData.DefaultLevelOrder);
    // The order becomes resource paths, log lines and a saved text: one that
    // could not be any of them safely is treated as no value.
    std::string reason;
    if (!AcceptableLevelOrder(order, reason)) {
        engine::Debug::LogWarning(std::string("Remote config: the \"") + kLevelOrderKey + "\" value is refused (" +
                                  reason + "); using the default order " + RemoteConfigData.DefaultLevelOrder);
        order = RemoteConfigData.DefaultLevelOrder;
    }
    RemoteConfigData.CurrentLevelOrder = std::move(order);
    ToTheNextScene();
}

void RemoteConfigController::ToTheNextScene() {
    if (_nextSceneTriggered) return;
    _nextSceneTriggered = true;
    engine::SceneManager::LoadScene(1);
}
