// SaveLoadController: loads the save record before the game scene's first
// frames, creates and writes a fresh one on first launch, saves at pause and
// quit, and resets all progress on request.
//
// The live record is GlobalVariables::GameData (the same object as
// _gameData); every subsystem changes it in place. The file is
// "GameData.corv" in the persistent data folder.
//
// Nothing the player had is dropped without a copy and a line in the log:
// - an existing save that cannot be read is kept as "GameData.corv.bad" before
//   the fresh record is written over it;
// - a save that loads but loses part of its values on the way (a damaged
//   member name, a member the migration refilled, a record made fresh) is
//   copied to "GameData.corv.bad" and the lost members are named;
// - a number beyond its member's rule (RecordRules.h) is read as the nearest
//   value the rule allows, and bytes after the record are not read: the rest
//   loads, the file is copied to "GameData.corv.bad", one line names each;
// - older copies move down to ".bad.1" and ".bad.2"; the oldest is dropped;
// - temp files that a killed save left beside the file are removed at load.
// A save that cannot be written (a full disk) leaves the previous file intact;
// the first failure of a streak is logged ("Game Data Saving Error = " +
// reason), the record in memory stays the live one (a reload of the game scene
// keeps it instead of reading the older file) and every save point tries again.
//
// Besides those save points, every move the player makes is kept as soon as it
// has landed: the code of a stack, a refill, a merge, a goal's count, a booster
// and a shuffle (and whatever else changes the record for good, such as an
// undo) calls MoveLanded(); the record is saved once at the end of that frame
// (LateUpdate), however many moves landed in it. A kill, a crash or a power cut
// then loses at most the moves of the last moments, never a whole session.
//
// A save does not make the frame wait for the disk: a copy of the record is
// taken in the frame, and encoded and written (temp file, fsync, rename,
// folder fsync) by one
// process-wide engine::BackgroundWriter; a newer record replaces one still
// waiting, so the latest save is the one on disk. The outcome of each write
// comes back to the frame thread (Update, WaitForSaves), where it is logged
// and counted. Pause and quit wait for the write (the app may be suspended or
// ended next), as do a load, which reads the file, and the `save` command.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/storage/background_writer.h"
#include "persistence/DataManager.h"
#include "persistence/GameData.h"

class CameraParentController;
class CameraFollow;
class SimpleFollow;

class SaveLoadController : public engine::Component {
public:
    /// Loads before every other first-frame hook that reads the record.
    static constexpr int kExecutionOrder = -900;
    static constexpr const char* kFileName = "GameData";

    static inline SaveLoadController* Instance = nullptr;
    DataManagerFacadeAdapter Facade;
    /// The record last loaded, created or saved.
    std::shared_ptr<::GameData> _gameData;
    /// Scene references a first-launch record copies its camera values from: the
    /// free camera's rig and follow component and the target camera's running-state
    /// behaviour asset. One that is unset gives its class's defaults.
    CameraParentController* FreeCameraParentController = nullptr;
    CameraFollow* FreeCameraCameraFollow = nullptr;
    SimpleFollow* TargetCameraRunningState = nullptr;
    /// Saves that failed since the last one that reached the disk. Class-level:
    /// it outlives the controller across reloads of the game scene, which keep
    /// the record in memory while it is above 0. Reset by ResetGameStatics.
    static inline int _failedSaves = 0;
    /// Saves that reached the disk in this process (the soak bench reports it).
    static inline long _savesWritten = 0;
    /// A move landed in this frame and the record has not been saved since.
    static inline bool _moveLanded = false;

    /// Keeps the first live controller: a later one deactivates and destroys itself.
    void Awake() override;
    /// _gameData <- LoadGameData(); GlobalVariables::GameData <- the same record.
    void Start() override;
    /// The outcomes of the saves written since the last frame: logged and counted.
    void Update() override;
    /// The save asked for by MoveLanded in this frame.
    void LateUpdate() override;
    /// Pausing saves and waits for the write; resuming does nothing.
    void OnApplicationPause(bool paused) override;
    /// Saves and waits for the write.
    void OnApplicationQuit() override;
    void OnDestroy() override;

    /// Loads and migrates the save; on any failure logs "Game Data Loading Error = "
    /// + the reason and, when nothing was loaded, writes a fresh record at once.
    /// Keeps a copy of a file that could not be used whole (see above).
    std::shared_ptr<::GameData> LoadGameData();
    /// _gameData <- GlobalVariables::GameData, copied and handed to the writer
    /// (which replaces a record still waiting, encodes and writes it); returns
    /// before the encoding and the disk work.
    void SaveGameData();
    /// The save point of a landed move: the record is saved at the end of this
    /// frame (one save for every move of the frame), handed to the writer as
    /// SaveGameData does. Without a live controller it does nothing.
    static void MoveLanded();
    /// Whether a move's save is waiting for the end of the frame.
    static bool MoveSavePending() { return _moveLanded; }
    /// Blocks until every save asked for has been written or has failed, then
    /// logs and counts the outcomes. Works without a controller.
    static void WaitForSaves();
    /// A fresh record with the camera defaults of the current settings; saved;
    /// then every preference key is deleted.
    void ResetAllProgress();

    /// "<data folder>/GameData.corv" and its kept unreadable copy.
    static std::string SavePath();
    static std::string BadSavePath();

private:
    /// The one writer of the save file, shared by every controller of the process.
    static engine::BackgroundWriter& Writer();
    /// Logs and counts the outcomes the writer has finished.
    static void HandleSaveOutcomes();
    /// One save's outcome: `reason` is empty when it reached the disk.
    static void CountSave(const std::string& reason);
    /// `to` <- a copy of the record and of every record it holds, for the
    /// writer to encode while the frame changes the live one.
    static void CopyRecord(::GameData& to, const ::GameData& live);
    /// The copy a queued write will encode (null once the writer took it),
    /// and one the writer is done with, for the next save to copy into.
    static inline std::mutex _snapshotMutex;
    static inline std::shared_ptr<::GameData> _waitingSnapshot, _spareSnapshot;
    std::shared_ptr<::GameData> CreateInitialGameData(bool isReset);
    void FillAbsentRecords(::GameData& data);
    /// Copies the save aside (rotating older copies) and logs why.
    static void KeepDamagedSave(bool move, const std::string& why);
    /// Logs and keeps one copy when the load mended a number, found bytes after
    /// the record, or lost any stored value: one line for each mended number, one
    /// for the bytes after it, one for the values replaced by defaults.
    static void KeepWhenDamaged(const std::vector<std::uint8_t>& file, const save_codec::DecodeNotes& notes,
                                const ::GameData& loaded);
};
