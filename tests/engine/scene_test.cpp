/*
 * Steps a Runtime by hand and checks when component hooks run, when destroyed objects and
 * components are really freed, and how transforms, lookup and Euler angles behave. Probe
 * components push "tag.Hook" strings into the vector that g_log points at, and the fixture
 * supplies that vector, so a test can compare whole call sequences. A runtime is declared before
 * any object is created, because Object::Create is not told which runtime to use. The lifetime
 * tests count live components through an int that constructors raise and destructors lower.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/loop/ref.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {
// Set from SetUp to TearDown. Runtimes local to a test body are destroyed before TearDown, so
// hooks that run during their destruction still find a log.
std::vector<std::string>* g_log = nullptr;

struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t) : tag(std::move(t)) {}
    void Awake() override { g_log->push_back(tag + ".Awake"); }
    void Start() override { g_log->push_back(tag + ".Start"); }
    void Update() override { g_log->push_back(tag + ".Update"); }
    void OnDestroy() override { g_log->push_back(tag + ".OnDestroy"); }
};

// Creates its object from inside Update, so the Probe comes into being while a frame is under way.
// The flag keeps it to one object however many frames follow.
struct Spawner : Component {
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        Object::Create("late")->AddComponent<Probe>("late");
    }
};
}  // namespace

class SceneTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so the log starts out empty.
    std::vector<std::string> log;
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
};

TEST_F(SceneTest, LoadedSceneAwakesEverythingBeforeAnyStart) {
    Runtime rt;
    rt.RegisterScene({0, "Main", [] {
                          Object::Create("a")->AddComponent<Probe>("a");
                          Object::Create("b")->AddComponent<Probe>("b");
                      }});
    rt.LoadSceneNow(0);
    // Only the Awakes have run when loading returns. The first Frame then runs both Starts before
    // either Update.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "b.Awake"}));
    rt.Frame(1.0f / 30);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "b.Awake", "a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(SceneTest, ComponentMadeDuringFrameStartsBeforeItsFirstUpdate) {
    Runtime rt;
    Object::Create("s")->AddComponent<Spawner>();
    rt.Frame(1.0f / 30);
    // The probe made in this Update is already awake, but its Start and Update are left to the
    // next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake"}));
    rt.Frame(1.0f / 30);
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.Start", "late.Update"}));
}

TEST_F(SceneTest, DestroyWaitsForFrameEndImmediateDoesNot) {
    Runtime rt;
    Object* a = Object::Create("a");
    a->AddComponent<Probe>("a");
    Object* b = Object::Create("b");
    b->AddComponent<Probe>("b");
    // Gets the first Start and Update of both probes over with, so that the cleared log holds only
    // what the kill brings about.
    rt.Frame(0.01f);
    log.clear();
    // Asks about the victim straight after Destroy, which tells a deferred destruction from an
    // immediate one. It keeps its pointer, so the test steps a single frame with it.
    struct Killer : Component {
        Object* victim;
        explicit Killer(Object* v) : victim(v) {}
        void Update() override {
            Object::Destroy(victim);
            g_log->push_back(victim->IsDestroyed() ? "gone" : "still-there");
        }
    };
    Object::Create("k")->AddComponent<Killer>(a);
    rt.Frame(0.01f);  // Killer starts, then destroys a at end of frame
    EXPECT_NE(std::find(log.begin(), log.end(), "still-there"), log.end());
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.OnDestroy"), 1);
    EXPECT_EQ(rt.Find("a"), nullptr);
    // No frame is stepped between this call and the checks, so both the flag and the hook must be
    // done when it returns. Reading b afterwards works because its memory is held until a later
    // frame ends.
    Object::DestroyImmediate(b);
    EXPECT_TRUE(b->IsDestroyed());
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.OnDestroy"), 1);
}

TEST_F(SceneTest, DestroyedObjectsAreFreedAtTheEndOfTheNextFrameAndHandlesReadEmpty) {
    // Follows the C++ lifetime of the component rather than its OnDestroy, so the count shows when
    // the memory is let go.
    struct Counted : Component {
        int* alive;
        explicit Counted(int* a) : alive(a) { ++*alive; }
        ~Counted() override { --*alive; }
    };
    int alive = 0;  // before the runtime: the objects it still holds at the end count down into it
    Runtime rt;
    Object* root = Object::Create("root");
    Object* child = Object::Create("child");
    // Parenting is what takes the child down as well: only root is passed to Destroy below.
    child->transform()->SetParent(root->transform(), false);
    root->AddComponent<Counted>(&alive);
    auto* childPart = child->AddComponent<Counted>(&alive);
    Object* keeper = Object::Create("keeper");
    keeper->AddComponent<Counted>(&alive);
    Ref<Object> rootRef = root;
    Ref<Counted> partRef = childPart;
    int fired = 0;
    tween::DelayedCall(0.2f, [&] { ++fired; }, true, child);
    tween::DOMove(root->transform(), {5, 0, 0}, 0.2f).OnComplete([&] { ++fired; });
    rt.Frame(0.01f);
    // Baseline with root, child and keeper in place, taken before the killer is created.
    const std::size_t held = rt.heldObjectCount();
    ASSERT_EQ(alive, 3);
    EXPECT_EQ(rootRef.get(), root);
    EXPECT_EQ(partRef.get(), childPart);

    struct Killer : Component {
        Object* victim;
        explicit Killer(Object* v) : victim(v) {}
        void Update() override {
            if (victim) Object::Destroy(victim);
            // Cleared so that later frames do not touch an object that has been freed by then.
            victim = nullptr;
        }
    };
    Object::Create("k")->AddComponent<Killer>(root);
    rt.Frame(0.01f);  // destroyed at the end of this frame: a husk until the next one ends
    EXPECT_TRUE(root->IsDestroyed());
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_EQ(alive, 3);
    // Handles read empty as soon as the target is destroyed, while its memory still exists. This
    // also holds for the component handle, though only the component's grandparent object was
    // named in the Destroy call.
    EXPECT_FALSE(rootRef);
    EXPECT_EQ(partRef.get(), nullptr);
    rt.Frame(0.01f);
    EXPECT_EQ(alive, 1);  // root and child are gone, their components with them
    EXPECT_EQ(rt.heldObjectCount(), held - 2 + 1);  // + the killer
    EXPECT_FALSE(rootRef);
    EXPECT_EQ(partRef.get(), nullptr);
    // New objects may take the freed memory; the old handles still read empty.
    for (int i = 0; i < 16; ++i) Object::Create("new")->AddComponent<Counted>(&alive);
    EXPECT_FALSE(rootRef);
    EXPECT_EQ(partRef.get(), nullptr);
    // Tweens and delayed calls of the destroyed objects never fire.
    for (int i = 0; i < 30; ++i) rt.Frame(0.02f);
    // 30 frames of 0.02 s make 0.6 s, three times the 0.2 s that both callbacks were set to, so
    // they would have fired by now.
    EXPECT_EQ(fired, 0);
    // Destroyed between frames: freed at the end of the next frame.
    Object::DestroyImmediate(keeper);
    // The keeper's component plus the 16 new ones: its destructor has not run yet, and the next
    // frame brings the count to 16.
    EXPECT_EQ(alive, 17);
    rt.Frame(0.01f);
    EXPECT_EQ(alive, 16);
    // A handle of another runtime's object reads empty here.
    Ref<Object> mine = Object::Create("mine");
    {
        Runtime other;
        EXPECT_FALSE(mine);
    }
}

TEST_F(SceneTest, AComponentDestroyedAloneIsFreedAtTheEndOfTheNextFrame) {
    struct Counted : Component {
        int* alive;
        explicit Counted(int* a) : alive(a) { ++*alive; }
        ~Counted() override { --*alive; }
    };
    // Idle while victim is null, so the test chooses the frame of the kill by setting it.
    struct Killer : Component {
        Component* victim = nullptr;
        void Update() override {
            if (victim) Object::Destroy(victim);
            victim = nullptr;
        }
    };
    int alive = 0;
    Runtime rt;
    Object* o = Object::Create("holder");
    auto* first = o->AddComponent<Counted>(&alive);
    auto* second = o->AddComponent<Counted>(&alive);
    auto* killer = Object::Create("k")->AddComponent<Killer>();
    Ref<Counted> firstRef = first;
    rt.Frame(0.01f);

    killer->victim = first;
    rt.Frame(0.01f);  // destroyed at the end of this frame: a husk in the list until the next one ends
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(o->components().size(), 2u);
    // Both components have the same type, so the lookup has to pass over the destroyed one to
    // return the live one.
    EXPECT_EQ(o->GetComponent<Counted>(), second);
    EXPECT_EQ(firstRef.get(), nullptr);
    rt.Frame(0.01f);
    EXPECT_EQ(alive, 1);
    ASSERT_EQ(o->components().size(), 1u);
    EXPECT_EQ(o->components()[0].get(), second);

    // Destroyed between frames, then its object in the next frame: freed once, with the object.
    Object::Destroy(second);
    EXPECT_EQ(alive, 1);
    struct ObjectKiller : Component {
        Object* victim = nullptr;
        void Update() override {
            if (victim) Object::Destroy(victim);
            victim = nullptr;
        }
    };
    Object::Create("ok")->AddComponent<ObjectKiller>()->victim = o;
    rt.Frame(0.01f);  // the object dies at the end of this frame, its husk of a component with it
    EXPECT_TRUE(o->IsDestroyed());
    EXPECT_EQ(alive, 1);
    rt.Frame(0.01f);
    // The component was due for freeing both by itself and with its object, yet the count drops by
    // just one.
    EXPECT_EQ(alive, 0);
}

TEST_F(SceneTest, FindSkipsInactiveObjects) {
    Runtime rt;
    Object* p = Object::Create("parent");
    Object* c = Object::Create("child");
    c->transform()->SetParent(p->transform());
    EXPECT_EQ(rt.Find("child"), c);
    // Only the parent is switched off, yet the child reads as inactive in the hierarchy and Find
    // passes it over until the parent is back on.
    p->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(rt.Find("child"), nullptr);
    p->SetActive(true);
    EXPECT_EQ(rt.Find("child"), c);
}

TEST_F(SceneTest, ReparentKeepsWorldPose) {
    Runtime rt;
    Object* p = Object::Create("p");
    p->transform()->SetPosition({1, 2, 3});
    p->transform()->SetEulerAngles({0, 90, 0});
    p->transform()->SetLocalScale({2, 2, 2});
    Object* c = Object::Create("c");
    c->transform()->SetPosition({5, 0, 0});
    // Passing true keeps the world pose, so the local values change to fit a moved, turned and
    // doubled parent. A world scale of 1 under a parent scale of 2 means a local scale of 0.5.
    c->transform()->SetParent(p->transform(), true);
    const Vec3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 5, 1e-4);
    EXPECT_NEAR(w.y, 0, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    EXPECT_NEAR(c->transform()->lossyScale().x, 1, 1e-4);
}

TEST(EulerTest, AppliedZThenXThenY) {
    // Rotating +90 about z then +90 about x then nothing: x axis goes to y, then to z.
    const Quat q = QuatFromEuler({90, 0, 90});
    const Vec3 v = q * Vec3(1, 0, 0);
    EXPECT_NEAR(v.x, 0, 1e-5);
    EXPECT_NEAR(v.y, 0, 1e-5);
    EXPECT_NEAR(v.z, 1, 1e-5);
    // Three different angles make a mix-up of axes visible. The x angle stays away from 90, where
    // this rotation order has no unique set of angles to give back.
    const Vec3 e = EulerFromQuat(QuatFromEuler({30, 40, 50}));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 40, 1e-3);
    EXPECT_NEAR(e.z, 50, 1e-3);
}

namespace {
// Lower numbers run first, and a plain Probe, which declares none, comes after -10.
struct Early : Probe {
    static constexpr int kExecutionOrder = -10;
    using Probe::Probe;
};
}  // namespace

TEST_F(SceneTest, ExecutionOrderRunsFirstFrameHooksEarlierAcrossCreationOrder) {
    Runtime rt;
    rt.RegisterScene({0, "Main", [] {
                          Object::Create("a")->AddComponent<Probe>("a");
                          Object::Create("e")->AddComponent<Early>("e");
                      }});
    rt.LoadSceneNow(0);
    // Drops the Awake lines, so the comparison covers Start and Update alone.
    log.clear();
    rt.Frame(1.0f / 30);
    EXPECT_EQ(log, (std::vector<std::string>{"e.Start", "a.Start", "e.Update", "a.Update"}));
}
