// Persistence part of the game scene (see PersistenceScene.h).
#include "scenes/PersistenceScene.h"

#include <string>
#include <vector>

#include "engine/resources/resources.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "persistence/SaveLoadController.h"

namespace persistence {

namespace {
// The camera rig's authored values ("CameraRig" resource), which a first-launch
// record copies. A missing or malformed entry keeps the built-in value and is
// logged once per scene build.
SaveLoadController::SceneCameraValues SceneCameraDefaults() {
    SaveLoadController::SceneCameraValues v;
    v.CameraMoveFactor = 0.5f;
    v.MoveFactor = 0.5f;
    v.PositionOffset = {0, 14, -9};
    v.Angles = {55, 0, 0};
    v.Speed = 5;
    v.PosOffset = {0, 12, -8};
    v.LookOffset = {50, 0, 0};
    v.followSpeed = 4;
    v.lookSpeed = 10;
    const nlohmann::json* rig = engine::Resources::Load("CameraRig");
    if (!rig) return v;  // Resources logged why
    std::vector<std::string> bad;
    auto number = [&](const char* part, const char* key, float& out) {
        const auto* p = rig->is_object() && rig->contains(part) ? &(*rig)[part] : nullptr;
        if (p && p->is_object() && p->contains(key) && (*p)[key].is_number())
            out = (*p)[key].get<float>();
        else
            bad.push_back(std::string(part) + "." + key);
    };
    auto vector = [&](const char* part, const char* key, Vector3DataType& out) {
        const auto* p = rig->is_object() && rig->contains(part) ? &(*rig)[part] : nullptr;
        const nlohmann::json* a = p && p->is_object() && p->contains(key) ? &(*p)[key] : nullptr;
        if (a && a->is_array() && a->size() == 3 && (*a)[0].is_number() && (*a)[1].is_number() && (*a)[2].is_number())
            out = {(*a)[0].get<float>(), (*a)[1].get<float>(), (*a)[2].get<float>()};
        else
            bad.push_back(std::string(part) + "." + key);
    };
    number("freeCamera", "CameraMoveFactor", v.CameraMoveFactor);
    number("freeCamera", "MoveFactor", v.MoveFactor);
    vector("freeCamera", "PositionOffset", v.PositionOffset);
    vector("freeCamera", "Angles", v.Angles);
    number("freeCamera", "Speed", v.Speed);
    vector("targetCamera", "PosOffset", v.PosOffset);
    vector("targetCamera", "LookOffset", v.LookOffset);
    number("targetCamera", "followSpeed", v.followSpeed);
    number("targetCamera", "lookSpeed", v.lookSpeed);
    if (!bad.empty()) {
        std::string list;
        for (auto& b : bad) list += (list.empty() ? "" : ", ") + b;
        engine::Debug::LogWarning("CameraRig: missing or malformed " + list + "; the built-in values are used");
    }
    return v;
}
}  // namespace

void BuildPersistenceObjects() {
    engine::Object* save = engine::Object::Create(kSaveLoadName);
    save->AddComponent<SaveLoadController>()->CameraValues = SceneCameraDefaults();
}

}  // namespace persistence
