// SaveLoadController: load (or create) the record, save at pause, quit and every
// landed move, reset.
#include "persistence/SaveLoadController.h"

#include <algorithm>

#include "camera/BaseCameraState.h"
#include "camera/CameraFollow.h"
#include "camera/CameraParentController.h"
#include "engine/scene/object.h"
#include "engine/storage/storage.h"
#include "persistence/GlobalVariables.h"
#include "persistence/SaveRecovery.h"

using Corvane::SaveLoadManager::DataManager;
using Corvane::SaveLoadManager::FileNotFoundError;

// ============================================================ life

void SaveLoadController::Awake() {
    if (Instance && Instance != this && !Instance->IsDestroyed()) {
        gameObject()->SetActive(false);
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void SaveLoadController::Start() {
    WaitForSaves();  // a save of the scene before this one may still be on its way
    if (_failedSaves > 0 && GlobalVariables::GameData) {
        // The file is behind the record in memory (the last save failed): reading
        // it would throw that progress away. The record stays; the save is retried.
        engine::Debug::LogWarning("Game Data: the last save did not reach the disk; the progress in memory is kept");
        _gameData = GlobalVariables::GameData;
        SaveGameData();
        return;
    }
    _gameData = LoadGameData();
    GlobalVariables::GameData = _gameData;
}

void SaveLoadController::Update() {
    if (Writer().HasOutcomes()) HandleSaveOutcomes();
}

void SaveLoadController::LateUpdate() {
    if (_moveLanded) SaveGameData();
}

void SaveLoadController::MoveLanded() {
    if (Instance && !Instance->IsDestroyed()) _moveLanded = true;
}

void SaveLoadController::OnApplicationPause(bool paused) {
    if (!paused) return;
    SaveGameData();
    WaitForSaves();
}

void SaveLoadController::OnApplicationQuit() {
    SaveGameData();
    WaitForSaves();
}

void SaveLoadController::OnDestroy() {
    if (Instance != this) return;
    if (_moveLanded) SaveGameData();  // a move of the scene's last frame
    Instance = nullptr;
}

std::string SaveLoadController::SavePath() { return DataManager::PathOf(kFileName); }
std::string SaveLoadController::BadSavePath() { return SavePath() + ".bad"; }

// ============================================================ load

std::shared_ptr<GameData> SaveLoadController::LoadGameData() {
    WaitForSaves();  // the file read below is the last one saved
    const std::vector<std::string> stale = engine::Storage::RemoveStaleTemps(SavePath());
    if (!stale.empty())
        engine::Debug::Log("Game Data: removed " + std::to_string(stale.size()) +
                           " temp file(s) left by an interrupted save: " + save_recovery::Describe(stale));

    _gameData.reset();
    bool unreadable = false;         // the file exists but holds no usable record
    std::vector<std::uint8_t> bytes;  // the file, to tell what the load kept of it
    save_codec::DecodeNotes notes;    // numbers mended, bytes after the record
    try {
        bytes = Facade.LoadBytes(kFileName);
        _gameData = RecordCodec<::GameData>::Decode(bytes, &notes);
        if (!_gameData) {
            unreadable = true;
            throw Corvane::SaveLoadManager::InvalidCastError("the stored root is an absent record");
        }
        _gameData->CheckNewFields();
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("Game Data Loading Error = ") + e.what());
        if (!dynamic_cast<const FileNotFoundError*>(&e) && !_gameData) unreadable = true;
        if (!_gameData) {
            // Keep what the player had: the unreadable file moves aside
            // before the fresh record takes its name.
            if (unreadable) KeepDamagedSave(true, "unreadable");
            _gameData = CreateInitialGameData(false);
            try {
                Facade.Save(*_gameData, kFileName);
            } catch (const std::exception& se) {
                engine::Debug::LogError(std::string("Game Data Saving Error = ") + se.what());
            }
            return _gameData;
        }
    }
    // The record came from the file (whole, or with a failed pass).
    FillAbsentRecords(*_gameData);
    KeepWhenDamaged(bytes, notes, *_gameData);
    return _gameData;
}

void SaveLoadController::KeepDamagedSave(bool move, const std::string& why) {
    std::string err;
    if (save_recovery::KeepCopy(SavePath(), move, &err))
        engine::Debug::Log("The " + why + " save was kept as " + BadSavePath());
    else
        engine::Debug::LogWarning("Could not keep the " + why + " save: " + err);
}

void SaveLoadController::KeepWhenDamaged(const std::vector<std::uint8_t>& file, const save_codec::DecodeNotes& notes,
                                         const ::GameData& loaded) {
    // A number beyond its rule was read as the nearest value the rule allows:
    // one line for each, and the rest of the record is the player's.
    for (const auto& m : notes.mended) engine::Debug::LogWarning("Game Data: the save is damaged; " + m.line);
    if (notes.mendedMore > 0)
        engine::Debug::LogWarning("Game Data: the save is damaged; " + std::to_string(notes.mendedMore) +
                                  " more number(s) beyond their range were read as the nearest value in it");
    if (notes.trailingBytes > 0)
        engine::Debug::LogWarning("Game Data: the save is damaged; " + std::to_string(notes.trailingBytes) +
                                  " byte(s) follow the record and are not read");
    std::vector<std::string> lost;
    try {
        lost = save_recovery::ReplacedParts(file, loaded);
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("Game Data Loading Error = ") + e.what());
    }
    // A mended member (or the list or record that holds it) differs from the
    // file by its mend alone: it has its line already.
    std::erase_if(lost, [&](const std::string& part) {
        return std::any_of(notes.mended.begin(), notes.mended.end(), [&](const auto& m) {
            return m.path == part || (m.path.rfind(part, 0) == 0 && (m.path[part.size()] == '[' ||
                                                                     m.path[part.size()] == '.'));
        });
    });
    if (!lost.empty())
        engine::Debug::LogWarning("Game Data: the save is damaged; " + save_recovery::Describe(lost) +
                                  " could not be used and " + (lost.size() == 1 ? "was" : "were") +
                                  " replaced by defaults");
    if (!lost.empty() || !notes.mended.empty() || notes.trailingBytes > 0) KeepDamagedSave(false, "damaged");
}

// Every subsystem reads Settings and MyGameData without a check; a save
// that lost one (an edited or foreign file whose names say it was there)
// gets a fresh one instead of a crash later.
void SaveLoadController::FillAbsentRecords(::GameData& data) {
    std::shared_ptr<::GameData> made;
    auto fresh = [&] {
        if (!made) made = CreateInitialGameData(false);
        return made;
    };
    if (!data.Settings) {
        engine::Debug::LogWarning("Game Data: the save holds no Settings record; fresh settings are used");
        data.Settings = fresh()->Settings;
    }
    if (!data.Player) {
        engine::Debug::LogWarning("Game Data: the save holds no Player record; a fresh one is used");
        data.Player = fresh()->Player;
    }
    if (!data.MyGameData) {
        engine::Debug::LogWarning("Game Data: the save holds no MyGameData record; fresh progress is used");
        data.MyGameData = fresh()->MyGameData;
    }
}

// ============================================================ save

void SaveLoadController::SaveGameData() {
    _moveLanded = false;  // this save holds every move so far
    _gameData = GlobalVariables::GameData;
    if (!_gameData) {
        // Writing "no record" would only destroy the save on disk.
        engine::Debug::LogWarning("Game Data Saving skipped: no save record is loaded");
        return;
    }
    // The writer encodes a copy (the largest record takes ~2.6 ms to encode):
    // the frame goes on changing the live one. A copy still waiting for the
    // writer is overwritten in place, and the writer hands back the ones it
    // is done with, so that a save copies into vectors of the right size and
    // allocates nothing.
    std::shared_ptr<::GameData> copy;
    {
        std::lock_guard<std::mutex> lk(_snapshotMutex);
        if (_waitingSnapshot) {
            CopyRecord(*_waitingSnapshot, *_gameData);  // its write is queued: it takes this one
            return;
        }
        copy = std::move(_spareSnapshot);
        if (!copy) copy = std::make_shared<::GameData>(kZeroInit);
        CopyRecord(*copy, *_gameData);
        _waitingSnapshot = copy;
    }
    Writer().Submit(SavePath(), [] {
        std::shared_ptr<::GameData> snapshot;
        {
            std::lock_guard<std::mutex> lk(_snapshotMutex);
            snapshot = std::move(_waitingSnapshot);
        }
        auto bytes = RecordCodec<::GameData>::Encode(*snapshot);
        std::lock_guard<std::mutex> lk(_snapshotMutex);
        _spareSnapshot = std::move(snapshot);
        return bytes;
    });
}

namespace {
// `mine` <- a copy of `live` (null for null), in `mine`'s own storage when it has some.
template <class T>
std::shared_ptr<T> CopyNested(std::shared_ptr<T> mine, const std::shared_ptr<T>& live) {
    if (!live) return nullptr;
    if (!mine) return std::make_shared<T>(*live);
    *mine = *live;
    return mine;
}
}  // namespace

// The record and the records it holds, member by member; `to` keeps its own
// nested records (never the live ones), so the writer's copy shares nothing.
void SaveLoadController::CopyRecord(::GameData& to, const ::GameData& live) {
    std::shared_ptr<SettingsData> settings = std::move(to.Settings);
    std::shared_ptr<PlayerData> player = std::move(to.Player);
    std::shared_ptr<::MyGameData> game = std::move(to.MyGameData);
    to = live;
    to.Settings = CopyNested(std::move(settings), live.Settings);
    to.Player = CopyNested(std::move(player), live.Player);
    to.MyGameData = CopyNested(std::move(game), live.MyGameData);
}

void SaveLoadController::WaitForSaves() {
    Writer().Wait();
    HandleSaveOutcomes();
}

engine::BackgroundWriter& SaveLoadController::Writer() {
    static engine::BackgroundWriter writer;
    return writer;
}

void SaveLoadController::HandleSaveOutcomes() {
    for (const engine::BackgroundWriter::Outcome& o : Writer().TakeOutcomes())
        CountSave(o.error.empty() || !o.made ? o.error
                                             : Corvane::SaveLoadManager::SaveWriteError(o.error).what());
}

void SaveLoadController::CountSave(const std::string& reason) {
    if (reason.empty()) {
        ++_savesWritten;
        if (_failedSaves > 0)
            engine::Debug::Log("Game Data saved again after " + std::to_string(_failedSaves) + " failed save(s)");
        _failedSaves = 0;
        return;
    }
    // One line per streak: a full disk fails every save point until space is
    // freed, and the log would fill what little is left.
    if (++_failedSaves == 1)
        engine::Debug::LogError(std::string("Game Data Saving Error = ") + reason +
                                (engine::Storage::IsDiskFull(reason) ? " (the disk is full)" : "") +
                                "; the progress is kept in memory and every save point tries again");
}

// ============================================================ fresh record and reset

std::shared_ptr<GameData> SaveLoadController::CreateInitialGameData(bool isReset) {
    const SettingsData* s = GlobalVariables::GameData ? GlobalVariables::GameData->Settings.get() : nullptr;
    if (isReset && s) {
        return std::make_shared<::GameData>(s->FreeCameraCameraMoveFactorDefault, s->FreeCameraMoveFactorDefault,
                                            s->FreeCameraPositionOffsetDefault, s->FreeCameraAnglesDefault,
                                            s->FreeCameraSpeedDefault, s->TargetCameraPosOffsetDefault,
                                            s->TargetCameraLookOffsetDefault, s->TargetCameraFollowSpeedDefault,
                                            s->TargetCameraLookSpeedDefault);
    }
    // First launch (or a reset without any loaded settings): the scene's camera values.
    const CameraParentController rigDefaults;
    const CameraFollow followDefaults;
    const SimpleFollow runningDefaults;
    const CameraParentController& rig = FreeCameraParentController ? *FreeCameraParentController : rigDefaults;
    const CameraFollow& follow = FreeCameraCameraFollow ? *FreeCameraCameraFollow : followDefaults;
    const SimpleFollow& running = TargetCameraRunningState ? *TargetCameraRunningState : runningDefaults;
    auto v3 = [](engine::Vec3 v) { return Vector3DataType{v.x, v.y, v.z}; };
    return std::make_shared<::GameData>(rig.CameraMoveFactor, rig.MoveFactor(), v3(follow.PositionOffset),
                                        v3(follow.Angles), follow.Speed, v3(running.PosOffset()),
                                        v3(running.LookOffset()), running.followSpeed, running.lookSpeed);
}

void SaveLoadController::ResetAllProgress() {
    _gameData = CreateInitialGameData(true);
    GlobalVariables::GameData = _gameData;
    SaveGameData();
    engine::PlayerPrefs::DeleteAll();
}
