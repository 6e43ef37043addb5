#include "levels/RemoteConfigController.h"

#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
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

void RemoteConfigController::OnRemoteConfigUpdated() {
    RemoteConfigData.CurrentLevelOrder =
        engine::Services::Events().GetRemoteConfigString(kLevelOrderKey, RemoteConfigData.DefaultLevelOrder);
    ToTheNextScene();
}

void RemoteConfigController::ToTheNextScene() {
    if (_nextSceneTriggered) return;
    _nextSceneTriggered = true;
    engine::SceneManager::LoadScene(1);
}
