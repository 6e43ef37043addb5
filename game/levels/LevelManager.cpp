/*
 * Chooses the level to play and keeps at most one built level in the scene. A level number
 * counting from 1 becomes an index into the authored order, the index becomes an entry, taken from
 * the remote order when one is active, and the entry becomes a resource path whose data is checked
 * before the template builds it. The order is validated before indices are computed, because they
 * depend on its length. Advancing or retrying loads the level first and then resets the scene,
 * which sets the PLAYING state and tells the listeners.
 */
#include "levels/LevelManager.h"
#include "engine/core/math.h"

#include <optional>
#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "engine/loop/runtime.h"
#include "engine/resources/resources.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/log.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelResource.h"
#include "levels/RemoteConfigController.h"
#include "persistence/GlobalVariables.h"
#include "persistence/LiveRecord.h"
#include "persistence/SaveLoadController.h"
#include "services/LogManager.h"

namespace {
// Can be null; callers then play on without storing anything.
GameData* SavedGame() { return live_record::Game(); }
}  // namespace

// ============================================================ lifecycle

void LevelManager::Awake() { Instance = this; }

void LevelManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelManager::Start() {
    // Comes before SetLevelIndex, which needs a filled order and a repeat start inside it.
    ValidateOrder();
    // A saved number wins over the component's own; a save without one is given the component's
    // number instead.
    if (GameData* game = SavedGame()) {
        // 0 or more (its rule): a negative number reads as 0, "no level set yet".
        if (const int saved = live_record::LevelNumber(); saved != 0)
            _levelNumber = saved;
        else
            game->LevelNumber = _levelNumber;
    }
    SetLevelIndex(_levelNumber);
    LoadLevel();
    ChangeBuildType();
}

// ============================================================ level order

int LevelManager::LevelIndexFor(int levelNumber, int n, int r) {
    // Covers an empty order and keeps the modulo below from dividing by zero.
    if (n <= 0) return 0;
    if (levelNumber < 1) levelNumber = 1;  // no level before the first
    // With r between 0 and n - 1, the repeating stretch n - r holds at least one level, so its
    // modulo is defined.
    if (r < 0 || r >= n) r = 0;
    int index = (levelNumber - 1) % n;
    // Past the end, only the entries from r onward repeat. With n = 5 and r = 2, levels 1 to 5
    // give 0 to 4, levels 6, 7 and 8 give 2, 3 and 4, and level 9 gives 2 again.
    if (levelNumber > n) index = r + ((levelNumber - n - 1) % (n - r));
    return index;
}

void LevelManager::SetLevelIndex(int levelNumber) {
    _levelIndex = LevelIndexFor(levelNumber, static_cast<int>(LevelResourcePaths.size()), RepeatStartingLevel);
}

void LevelManager::ValidateOrder() {
    // Later code calls front() and divides by the order's length, so the list must never stay
    // empty.
    if (LevelResourcePaths.empty()) {
        engine::Debug::LogWarning("LevelManager: the level order is empty; playing Levels/Level-1 only");
        LevelResourcePaths.push_back("1");
    }
    // Measured after the possible push_back, so n is at least 1.
    const int n = static_cast<int>(LevelResourcePaths.size());
    if (RepeatStartingLevel < 0 || RepeatStartingLevel >= n) {
        engine::Debug::LogWarning("LevelManager: RepeatStartingLevel " + std::to_string(RepeatStartingLevel) +
                                  " lies outside the level order of " + std::to_string(n) +
                                  " entries; repeating from the first");
        // Corrected in the field itself, so later calls find a valid value and do not warn again.
        RepeatStartingLevel = 0;
    }
}

// ============================================================ loading

bool LevelManager::RemoteOrderEntry(int levelIndex, std::string& entry) {
    RemoteConfigController* remote = RemoteConfigController::Instance;
    // On each false return entry is left untouched, and the caller takes the authored entry.
    if (!remote || !remote->IsRemoveConfigActive) return false;
    const std::optional<std::string>& received = remote->RemoteConfigData.CurrentLevelOrder;
    LogManager::DebugLog("LEVEL_ORDER_STRING = " + received.value_or(""));
    GameData* game = SavedGame();
    SettingsData* settings = game ? game->Settings.get() : nullptr;
    std::string order;
    // A non-empty order received in this run goes before the saved copy, which serves only when
    // nothing usable has arrived.
    if (received && !received->empty()) {
        // The last order received outlives the run: it reaches the save file with the next save.
        if (settings) settings->RemoteLevelOrder = *received;
        order = *received;
    } else if (std::string why; settings && settings->RemoteLevelOrder && !settings->RemoteLevelOrder->empty()) {
        // The saved copy is outside text too (an edited or damaged save).
        if (!RemoteConfigController::AcceptableLevelOrder(*settings->RemoteLevelOrder, why)) {
            engine::Debug::LogWarning("LevelManager: the saved remote level order is refused (" + why +
                                      "); using the authored entry");
            return false;
        }
        order = *settings->RemoteLevelOrder;
    } else {
        return false;
    }
    const std::vector<std::string> pieces = SplitRemoteList(order);  // "1//3" has three entries
    // The index comes from the authored order's length, so a shorter remote order
    // has no entry for the last levels.
    if (levelIndex < 0 || levelIndex >= static_cast<int>(pieces.size())) {
        engine::Debug::LogWarning("LevelManager: the remote level order \"" + order + "\" has no entry " +
                                  std::to_string(levelIndex) + "; using the authored entry");
        return false;
    }
    // For the order "4/2/7" and index 1 the entry is "2".
    entry = pieces[static_cast<size_t>(levelIndex)];
    return true;
}

engine::Object* LevelManager::LoadLevelFromResources(int levelIndex) {
    LogManager::DebugLog("LevelIndex = " + std::to_string(levelIndex));
    // Guarantees the front() calls below an entry even if the order was changed since Start.
    ValidateOrder();
    std::string entry;
    if (!RemoteOrderEntry(levelIndex, entry)) {
        if (levelIndex >= 0 && levelIndex < static_cast<int>(LevelResourcePaths.size())) {
            entry = LevelResourcePaths[static_cast<size_t>(levelIndex)];
        } else {
            engine::Debug::LogWarning("LevelManager: the level order has no entry " + std::to_string(levelIndex) +
                                      "; loading the first authored level");
            entry = LevelResourcePaths.front();
        }
    }

    std::string path = _defaultLevelPath + entry;
    std::string reason;
    const nlohmann::json* data = engine::Resources::Load(path);
    // The null test must come first, since Validate gets the dereferenced data. The reason it
    // fills in goes into the log line.
    if (!data || !LevelResource::Validate(*data, reason)) {
        engine::Debug::LogError("LevelManager: the level resource \"" + path + "\" " +
                                (data ? "cannot be used: " + reason : std::string("is missing or malformed")) +
                                "; loading the first authored level");
        // The entry changes together with the path, so _currentEntry names the level that replaces
        // the refused one.
        entry = LevelResourcePaths.front();
        path = _defaultLevelPath + entry;
        data = engine::Resources::Load(path);
        if (!data || !LevelResource::Validate(*data, reason)) {
            engine::Debug::LogError("LevelManager: the first authored level \"" + path +
                                    "\" cannot be used either; playing the built-in board");
            // Last resort, so data is not null from here on. Entry and path still name the first
            // authored level.
            data = &LevelResource::FallbackData();
        }
    }
    // Recorded before the template check, so it is set even when nothing gets built.
    _currentEntry = entry;
    if (!LevelTemplate) {
        engine::Debug::LogError("LevelManager: no level template is set; the level \"" + path + "\" is not built");
        return nullptr;
    }
    // Overwrites Level without destroying what it pointed to; LoadLevel has to remove the old
    // level beforehand.
    Level = LevelTemplate(entry, path, *data);
    // With the level-authoring object active, the level's stored tile layout is built too.
    if (LevelEditor && LevelEditor->gameObject()->activeInHierarchy() && LevelGenerator::Instance)
        LevelGenerator::Instance->SetLevelData(entry);
    return Level;
}

void LevelManager::LoadLevel() {
    // The object may already have been destroyed elsewhere while this pointer remained, hence the
    // second test.
    if (Level && !Level->IsDestroyed()) {
        // At once: exactly one level (and one board) exists at any time.
        engine::Object::DestroyImmediate(Level);
    }
    // Without a template the load returns early and does not touch Level, which would then still
    // point to the destroyed object.
    Level = nullptr;
    engine::Object* level = LoadLevelFromResources(_levelIndex);
    if (!level) return;
    level->transform()->SetParent(EnvironmentPosition, false);
    // Set after parenting, so zero means the origin of EnvironmentPosition.
    level->transform()->SetLocalPosition({0, 0, 0});
    level->transform()->SetRotation(engine::QuatIdentity());
}

// ============================================================ level moves

void LevelManager::NextLevel() {
    _levelNumber = live_record::StepUp(live_record::kLevelNumber, _levelNumber);
    // The new number must be in the record before SaveGameData runs, or the save would hold the
    // finished level.
    if (GameData* game = SavedGame()) game->LevelNumber = _levelNumber;
    if (SaveLoadController::Instance) SaveLoadController::Instance->SaveGameData();
    SetLevelIndex(_levelNumber);
    LoadLevel();
    ResetTheScene();
}

// Keeps the level number and requests no save; only the board is rebuilt.
void LevelManager::RetryLevel() {
    SetLevelIndex(_levelNumber);
    LoadLevel();
    ResetTheScene();
}

void LevelManager::LoadLevelManually(int levelNumber) {
    // -1 is a signal and not a level: the number from the settings panel is stored and saved, and
    // scene 1 is loaded. A manager starting there reads that number in Start, so this one's own
    // fields are left alone.
    if (levelNumber == -1) {
        if (GameData* game = SavedGame())
            game->LevelNumber =
                live_record::Hold(live_record::kLevelNumber, GlobalVariables::StartingLevelFromSettingsPanel);
        if (SaveLoadController::Instance) SaveLoadController::Instance->SaveGameData();
        engine::SceneManager::LoadScene(1);
        return;
    }
    // The order's length is the divisor below, so it must not be zero.
    ValidateOrder();
    if (levelNumber < 1) {
        engine::Debug::LogWarning("LevelManager: level " + std::to_string(levelNumber) +
                                  " does not exist; loading level 1");
        levelNumber = 1;
    }
    if (const int last = live_record::Hold(live_record::kLevelNumber, levelNumber); last != levelNumber) {
        // The save holds no higher number; counting on from here would only wrap.
        engine::Debug::LogWarning("LevelManager: level " + std::to_string(levelNumber) + " is beyond the last level " +
                                  std::to_string(last) + "; loading level " + std::to_string(last));
        levelNumber = last;
    }
    // Only the running number changes here; the saved one follows at the next NextLevel.
    _levelNumber = levelNumber;
    _levelIndex = (levelNumber - 1) % static_cast<int>(LevelResourcePaths.size());
    LoadLevel();
    ResetTheScene();
}

void LevelManager::ResetTheScene() {
    if (GameStateManager::Instance)
        GameStateManager::Instance->ChangeState(GameStateManager::GameStates::PLAYING);
    // Fired after the state change, so listeners already find the game in PLAYING, and after the
    // callers above have replaced the level.
    OnResetScene.Invoke();
}

void LevelManager::ChangeBuildType() {
    // The debugging objects and the settings button show in any build type except RELEASE.
    const bool show = BuildType != BuildTypes::RELEASE;
    // Unset references and objects already destroyed are passed over.
    for (engine::Object* o : {AdvancedFPSControllerGO, IngameDebugConsoleGO, SettingsButtonGO})
        if (o && !o->IsDestroyed()) o->SetActive(show);
}
