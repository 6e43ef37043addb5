// Services part of the game scene (see ServicesScene.h).
#include "scenes/ServicesScene.h"

#include "engine/scene/object.h"
#include "services/EventController.h"
#include "services/EventManager.h"
#include "services/LogManager.h"
#include "services/VibrationController.h"

namespace services {

void BuildServicesObjects() {
    engine::Object::Create("LogManager")->AddComponent<LogManager>();
    engine::Object::Create("VibrationController")->AddComponent<VibrationController>();

    engine::Object* o = engine::Object::Create("EventManager");
    auto* em = o->AddComponent<EventManager>();
    em->UseProgressionAnalytics = true;
    em->UseEventService = true;
    o->AddComponent<EventController>();
}

}  // namespace services
