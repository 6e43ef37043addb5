// Camera part of the game scene (see CameraScene.h).
#include "scenes/CameraScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "camera/BoardFraming.h"
#include "camera/CameraBehaviourAssets.h"
#include "camera/CameraFollow.h"
#include "camera/CameraParentController.h"
#include "camera/SmoothCamera.h"
#include "core/InputManager.h"
#include "engine/loop/runtime.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "persistence/SaveLoadController.h"
#include "scenes/BoardTemplates.h"
#include "scenes/PersistenceScene.h"

namespace camera {

namespace {

// Shared by both set-ups, since MakeCamera builds the target camera and the free one alike; the
// "Camera" resource has no say in it.
constexpr float kFieldOfView = 60;

/// Reads the scene's camera values by name; fields that are missing or of the wrong
/// type keep the built-in value and are named in one log line.
class SceneValues {
public:
    // A document that is null or not an object is kept as null, so each later Part call records
    // its part as missing instead of indexing into it.
    explicit SceneValues(const nlohmann::json* doc) : doc_(doc && doc->is_object() ? doc : nullptr) {}
    // Returns the named sub-object, or null after recording the name. The pointer leads into the
    // loaded document, which this class does not own.
    const nlohmann::json* Part(const char* part) {
        if (doc_ && doc_->contains(part) && (*doc_)[part].is_object()) return &(*doc_)[part];
        bad_.push_back(part);
        return nullptr;
    }
    // `read` checks the value and stores it itself, returning false to have the field reported.
    // Range and type rules therefore live in the lambdas, while the lookup and the bookkeeping
    // stay here.
    template <class F>
    void Field(const nlohmann::json* part, const char* partName, const char* key, F read) {
        // Part has already recorded an absent part, so its fields are skipped silently and the log
        // names "freeCamera" once rather than every key in it.
        if (!part) return;
        const auto it = part->find(key);
        // A field is listed as "freeCamera.Speed"; an empty part name marks a top-level key, which
        // is listed bare, as "CameraType".
        if (it == part->end() || !read(*it)) bad_.push_back(*partName ? std::string(partName) + "." + key : key);
    }
    void Number(const nlohmann::json* part, const char* name, const char* key, float& out) {
        Field(part, name, key, [&](const nlohmann::json& v) {
            // The test is made after conversion to float: 1e300 is a valid JSON number but becomes
            // infinite as a float, and is refused.
            if (!v.is_number() || !std::isfinite(v.get<float>())) return false;
            out = v.get<float>();
            return true;
        });
    }
    void Vector(const nlohmann::json* part, const char* name, const char* key, engine::Vec3& out) {
        Field(part, name, key, [&](const nlohmann::json& v) {
            if (!v.is_array() || v.size() != 3) return false;
            // All three components are checked before `out` is written, so a bad third number
            // cannot leave a half-replaced vector.
            for (const auto& x : v)
                if (!x.is_number() || !std::isfinite(x.get<float>())) return false;
            out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
            return true;
        });
    }
    void Report() const {
        if (bad_.empty()) return;
        std::string list;
        for (const auto& b : bad_) list += (list.empty() ? "" : ", ") + b;
        engine::Debug::LogWarning("Camera: missing or malformed " + list + " in \"Camera\"; the built-in values are used");
    }

private:
    const nlohmann::json* doc_;
    std::vector<std::string> bad_;
};

// Both set-ups get a camera with the same name and tag; BuildCameraObjects then leaves just one of
// the two rigs active.
engine::Object* MakeCamera(engine::Object* parent) {
    engine::Object* o = engine::Object::Create(kCameraName);
    o->tag = "MainCamera";
    o->transform()->SetParent(parent->transform(), false);
    o->AddComponent<engine::Camera>()->fieldOfView = kFieldOfView;
    return o;
}

}  // namespace

// Builds both camera set-ups whatever the chosen type, fills them from the "Camera" resource over
// built-in values, then switches one off. The save object is looked up here, so it has to exist
// already to receive its references.
void BuildCameraObjects() {
    engine::Runtime& rt = engine::Runtime::Current();
    board::RegisterBoardLayers();  // the map view's ray names the board's layers
    const nlohmann::json* doc = engine::Resources::Load("Camera");  // logs a missing file itself
    SceneValues values(doc);
    rt.Batch([&] {
        // ---- the manager and the pointer
        auto* manager = engine::Object::Create(kManagerName)->AddComponent<CameraManager>();
        // Set before the resource is read, so it stands when the key is absent.
        manager->CameraType = CameraManager::CameraTypes::TARGET_CAMERA;
        values.Field(doc, "", "CameraType", [&](const nlohmann::json& v) {
            return v.is_string() && ParseCameraType(v.get<std::string>(), manager->CameraType);
        });
        // Applied after the resource, so an override wins over the type named there.
        if (const auto chosen = CameraTypeOverride()) manager->CameraType = *chosen;
        engine::Object::Create(kInputName)->AddComponent<InputManager>();

        // ---- the target camera
        const nlohmann::json* target = values.Part("targetCamera");
        engine::Object* targetObj = engine::Object::Create(kTargetName);
        // The fallback tag is the object's own name. The final tag goes both to the target object
        // and to SmoothCamera::targetTag, which must agree for a search by tag to find this
        // object.
        std::string tag = kTargetName;
        values.Field(target, "targetCamera", "targetTag", [&](const nlohmann::json& v) {
            if (!v.is_string() || v.get<std::string>().empty()) return false;
            tag = v.get<std::string>();
            return true;
        });
        targetObj->tag = tag;
        engine::Object* smoothObj = engine::Object::Create(kTargetCameraName);
        auto* smooth = smoothObj->AddComponent<SmoothCamera>();
        smooth->targetTag = tag;
        values.Field(target, "targetCamera", "autoFindPlayer", [&](const nlohmann::json& v) {
            if (!v.is_boolean()) return false;
            smooth->autoFindPlayer = v.get<bool>();
            return true;
        });
        // With the automatic search off, the target is wired directly.
        if (!smooth->autoFindPlayer) smooth->target = targetObj->transform();
        values.Field(target, "targetCamera", "updateType", [&](const nlohmann::json& v) {
            // Only 0, 1 and 2 pass, which keeps the cast below from receiving any other number.
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 2) return false;
            smooth->updateType = static_cast<SmoothCamera::UpdateType>(v.get<int>());
            return true;
        });
        values.Field(target, "targetCamera", "cameraStates", [&](const nlohmann::json& v) {
            if (!v.is_array()) return false;
            int i = 0;
            for (const auto& e : v) {
                if (!e.is_string()) return false;
                // The state comes from the position in the list: the first entry gets 0, the third
                // gets 2. Reordering the resource therefore reassigns behaviours to states.
                smooth->cameraStates.push_back(
                    {CameraBehaviourAssets::Load(e.get<std::string>()), static_cast<::CameraState>(i++)});
            }
            return true;
        });
        if (smooth->cameraStates.size() < 5)
            engine::Debug::LogWarning("Camera: the target camera lists " + std::to_string(smooth->cameraStates.size()) +
                                      " camera-state behaviours, fewer than the five states the game enters; "
                                      "those states keep the behaviour in force");
        // The camera hangs below a pivot, giving the chain SmoothCamera object, CameraPivot,
        // camera.
        engine::Object* pivotObj = engine::Object::Create("CameraPivot");
        pivotObj->transform()->SetParent(smoothObj->transform(), false);
        smooth->pivot = pivotObj->transform();
        MakeCamera(pivotObj);

        // ---- the free camera
        const nlohmann::json* free = values.Part("freeCamera");
        engine::Object* rigObj = engine::Object::Create(kFreeCameraName);
        auto* rig = rigObj->AddComponent<CameraParentController>();
        engine::Object* freeCam = MakeCamera(rigObj);
        auto* follow = freeCam->AddComponent<CameraFollow>();
        // The camera follows the rig that is also its parent and carries CameraParentController.
        follow->Target = rigObj->transform();
        // These are the fallbacks for the reads below, which overwrite only what the resource
        // supplies validly. CameraMoveFactor and pinchFactor have none here and keep their
        // component's own defaults.
        follow->Speed = 5;
        follow->Angles = {75, 0, 0};
        follow->_zoomMinValue = 8;
        follow->_zoomMaxValue = 24;
        float level = 0.5f;
        values.Number(free, "freeCamera", "CameraMoveFactor", rig->CameraMoveFactor);
        values.Number(free, "freeCamera", "Speed", follow->Speed);
        values.Vector(free, "freeCamera", "PositionOffset", follow->PositionOffset);
        values.Vector(free, "freeCamera", "Angles", follow->Angles);
        values.Number(free, "freeCamera", "zoomMinValue", follow->_zoomMinValue);
        values.Number(free, "freeCamera", "zoomMaxValue", follow->_zoomMaxValue);
        values.Number(free, "freeCamera", "ZoomOutCurrentValue", level);
        values.Number(free, "freeCamera", "pinchFactor", rig->_pinchFactor);
        values.Field(free, "freeCamera", "LayerMask", [&](const nlohmann::json& v) {
            if (!v.is_array()) return false;
            std::vector<std::string> names;
            for (const auto& n : v) {
                if (!n.is_string()) return false;
                names.push_back(n.get<std::string>());
            }
            // Assigned only once the whole list has been checked, so one entry that is not a
            // string leaves the mask untouched. The board's layer names must be registered before
            // this lookup, hence the call at the top.
            rig->LayerMask = engine::LayerMask::GetMask(names);
            return true;
        });
        // Placed after the limits and level have been read, so the call sees the final values
        // rather than 8, 24 and 0.5.
        follow->Zoom(level);

        // ---- the framing, and which set-up is live
        auto* framing = targetObj->AddComponent<BoardFraming>();
        framing->Manager = manager;
        framing->Smooth = smooth;
        framing->FreeRig = rig;
        framing->FreeFollow = follow;
        manager->FreeCamera = rigObj;
        manager->TargetCamera = smoothObj;
        // Any type other than FREE_CAMERA leaves the target camera live.
        const bool freeType = manager->CameraType == CameraManager::CameraTypes::FREE_CAMERA;
        (freeType ? smoothObj : rigObj)->SetActive(false);

        // ---- what a first-launch record copies
        if (engine::Object* saveObj = rt.Find(persistence::kSaveLoadName))
            if (auto* save = saveObj->GetComponent<SaveLoadController>()) {
                save->FreeCameraParentController = rig;
                save->FreeCameraCameraFollow = follow;
                // The size check guards the indexing, which relies on list position matching the
                // state's number. The cast gives null when that behaviour is not a SimpleFollow,
                // and the raw pointer takes no ownership: `cameraStates` still holds the
                // behaviour.
                if (smooth->cameraStates.size() > static_cast<size_t>(::CameraState::Running))
                    save->TargetCameraRunningState = dynamic_cast<SimpleFollow*>(
                        smooth->cameraStates[static_cast<size_t>(::CameraState::Running)].cameraState.get());
            }
    });
    // Called once every field has been read, so all problems share one warning.
    values.Report();
}

}  // namespace camera
