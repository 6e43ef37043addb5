// ResourcePanelUI: a panel of four resource counters (nothing writes them yet).
#pragma once

#include "engine/scene/component.h"

namespace engine {
class Text;
}

class ResourcePanelUI : public engine::Component {
public:
    engine::Text* ResourceOneText = nullptr;
    engine::Text* ResourceTwoText = nullptr;
    engine::Text* ResourceThreeText = nullptr;
    engine::Text* ResourceFourText = nullptr;
};
