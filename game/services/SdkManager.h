// SdkManager: starts the three outside services when the game launches and,
// once the event service is ready, asks the remote-configuration controller for
// the level order every frame.
//
// Start order (at creation): the event and remote-configuration service, the
// progression analytics service, then the social SDK — which, when it is
// already initialised (the start-up scene loaded again), only gets the
// app-activation report. The social SDK's completion may come any time later;
// the advertiser-tracking and auto-logging switches are set only then.
#pragma once

#include <functional>

#include "engine/scene/component.h"

class SdkManager : public engine::Component {
public:
    void Awake() override;
    /// Every frame with the event service ready: RemoteConfigController::GetRemoteConfigValues().
    void Update() override;

private:
    /// Completion of the social SDK's start: success or failure notice, the
    /// app-activation report on success, then the two switches in either case.
    /// Static: it may run after the loader scene (and this component) is gone.
    static void OnInitComplete();
    /// The hide-and-show handler of the social SDK; does nothing and is never registered.
    void OnHideUnity(bool isGameShown);

    /// The cached do-nothing hide-and-show callback handed to the social SDK,
    /// created on first use and reused by every later start.
    static const std::function<void(bool)>& HideUnityCallback();
};
