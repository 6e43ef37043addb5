// CoinInputManager: press, drag and release on the board.
//
// Order inside a frame: the physics step has already reported the marker's
// trigger contacts of the last move (CoinController adds cells there); then
// Update here reads the pointer: down → MouseDown, held → OnMouse (moves the
// marker for the next physics step), up → MouseUp.
#include "board/CoinInputManager.h"

#include <cmath>

#include "board/Coin.h"
#include "board/CoinController.h"
#include "board/GamePlayManager.h"
#include "board/GridCell.h"
#include "board/Helper.h"
#include "board/LineController.h"
#include "engine/input/input.h"
#include "engine/loop/runtime.h"
#include "engine/loop/time.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "goals/TargetManager.h"
#include "goals/TutorialManager.h"
#include "persistence/LiveRecord.h"

using engine::Vec3;
using GameStates = Corvane::GameStatesFactory::GameStateFactory::GameStates;

namespace {
bool InState(GameStates s) {
    return GamePlayManager::Instance && GamePlayManager::Instance->GameStateAdapter.CheckGameState(s);
}
}  // namespace

void CoinInputManager::Awake() {
    Instance = this;
    engine::Application::SetTargetFrameRate(30);
}

void CoinInputManager::Start() {
    if (!_coinController) _coinController = engine::Runtime::Current().FindObjectOfType<CoinController>();
}

void CoinInputManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CoinInputManager::Update() {
    // The grid was rebuilt while a path was drawn: its cells are gone, so is the path.
    if (_currentGridCell && _currentGridCell->IsDestroyed()) {
        _currentGridCell = nullptr;
        if (CoinController::Instance) CoinController::Instance->ClearAllData();
        ParkMarker();
    }
    // Blocked: presses, drags and releases are not seen; an open path stays open.
    if (_ignoreRaycast || TargetManager::IsNextTargetAnimation) return;
    if (engine::Input::GetMouseButtonDown(0)) MouseDown();
    if (engine::Input::GetMouseButton(0)) OnMouse();
    if (engine::Input::GetMouseButtonUp(0)) MouseUp();
}

void CoinInputManager::AddFunctionalMethod(FunctionalMethod method) { _functionalMethod = std::move(method); }

void CoinInputManager::RemoveFunctionalMethod(const FunctionalMethod& method) {
    if (_functionalMethod == method) _functionalMethod = FunctionalMethod();
}

void CoinInputManager::SetRaycastIgnore(bool state, const std::string& /*asd*/) { _ignoreRaycast = state; }

// ---- press / drag / release ----

void CoinInputManager::MouseDown() {
    if (InState(GameStates::PLAYING)) {
        // A path whose release was not seen (input was blocked then) ends here
        // without a stack: a new press never continues it, which would join cells
        // that are not neighbours and may differ in value.
        if (CoinController::Instance && !CoinController::Instance->_selectedGridCells.empty())
            CoinController::Instance->DropPath();
        engine::RaycastHit hit = SendRay(_coinLayer);
        if (!hit.collider) return;
        Coin* coin = hit.collider->gameObject()->GetComponentInParent<Coin>();
        _currentGridCell = coin ? coin->SendMyGridCell() : nullptr;
        if (!_currentGridCell) return;
        // A cell whose coins are flying selects nothing. The cell is not kept as
        // the current cell either: a drag from it would otherwise grow a path
        // from its neighbours that does not hold the pressed cell.
        if (_currentGridCell->MyCoinsOnMove || _currentGridCell->MyCoins.empty()) {
            _currentGridCell = nullptr;
            return;
        }
        // During the tutorial only the step's tutorial coins start a path.
        if (!live_record::DoneTutorial() && !TutorialManager::IsTutorialCell(_currentGridCell)) {
            _currentGridCell = nullptr;
            return;
        }
        if (FunctionalClick) {
            GridCell* cell = _currentGridCell;
            _currentGridCell = nullptr;
            ParkMarker();
            // The handler may remove itself while it runs: call a copy.
            FunctionalMethod handler = _functionalMethod;
            handler(cell);
            return;
        }
        if (Helper::Instance) Helper::Instance->GetMouseButton();
        if (CoinController::Instance) CoinController::Instance->AddGridCellTheList(_currentGridCell);
        return;
    }
    if (InState(GameStates::MAIN_MENU)) {
        // The first press starts play and selects nothing, even over a coin.
        StartPlay(GamePlayManager::Instance->GameStateAdapter);
    }
}

void CoinInputManager::StartPlay(IGameStateFacade& states) {
    states.ChangeGameState(GameStates::PLAYING);
    if (TargetManager::Instance) TargetManager::Instance->LevelStartTargetGoalAnimation();
    if (TutorialManager::Instance) TutorialManager::Instance->TryStartTutorial();
}

void CoinInputManager::OnMouse() {
    if (!_currentGridCell) return;
    _currentFingerPos = SendRay(_wallLayer).point;
    Vec3 p = _currentGridCell->transform()->position();
    Vec3 f = _currentFingerPos;
    CoinController* cc = _coinController ? _coinController : CoinController::Instance;
    if (!cc) return;
    if (glm::length(f - p) < _maxDistance)
        FollowMouseCoinController();
    else
        cc->transform()->SetPosition(ClampPointToLine(p, p, f, _maxDistance));
    if (_currentGridCell->MyLineController)
        _currentGridCell->MyLineController->DrawLine(cc->transform()->position());
}

void CoinInputManager::MouseUp() {
    if (!_currentGridCell) return;
    CoinController* cc = _coinController ? _coinController : CoinController::Instance;
    if (cc) cc->StackTheCoins();
    _currentGridCell = nullptr;
    ParkMarker();
}

engine::RaycastHit CoinInputManager::SendRay(int layer) const {
    engine::RaycastHit hit;
    engine::Camera* cam = _cam ? _cam : engine::Camera::main();
    if (!cam) return hit;
    engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
    if (!engine::Physics::Raycast(ray, hit, INFINITY, layer)) return engine::RaycastHit{};
    return hit;
}

void CoinInputManager::FollowMouseCoinController() {
    CoinController* cc = _coinController ? _coinController : CoinController::Instance;
    if (cc) cc->transform()->SetPosition(Vec3(_currentFingerPos.x, 0, _currentFingerPos.z));
}

void CoinInputManager::ParkMarker() {
    CoinController* cc = _coinController ? _coinController : CoinController::Instance;
    if (cc) cc->transform()->SetPosition(kMarkerParkPosition);
}

Vec3 CoinInputManager::ClampPointToLine(Vec3 point, Vec3 lineStart, Vec3 lineEnd, float distance) {
    Vec3 delta = lineEnd - lineStart;
    float len = glm::length(delta);
    Vec3 dir = len > 1e-5f ? delta / len : Vec3(0, 0, 0);
    float t = glm::clamp(glm::dot(point - lineStart, dir), 0.0f, len);
    return lineStart + dir * t + dir * distance;
}

bool CoinInputManager::IsPointerOverImage() const {
    int layer = engine::LayerMask::NameToLayer("TutorialImage");
    if (layer < 0) return false;
    Vec3 m = engine::Input::mousePosition();
    for (engine::Object* o : engine::UI::RaycastAll(engine::Vec2(m.x, m.y)))
        if (o->layer == layer) return true;
    return false;
}
