// GameStateFactory: the ten game states and the registry that maps each state
// value to its state class.
//
// The registry is built lazily on the first GetGameState and kept for the
// whole process (ResetGameStatics drops it so that a test can watch it being
// built). Every lookup constructs a fresh state object; nothing is cached.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Corvane::GameStatesFactory {

class GameState;

class GameStateFactory {
public:
    /// The ten game states, stored in one byte.
    enum class GameStates : std::uint8_t {
        MAIN_MENU = 0,
        PLAYING = 1,
        PAUSE = 2,
        SETTINGS = 3,
        LEVEL_COMPLETE = 4,
        LEVEL_FAIL = 5,
        FINAL_MOMENTUM = 6,
        TUTORIAL = 7,
        SCENE_INTRO = 8,
        SCENE_ENDING = 9,
    };

    using Constructor = std::function<std::unique_ptr<GameState>()>;

    /// A new state object of the class registered for `state`, or nullptr when
    /// no class is registered for that value. Builds the registry on first use.
    static std::unique_ptr<GameState> GetGameState(GameStates state);

    /// The registry (state value -> constructor); absent until the first lookup.
    static inline std::unique_ptr<std::map<GameStates, Constructor>> _gameStateDict;
    /// True once _gameStateDict exists.
    static bool _isInitialized() { return _gameStateDict != nullptr; }
    /// How many times the registry was built since the last reset (tests).
    static inline int _buildCount = 0;

    /// Drops the registry (ResetGameStatics).
    static void ResetRegistry();

private:
    static void InitializeFactory();
};

/// The enumeration name of a state ("MAIN_MENU"), or "UNKNOWN(<n>)".
std::string ToString(GameStateFactory::GameStates state);
/// Parses an enumeration name; false when it names no state.
bool ParseGameState(const std::string& name, GameStateFactory::GameStates& out);

}  // namespace Corvane::GameStatesFactory
