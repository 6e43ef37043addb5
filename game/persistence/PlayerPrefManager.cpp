/*
 * Keeps one integer in the preference store; the first load stores its default of 1, and saving
 * replaces the value without a range check.
 */
#include "persistence/PlayerPrefManager.h"

#include "engine/storage/prefs.h"

namespace Corvane::SaveLoadManager {

int PlayerPrefManager::LoadLevelProgress() {
    if (engine::PlayerPrefs::HasKey(_levelProgressionKey)) return engine::PlayerPrefs::GetInt(_levelProgressionKey);
    engine::PlayerPrefs::SetInt(_levelProgressionKey, 1);
    return 1;
}

void PlayerPrefManager::SaveLevelProgress(int level) { engine::PlayerPrefs::SetInt(_levelProgressionKey, level); }

}  // namespace Corvane::SaveLoadManager
