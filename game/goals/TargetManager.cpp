// TargetManager: target sets, goal bar, completion and the two goal-bar animations.
#include "goals/TargetManager.h"
#include "engine/core/math.h"

#include <algorithm>
#include <string>

#include "board/CoinInputManager.h"
#include "board/MyObjectPool.h"
#include "board/UndoManager.h"
#include "engine/loop/random.h"
#include "engine/resources/resources.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "persistence/LiveRecord.h"
#include "goals/MoneyManager.h"
#include "goals/TargetCoin.h"
#include "levels/LevelManager.h"
#include "levels/LevelResource.h"
#include "persistence/MyGameData.h"
#include "persistence/SaveCodec.h"
#include "services/EventController.h"
#include "services/SoundBank.h"
#include "services/SoundController.h"
#include "ui/UIManager.h"

namespace tw = engine::tween;

namespace {

/// The set played when neither the level nor the save holds any (damaged data).
TargetHolder FallbackFirstSet() {
    TargetHolder h;
    // The last target, value 4, is also what the first generated set would be built around: 2, 3,
    // 4, 5 and 6.
    h.Targets = {{2, 10}, {3, 8}, {4, 5}};
    h.LevelCoinMinValue = 1;
    h.LevelCoinMaxValue = 4;
    return h;
}

void SetActive(engine::Object* obj, bool on) {
    if (obj) obj->SetActive(on);
}

void SetScale(engine::Object* obj, float s) {
    if (obj) obj->transform()->SetLocalScale({s, s, s});
}

}  // namespace

void TargetManager::Awake() { Instance = this; }

void TargetManager::OnDestroy() {
    // A manager that has registered itself in the meantime keeps its place; only the registered
    // one clears the pointer.
    if (Instance == this) Instance = nullptr;
}

// ---- sets ----

std::vector<TargetHolder> TargetManager::ParseTargetHolders(const nlohmann::json& sets, const std::string& source) {
    // Keeps every set that can be played, so one bad set costs only itself. Skipped sets leave no
    // gap: if the second of three is bad, the third takes index 1.
    std::vector<TargetHolder> out;
    if (!sets.is_array()) {
        engine::Debug::LogWarning(source + ": \"TargetHolders\" is not a list; no authored target sets");
        return out;
    }
    for (size_t i = 0; i < sets.size(); ++i) {
        const auto& s = sets[i];
        // find is used only on an object. For any other JSON kind the end iterator stands in, and
        // the test below stops at is_object before it looks at the iterator.
        auto targets = s.is_object() ? s.find("Targets") : s.end();
        if (!s.is_object() || targets == s.end() || !targets->is_array() || targets->empty()) {
            engine::Debug::LogWarning(source + ": target set " + std::to_string(i) +
                                      " has no \"Targets\" list; skipped");
            continue;
        }
        TargetHolder h = s.get<TargetHolder>();
        if (h.Targets.size() != targets->size())
            engine::Debug::LogWarning(source + ": target set " + std::to_string(i) +
                                      " has targets that are not {CoinValue, CoinAmount}; they are skipped");
        // A set left without targets is dropped: it would give an empty goal bar, where no
        // count-down can end and so nothing would ever complete the stage.
        if (!h.Targets.empty()) out.push_back(std::move(h));
    }
    return out;
}

// Any missing link on the way to the list (level, resource or key) gives an empty result, which
// SetDataTarget takes as "keep the sets already in TargetHolders".
std::vector<TargetHolder> TargetManager::AuthoredTargetsOfCurrentLevel() {
    if (!LevelManager::Instance || !LevelManager::Instance->Level) return {};
    auto* res = LevelManager::Instance->Level->GetComponent<LevelResource>();
    if (!res) return {};
    auto it = res->Data.find("TargetHolders");
    if (it == res->Data.end()) return {};
    return ParseTargetHolders(*it, res->Path.empty() ? std::string("level resource") : res->Path);
}

void TargetManager::SetDataTarget() {
    MyGameData* data = live_record::Data();
    if (!data) return;
    // A saved list wins over the authored one, because CurrentTargetIndex counts positions in it.
    // Once it exists, changes to the level's authored sets no longer reach this save.
    if (!data->TargetHoldersData.empty()) {
        TargetHolders.clear();
        for (const TargetHolder& h : data->TargetHoldersData) TargetHolders.push_back(h);
        return;
    }
    // First play: the level's authored sets (or, in a scene without a level, the sets
    // the scene gave this component) become the saved list.
    std::vector<TargetHolder> authored = AuthoredTargetsOfCurrentLevel();
    if (!authored.empty()) TargetHolders = std::move(authored);
    if (TargetHolders.empty()) {
        engine::Debug::LogWarning("TargetManager: no authored target sets; playing the built-in first set");
        TargetHolders.push_back(FallbackFirstSet());
    }
    for (const TargetHolder& h : TargetHolders) data->TargetHoldersData.push_back(h);
}

// Needs SetDataTarget first, since it indexes TargetHolders. The order inside matters too: the set
// is chosen before its coin range is read, and the old entries leave before CreateTargets appends
// the new ones to targetCoins.
void TargetManager::SetTarget() {
    MyGameData* data = live_record::Data();
    if (!data) return;
    // 0 or more (its rule): a negative index reads as set 0 and is written back so.
    const int i = data->CurrentTargetIndex = live_record::CurrentTargetIndex();
    // With five sets, index 4 plays the last one and index 5 generates a new one. The size is cast
    // to int before the subtraction, so an empty list gives -1 instead of a huge unsigned number.
    if (i > static_cast<int>(TargetHolders.size()) - 1)
        CreateRandomTargets();
    else
        _currentTargetHolder = TargetHolders[static_cast<size_t>(i)];
    SetMinMaxCoinValue();
    ClearPreviousTargets();
    CreateTargets();
    if (EventController::Instance) EventController::Instance->LevelStartEvent();
}

// Builds a set around b, the value of the last target of the set before. With five sets and index
// 5, base is 4; if that set ends on value 6, the new targets are 4, 5, 6, 7 and 8 with coin range
// 2 to 6. The next set then starts from 8, so the values climb by 2 with each generated set.
void TargetManager::CreateRandomTargets() {
    MyGameData* data = live_record::Data();
    if (!data) return;
    const int index = live_record::CurrentTargetIndex();
    const int count = static_cast<int>(TargetHolders.size());
    // The set before the current index is the base. A save whose index lies further past
    // the list than the one set being generated now (edited or damaged) has no such
    // set: the last set there is stands in for it.
    int base = index - 1;
    if (base > count - 1) {
        engine::Debug::LogWarning("TargetManager: target index " + std::to_string(index) + " is past the " +
                                  std::to_string(count) + " saved target sets; generating from the last one");
        base = count - 1;
    }
    // The base's last target gives b; a set without targets (damaged save) is skipped.
    while (base >= 0 && TargetHolders[static_cast<size_t>(base)].Targets.empty()) --base;
    if (base < 0) {
        engine::Debug::LogWarning("TargetManager: no target set to generate from; playing the built-in first set");
        TargetHolder h = FallbackFirstSet();
        TargetHolders.push_back(h);
        data->TargetHoldersData.push_back(h);
        _currentTargetHolder = h;
        return;
    }
    // The loop above stopped at a set that has targets, so back() is valid here.
    const int b = TargetHolders[static_cast<size_t>(base)].Targets.back().CoinValue;

    TargetHolder h;
    using engine::SatAdd;
    h.Targets.push_back({SatAdd(b, -2), engine::Random::Range(10, 15)});
    h.Targets.push_back({SatAdd(b, -1), engine::Random::Range(10, 15)});
    h.Targets.push_back({b, engine::Random::Range(10, 15)});
    // The two values above b ask for fewer coins, because b is the top of the new coin range and
    // these have to be reached by merging.
    h.Targets.push_back({SatAdd(b, 1), engine::Random::Range(4, 7)});
    h.Targets.push_back({SatAdd(b, 2), engine::Random::Range(4, 7)});
    h.LevelCoinMinValue = SatAdd(b, -4);
    h.LevelCoinMaxValue = b;
    TargetHolders.push_back(h);
    // The saved list stops growing at the save reader's cap (thousands of stages),
    // so that the save stays readable; later sets are generated from the last one kept.
    if (data->TargetHoldersData.size() < save_codec::kMaxEntries) data->TargetHoldersData.push_back(h);
    // With a consistent save the new set sits at the current index; past the list it is
    // the last one.
    _currentTargetHolder = index < static_cast<int>(TargetHolders.size()) ? TargetHolders[static_cast<size_t>(index)]
                                                                         : TargetHolders.back();
}

void TargetManager::SetMinMaxCoinValue() {
    MyGameData* data = live_record::Data();
    // A maximum of 0 means that no range is set; NextTarget writes it so that the next set brings
    // its own. On a reload in mid-stage the saved range is kept, even if it has moved up since the
    // stage began.
    if (!data || live_record::MaxCoinValue() != 0) return;  // a range already set stays
    data->MaxCoinValueData = _currentTargetHolder.LevelCoinMaxValue;
    data->MinCoinValueData = _currentTargetHolder.LevelCoinMinValue;
}

// ---- goal bar ----

void TargetManager::ClearPreviousTargets() {
    // The count is taken once, as every pass removes the front entry. Null and destroyed entries
    // are not touched but still leave the list.
    const size_t n = targetCoins.size();
    for (size_t k = 0; k < n; ++k) {
        TargetCoin* entry = targetCoins.front();
        if (entry && !entry->IsDestroyed()) {
            entry->CheckMarkSetActivity(false);
            // A count-down left running would go on writing to the pooled entry, and its
            // completion would run the stage check against the next set.
            entry->KillCountDown();
            if (MyObjectPool::Instance)
                MyObjectPool::Instance->SendObjectToPool(entry->gameObject(), TargetCoin::kPoolName);
            else
                entry->gameObject()->SetActive(false);
        }
        targetCoins.erase(targetCoins.begin());
    }
}

void TargetManager::CreateTargets() {
    if (!MyObjectPool::Instance) return;
    MyGameData* data = live_record::Data();
    // A named list, because the reference below needs an object that lives until the function ends
    // when there is no record.
    const std::vector<int> noAmounts;
    const std::vector<int>& amounts = data ? data->TargetCoinAmounts : noAmounts;
    const auto& targets = _currentTargetHolder.Targets;
    const int n = static_cast<int>(targets.size());
    // A saved list that does not match the set (edited save, changed set): its extra
    // amounts are ignored and targets without one start at their full amount.
    if (!amounts.empty() && static_cast<int>(amounts.size()) != n)
        engine::Debug::LogWarning("TargetManager: " + std::to_string(amounts.size()) +
                                  " saved target amounts for a set of " + std::to_string(n) +
                                  " targets; extra amounts are ignored, missing ones start full");

    for (int i = 0; i < n; ++i) {
        engine::Object* obj = MyObjectPool::Instance->GetObjectFromPool(TargetCoin::kPoolName);
        TargetCoin* entry = obj ? obj->GetComponent<TargetCoin>() : nullptr;
        if (!entry) {
            engine::Debug::LogError("TargetManager: the pool has no \"targetCoin\" entries");
            break;
        }
        const TargetValues& t = targets[static_cast<size_t>(i)];
        int amount = t.CoinAmount;
        if (!amounts.empty() && i < static_cast<int>(amounts.size())) {
            amount = amounts[static_cast<size_t>(i)];
            if (amount < 0 || amount > t.CoinAmount) {
                engine::Debug::LogWarning("TargetManager: saved target amount " + std::to_string(amount) +
                                          " is outside 0.." + std::to_string(t.CoinAmount) + "; clamped");
                // For the set 10, 8, 5 with saved amounts 0 and 12, the entries start at 0
                // (already ticked), 8 (clamped) and 5 (none saved). The inner max keeps the upper
                // bound from falling below 0, which std::clamp does not allow.
                amount = std::clamp(amount, 0, std::max(0, t.CoinAmount));
            }
        }
        entry->SetMyValues(t.CoinValue, amount);
        if (_targetCoinsParent) obj->transform()->SetParent(_targetCoinsParent->transform(), true);
        // Centres the row. With three entries 17 apart, at 0, 17 and 34, the auxiliary parent goes
        // to 17. The entries then join it keeping their places, which makes them -17, 0 and 17
        // relative to it, and moving it back to 0 puts the middle of the row there.
        if (i == n - 1 && _testParent) _testParent->SetLocalPosition({_posXMultiply * i * 0.5f, 0, 0});
        obj->transform()->SetLocalPosition({_posXMultiply * i, 0, 0});
        obj->transform()->SetLocalScale({0.1666667f, 0.1666667f, 0.1666667f});
        // Appending in the order of Targets is what lets the saved amounts be matched to targets
        // by index alone.
        targetCoins.push_back(entry);
    }
    if (_testParent) {
        for (TargetCoin* entry : targetCoins) {
            entry->transform()->SetParent(_testParent, true);
            entry->transform()->SetLocalRotation(engine::QuatIdentity());
        }
        _testParent->SetLocalPosition({0, 0, 0});
    }
}

// ---- counting and completion ----

void TargetManager::TargetCoinsChangeValue(int coinValue, int mergeAmount, Coin* /*coin*/) {
    // The loop runs over a copy, so a change to targetCoins during the calls cannot break it.
    // mergeAmount is passed on as it came, since DecreaseAmount adds the missing 1 itself: 9
    // counts ten coins.
    std::vector<TargetCoin*> entries = targetCoins;
    for (TargetCoin* entry : entries)
        if (entry && entry->_myValue == coinValue) entry->DecreaseAmount(mergeAmount);
}

// Tests the shown amounts, so an entry still counting down holds the stage open. The end of its
// own count-down calls this again.
void TargetManager::CheckTargetComplete() {
    for (TargetCoin* entry : targetCoins)
        if (entry && entry->_mergeAmount > 0) return;
    SetActive(_completeBG, true);
    // Raised here and not first in NextTarget, so the board is already closed during the half
    // second before the pop-up.
    IsNextTargetAnimation = true;
    UndoManager::StageClosed();  // the stage is closed: no undo across it
    tw::DelayedCall(0.5f, [this] { NextTarget(); }, true, gameObject());
}

void TargetManager::NextTarget() {
    // A second run would step the index twice and skip a set.
    if (_isNexTarget) return;
    _isNexTarget = true;
    SoundController::Play(sound_bank::kFanfare, 0.8f);
    if (EventController::Instance) EventController::Instance->LevelCompleteEvent();
    if (CoinInputManager::Instance) CoinInputManager::Instance->_ignoreRaycast = true;
    if (MyGameData* data = live_record::Data()) {
        // The record moves on before the pop-up opens, so a save written while it is showing
        // already points at the next set.
        data->CurrentTargetIndex =
            live_record::StepUp(live_record::kCurrentTargetIndex, live_record::CurrentTargetIndex());
        // With no saved amounts, CreateTargets starts the next set at its full amounts.
        data->TargetCoinAmounts.clear();
        data->MaxCoinValueData = 0;
        data->MinCoinValueData = 0;
    }
    SetActive(_nextTargetButton, false);
    SetActive(_completeBG, true);
    IsNextTargetAnimation = true;

    SetScale(_cashSet, 0);
    if (!_popUp) return;
    SetScale(_popUp, 0);
    _popUp->SetActive(true);
    // The steps are chained: the pop-up grows for 0.4 s, then the spiral and the cash grow, and
    // the button starts to appear when the spiral is full size, about 1.4 s after the start.
    tw::DOScale(_popUp->transform(), 17.0f, 0.4f).OnComplete([this] {
        if (_spiral) {
            SetScale(_spiral, 0);
            _spiral->SetActive(true);
            // This turn has no end of its own; ContinueButton kills it once the spiral has shrunk.
            tw::DOLocalRotate(_spiral->transform(), {0, 0, 360}, 10.0f, tw::RotateMode::LocalAxisAdd)
                .SetEase(tw::Ease::Linear)
                .SetLoops(-1, tw::LoopType::Restart);
        }
        if (_cashSet) tw::DOScale(_cashSet->transform(), 0.052f, 0.4f);
        auto showButton = [this] {
            if (!_nextTargetButton) return;
            SetScale(_nextTargetButton, 0);
            _nextTargetButton->SetActive(true);
            tw::DOScale(_nextTargetButton->transform(), 0.4455066f, 1.0f);
        };
        if (_spiral)
            tw::DOScale(_spiral->transform(), 0.5f, 1.0f).OnComplete(showButton);
        else
            showButton();
    });
}

void TargetManager::ContinueButton() {
    // One reward per completion: a second press while the pop-up closes pays nothing.
    if (!_isNexTarget) return;
    if (_nextTargetButton) {
        // The button may be pressed while it is still growing for 1 s. That tween is stopped
        // first, so that it does not work against the shrinking.
        tw::Kill(_nextTargetButton->transform());
        tw::DOScale(_nextTargetButton->transform(), 0.0f, 0.2f);
    }
    if (_spiral) {
        tw::DOScale(_spiral->transform(), 0.0f, 1.0f).OnComplete([this] {
            tw::Kill(_spiral->transform());  // the endless turn
            _spiral->SetActive(false);
        });
    }
    if (_cashSet) tw::DOScale(_cashSet->transform(), 0.0f, 0.6f);
    if (MoneyManager::Instance) {
        // UI world space is screen pixels: the spiral's position is where the cash starts.
        engine::Vec3 p = _spiral ? _spiral->transform()->position() : engine::Vec3{0, 0, 0};
        MoneyManager::Instance->AddMoneyWithAnimation(p, kStageReward);
    }
    // Lowered at once to block a second press, while IsNextTargetAnimation stays up until the
    // pop-up has closed and so keeps the board shut.
    _isNexTarget = false;
    tw::DelayedCall(
        0.6f,
        [this] {
            SetActive(_completeBG, false);
            auto closed = [this] {
                SetActive(_popUp, false);
                IsNextTargetAnimation = false;
                SetActive(_completeBG, false);
                _isNexTarget = false;
                // The rebuild comes last, after both flags are down and the pop-up is hidden.
                if (_uiManager) _uiManager->OnReloadButtonClicked();
            };
            if (_popUp)
                tw::DOScale(_popUp->transform(), 0.0f, 0.3f).OnComplete(closed);
            else
                closed();
        },
        true, gameObject());
}

// Finishes entries through the normal count-down, so the tick, the save and the stage check follow
// as after a merge. DecreaseAmount takes one more than it is given and stops at 0: an entry
// showing 6 is lowered by 7 and ends on 0. Finished entries ignore the call.
void TargetManager::RemoveMinCoinValueTargets() {
    MyGameData* data = live_record::Data();
    if (!data) return;
    std::vector<TargetCoin*> entries = targetCoins;
    for (TargetCoin* entry : entries)
        if (entry && entry->_myValue < live_record::MinCoinValue())
            entry->DecreaseAmount(static_cast<int>(entry->_mergeAmount));
}

// ---- level-start animation ----

void TargetManager::LevelStartTargetGoalAnimation() {
    MyGameData* data = live_record::Data();
    if (!data || !data->DoneTutorial) return;
    if (CoinInputManager::Instance) CoinInputManager::Instance->_ignoreRaycast = true;
    SetActive(_goalAnimBackground, true);
    // Without a bar there is nothing to animate, so the end state is set at once: input open,
    // backdrop hidden and a restored set checked.
    if (!_goalBackground) {
        if (CoinInputManager::Instance) CoinInputManager::Instance->_ignoreRaycast = false;
        SetActive(_goalAnimBackground, false);
        CompleteWhenAllMet();
        return;
    }
    engine::Object* bar = _goalBackground;
    // Stops what is left of an earlier entrance, so that two runs do not move the bar at the same
    // time.
    tw::Kill(bar->transform());
    if (_goalStartPos) bar->transform()->SetPosition(_goalStartPos->position());
    // A waypoint that is not set falls back to the bar's own position, so the chain still runs to
    // its end and reopens input.
    engine::Vec3 mid = _goalMid ? _goalMid->position() : bar->transform()->position();
    tw::DOMove(bar->transform(), mid, 0.4f).OnComplete([this, bar] {
        tw::DOScale(bar->transform(), 8.0f, 0.5f).OnComplete([this, bar] {
            tw::DOScale(bar->transform(), 7.0f, 0.5f).OnComplete([this, bar] {
                engine::Vec3 rest = _goalBasePos ? _goalBasePos->position() : bar->transform()->position();
                tw::DOMove(bar->transform(), rest, 0.4f).SetDelay(0.3f).OnPlay([this] {
                    SetActive(_goalAnimBackground, false);
                });
                // Input opens about 1.4 s in (0.4 + 0.5 + 0.5), without waiting for the bar, which
                // reaches its resting place some 0.7 s later.
                if (CoinInputManager::Instance) CoinInputManager::Instance->_ignoreRaycast = false;
                CompleteWhenAllMet();
            });
        });
    });
}

void TargetManager::CompleteWhenAllMet() {
    // A set restored with every amount met (the game closed between the last
    // count-down and the sequence) has no count-down left to finish it: the
    // check that count-down would have made runs now, as play begins.
    if (targetCoins.empty() || IsNextTargetAnimation || _isNexTarget) return;
    // A null entry counts as unfinished here, whereas CheckTargetComplete passes over it.
    for (TargetCoin* entry : targetCoins)
        if (!entry || entry->_mergeAmount > 0) return;
    CheckTargetComplete();
}
