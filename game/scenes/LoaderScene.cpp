#include "scenes/LoaderScene.h"

#include "engine/loop/runtime.h"
#include "engine/scene/object.h"

namespace {
// Moves on to the game scene on the first frame (the load happens at the end
// of that frame).
class LoaderSceneForward : public engine::Component {
public:
    void Start() override { engine::SceneManager::LoadScene(1); }
};
}  // namespace

void BuildLoaderScene() { engine::Object::Create("Loader")->AddComponent<LoaderSceneForward>(); }
