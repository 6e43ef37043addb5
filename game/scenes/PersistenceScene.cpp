// Persistence part of the game scene (see PersistenceScene.h).
#include "scenes/PersistenceScene.h"

#include "engine/scene/object.h"
#include "persistence/SaveLoadController.h"

namespace persistence {

void BuildPersistenceObjects() {
    engine::Object* save = engine::Object::Create(kSaveLoadName);
    save->AddComponent<SaveLoadController>();
}

}  // namespace persistence
