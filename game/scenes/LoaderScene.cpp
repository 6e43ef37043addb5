/*
 * Sets up the opening scene in one batch: one object carries the remote level-order controller,
 * switched on or off by a constant, and a second holds the SDK manager together with the
 * permission request.
 */
#include "scenes/LoaderScene.h"

#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "levels/RemoteConfigController.h"
#include "services/AttPermissionRequest.h"
#include "services/SdkManager.h"

void BuildLoaderScene() {
    engine::Runtime::Current().Batch([] {
        // The controller's flag is set before any Awake of the batch runs.
        engine::Object* remote = engine::Object::Create(loader::kRemoteConfigName);
        remote->AddComponent<RemoteConfigController>()->IsRemoveConfigActive = loader::kRemoteConfigActive;

        engine::Object* sdk = engine::Object::Create(loader::kSdkManagerName);
        sdk->AddComponent<SdkManager>();
        sdk->AddComponent<AttPermissionRequest>();
    });
}
