/*
 * Filters text on each call by the build type found at that moment; both static methods work
 * without a live LogManager.
 */
#include "services/LogManager.h"

#include "engine/loop/runtime.h"
#include "engine/storage/log.h"
#include "levels/LevelManager.h"

void LogManager::Awake() { Instance = this; }

void LogManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool LogManager::IsDevelopmentBuild() {
    if (LevelManager::Instance) return LevelManager::Instance->BuildType == LevelManager::BuildTypes::DEVELOPMENT;
    // With neither a LevelManager nor a current runtime the answer is false.
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    return rt && rt->options().development;
}

void LogManager::DebugLog(const std::string& text) {
    if (IsDevelopmentBuild()) engine::Debug::Log(text);
}
