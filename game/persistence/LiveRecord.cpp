/*
 * Hands out single members of the live save record, holding each number to its rule on the way out
 * and leaving the record itself as stored. The numeric readers all end in Read, which looks up the
 * rule by record and member name and swaps in the held value where the stored one lies outside.
 * The record is fetched again on each call, so a replaced one is seen at the next read. The only
 * state kept here is the memory of logged values.
 */
#include "persistence/LiveRecord.h"

#include <map>
#include <string>
#include <utility>

#include "engine/storage/log.h"
#include "persistence/GlobalVariables.h"

namespace live_record {

using record_rules::Rule;

::GameData* Game() { return GlobalVariables::GameData.get(); }

::MyGameData* Data() {
    ::GameData* game = Game();
    // A loaded record may still lack this part, since a stored null reads as an absent pointer.
    return game ? game->MyGameData.get() : nullptr;
}

::SettingsData* Settings() {
    ::GameData* game = Game();
    return game ? game->Settings.get() : nullptr;
}

int Hold(const Rule& rule, double v) { return rule.HoldInt(v); }
// The sum is made in double, so the largest int plus one becomes 2147483648 and is then held,
// where int arithmetic would overflow.
int StepUp(const Rule& rule, int v) { return rule.HoldInt(static_cast<double>(v) + 1); }

namespace {

// The value last logged of each member: a slider or a tester's `set` may leave
// a value outside its rule, and the board reads it every frame.
std::map<std::string, double>& Logged() {
    static std::map<std::string, double> logged;
    return logged;
}

void LogHeld(const char* member, const Rule& rule, double stored, double held) {
    auto [it, fresh] = Logged().try_emplace(member, stored);
    // NaN differs even from itself, so the second test is what stops a stored NaN from being
    // logged on every read. Only the latest value is remembered: -1, then -2, then -1 again gives
    // three lines.
    if (!fresh && (it->second == stored || (it->second != it->second && stored != stored))) return;
    it->second = stored;
    auto text = [](double v) {
        if (v != v) return std::string("NaN");
        std::string s = std::to_string(v);
        // to_string writes six decimals: 0.600000 is cut to 0.6, and 50.000000 to "50.", which
        // then loses its point.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    engine::Debug::LogWarning(std::string(member) + " " + text(stored) + " is outside " + text(rule.lo) + ".." +
                              text(rule.hi) + "; read as " + text(held));
}

// The compiler cannot check that the field and the two names belong together; a wrong name would
// apply another member's rule.
template <class Record, class T>
T Read(const Record* rec, T Record::*field, const char* record, const char* member) {
    const Rule& rule = record_rules::Of(record, member);
    if (!rec) return static_cast<T>(rule.fresh);
    const double stored = static_cast<double>(rec->*field);
    if (rule.Holds(stored)) return rec->*field;
    const double held = rule.Hold(stored);
    LogHeld(member, rule, stored, held);
    return static_cast<T>(held);
}

template <class T>
T Mine(T MyGameData::*field, const char* member) {
    return Read(Data(), field, "MyGameData", member);
}

template <class T>
T Setting(T SettingsData::*field, const char* member) {
    return Read(Settings(), field, "SettingsData", member);
}

}  // namespace

int CurrentMoney() { return Mine(&::MyGameData::CurrentMoney, "CurrentMoney"); }
int StartGameMoney() { return Mine(&::MyGameData::StartGameMoney, "StartGameMoney"); }
int CurrentTargetIndex() { return Mine(&::MyGameData::CurrentTargetIndex, "CurrentTargetIndex"); }
int MinCoinValue() { return Mine(&::MyGameData::MinCoinValueData, "MinCoinValueData"); }
int MaxCoinValue() { return Mine(&::MyGameData::MaxCoinValueData, "MaxCoinValueData"); }
int MinMergeAmount() { return Mine(&::MyGameData::MinMergeAmount, "MinMergeAmount"); }
int MinSellAmount() { return Mine(&::MyGameData::MinSellAmount, "MinSellAmount"); }
float MaxCoinValuePossibility() { return Mine(&::MyGameData::MaxCoinValuePossibility, "MaxCoinValuePossibility"); }
float JokerBuyPrice() { return Mine(&::MyGameData::JokerBuyPrice, "JokerBuyPrice"); }
float CoinMoveSpeed() { return Mine(&::MyGameData::CoinMoveSpeed, "CoinMoveSpeed"); }
float CoinMoveDelay() { return Mine(&::MyGameData::CoinMoveDelay, "CoinMoveDelay"); }

// A switch has no range to hold, so it bypasses Read; without a record the tutorial counts as not
// done.
bool DoneTutorial() {
    const ::MyGameData* d = Data();
    return d && d->DoneTutorial;
}

int LevelNumber() { return Read(Game(), &::GameData::LevelNumber, "GameData", "LevelNumber"); }
float CameraMoveMin() { return Setting(&::SettingsData::CameraMoveMin, "CameraMoveMin"); }
float CameraMoveMax() { return Setting(&::SettingsData::CameraMoveMax, "CameraMoveMax"); }

bool VibrationOn() {
    const ::SettingsData* s = Settings();
    return s && s->Vibration;
}

bool SoundsOn() {
    const ::SettingsData* s = Settings();
    return s && s->Sounds;
}

// Changes the record in memory only; nothing here writes the file.
void SetVibration(bool on) {
    if (::SettingsData* s = Settings()) s->Vibration = on;
}

void SetSounds(bool on) {
    if (::SettingsData* s = Settings()) s->Sounds = on;
}

void ForgetLoggedValues() { Logged().clear(); }

}  // namespace live_record
