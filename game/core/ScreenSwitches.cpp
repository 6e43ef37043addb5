/*
 * Pairs two callbacks per screen: the general one hides the object, the state's own one shows it.
 * The general callback has to run first; in the reverse order a screen would hide itself on
 * entering its state.
 */
#include "core/ScreenSwitches.h"

#include "engine/scene/object.h"

void MainMenu::OnStateChangeCallback(GameStates) { gameObject()->SetActive(false); }
void MainMenu::OnStateChangeMainMenuCallback() { gameObject()->SetActive(true); }

void Playing::OnStateChangeCallback(GameStates) { gameObject()->SetActive(false); }
void Playing::OnStateChangePlayingCallback() { gameObject()->SetActive(true); }

void LevelComplete::OnStateChangeCallback(GameStates) { gameObject()->SetActive(false); }
void LevelComplete::OnStateChangeLevelCompleteCallback() { gameObject()->SetActive(true); }

void LevelFail::OnStateChangeCallback(GameStates) { gameObject()->SetActive(false); }
void LevelFail::OnStateChangeLevelFailCallback() { gameObject()->SetActive(true); }
