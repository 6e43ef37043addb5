#include "core/StaticState.h"

void ResetGameStatics() {
    // Each subsystem resets its class-level flags here.
}
