/*
 * Awake starts the event, progression and social services in that order, and Update holds back the
 * remote-configuration request until the event library reports ready. The social SDK reports back
 * through a static callback that uses no member of the component.
 */
#include "services/SdkManager.h"

#include "engine/services/services.h"
#include "engine/storage/log.h"
#include "levels/RemoteConfigController.h"

void SdkManager::Awake() {
    engine::Services::Events().Initialize();
    engine::Services::Progression().Initialize();
    engine::ISocialSdk& social = engine::Services::Social();
    // Init is not called on this path, so this Awake sets neither of the switches found in
    // OnInitComplete.
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    social.Init(&SdkManager::OnInitComplete, HideUnityCallback());
}

void SdkManager::Update() {
    if (!engine::Services::Events().IsLibraryReady()) return;
    // Without a controller the request is skipped and tried again next frame.
    if (RemoteConfigController::Instance) RemoteConfigController::Instance->GetRemoteConfigValues();
}

void SdkManager::OnInitComplete() {
    engine::ISocialSdk& social = engine::Services::Social();
    if (social.IsInitialized()) {
        engine::Debug::Log("Social SDK initialised");
        social.ActivateApp();
    } else {
        engine::Debug::Log("Failed to initialise the social SDK");
    }
    social.SetAdvertiserTrackingEnabled(true);
    social.SetAutoLogAppEventsEnabled(true);
}

void SdkManager::OnHideUnity(bool /*isGameShown*/) {}

const std::function<void(bool)>& SdkManager::HideUnityCallback() {
    static const std::function<void(bool)> callback = [](bool /*isGameShown*/) {};
    return callback;
}
