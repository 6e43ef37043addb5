// InputFieldBase: a text field handler of the settings panel; the field's value
// change calls OnValueChanged with the whole text.
#pragma once

#include <string>

#include "engine/scene/component.h"

class InputFieldBase : public engine::Component {
public:
    virtual void OnValueChanged(std::string value) = 0;
};
