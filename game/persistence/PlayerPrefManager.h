// The framework's wrapper of the preference store for level progress (key
// "CurrentLevel"). The game does not use it. Neither class asks the store to
// write itself to disk.
#pragma once

#include <string>

namespace Corvane::SaveLoadManager {

class PlayerPrefManager {
public:
    std::string _levelProgressionKey = "CurrentLevel";

    /// The stored level; a store without the key gets 1 stored and returns 1.
    int LoadLevelProgress();
    void SaveLevelProgress(int level);
};

class IPlayerPrefManagerFacade {
public:
    virtual ~IPlayerPrefManagerFacade() = default;
    virtual void SaveLevelProgress(int level) = 0;
    virtual int LoadLevelProgress() = 0;
};

class PlayerPrefManagerFacade : public IPlayerPrefManagerFacade {
public:
    Corvane::SaveLoadManager::PlayerPrefManager PlayerPrefManager;
    void SaveLevelProgress(int level) override { PlayerPrefManager.SaveLevelProgress(level); }
    int LoadLevelProgress() override { return PlayerPrefManager.LoadLevelProgress(); }
};

}  // namespace Corvane::SaveLoadManager
