// LogManager: the game's switchable development log.
// DebugLog writes to the engine log only in a development build, that is when
// LevelManager::Instance->BuildType is DEVELOPMENT. Without a LevelManager in
// the scene (small test scenes) the runtime's --development flag decides.
#pragma once

#include <string>

#include "engine/scene/component.h"

class LogManager : public engine::Component {
public:
    static inline LogManager* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// Writes `text` to the engine log in a development build; nothing otherwise.
    static void DebugLog(const std::string& text);
    /// True in a development build (see the header comment).
    static bool IsDevelopmentBuild();
};
