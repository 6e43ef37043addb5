/*
 * Passes scene loading and active scene queries straight to the current runtime; no scene state is
 * kept here.
 */
#include "engine/scene/scene_manager.h"

#include "engine/loop/runtime.h"

namespace engine {

void SceneManager::LoadScene(int i) { Runtime::Current().LoadScene(i); }
void SceneManager::LoadScene(const std::string& n) { Runtime::Current().LoadScene(n); }
int SceneManager::activeSceneIndex() { return Runtime::Current().activeSceneIndex(); }
const std::string& SceneManager::activeSceneName() { return Runtime::Current().activeSceneName(); }

}  // namespace engine
