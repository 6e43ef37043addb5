// Initial game set-up: an empty loader scene until the game's scenes land.
#include "game/scenes/GameSetup.h"

#include "engine/loop/runtime.h"

void RegisterGameScenes(engine::Runtime& rt) {
    rt.RegisterScene({0, "LoaderScene", [] {}});
}

void RegisterGameScript() {}
