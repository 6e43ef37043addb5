// Services part of the game scene: the development log, haptics, and the
// analytics event dispatcher with the game's event builder (both services
// switched on).
#pragma once

namespace services {

/// LogManager, VibrationController, and EventManager + EventController on one object.
void BuildServicesObjects();

}  // namespace services
