#include "scenes/TutorialScene.h"

#include <algorithm>

#include "board/Coin.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "engine/loop/runtime.h"
#include "engine/render/render.h"
#include "engine/script/script.h"
#include "engine/ui/ui.h"
#include "goals/TutorialManager.h"
#include "levels/LevelResource.h"
#include "persistence/GlobalVariables.h"
#include "scenes/HudScene.h"
#include "scenes/UiBuild.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace tutorial {
namespace {

constexpr engine::Color kDim{0, 0, 0, 0.55f};
constexpr engine::Color kCaption{1, 1, 1, 1};
constexpr float kBottomBand = hud::kBottomReserve;  // canvas units of the button row at the bottom
// The captions hang in the caption band under the goal bar, which the board keeps clear of.
constexpr float kCaptionY = -(hud::kTopReserve + 62);
const Vec2 kFingertip{0.5f, 0.96f};  // where the hand picture's finger ends (rect units, y up)

bool DoneTutorial() {
    auto& gd = GlobalVariables::GameData;
    return gd && gd->MyGameData && gd->MyGameData->DoneTutorial;
}

/// Keeps the hand's waypoints over the tutorial cells and the merge button.
class TutorialWaypoints : public engine::Component {
public:
    HandController* hand = nullptr;

    void LateUpdate() override {
        if (DoneTutorial() || !hand || !TutorialManager::Instance) return;
        FindCells();
        const auto* cam = engine::Camera::main();
        auto place = [&](size_t gesture, size_t index, GridCell* cell) {
            if (!cell || !cam || gesture >= hand->P_Holder.size()) return;
            auto& list = hand->P_Holder[gesture].Position;
            if (index >= list.size() || !list[index]) return;
            const Vec3 s = cam->WorldToScreenPoint(cell->transform()->position() + Vec3(0, 0.3f, 0));
            list[index]->SetPosition({s.x, s.y, 0});
        };
        // First stack: [1] start, [0] end.
        if (!first_.empty()) {
            place(0, 1, first_.front());
            place(0, 0, first_.back());
        }
        // Second stack: [0] start, [1] middle, [2] end.
        for (size_t i = 0; i < second_.size() && i < 3; ++i) place(2, i, second_[i]);
        // Merge: the fingertip on the merge button's lower right, beside its caption,
        // so the hand never covers the word it asks the player to press.
        if (Object* b = engine::Runtime::Current().Find("MergeButton")) {
            if (hand->P_Holder.size() > 1 && !hand->P_Holder[1].Position.empty() && hand->P_Holder[1].Position[0]) {
                Vec3 at = b->transform()->position();
                if (auto* rt = b->GetComponent<engine::RectTransform>()) {
                    const auto r = rt->ScreenRect();
                    at = {r.x + r.w * 0.80f, r.y + r.h * 0.70f, 0};
                }
                hand->P_Holder[1].Position[0]->SetPosition(at);
            }
        }
    }

private:
    // The authored tutorial cells of each stacking step, in board order.
    void FindCells() {
        auto alive = [](const std::vector<GridCell*>& v) {
            return !v.empty() && std::all_of(v.begin(), v.end(), [](GridCell* c) { return c && !c->IsDestroyed(); });
        };
        if (alive(first_) && alive(second_)) return;
        first_.clear();
        second_.clear();
        auto* tm = TutorialManager::Instance;
        tm->LoadTutorials();
        if (!GridManager::Instance || tm->Tutorials.size() < 3) return;
        auto* level = engine::Runtime::Current().FindObjectOfType<LevelResource>();
        if (!level) return;
        const auto it = level->Data.find("_defaultGridData");
        if (it == level->Data.end() || !it->is_array()) return;
        const auto& cells = GridManager::Instance->AllGridCells;
        const int v0 = tm->Tutorials[0].CoinValue, v2 = tm->Tutorials[2].CoinValue;
        for (size_t i = 0; i < cells.size() && i < it->size(); ++i) {
            const auto& e = (*it)[i];
            if (!e.is_object() || !e.value("IsTutorialCoin", false)) continue;
            const int v = e.value("Value", 0);
            if (v == v0) first_.push_back(cells[i]);
            else if (v == v2) second_.push_back(cells[i]);
        }
    }
    std::vector<GridCell*> first_, second_;
};

Object* Waypoint(const std::string& name, Object* parent) {
    return uib::Rect(name, parent, uib::kCentre, {0, 0}, {10, 10});
}

}  // namespace

void BuildTutorialObjects() {
    Object* canvas = uib::MakeCanvas(kTutorialCanvasName, 8);
    Object* root = uib::FullRect("TutorialRoot", canvas);

    // Overlays let the pointer through: the board stays playable under them.
    Object* stackDark1 = uib::FullRect("StackTutoDark_1", root);
    uib::AddImage(stackDark1, "dark", kDim, false);
    stackDark1->SetActive(false);
    // Second stack: dims the button row so the eye goes to the board.
    Object* stackDark2 = uib::Rect("StackTutoDark_2", root, uib::kBottom, {0, kBottomBand / 2}, {1080, kBottomBand});
    uib::AddImage(stackDark2, "dark", kDim, false);
    stackDark2->SetActive(false);
    // Merge steps: dims everything above the button row.
    Object* mergeDark = uib::FullRect("MergeTutoDark", root);
    mergeDark->GetComponent<engine::RectTransform>()->anchorMin = {0, 0};
    mergeDark->GetComponent<engine::RectTransform>()->sizeDelta = {0, -kBottomBand};
    mergeDark->GetComponent<engine::RectTransform>()->anchoredPosition = {0, kBottomBand / 2};
    uib::AddImage(mergeDark, "dark", kDim, false);
    mergeDark->SetActive(false);

    Object* stackText =
        uib::Label("SelectAndDragText", root, uib::kTop, {0, kCaptionY}, {1000, 120}, kStackCaptionText, 64, kCaption);
    stackText->SetActive(false);
    Object* mergeText =
        uib::Label("ClickToMergeText", root, uib::kTop, {0, kCaptionY}, {1000, 120}, kMergeCaptionText, 64, kCaption);
    mergeText->SetActive(false);

    // The hand and its waypoints (screen points under the canvas).
    Object* hand = uib::Rect("TutorialHand", root, uib::kCentre, {0, 0}, {110, 140});
    uib::AddImage(hand, "hand", {1, 0.86f, 0.72f, 1}, false);
    // The pivot is the fingertip: the waypoints are where the finger touches, the
    // hand hangs below them (and its press pulse scales about the tip).
    hand->GetComponent<engine::RectTransform>()->pivot = kFingertip;
    auto* hc = hand->AddComponent<HandController>();
    hand->transform()->SetLocalScale(hc->myDefaultScale);
    Object* points = uib::FullRect("HandWaypoints", root);
    hc->P_Holder.resize(3);
    hc->P_Holder[0].Position = {Waypoint("Stack1End", points)->transform(),
                                Waypoint("Stack1Start", points)->transform()};
    hc->P_Holder[1].Position = {Waypoint("MergePoint", points)->transform()};
    hc->P_Holder[2].Position = {Waypoint("Stack2Start", points)->transform(),
                                Waypoint("Stack2Middle", points)->transform(),
                                Waypoint("Stack2End", points)->transform()};
    hand->SetActive(false);

    // A pointer-following cursor for recording videos; off unless switched on.
    Object* cursor = uib::Rect("CpiVideosHand", root, uib::kCentre, {0, 0}, {110, 140});
    uib::AddImage(cursor, "hand", {1, 1, 1, 0.9f}, false);
    cursor->AddComponent<CpiVideosHand>()->parentCanvas = canvas->GetComponent<engine::Canvas>();
    cursor->SetActive(false);

    Object* managerObj = Object::Create("TutorialManager");
    auto* tm = managerObj->AddComponent<TutorialManager>();
    tm->_stackTutoDark_1 = stackDark1;
    tm->_stackTutoDark_2 = stackDark2;
    tm->_mergeTutoDark = mergeDark;
    tm->_selectAndDragTEXT = stackText;
    tm->_clickToMergeTEXT = mergeText;
    tm->_hand = hc;
    managerObj->AddComponent<TutorialWaypoints>()->hand = hc;
}

void RegisterTutorialScript() {
    engine::script::RegisterDump([](nlohmann::json& state) {
        auto* tm = TutorialManager::Instance;
        nlohmann::json t;
        t["done"] = DoneTutorial();
        if (tm && !DoneTutorial() && tm->CurrentIndex() >= 0)
            t["step"] = tm->CurrentIndex();
        else
            t["step"] = nullptr;
        const std::string caption = tm ? tm->ShownCaption() : "";
        if (caption.empty())
            t["caption"] = nullptr;
        else
            t["caption"] = caption;
        t["hand"] = tm && tm->_hand && tm->_hand->gameObject()->activeInHierarchy();
        state["tutorial"] = t;
    });
}

}  // namespace tutorial
