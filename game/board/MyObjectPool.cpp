#include "board/MyObjectPool.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/storage/log.h"

namespace {
/// A kind at or below this many idle objects is topped up before it hands one out.
constexpr size_t kLowWater = 5;
constexpr int kTopUp = 10;
}  // namespace

void MyObjectPool::Awake() { Instance = this; }

void MyObjectPool::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MyObjectPool::AddKind(const std::string& name, ObjectTemplate tmpl) {
    for (Objects& kind : _pool)
        if (kind.ObjectName == name) {
            kind.Template = std::move(tmpl);
            return;
        }
    _pool.push_back({std::move(tmpl), name, {}});
}

int MyObjectPool::IdleCount(const std::string& name) const {
    for (const Objects& kind : _pool)
        if (kind.ObjectName == name) return static_cast<int>(kind.Pool.size());
    return 0;
}

void MyObjectPool::CreateObjects() {
    // Tops every kind up to _count idle objects: the first fill makes _count of each,
    // a level reload does not keep adding to a pool that is already full.
    for (size_t k = 0; k < _pool.size(); ++k) {
        Objects& kind = _pool[k];
        if (!kind.Template) continue;
        while (_count > static_cast<float>(_pool[k].Pool.size())) {
            engine::Object* obj = _pool[k].Template();
            if (!obj) break;
            SendObjectToPool(obj, _pool[k].ObjectName);
        }
    }
}

engine::Object* MyObjectPool::GetObjectFromPool(const std::string& name) {
    for (Objects& kind : _pool) {
        if (kind.ObjectName != name) continue;
        // Objects destroyed with their scene part while idle are dropped.
        kind.Pool.erase(std::remove_if(kind.Pool.begin(), kind.Pool.end(),
                                       [](engine::Object* o) { return !o || o->IsDestroyed(); }),
                        kind.Pool.end());
        if (kind.Pool.size() <= kLowWater) AddObjecToList(name, kTopUp);
        if (kind.Pool.empty()) {
            engine::Debug::LogWarning("MyObjectPool: the kind \"" + name + "\" could not make an object");
            return nullptr;
        }
        engine::Object* obj = kind.Pool.front();
        kind.Pool.erase(kind.Pool.begin());
        obj->SetActive(true);
        return obj;
    }
    return nullptr;
}

void MyObjectPool::SendObjectToPool(engine::Object* obj, const std::string& name) {
    if (!obj || obj->IsDestroyed()) return;
    for (Objects& kind : _pool) {
        if (kind.ObjectName != name) continue;
        // Given back twice (two owners racing to return it): listed once, or it would be
        // handed out to two users.
        if (std::find(kind.Pool.begin(), kind.Pool.end(), obj) == kind.Pool.end()) kind.Pool.push_back(obj);
        obj->transform()->SetParent(transform(), true);
        obj->SetActive(false);
    }
}

void MyObjectPool::AddObjecToList(const std::string& objectName, int count) {
    for (size_t k = 0; k < _pool.size(); ++k) {
        if (_pool[k].ObjectName != objectName || !_pool[k].Template) continue;
        for (int i = 0; i < count; ++i) {
            engine::Object* obj = _pool[k].Template();
            if (!obj) break;
            SendObjectToPool(obj, objectName);
        }
    }
}
