/*
 * Runs the first-play tutorial by limiting which cells may be touched and by swapping captions,
 * dark covers and a pointing hand from step to step. Step data and visuals change separately:
 * SetCurrentTutorial sets the coin value and stack length in force, while the stack and merge
 * methods change only the screen, so a caller advancing a step needs both. TutorialEnd sets the
 * done flag that TryStartTutorial checks. The hand loops tweens on its own transform, and each
 * gesture first kills the one before. A separate cursor component follows the pointer and shrinks
 * while the button is down.
 */
#include "goals/TutorialManager.h"

#include "board/Coin.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "engine/input/input.h"
#include "engine/loop/runtime.h"
#include "engine/storage/log.h"
#include "engine/ui/ui.h"
#include "levels/LevelResource.h"
#include "persistence/LiveRecord.h"

namespace tw = engine::tween;

namespace {
bool DoneTutorial() { return live_record::DoneTutorial(); }

// Scene references may be unset, so a null object is passed over and callers need no checks of
// their own.
void Show(engine::Object* o, bool state) {
    if (o) o->SetActive(state);
}
}  // namespace

// ============================================================ the manager

bool TutorialManager::ReadStep(const nlohmann::json& step, TutorialData& d, std::string& problem) {
    // In nlohmann json, find on a value that is no object returns end(), so without this check a
    // bare number would pass as a step made of defaults.
    if (!step.is_object()) {
        problem = "it is not an object";
        return false;
    }
    // A missing key succeeds with its fallback; only a present but unusable value fails. Members
    // read before the failure stay written, so the caller must drop the step.
    auto intMember = [&](const char* key, int fallback, int& out) {
        auto m = step.find(key);
        if (m == step.end()) {
            out = fallback;
            return true;
        }
        // The type test comes first because get on a string would throw. 1000000 passes and
        // 1000001 does not; 3.0 is stored as a float and is refused too.
        if (!m->is_number_integer() || m->get<long long>() < -kMaxStepNumber || m->get<long long>() > kMaxStepNumber) {
            problem = std::string("\"") + key + "\" is " + (m->is_number() ? m->dump() : std::string("a ") + m->type_name()) +
                      ", not a whole number in range";
            return false;
        }
        out = m->get<int>();
        return true;
    };
    // A step naming neither member gets coin value 0 and paths of 3 cells.
    if (!intMember("CoinValue", 0, d.CoinValue) || !intMember("StackAmount", 3, d.StackAmount)) return false;
    auto last = step.find("LastTutorial");
    if (last != step.end() && !last->is_boolean()) {
        problem = std::string("\"LastTutorial\" is a ") + last->type_name() + ", not true or false";
        return false;
    }
    d.LastTutorial = last != step.end() && last->get<bool>();
    return true;
}

void TutorialManager::Awake() { Instance = this; }

void TutorialManager::OnDestroy() {
    // A newer manager may already have published itself; its pointer must survive the older one's
    // destruction.
    if (Instance == this) Instance = nullptr;
}

void TutorialManager::Start() { LoadTutorials(); }

void TutorialManager::LoadTutorials() {
    // Once filled, the list is kept, which makes repeated calls cheap. An empty list is looked up
    // again at the next call.
    if (!Tutorials.empty()) return;
    auto* rt = engine::Runtime::CurrentOrNull();
    auto* level = rt ? rt->FindObjectOfType<LevelResource>() : nullptr;
    if (!level) return;
    const auto it = level->Data.find("Tutorials");
    if (it == level->Data.end() || !it->is_array()) return;
    for (size_t i = 0; i < it->size(); ++i) {
        // Declared inside the loop, so a half-read step cannot leak values into the next one.
        TutorialData d;
        std::string problem;
        if (!ReadStep((*it)[i], d, problem)) {
            // An authoring slip must not stop the game: the step is left out, and
            // the tutorial falls back as it does for a missing step.
            engine::Debug::LogWarning("Tutorial step " + std::to_string(i) + " of " + level->Path + " is skipped: " +
                                      problem);
            continue;
        }
        Tutorials.push_back(d);
    }
    if (Tutorials.size() < 4)
        engine::Debug::Log("Tutorial steps of " + level->Path + " are incomplete: " +
                           std::to_string(Tutorials.size()) + " of 4");
}

void TutorialManager::TryStartTutorial() {
    if (DoneTutorial()) return;
    SetCurrentTutorial(0);
    StackTutorial_1();
}

void TutorialManager::SetCurrentTutorial(int index) {
    // Start may have run before a level existed, so loading is tried again here.
    LoadTutorials();
    if (index < 0 || index >= static_cast<int>(Tutorials.size())) {
        // A level without its four steps: keep the step in force rather than read past the list.
        engine::Debug::Log("Tutorial step " + std::to_string(index) + " is missing");
        return;
    }
    CurrentTutorialData = Tutorials[static_cast<size_t>(index)];
    _currentIndex = index;
}

void TutorialManager::SetCellOverlay(bool state) {
    if (!GridManager::Instance) return;
    auto& cells = GridManager::Instance->AllGridCells;
    // Tolerates a board with fewer than two cells or an empty slot.
    if (cells.size() > 1 && cells[1]) cells[1]->SetTutoDark(state);
}

void TutorialManager::ShowStep(bool selectAndDrag, bool clickToMerge, bool stackDark2, bool mergeDark) {
    Show(_selectAndDragTEXT, selectAndDrag);
    Show(_clickToMergeTEXT, clickToMerge);
    // Worded as it is shown, so the caption is right at once and does not wait for the next
    // Update.
    if (clickToMerge) SetText(_clickToMergeTEXT, MergeCaptionText(engine::Input::lastPressWasTouch()));
    Show(_stackTutoDark_2, stackDark2);
    Show(_mergeTutoDark, mergeDark);
    // Only a new caption clears the closing line. MergeTutorialDisable passes false throughout and
    // leaves it alone.
    if (selectAndDrag || clickToMerge) Show(_tutorialDoneTEXT, false);
}

void TutorialManager::SetText(engine::Object* o, const std::string& text) {
    if (!o) return;
    // Update comes through here each frame while the merging caption shows, so the text is
    // assigned only when it differs.
    if (auto* t = o->GetComponent<engine::Text>(); t && t->text != text) t->text = text;
}

std::string TutorialManager::MergeCaptionText(bool touch) { return touch ? "Tap to merge" : "Click to merge"; }

void TutorialManager::Update() {
    if (_clickToMergeTEXT && _clickToMergeTEXT->activeInHierarchy())
        SetText(_clickToMergeTEXT, MergeCaptionText(engine::Input::lastPressWasTouch()));
}

// The first stack used to dim the board's second cell too (index 1, bottom left on
// the authored board), which no step uses: a dark square over an unrelated cell.
void TutorialManager::StackTutorial_1() {
    ShowStep(true, false, false, false);
    SetCellOverlay(false);
    if (_hand) _hand->StackTuto_1();
}

void TutorialManager::MergeTutorial() {
    ShowStep(false, true, false, true);
    if (_hand) _hand->MergeTuto();
}

void TutorialManager::MergeTutorialDisable() {
    ShowStep(false, false, false, false);
    // The hand is only hidden here; its endless pulse is killed by the next gesture or by
    // TutorialEnd.
    if (_hand) _hand->SetActive(false);
}

void TutorialManager::StackTutorial_2() {
    ShowStep(true, false, true, false);
    if (_hand) _hand->StackTuto_2();
}

void TutorialManager::TutorialEnd() {
    // Changes the live record only; no save is requested here.
    if (MyGameData* data = live_record::Data()) data->DoneTutorial = true;
    if (_hand) {
        // The gestures repeat without end, so they have to be stopped explicitly, not just hidden.
        _hand->KillTweens();
        _hand->SetActive(false);
    }
    SetCellOverlay(false);
    Show(_mergeTutoDark, false);
    Show(_clickToMergeTEXT, false);
    Show(_selectAndDragTEXT, false);
    // A closing word, so the guide does not just stop: it goes by itself.
    if (_tutorialDoneTEXT) {
        Show(_tutorialDoneTEXT, true);
        // The member's address serves as the timer's key. If the tutorial ended again 2 seconds
        // after a first end, the old timer would otherwise hide the new line after 1 second
        // instead of 3.
        tw::Kill(&_tutorialDoneTEXT);
        tw::DelayedCall(kDoneSeconds, [this] { Show(_tutorialDoneTEXT, false); }, true, gameObject())
            .SetTarget(&_tutorialDoneTEXT);
    }
}

// Does not look at the done flag, so callers should ask only while the tutorial is running.
bool TutorialManager::IsTutorialCell(const GridCell* cell) {
    if (!Instance) return true;
    if (!cell || cell->MyCoins.empty() || !cell->MyCoins[0]) return false;
    const Coin* bottom = cell->MyCoins[0];
    // Only the bottom coin decides; coins above it are not examined. An unmarked coin of the right
    // value is refused.
    return bottom->SendMyValue() == Instance->CurrentTutorialData.CoinValue && bottom->TutorialCoin;
}

std::string TutorialManager::ShownCaption() const {
    if (_selectAndDragTEXT && _selectAndDragTEXT->activeInHierarchy()) return "stack";
    if (_clickToMergeTEXT && _clickToMergeTEXT->activeInHierarchy()) return "merge";
    if (_tutorialDoneTEXT && _tutorialDoneTEXT->activeInHierarchy()) return "done";
    return "";
}

// ============================================================ the hand

engine::Vec3 HandController::WaypointPosition(size_t gesture, size_t index) const {
    // A missing waypoint yields the hand's current position, so an incomplete scene leaves the
    // hand where it is. The outer index is tested before the inner list is read.
    if (gesture >= P_Holder.size() || index >= P_Holder[gesture].Position.size() ||
        !P_Holder[gesture].Position[index])
        return transform()->position();
    return P_Holder[gesture].Position[index]->position();
}

void HandController::SetActive(bool state) { gameObject()->SetActive(state); }

void HandController::KillTweens() {
    tw::Kill(transform());
    seq.Kill();
    // The merge pulse can be cut off anywhere between 1.35 and 1.08, so the resting scale is put
    // back for the next gesture.
    transform()->SetLocalScale(myDefaultScale);
}

void HandController::StackTuto_1() {
    SetActive(true);
    KillTweens();
    transform()->SetPosition(WaypointPosition(0, 1));
    // Glides for one second, jumps back to the start and repeats until killed.
    tw::DOMove(transform(), WaypointPosition(0, 0), 1.0f).SetLoops(-1, tw::LoopType::Restart);
}

void HandController::MergeTuto() {
    SetActive(true);
    KillTweens();
    transform()->SetPosition(WaypointPosition(1, 0));
    // With the default factor the scale goes from 1.35 to 1.08 in half a second and back in the
    // next, one pulse per second.
    tw::DOScale(transform(), myDefaultScale * _handScaleMultiply, 0.5f).SetLoops(-1, tw::LoopType::Yoyo);
}

void HandController::StackTuto_2() {
    SetActive(true);
    KillTweens();
    transform()->SetPosition(WaypointPosition(2, 0));
    seq = tw::MakeSequence();
    // Gives the sequence the same key that KillTweens passes to Kill.
    seq.SetTarget(transform());
    seq.Append(tw::DOMove(transform(), WaypointPosition(2, 1), 1.0f));
    seq.Append(tw::DOMove(transform(), WaypointPosition(2, 2), 0.3f));
    // The second move is the sequence's last item, so the sequence completes with it.
    // The restart hangs on the sequence itself: the tween library does not always fire
    // the completion of the item that ends a sequence (its end time, 1.3 − 1.0, rounds
    // just short of 0.3), and the hand then stopped for good on the end point.
    seq.OnComplete([this] {
        // Back to the start point, then the whole gesture again.
        transform()->SetPosition(WaypointPosition(2, 0));
        seq.Restart();
    });
}

// ============================================================ the video cursor

engine::Vec3 CpiVideosHand::PointerPoint() const {
    const engine::Vec3 p = engine::Input::mousePosition();
    // Without a canvas, or when the conversion fails, the raw screen point is used.
    if (!parentCanvas) return p;
    auto* rect = parentCanvas->gameObject()->GetComponent<engine::RectTransform>();
    engine::Vec2 local{p.x, p.y};
    if (rect && engine::UI::ScreenPointToLocalPointInRectangle(rect, {p.x, p.y}, local))
        return parentCanvas->transform()->TransformPoint({local.x, local.y, 0});
    return p;
}

void CpiVideosHand::Start() { (void)PointerPoint(); }

void CpiVideosHand::Update() {
    transform()->SetPosition(PointerPoint());
    if (engine::Input::GetMouseButtonDown(0)) SetScale(2);
    if (engine::Input::GetMouseButtonUp(0)) SetScale(3);
}

void CpiVideosHand::SetScale(float scale) {
    // A quick click would otherwise leave the press and release tweens pulling the scale two ways.
    // Position is set directly each frame, so following the pointer is not interrupted.
    tw::Kill(transform());
    tw::DOScale(transform(), scale, 0.2f);
}
