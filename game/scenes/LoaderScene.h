// The loader scene (build index 0): where the game starts. SdkManager starts
// the outside services; RemoteConfigController fetches the level order and
// moves on to the game scene (build index 1) once — when the order arrives, at
// once with remote configuration off, or after 2 seconds. With no remote
// configuration file the local service reports an (empty) update on the first
// frame, so a headless run reaches the game scene at the end of frame 1.
#pragma once

namespace loader {
/// Object names (Find) of the loader scene.
inline constexpr const char* kSdkManagerName = "SdkManager";
inline constexpr const char* kRemoteConfigName = "RemoteConfigController";
/// Whether the loader scene fetches the remote level order.
inline constexpr bool kRemoteConfigActive = true;
}  // namespace loader

/// Creates the objects of the loader scene in the current runtime.
void BuildLoaderScene();
