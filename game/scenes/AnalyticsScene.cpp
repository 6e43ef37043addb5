/*
 * Creates one scene object, adds the event dispatcher with both of its switches turned on, then
 * the event builder beside it.
 */
#include "scenes/AnalyticsScene.h"

#include "engine/scene/object.h"
#include "services/EventController.h"
#include "services/EventManager.h"

namespace analytics {

void BuildAnalyticsObjects() {
    engine::Object* o = engine::Object::Create("EventManager");
    auto* em = o->AddComponent<EventManager>();
    em->UseProgressionAnalytics = true;
    em->UseEventService = true;
    o->AddComponent<EventController>();
}

}  // namespace analytics
