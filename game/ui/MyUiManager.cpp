// MyUiManager: tester panel and the refill toggle.
#include "ui/MyUiManager.h"

#include "board/CoinInputManager.h"
#include "engine/scene/object.h"
#include "engine/storage/prefs.h"
#include "engine/ui/ui.h"
#include "persistence/LiveRecord.h"
#include "persistence/MyGameData.h"

void MyUiManager::Awake() { Instance = this; }

void MyUiManager::Start() {
    // A preference that was never stored reads as 0, so the toggle starts off.
    if (StateToggle) StateToggle->SetIsOn(engine::PlayerPrefs::GetInt(kTogglePref, 0) == 1);
}

void MyUiManager::OnDestroy() {
    // Cleared only by the current holder, so that a manager that has taken over since stays
    // reachable.
    if (Instance == this) Instance = nullptr;
}

void MyUiManager::MySettingsPanelSetActive(bool state) {
    if (_mySettingsPanel) _mySettingsPanel->SetActive(state);
}

void MyUiManager::MySettingButtonOnClick() {
    MyGameData* data = live_record::Data();
    // Without a save record, or before the tutorial is done, the click does nothing: the panel
    // stays hidden and the board's raycast flag keeps its value.
    if (!data || !data->DoneTutorial) return;
    MySettingsPanelSetActive(true);
    // This flag stays set until MySettingsButtonCrossOnClick clears it.
    if (CoinInputManager::Instance) CoinInputManager::Instance->_ignoreRaycast = true;
}

void MyUiManager::MySettingsButtonCrossOnClick() {
    MySettingsPanelSetActive(false);
    if (CoinInputManager::Instance) CoinInputManager::Instance->_ignoreRaycast = false;
}

void MyUiManager::OnChangeToggle(engine::Toggle* toggle) {
    if (!toggle) return;
    engine::PlayerPrefs::SetInt(kTogglePref, toggle->isOn() ? 1 : 0);
}
