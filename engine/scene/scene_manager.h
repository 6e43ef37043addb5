// SceneManager: loading scenes of the current runtime by build index or name.
// The scenes themselves are registered with Runtime::RegisterScene.
#pragma once

#include <string>

namespace engine {

struct SceneManager {
    /// Loads at the end of the current frame (or at once when no frame runs).
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static int activeSceneIndex();
    static const std::string& activeSceneName();
};

}  // namespace engine
