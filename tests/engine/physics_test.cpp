#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/physics/physics.h"

using namespace engine;

namespace {

Object* MakeBox(const char* name, Vec3 pos, int layer = 0, Vec3 size = {1, 1, 1}) {
    Object* o = Object::Create(name);
    o->transform()->SetPosition(pos);
    o->layer = layer;
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

// Records every OnTriggerEnter it receives as "<own object>:<other object>".
std::vector<std::string>* g_enters = nullptr;
struct EnterProbe : Component {
    void OnTriggerEnter(Collider* other) override {
        g_enters->push_back(gameObject()->name() + ":" + other->gameObject()->name());
    }
};

}  // namespace

TEST(Physics, RaycastGivesNearestHitAmongLayersInMask) {
    Runtime rt;
    MakeBox("near", {0, 0, 5}, 8);
    MakeBox("mid", {0, 0, 10}, 0);
    Object* far = Object::Create("far");
    far->transform()->SetPosition({0, 0, 15});
    far->AddComponent<SphereCollider>()->radius = 1;
    const Ray ray({0, 0, 0}, {0, 0, 2});  // direction is normalised

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4);

    ASSERT_TRUE(Physics::Raycast(ray, hit, INFINITY, ~(1 << 8)));
    EXPECT_EQ(hit.transform()->gameObject()->name(), "mid");

    rt.Find("mid")->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit, INFINITY, ~(1 << 8)));
    EXPECT_EQ(hit.collider->gameObject()->name(), "far");
    EXPECT_NEAR(hit.distance, 14.0f, 1e-4);

    far->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit, INFINITY, ~(1 << 8)));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.point, Vec3(0, 0, 0));

    EXPECT_FALSE(Physics::Raycast(ray, hit, 4.0f));              // nearest face is 4.5 away
    EXPECT_FALSE(Physics::Raycast(ray, hit, INFINITY, 1 << 3));  // empty layer
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), hit));
}

TEST(Physics, RotatedAndScaledBoxesAreHitWhereTheyAre) {
    Runtime rt;
    // A 4 x 1 x 1 box turned 90 degrees about y: it now runs along z from 8 to 12.
    Object* beam = MakeBox("beam", {0, 0, 10});
    beam->transform()->SetLocalScale({4, 1, 1});
    beam->transform()->SetEulerAngles({0, 90, 0});
    // A unit box under a parent scaled by 3 and moved: covers x in [18.5, 21.5].
    Object* parent = Object::Create("parent");
    parent->transform()->SetPosition({20, 0, 0});
    parent->transform()->SetLocalScale({3, 3, 3});
    Object* child = MakeBox("child", {20, 0, 0});
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({0, 0, 0});

    struct Case {
        Vec3 origin, dir;
        const char* expect;  // nullptr: no hit
        float distance;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, "beam", 8},        // along the turned long axis
        {{-10, 0, 10}, {1, 0, 0}, "beam", 9.5f},   // across: only 1 unit thick now
        {{-10, 0, 11.9f}, {1, 0, 0}, "beam", 9.5f},
        {{-10, 0, 12.2f}, {1, 0, 0}, nullptr, 0},  // past its end
        {{1.5f, 0, 0}, {0, 0, 1}, nullptr, 0},     // where the unturned box would have been
        {{10, 1.4f, 0}, {1, 0, 0}, "child", 8.5f},  // the child's scaled extent (±1.5)
        {{10, 1.6f, 0}, {1, 0, 0}, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool any = Physics::Raycast(Ray(c.origin, c.dir), hit);
        SCOPED_TRACE(testing::Message() << "origin " << c.origin.x << "," << c.origin.y << "," << c.origin.z);
        ASSERT_EQ(any, c.expect != nullptr);
        if (!any) continue;
        EXPECT_EQ(hit.collider->gameObject()->name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3);
    }
}

class TriggerTest : public ::testing::Test {
protected:
    std::vector<std::string> enters;
    void SetUp() override { g_enters = &enters; }
    void TearDown() override { g_enters = nullptr; }
};

TEST_F(TriggerTest, EnterFiresOncePerContactOnBothObjectsAndAgainAfterSeparating) {
    Runtime rt;
    Object* marker = Object::Create("marker");
    marker->AddComponent<SphereCollider>()->isTrigger = true;
    marker->AddComponent<EnterProbe>();
    marker->transform()->SetPosition({10, 0, 10});
    Object* cell = MakeBox("cell", {0, 0, 0});
    cell->AddComponent<EnterProbe>();
    auto step = [&] { rt.Frame(0.02f); };

    step();
    EXPECT_TRUE(enters.empty());
    marker->transform()->SetPosition({0.8f, 0, 0});  // sphere radius 0.5 reaches the box face at 0.5
    step();
    EXPECT_EQ(enters, (std::vector<std::string>{"marker:cell", "cell:marker"}));
    step();
    step();
    marker->transform()->SetPosition({0.1f, 0, 0});  // still inside: same contact
    step();
    EXPECT_EQ(enters.size(), 2u);

    marker->transform()->SetPosition({3, 0, 0});
    step();
    marker->transform()->SetPosition({0, 0, 0});
    step();
    EXPECT_EQ(enters.size(), 4u);

    // A collider that stops taking part ends the contact; coming back is a new one.
    cell->GetComponent<BoxCollider>()->SetEnabled(false);
    step();
    EXPECT_EQ(enters.size(), 4u);
    cell->GetComponent<BoxCollider>()->SetEnabled(true);
    step();
    EXPECT_EQ(enters.size(), 6u);
    cell->SetActive(false);
    step();
    cell->SetActive(true);
    step();
    EXPECT_EQ(enters.size(), 8u);  // deactivating the cell ended the contact too
    EXPECT_EQ(enters.back(), "cell:marker");
}

TEST_F(TriggerTest, ContactsHonourRotationAndSurviveDestructionInCallbacks) {
    Runtime rt;
    // A thin trigger slab turned 45 degrees about y reaches the box only along its diagonal.
    Object* slab = MakeBox("slab", {2, 0, 2}, 0, {6, 1, 0.2f});
    slab->GetComponent<BoxCollider>()->isTrigger = true;
    slab->transform()->SetEulerAngles({0, -45, 0});  // long axis along (1, 0, 1)
    slab->AddComponent<EnterProbe>();
    Object* onDiagonal = MakeBox("onDiagonal", {0, 0, 0});
    Object* offDiagonal = MakeBox("offDiagonal", {4, 0, 0});
    struct Destroyer : Component {
        void OnTriggerEnter(Collider*) override { Object::DestroyImmediate(gameObject()); }
    };
    onDiagonal->AddComponent<Destroyer>();
    onDiagonal->AddComponent<EnterProbe>();  // runs after the object is gone: must not be called
    rt.Frame(0.02f);
    EXPECT_EQ(enters, (std::vector<std::string>{"slab:onDiagonal"}));
    EXPECT_TRUE(onDiagonal->IsDestroyed());
    EXPECT_EQ(rt.Get<PhysicsSystem>().contactCount(), 0u);
    EXPECT_FALSE(rt.Get<PhysicsSystem>().InContact(slab->GetComponent<Collider>(), offDiagonal->GetComponent<Collider>()));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), hit));  // the destroyed box is gone,
    EXPECT_EQ(hit.collider->gameObject(), slab);                        // the trigger above it is seen
    Physics::queriesHitTriggers = false;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), hit));
    Physics::queriesHitTriggers = true;
}

// The step rejects far colliders by a cheap box built from their parents' cached
// world matrices; it must never reject a pair that the exact test accepts. Turned,
// unevenly scaled parent chains (more parents than the cache's first table holds),
// boxes and spheres, triggers moving among them and one marching across a face in
// steps finer than float rounding at that size: every step the held contacts are
// exactly the pairs that overlap.
TEST(Physics, TriggerContactsAreExactlyTheOverlappingPairsUnderNestedParents) {
    Runtime rt;
    std::mt19937 rng(7);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto randomPose = [&](Transform* t, float spread) {
        t->SetLocalPosition({uni(-spread, spread), uni(-spread, spread), uni(-spread, spread)});
        t->SetLocalEulerAngles({uni(0, 360), uni(0, 360), uni(0, 360)});
        t->SetLocalScale({uni(0.5f, 2), uni(0.5f, 2), uni(0.5f, 2)});
    };
    std::vector<Transform*> parents;
    for (int i = 0; i < 50; ++i) {
        Object* p = Object::Create("parent");
        if (i % 3 && !parents.empty()) p->transform()->SetParent(parents[rng() % parents.size()], false);
        randomPose(p->transform(), 3);
        parents.push_back(p->transform());
    }
    for (int i = 0; i < 150; ++i) {
        Object* o = Object::Create("body");
        o->transform()->SetParent(parents[rng() % parents.size()], false);
        randomPose(o->transform(), 2);
        if (i % 2) {
            auto* b = o->AddComponent<BoxCollider>();
            b->size = {uni(0.2f, 1.5f), uni(0.2f, 1.5f), uni(0.2f, 1.5f)};
            b->center = {uni(-0.5f, 0.5f), 0, uni(-0.5f, 0.5f)};
        } else {
            auto* sc = o->AddComponent<SphereCollider>();
            sc->radius = uni(0.1f, 0.8f);
            sc->center = {0, uni(-0.5f, 0.5f), 0};
        }
    }
    std::vector<Collider*> triggers;
    for (int i = 0; i < 3; ++i) {
        Object* t = Object::Create("trigger");
        if (i == 2) t->transform()->SetParent(parents[5], false);
        Collider* c = i == 1 ? static_cast<Collider*>(t->AddComponent<BoxCollider>())
                             : static_cast<Collider*>(t->AddComponent<SphereCollider>());
        c->isTrigger = true;
        triggers.push_back(c);
    }
    auto& ps = rt.Get<PhysicsSystem>();
    std::size_t contacts = 0;
    auto checkStep = [&](int step) {
        rt.Frame(0.02f);
        for (Collider* t : triggers)
            for (Collider* o : ps.colliders()) {
                if (o == t || !o->TakesPart()) continue;
                const bool overlap = t->bounds().Intersects(o->bounds()) && t->Overlaps(*o);
                ASSERT_EQ(ps.InContact(t, o), overlap) << "step " << step << ", collider at "
                                                       << o->transform()->position().x;
                contacts += overlap;
            }
    };
    for (int step = 0; step < 60; ++step) {
        for (Collider* t : triggers) randomPose(t->transform(), 5);
        parents[static_cast<size_t>(step) % parents.size()]->SetLocalEulerAngles({uni(0, 360), 0, uni(0, 360)});
        // Shapes grow and shrink in place too (their transforms untouched).
        for (std::size_t k = static_cast<std::size_t>(step) % 7; k < ps.colliders().size(); k += 7) {
            if (auto* b = dynamic_cast<BoxCollider*>(ps.colliders()[k]); b && !b->isTrigger)
                b->size = {uni(0.2f, 1.5f), uni(0.2f, 1.5f), uni(0.2f, 1.5f)};
            else if (auto* sc = dynamic_cast<SphereCollider*>(ps.colliders()[k]); sc && !sc->isTrigger)
                sc->center.y = uni(-0.5f, 0.5f);
        }
        checkStep(step);
    }
    EXPECT_GT(contacts, 50u);

    EXPECT_GT(contacts, 50u);
}

// Rounding is where a cheap rejection goes wrong: a sphere trigger steps toward a
// ball and a thin rod (whose cheap bounds are tight along x), three turned, scaled
// parents deep and far out, one float at a time, until it touches. At each step
// the contact is held exactly when the exact test says the two overlap.
TEST(Physics, TriggerContactBeginsExactlyWhereTheExactTestSaysAtFarNestedColliders) {
    std::mt19937 rng(11);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int trial = 0; trial < 16; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        Runtime rt;
        Transform* parent = nullptr;
        for (int level = 0; level < 3; ++level) {
            Object* o = Object::Create("level");
            o->transform()->SetParent(parent, false);
            o->transform()->SetLocalPosition({uni(-50, 50), uni(-50, 50), uni(-50, 50)});
            o->transform()->SetLocalEulerAngles({uni(0, 360), uni(0, 360), uni(0, 360)});
            const float k = uni(0.5f, 2);  // uneven for the ball, even for the rod (kept straight)
            o->transform()->SetLocalScale(trial % 2 ? Vec3(uni(0.5f, 2), uni(0.5f, 2), k) : Vec3(k));
            parent = o->transform();
        }
        Object* target = Object::Create("target");
        target->transform()->SetParent(parent, false);
        target->transform()->SetLocalPosition({uni(-1, 1), uni(-1, 1), uni(-1, 1)});
        Collider* goal;
        if (trial % 2) {
            auto* ball = target->AddComponent<SphereCollider>();
            ball->center = {uni(-1, 1), uni(-1, 1), uni(-1, 1)};
            ball->radius = uni(0.1f, 1);
            goal = ball;
        } else {
            target->transform()->SetRotation(QuatIdentity());  // the rod lies along world x
            auto* rod = target->AddComponent<BoxCollider>();
            rod->size = {uni(0.5f, 2), 0, 0};
            goal = rod;
        }
        Object* marker = Object::Create("marker");
        auto* probe = marker->AddComponent<SphereCollider>();
        probe->isTrigger = true;
        auto& ps = rt.Get<PhysicsSystem>();
        const Bounds gb = goal->bounds();
        Vec3 at = gb.center + Vec3(gb.extents.x + 0.5f, 0, 0);
        for (int k = 0; k < 64; ++k) at.x = std::nextafter(at.x, 1e9f);  // a few floats clear
        bool touched = false;
        for (int k = 0; k < 1000 && !touched; ++k, at.x = std::nextafter(at.x, -1e9f)) {
            marker->transform()->SetPosition(at);
            rt.Frame(0.02f);
            touched = probe->bounds().Intersects(goal->bounds()) && probe->Overlaps(*goal);
            ASSERT_EQ(ps.InContact(probe, goal), touched) << "marker at x = " << at.x;
        }
        EXPECT_TRUE(touched);
    }
}

TEST(Physics, LayerMaskNames) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    LayerMask::SetLayerName(9, "TestCoins");
    EXPECT_EQ(LayerMask::GetMask({"TestCoins", "UI"}), (1 << 9) | (1 << 5));
    EXPECT_EQ(LayerMask::GetMask({"NoSuchLayer"}), 0);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    LayerMask::SetLayerName(40, "Bad");  // ignored
    EXPECT_EQ(LayerMask::NameToLayer("Bad"), -1);
    LayerMask::SetLayerName(9, "");
}
