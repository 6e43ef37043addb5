// Game set-up: what the front ends call to put the game into a Runtime.
#pragma once

namespace engine {
class Runtime;
}

/// Registers every scene of the game (build index 0: the loader scene).
void RegisterGameScenes(engine::Runtime& rt);

/// Registers the game's script commands and dump keys (engine/script).
void RegisterGameScript();
