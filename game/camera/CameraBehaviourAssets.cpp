/*
 * Turns an asset name into one shared behaviour object. On a cache miss, Load takes the class name
 * from the JSON document, has Make build that class, and lets the object read its own fields. The
 * result stays in a map keyed by name until Reset.
 */
#include "camera/CameraBehaviourAssets.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/resources/resources.h"
#include "engine/storage/log.h"

namespace {
std::map<std::string, std::shared_ptr<BaseCameraState>>& Cache() {
    static std::map<std::string, std::shared_ptr<BaseCameraState>> assets;
    return assets;
}
}  // namespace

// The match is exact and case-sensitive; each string equals the TypeName() of the class it builds.
std::unique_ptr<BaseCameraState> CameraBehaviourAssets::Make(const std::string& type) {
    if (type == "SimpleFollow") return std::make_unique<SimpleFollow>();
    if (type == "FollowCamera") return std::make_unique<FollowCamera>();
    if (type == "FollowCameraPro") return std::make_unique<FollowCameraPro>();
    if (type == "FollowCameraProAxis") return std::make_unique<FollowCameraProAxis>();
    if (type == "FollowCameraRotation") return std::make_unique<FollowCameraRotation>();
    if (type == "FollowRotatorCamera") return std::make_unique<FollowRotatorCamera>();
    if (type == "RotatorCamera") return std::make_unique<RotatorCamera>();
    if (type == "SmoothCameraRotate") return std::make_unique<SmoothCameraRotate>();
    return nullptr;
}

std::shared_ptr<BaseCameraState> CameraBehaviourAssets::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string label = "Camera behaviour asset \"" + name + "\"";
    const nlohmann::json* doc = engine::Resources::Load(kFolder + name);  // logs a missing file itself
    std::string type;
    if (doc && doc->is_object() && doc->contains("type") && (*doc)["type"].is_string())
        type = (*doc)["type"].get<std::string>();
    // Without a usable document, type is still empty and Make gives null, so the else branch below
    // can dereference doc.
    std::shared_ptr<BaseCameraState> asset = Make(type);
    if (!asset) {
        engine::Debug::LogWarning(label + ": no known behaviour type" + (type.empty() ? "" : " \"" + type + "\"") +
                                  "; a SimpleFollow with its defaults is used");
        asset = std::make_shared<SimpleFollow>();
    } else {
        CameraAssetReader reader(*doc);
        asset->Read(reader);
        if (!reader.bad().empty())
            engine::Debug::LogWarning(label + ": missing or malformed " + reader.bad() + "; their defaults are used");
    }
    asset->AssetName = name;
    // The fallback is cached too, so a bad asset warns once and its file isn't tried again before
    // Reset.
    cache[name] = asset;
    return asset;
}

// Holders keep their old objects alive; a later Load of the same name builds a separate one.
void CameraBehaviourAssets::Reset() { Cache().clear(); }
