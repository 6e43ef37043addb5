// Camera part of the game scene, from assets/Camera.json (the scene's camera
// values) and the behaviour assets it lists (assets/CameraBehaviours/):
//
//   CameraManager      the camera type, the state table, the input routing
//   InputManager       the primary pointer: tap to start, double tap, drag phases, wheel
//   CameraTarget       (tag "CameraTarget") BoardFraming; the smooth camera's target
//   TargetCamera       SmoothCamera → CameraPivot (pivot) → Main Camera (engine camera)
//   FreeCamera         CameraParentController → Main Camera (engine camera, CameraFollow)
//
// Both set-ups are built; the one the scene does not use is inactive, so the other's
// camera is the main camera. The save controller gets the rig, its follow component
// and the running-state behaviour asset for a first-launch record. Built before the
// board input, which casts its rays through the main camera.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "camera/CameraManager.h"
#include "camera/CameraTypeChoice.h"

namespace camera {

/// Object names (Find) of the camera objects.
inline constexpr const char* kManagerName = "CameraManager";
inline constexpr const char* kInputName = "InputManager";
inline constexpr const char* kTargetName = "CameraTarget";
inline constexpr const char* kTargetCameraName = "TargetCamera";
inline constexpr const char* kFreeCameraName = "FreeCamera";
inline constexpr const char* kCameraName = "Main Camera";

/// Builds the camera objects of the game scene (called by the game scene builder).
void BuildCameraObjects();

/// Adds the dump key `camera` and the command `camera-behaviour`.
void RegisterCameraScript();
void DumpCameraState(nlohmann::json& state);

}  // namespace camera
