// QualityPlatformSlot: what QualitySettingsAndroid and QualitySettingsIos share —
// one live instance per class (a later one destroys its own object), and one
// pass on the first frame on which the quality component is live and switched
// on, guarded by _isSetted (so it runs after every component has started).
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "services/QualitySettingsGeneral.h"

template <class Platform>
class QualityPlatformSlot : public engine::Component {
public:
    /// The live component of this platform (the first one created); cleared when it is destroyed.
    static inline Platform* Instance = nullptr;
    /// The first-frame pass has run.
    bool _isSetted = false;

    void Awake() override {
        if (Instance && Instance != this) {
            engine::Object::Destroy(gameObject());
            return;
        }
        Instance = static_cast<Platform*>(this);
    }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void Update() override {
        if (Instance != this || _isSetted) return;
        QualitySettingsGeneral* general = QualitySettingsGeneral::Instance;
        if (!general || !general->QualityManagerAvailable) return;
        _isSetted = true;
        static_cast<Platform*>(this)->OnFirstFrame();
    }
};
