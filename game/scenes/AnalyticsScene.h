// Analytics part of the game scene: the event dispatcher and the game's event
// builder, both on one object. Both services are switched on.
#pragma once

namespace analytics {

/// Builds the analytics objects of the game scene (called by the game scene builder).
void BuildAnalyticsObjects();

}  // namespace analytics
