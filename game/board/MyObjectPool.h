// MyObjectPool: idle short-lived scene objects by kind ("coin", "targetCoin", "cash").
//
// Kinds are data: a template (a function that builds one object), a name and the list
// of idle objects. A kind that drops to 5 idle objects is topped up by 10 before it
// hands one out, so objects are made in batches. Idle objects are inactive children
// of the pool's object; a taken object is active and stays under the pool until its
// user re-parents it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Object;
}

/// Builds one scene object of a kind (the object may be returned active or inactive).
using ObjectTemplate = std::function<engine::Object*()>;

class MyObjectPool : public engine::Component {
public:
    struct Objects {
        ObjectTemplate Template;
        std::string ObjectName;
        std::vector<engine::Object*> Pool;  // idle objects, front handed out first
    };

    static inline MyObjectPool* Instance = nullptr;
    /// Objects made per kind by CreateObjects().
    float _count = 20;
    std::vector<Objects> _pool;

    void Awake() override;
    void OnDestroy() override;

    /// Fills every kind once with _count objects.
    void CreateObjects();
    /// An idle object of the kind, activated; nullptr when no kind has that name.
    engine::Object* GetObjectFromPool(const std::string& name);
    /// Gives an object back: parked under the pool, inactive. An unknown name leaves it
    /// untouched; an object already idle in the kind is not listed twice.
    void SendObjectToPool(engine::Object* obj, const std::string& name);

    /// Adds a kind (the goals register "targetCoin" and "cash" this way).
    void AddKind(const std::string& name, ObjectTemplate tmpl);
    /// Idle objects of a kind (0 for an unknown one).
    int IdleCount(const std::string& name) const;

private:
    void AddObjecToList(const std::string& objectName, int count);
};
