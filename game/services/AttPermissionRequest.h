// AttPermissionRequest: the slot for the advertising-tracking permission
// request in the loader scene. No platform here asks for that permission, so
// the component carries no behaviour.
#pragma once

#include "engine/scene/component.h"

class AttPermissionRequest : public engine::Component {
public:
    /// Nothing to ask on this platform.
    void Start() override {}
};
