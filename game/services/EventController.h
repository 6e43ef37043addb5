// EventController: builds the game's seven analytics events and keeps the
// counters they carry in the preference store.
//
// Every game event is one custom event to the event service: a name and one
// text value made of key=value; pieces. The names, key spellings, spaces and
// order are a wire format and must not change. Each text is the event's head
// followed by the common tail
//   "FakeLevel= N;Level=N;Money=N;TargetCoinCount=N;CompletedTargetCoinCount=N;"
// (note the space after "FakeLevel=").
//
// Counters: loaded from the preference store before the first frame (this
// component starts before the board, whose start raises the level-start
// event) and written back at each change.
//
// Sections: counters · setters · events · text pieces.
#pragma once

#include <string>

#include "engine/scene/component.h"

class EventController : public engine::Component {
public:
    /// Runs its first-frame hook before the board's, which raises "LevelStarted".
    static constexpr int kExecutionOrder = -500;
    /// Published at creation, cleared when destroyed.
    static inline EventController* Instance = nullptr;

    // ---- counters ----
    int _fakeLevel = 0;               // "FakeLevel": +1 every 30 s of game time
    int _mergeCount = 0;              // "MergeCount" (read only): cells of the last merge press
    int _stackCoinAmount = 0;         // coins moved by the last stack
    int _reset = 0;                   // "ResetCount": level resets so far
    std::string _boosterName;         // "Hammer" or "PlusOne", the joker last applied
    int _hammerBoosterCount = 0;      // "HammerCount"
    int _plusOneBoosterCount = 0;     // "PlusOneCount"
    float _fakeLevelTimer = 0;        // seconds toward the next _fakeLevel step (not saved)

    void Awake() override;
    void Start() override;
    /// The play-time counter: scaled time, at most one step per frame.
    void Update() override;
    void OnDestroy() override;

    // ---- setters ----
    void SetMergeData(int mergeAmount) { _mergeCount = mergeAmount; }
    void SetStackCoinCount(int stackCoinAmount) { _stackCoinAmount = stackCoinAmount; }
    /// 0: the hammer; anything else: the plus-one. Counts the use and stores the count.
    void SetBoosterBuyData(int type);
    void IncreaseResetCount();
    /// Entries of the goal bar.
    int FindTargetCoinCount() const;
    /// Goal-bar entries whose remaining amount is 0 or less.
    int FindCompletedTargetCoin() const;

    // ---- events ----
    void LevelStartEvent();
    void LevelCompleteEvent();
    void TargetCoinCompletedEvent();
    void StackCoinCountEvent();
    void MergeEvent();
    void LevelResetEvent();
    void BoosterBuyEvent();
    /// "Undo": the stage (target index) and the common tail, which holds the level.
    void UndoEvent();

    // ---- text pieces ----
    std::string GetFakeLevel() const;
    std::string GetLevel() const;
    std::string GetMoney() const;
    std::string GetTargetCoinCount() const;
    std::string GetCompletedTargetCoinCount() const;
    /// The five tail pieces in order.
    std::string CommonTail() const;

    /// Default float-to-text conversion: shortest text that reads back as the same
    /// float ("150", "12.5", "1E+07" style exponents for very large values).
    static std::string FloatText(float v);

private:
    void Send(const char* name, const std::string& text);
};
