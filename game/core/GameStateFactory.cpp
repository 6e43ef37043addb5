// GameStateFactory: the state registry, built once on the first lookup.
#include "core/GameStateFactory.h"

#include <stdexcept>
#include <vector>

#include "core/GameState.h"
#include "core/GameStateFinalMomentum.h"

namespace Corvane::GameStatesFactory {

namespace {
// Wraps the default constructor of T in a common signature, so the registry can create a state
// without naming its class.
template <class T>
GameStateFactory::Constructor Make() {
    return [] { return std::unique_ptr<GameState>(std::make_unique<T>()); };
}

// Every concrete state class of the program. The registry reads each one's
// MyState, so the order here does not matter.
std::vector<GameStateFactory::Constructor> StateClasses() {
    return {Make<GameStateMainMenu>(),      Make<GameStatePlaying>(),       Make<GameStatePause>(),
            Make<GameStateSettings>(),      Make<GameStateLevelComplete>(), Make<GameStateLevelFail>(),
            Make<::GameStateFinalMomentum>(), Make<GameStateTutorial>(),    Make<GameStateSceneIntro>(),
            Make<GameStateSceneEnding>()};
}

// Indexed by the numeric value of GameStates, so both must keep the same order: entry 6,
// FINAL_MOMENTUM, is the name of value 6.
constexpr const char* kNames[] = {"MAIN_MENU",      "PLAYING",    "PAUSE",          "SETTINGS",
                                  "LEVEL_COMPLETE", "LEVEL_FAIL", "FINAL_MOMENTUM", "TUTORIAL",
                                  "SCENE_INTRO",    "SCENE_ENDING"};
}  // namespace

void GameStateFactory::InitializeFactory() {
    // The map pointer doubles as the "already built" flag, so repeated lookups cost one test.
    if (_gameStateDict) return;
    _gameStateDict = std::make_unique<std::map<GameStates, Constructor>>();
    ++_buildCount;
    for (auto& make : StateClasses()) {
        const GameStates value = make()->MyState();  // the probe instance is discarded
        // emplace leaves an existing key alone and reports false, so a second class with the same
        // value stops the build instead of being silently ignored.
        if (!_gameStateDict->emplace(value, make).second)
            throw std::logic_error("two state classes claim the state " + ToString(value));
    }
}

std::unique_ptr<GameState> GameStateFactory::GetGameState(GameStates state) {
    InitializeFactory();
    // find, unlike operator[], adds no empty constructor for an unregistered value.
    auto it = _gameStateDict->find(state);
    if (it == _gameStateDict->end()) return nullptr;
    return it->second();
}

void GameStateFactory::ResetRegistry() {
    // The next lookup builds the registry again and brings the count to 1.
    _gameStateDict.reset();
    _buildCount = 0;
}

std::string ToString(GameStateFactory::GameStates state) {
    const auto v = static_cast<unsigned>(state);
    // The value is unsigned, so one comparison covers the whole range; 12 falls through and gives
    // "UNKNOWN(12)".
    if (v < std::size(kNames)) return kNames[v];
    return "UNKNOWN(" + std::to_string(v) + ")";
}

bool ParseGameState(const std::string& name, GameStateFactory::GameStates& out) {
    for (unsigned i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) {
            out = static_cast<GameStateFactory::GameStates>(i);
            return true;
        }
    // The match is exact and case-sensitive; on failure out keeps its old value.
    return false;
}

}  // namespace Corvane::GameStatesFactory
