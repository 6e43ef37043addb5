// Corvane::SaveLoadManager::TestLogic: the save store's debug component.
// S saves the sample record as "GameData"; otherwise L loads one and drops
// it; while the primary button is held it saves, loads back and shows a
// summary in TestText. Not placed in the game scene (it would write over the
// player's save).
#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "persistence/DataManager.h"
#include "persistence/SampleRecords.h"

namespace Corvane::SaveLoadManager {

class TestLogic : public engine::Component {
public:
    std::shared_ptr<Corvane::SaveLoadManager::GameData> _gameData;
    /// The label's text (the summary of the last round trip).
    std::string TestText;
    std::unique_ptr<DataManagerFacade> dmf;

    /// Builds the sample record (level 1, a player with two items), creates dmf.
    void Start() override;
    void Update() override;

    /// The summary of a loaded sample (see the header comment).
    static std::string Summary(const Corvane::SaveLoadManager::GameData& loaded);
};

}  // namespace Corvane::SaveLoadManager
