/*
 * Turns the game's state into analytics texts and hands each to the event service through Send.
 * Setters change the counters first and the event methods only read them, so a caller must update
 * a counter before raising its event. Level, money and goal counts are not kept here: they are
 * fetched from the live record and the money and target managers when the text is built, so an
 * event reports the state at the moment of the call.
 */
#include "services/EventController.h"
#include "engine/core/math.h"

#include <charconv>
#include <cmath>

#include "engine/loop/time.h"
#include "engine/services/services.h"
#include "engine/storage/prefs.h"
#include "goals/MoneyManager.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"
#include "persistence/LiveRecord.h"
#include "engine/core/float_text.h"

using engine::PlayerPrefs;

namespace {
constexpr float kFakeLevelStep = 30.0f;  // seconds of game time per play-time step
}

void EventController::Awake() { Instance = this; }

void EventController::OnDestroy() {
    // A newer component may have replaced this one in Awake; clearing without the check would
    // unpublish the newer one.
    if (Instance == this) Instance = nullptr;
}

// An event raised before this has run would carry the fields' initial zeros instead of the stored
// counts.
void EventController::Start() {
    _hammerBoosterCount = PlayerPrefs::GetInt("HammerCount", 0);
    _plusOneBoosterCount = PlayerPrefs::GetInt("PlusOneCount", 0);
    _mergeCount = PlayerPrefs::GetInt("MergeCount", 0);
    _reset = PlayerPrefs::GetInt("ResetCount", 0);
    _fakeLevel = PlayerPrefs::GetInt("FakeLevel", 0);
}

void EventController::Update() {
    _fakeLevelTimer += engine::Time::deltaTime();
    // A step can take slightly over 30 s: a timer at 29.9 plus a 0.3 s frame reaches 30.2, counts
    // one step and restarts from 0.
    if (_fakeLevelTimer >= kFakeLevelStep) {
        _fakeLevelTimer = 0;  // the remainder is dropped on purpose
        _fakeLevel = engine::SatAdd(_fakeLevel, 1);
        PlayerPrefs::SetInt("FakeLevel", _fakeLevel);
    }
}

// Must run before BoosterBuyEvent, which reads the name and counts set here. The name is not
// stored, so it is empty after a restart until the first call.
void EventController::SetBoosterBuyData(int type) {
    if (type == 0) {
        _boosterName = "Hammer";
        _hammerBoosterCount = engine::SatAdd(_hammerBoosterCount, 1);
        PlayerPrefs::SetInt("HammerCount", _hammerBoosterCount);
    } else {
        _boosterName = "PlusOne";
        _plusOneBoosterCount = engine::SatAdd(_plusOneBoosterCount, 1);
        PlayerPrefs::SetInt("PlusOneCount", _plusOneBoosterCount);
    }
}

void EventController::IncreaseResetCount() {
    _reset = engine::SatAdd(_reset, 1);
    PlayerPrefs::SetInt("ResetCount", _reset);
}

int EventController::FindTargetCoinCount() const {
    return TargetManager::Instance ? static_cast<int>(TargetManager::Instance->targetCoins.size()) : 0;
}

int EventController::FindCompletedTargetCoin() const {
    if (!TargetManager::Instance) return 0;
    int n = 0;
    // Null entries are skipped here but still counted by FindTargetCoinCount: amounts 0 and 5 plus
    // a null entry give 1 completed out of 3.
    for (const TargetCoin* t : TargetManager::Instance->targetCoins)
        if (t && t->_mergeAmount <= 0) ++n;
    return n;
}

// ---- text pieces ----

std::string EventController::FloatText(float v) {
    // NaN and the infinities are answered first, so only finite values reach the conversion and
    // the exponent rewrite below.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    std::string s = engine::ShortestFloatText(v);
    // Exponents read "1E+07" rather than "1e+07".
    const auto e = s.find('e');
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e);
        std::string exp = s.substr(e + 1);
        char sign = '+';
        // Splits off the sign so the digits alone are padded to two: "1e-5" gives sign '-' and
        // "5", then "05", and ends as "1E-05". Without a sign, '+' is used.
        if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
            sign = exp[0];
            exp = exp.substr(1);
        }
        while (exp.size() < 2) exp = "0" + exp;
        s = mant + "E" + sign + exp;
    }
    return s;
}

std::string EventController::GetFakeLevel() const { return "FakeLevel= " + std::to_string(_fakeLevel) + ";"; }

std::string EventController::GetLevel() const {
    return "Level=" + std::to_string(engine::SatAdd(live_record::CurrentTargetIndex(), 1)) + ";";
}

std::string EventController::GetMoney() const {
    const float money = MoneyManager::Instance ? MoneyManager::Instance->_money : 0.0f;
    return "Money=" + FloatText(money) + ";";
}

std::string EventController::GetTargetCoinCount() const {
    return "TargetCoinCount=" + std::to_string(FindTargetCoinCount()) + ";";
}

std::string EventController::GetCompletedTargetCoinCount() const {
    return "CompletedTargetCoinCount=" + std::to_string(FindCompletedTargetCoin()) + ";";
}

std::string EventController::CommonTail() const {
    return GetFakeLevel() + GetLevel() + GetMoney() + GetTargetCoinCount() + GetCompletedTargetCoinCount();
}

// ---- events ----

void EventController::Send(const char* name, const std::string& text) {
    engine::Services::Events().CustomEvent(name, text);
}

void EventController::LevelStartEvent() { Send("LevelStarted", CommonTail()); }
void EventController::LevelCompleteEvent() { Send("LevelCompleted", CommonTail()); }
void EventController::TargetCoinCompletedEvent() { Send("CompletedTargetCoin", CommonTail()); }

void EventController::StackCoinCountEvent() {
    Send("StackCoin", "StackCoinCount=" + std::to_string(_stackCoinAmount) + ";" + CommonTail());
}

void EventController::MergeEvent() {
    Send("Merge", "MergeCount=" + std::to_string(_mergeCount) + ";" + CommonTail());
}

void EventController::LevelResetEvent() {
    Send("LevelReset", "ResetCount=" + std::to_string(_reset) + ";" + CommonTail());
}

void EventController::UndoEvent() {
    // Stage is the raw target index while the tail's Level is one higher: index 4 sends "Stage=4;"
    // and "Level=5;".
    Send("Undo", "Stage=" + std::to_string(live_record::CurrentTargetIndex()) + ";" + CommonTail());
}

void EventController::BoosterBuyEvent() {
    Send("BoosterBuy", "Type=" + _boosterName + ";HammerCount=" + std::to_string(_hammerBoosterCount) +
                           ";PlusOneCount=" + std::to_string(_plusOneBoosterCount) + ";" + CommonTail());
}
