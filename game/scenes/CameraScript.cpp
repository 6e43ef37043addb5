// Script command and dump key of the camera.
//
//   camera-behaviour STATE ASSET   the target camera's list entry for a camera state
//                                  (MainMenu, Running, …) becomes the behaviour asset
//                                  ASSET (assets/CameraBehaviours/ASSET.json); the
//                                  behaviour in force changes when that state is next set
// Dump: "camera": type, state (camera state name), position (the main camera's),
// zoomDistance, zoomLevel, mapView (the free camera's zoom), behaviour (the asset in
// force on the target camera, "" without one).
#include <string>
#include <vector>

#include "camera/BaseCameraState.h"
#include "camera/CameraBehaviourAssets.h"
#include "camera/CameraFollow.h"
#include "camera/CameraParentController.h"
#include "camera/SmoothCamera.h"
#include "engine/loop/runtime.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "scenes/CameraScene.h"

namespace camera {

void DumpCameraState(nlohmann::json& state) {
    CameraManager* m = CameraManager::Instance;
    if (!m) return;
    nlohmann::json c;
    c["type"] = CameraManager::ToString(m->CameraType);
    c["state"] = ToString(m->CameraState());
    const engine::Camera* cam = engine::Camera::main();
    const engine::Vec3 p = cam ? cam->transform()->position() : engine::Vec3(0, 0, 0);
    c["position"] = {p.x, p.y, p.z};
    const CameraFollow* follow =
        m->FreeCamera ? m->FreeCamera->GetComponentInChildren<CameraFollow>(true) : nullptr;
    c["zoomDistance"] = follow ? follow->ZoomOutOffsetCurrent() : 0.0f;
    c["zoomLevel"] = follow ? follow->ZoomOutCurrentValue : 0.0f;
    c["mapView"] = follow && follow->IsAtTheZoomOutMapView;
    const SmoothCamera* smooth = m->TargetCamera ? m->TargetCamera->GetComponent<SmoothCamera>() : nullptr;
    c["behaviour"] = smooth && smooth->cameraState ? smooth->cameraState->AssetName : "";
    state["camera"] = c;
}

void RegisterCameraScript() {
    namespace script = engine::script;
    script::RegisterDump(DumpCameraState);
    script::RegisterCommand(
        "camera-behaviour",
        [](script::Context&, const std::vector<std::string>& args) {
            if (args.size() != 2) throw script::Error("usage: camera-behaviour STATE ASSET");
            int state = -1;
            for (int i = 0; i <= static_cast<int>(::CameraState::PlayerUnZoomed); ++i)
                if (args[0] == ToString(static_cast<::CameraState>(i))) state = i;
            if (state < 0) throw script::Error("camera-behaviour: unknown camera state '" + args[0] + "'");
            if (!engine::Resources::Exists(std::string(CameraBehaviourAssets::kFolder) + args[1]))
                throw script::Error("camera-behaviour: no behaviour asset '" + args[1] + "'");
            CameraManager* m = CameraManager::Instance;
            SmoothCamera* smooth = m && m->TargetCamera ? m->TargetCamera->GetComponent<SmoothCamera>() : nullptr;
            if (!smooth) throw script::Error("camera-behaviour: there is no target camera in this scene");
            auto& list = smooth->cameraStates;
            while (static_cast<int>(list.size()) <= state)
                list.push_back({nullptr, static_cast<::CameraState>(list.size())});
            list[static_cast<size_t>(state)] = {CameraBehaviourAssets::Load(args[1]), static_cast<::CameraState>(state)};
        },
        "camera-behaviour STATE ASSET", "set the target camera's behaviour for a camera state");
}

}  // namespace camera
