// Tween library: timing, loops, kills, sequences and lifetime, driven through
// the runtime's frame like the game drives it. Frames are 0.25 s so that the
// expected values are exact.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/tween/tween.h"

using namespace engine;
using namespace engine::tween;

namespace {

// A quarter is a power of two, so sums of frames carry no rounding; four frames make one second.
constexpr float kDt = 0.25f;

class TweenTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each test runs against its own
    // Runtime.
    Runtime rt;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kDt);
    }
    /// A linear 0.25-per-frame float tween from `from` to `to` over `d` seconds.
    Tween Value(float& v, float to, float d) {
        // Both lambdas hold a reference to v, so the variable must outlive the tween. The linear
        // ease is set explicitly because the tests expect values in proportion to the time
        // elapsed.
        return To([&v] { return v; }, [&v](float x) { v = x; }, to, d).SetEase(Ease::Linear);
    }
};

// A quaternion and its negation describe the same rotation, hence the absolute value. The dot
// product is the cosine of half the angle between them, so 0.9999 tolerates a difference of about
// 1.6 degrees.
bool SameRotation(const Quat& a, const Quat& b) { return std::fabs(glm::dot(a, b)) > 0.9999f; }

}  // namespace

TEST_F(TweenTest, DelayHoldsTheStartThenStartsFromTheValueAtThatMoment) {
    float x = 0;
    Value(x, 10, 1).SetDelay(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(x, 0);
    x = 4;  // something else moves the value during the delay
    Frames(1);  // the delay ends exactly here
    // The second frame uses up the delay with no time to spare, so the tween has made no progress
    // yet. From here it runs 4 to 10, which puts it at 7 after half a second.
    EXPECT_FLOAT_EQ(x, 4);
    Frames(2);
    EXPECT_FLOAT_EQ(x, 7);
    Frames(2);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenTest, ValueTweenStartsFromTheGetterWhenItStarts) {
    float x = 0;
    Value(x, 10, 1);
    x = 6;  // changed after creation, before the first step
    Frames(2);
    // Halfway from 6 to 10. A start value read at creation would have given 5 instead.
    EXPECT_FLOAT_EQ(x, 8);
    // The default ease is OutQuad, and a new default applies to new tweens.
    int n = 0;
    // No ease is set here, so the default applies: OutQuad at half time is 1 - 0.5 * 0.5 = 0.75,
    // which makes 75 of 100.
    To([&n] { return n; }, [&n](int v) { n = v; }, 100, 1);
    Frames(2);
    EXPECT_EQ(n, 75);
    // Ease::Unset is evaluated as the current default, so the same call gives a different result
    // once the default changes.
    EXPECT_FLOAT_EQ(EaseValue(Ease::Unset, 0.5f), 0.75f);
    SetDefaultEase(Ease::Linear);
    EXPECT_FLOAT_EQ(EaseValue(Ease::Unset, 0.5f), 0.5f);
    EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
    // An unknown name is not an error: it yields Unset, which in turn means the default ease.
    EXPECT_EQ(EaseFromName("no such ease"), Ease::Unset);
}

TEST_F(TweenTest, LoopCountsArePlaysAndYoyoCountsEachDirection) {
    struct Case {
        int loops;
        LoopType type;
        float duration;
        std::vector<float> samples;  // after each frame
        int steps;                   // OnStepComplete calls
    };
    // A frame that lands on the end of a loop shows the end value, so Restart gives 1 and not 0
    // there. Yoyo with two loops ends back at 0 and with three ends at 1, while Incremental adds
    // the distance again and ends at 2. The last sample of each row lies one frame past the end
    // and checks that the value stays put.
    const std::vector<Case> cases = {
        {2, LoopType::Yoyo, 1, {.25f, .5f, .75f, 1, .75f, .5f, .25f, 0, 0}, 2},
        {3, LoopType::Yoyo, .5f, {.5f, 1, .5f, 0, .5f, 1, 1}, 3},
        {2, LoopType::Restart, .5f, {.5f, 1, .5f, 1, 1}, 2},
        {2, LoopType::Incremental, .5f, {.5f, 1, 1.5f, 2, 2}, 2},
        {1, LoopType::Yoyo, .5f, {.5f, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        float x = 0;
        int steps = 0, completes = 0;
        Value(x, 1, c.duration)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        std::vector<float> seen;
        for (size_t i = 0; i < c.samples.size(); ++i) {
            Frames(1);
            seen.push_back(x);
        }
        // Exact comparison of the floats works because each sample is a multiple of a quarter.
        EXPECT_EQ(seen, c.samples) << "loops " << c.loops << " type " << static_cast<int>(c.type);
        EXPECT_EQ(steps, c.steps);
        // OnStepComplete runs once per loop, but OnComplete runs once for the whole tween.
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    float x = 0;
    int steps = 0, completes = 0;
    Tween t = Value(x, 1, 1).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completes;
    });
    EXPECT_TRUE(std::isinf(t.Duration()));
    Frames(402);  // 100.5 s
    EXPECT_TRUE(t.IsActive());
    // After 100 full loops the 101st runs forward again, as the first did, and is half done, hence
    // x = 0.5 below.
    EXPECT_EQ(steps, 100);
    EXPECT_FLOAT_EQ(x, 0.5f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Frames(4);
    // A plain kill leaves the value where it was and does not count as completing.
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(steps, 100);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillingATargetDropsItsCallbacksUnlessCompleting) {
    // Both passes run under one runtime. The objects of the first pass still exist in the second,
    // but Kill matches the transform and not the name, so they do not interfere.
    for (bool complete : {false, true}) {
        Object* a = Object::Create("a");
        Object* b = Object::Create("b");
        std::vector<std::string> log;
        DOMove(a->transform(), {4, 0, 0}, 1).OnComplete([&] { log.push_back("a.move"); });
        Sequence s = MakeSequence();
        s.Append(DOScale(a->transform(), 2.0f, 1)).OnComplete([&] { log.push_back("seq"); });
        DOMove(b->transform(), {1, 0, 0}, 1).OnComplete([&] { log.push_back("b.move"); });
        Frames(1);
        EXPECT_EQ(Kill(a->transform(), complete), 2);  // the move and the nested scale
        if (complete) {
            // Read before another frame runs: a completing kill applies the end values at once.
            EXPECT_EQ(a->transform()->position().x, 4);
            EXPECT_EQ(a->transform()->localScale().x, 2);
        }
        Frames(4);
        // The sequence finishes in both passes, even when its only item was killed, because the
        // sequence itself does not have a's transform as its target. Only a.move depends on the
        // flag.
        const std::vector<std::string> want =
            complete ? std::vector<std::string>{"a.move", "seq", "b.move"} : std::vector<std::string>{"seq", "b.move"};
        EXPECT_EQ(log, want) << "complete " << complete;
        EXPECT_FALSE(IsTweening(a->transform()));
    }
}

TEST_F(TweenTest, DelayedCallsRunWhileTheTimeScaleIsZero) {
    Object* o = Object::Create("o");
    Time::SetTimeScale(0);
    int unscaled = 0, scaled = 0;
    DelayedCall(0.5f, [&] { ++unscaled; });
    // The last argument makes this call follow the time scale; left out, as in the call above, the
    // delay counts real frame time.
    DelayedCall(0.5f, [&] { ++scaled; }, false);
    DOMove(o->transform(), {1, 0, 0}, 0.5f);
    Frames(3);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(o->transform()->position().x, 0);
    Time::SetTimeScale(1);
    // Two frames are exactly the 0.5 s that the scaled call and the move need, so neither gained
    // any time while the scale was zero.
    Frames(2);
    EXPECT_EQ(scaled, 1);
    EXPECT_FLOAT_EQ(o->transform()->position().x, 1);
}

TEST_F(TweenTest, RotationModesTurnTheWayAsked) {
    struct Case {
        RotateMode mode;
        Vec3 to;
        float halfwayZ;  // euler z after half the time
        float endZ;
    };
    // FastBeyond360 takes the angle literally, so 720 is two full turns. Fast takes the short way:
    // 270 is reached as -90, passing -45, and 720 equals the start, so nothing turns. The halfway
    // angle tells the direction, since -180 and 180 are the same rotation at the end.
    const std::vector<Case> cases = {
        {RotateMode::FastBeyond360, {0, 0, -180}, -90, -180},
        {RotateMode::FastBeyond360, {0, 0, 720}, 360, 720},
        {RotateMode::Fast, {0, 0, 270}, -45, -90},
        {RotateMode::Fast, {0, 0, 720}, 0, 0},
    };
    for (const Case& c : cases) {
        Object* o = Object::Create("r");
        DORotate(o->transform(), c.to, 1, c.mode).SetEase(Ease::Linear);
        Frames(1);
        // Halfway through 720 the object has turned 360 degrees, which looks the same as not
        // having moved. Only the quarter mark, at 180, shows that it really turns.
        if (c.to.z == 720 && c.mode == RotateMode::FastBeyond360) {  // a quarter in: half a turn already
            EXPECT_TRUE(SameRotation(o->transform()->rotation(), QuatFromEuler({0, 0, 180})));
        }
        Frames(1);
        EXPECT_TRUE(SameRotation(o->transform()->rotation(), QuatFromEuler({0, 0, c.halfwayZ})))
            << "to " << c.to.z << " mode " << static_cast<int>(c.mode);
        Frames(2);
        EXPECT_TRUE(SameRotation(o->transform()->rotation(), QuatFromEuler({0, 0, c.endZ})));
    }
    // The local variant reads and writes the local rotation under a turned parent.
    Object* p = Object::Create("p");
    p->transform()->SetEulerAngles({0, 90, 0});
    Object* k = Object::Create("k");
    k->transform()->SetParent(p->transform(), false);
    // The parent is turned about y, so world and local rotation differ, and a tween that mixed
    // them up would miss the expected local -90.
    DOLocalRotate(k->transform(), {0, 0, -180}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_TRUE(SameRotation(k->transform()->localRotation(), QuatFromEuler({0, 0, -90})));
}

TEST_F(TweenTest, SequenceAppendJoinAndCallbacksKeepTheirTimes) {
    float a = 0, b = 0, c = 0;
    std::vector<std::string> log;
    Sequence s = MakeSequence();
    s.Append(Value(a, 1, 1))
        .Join(Value(b, 1, 0.5f))
        .AppendCallback([&] { log.push_back("mid@" + std::to_string(c)); })
        .Append(Value(c, 1, 1))
        .OnComplete([&] { log.push_back("done"); });
    // Join starts b together with a, and b is the shorter, so it adds nothing. The callback takes
    // no time, which leaves 1 + 1 seconds.
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    c = 0.5f;  // C reads its start value when the sequence reaches it, not now
    Frames(2);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Frames(2);
    // C began at 0.5 when the sequence reached it at 1 s; half of the remaining 0.5 gives 0.75.
    EXPECT_FLOAT_EQ(c, 0.75f);
    // The callback saw c before its tween had moved it. The size test comes first so that log[0]
    // is read only when it exists; the prefix match ignores the trailing zeros of std::to_string.
    EXPECT_TRUE(log.size() == 1 && log[0].rfind("mid@0.5", 0) == 0);
    Frames(2);
    EXPECT_FLOAT_EQ(c, 1);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "done");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, YoyoSequenceRunsBackAndRestartRewinds) {
    Object* o = Object::Create("o");
    Sequence s = MakeSequence();
    s.Append(DOMoveX(o->transform(), 2, 1).SetEase(Ease::Linear))
        .Append(DOMoveY(o->transform(), 2, 1).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    Frames(8);
    EXPECT_FLOAT_EQ(o->transform()->position().x, 2);
    EXPECT_FLOAT_EQ(o->transform()->position().y, 2);
    Frames(4);  // back over the second half
    // Going back, the items run in reverse order: y returns first while x holds its end value.
    EXPECT_FLOAT_EQ(o->transform()->position().y, 0);
    EXPECT_FLOAT_EQ(o->transform()->position().x, 2);
    Frames(4);
    EXPECT_FLOAT_EQ(o->transform()->position().x, 0);
    EXPECT_FALSE(s.IsActive());

    Sequence r = MakeSequence();
    r.Append(DOMoveX(o->transform(), 3, 1).SetEase(Ease::Linear)).SetLoops(2);
    Frames(5);  // 1.25 s: the second loop restarted from x = 0
    // A quarter of the way from 0 to 3. Had the second loop read its start afresh, x would have
    // stayed at 3.
    EXPECT_FLOAT_EQ(o->transform()->position().x, 0.75f);
}

TEST_F(TweenTest, StaleHandlesDoNothing) {
    float x = 0, y = 0;
    Tween old = Value(x, 1, 0.25f);
    Frames(1);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = Value(y, 1, 1);  // may reuse old's slot
    int calls = 0;
    // Setters on a finished tween's handle can still be chained. If they reached the slot's new
    // owner, fresh would be delayed by 5 s and y would miss its end value below.
    old.OnComplete([&] { ++calls; }).SetLoops(-1).SetDelay(5);
    old.Kill();
    old.Pause();
    old.Restart();
    old.Complete();
    EXPECT_EQ(old.Duration(), 0);
    Tween none;
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    Frames(4);
    EXPECT_FLOAT_EQ(y, 1);
    EXPECT_EQ(calls, 0);
    // A handle from another runtime is stale in this one, even with the same slot.
    Tween other;
    {
        // To takes no runtime argument, so inside this block the tween goes to the second runtime;
        // after the block new tweens belong to rt again.
        Runtime second;
        float z = 0;
        other = To([&z] { return z; }, [&z](float v) { z = v; }, 1, 1);
        EXPECT_TRUE(other.IsActive());
    }
    Tween here = Value(x, 5, 1);
    EXPECT_FALSE(other.IsActive());
    other.Kill();
    EXPECT_TRUE(here.IsActive());
}

TEST_F(TweenTest, TweensOnADestroyedObjectNeverCallBack) {
    Object* o = Object::Create("o");
    Object* child = Object::Create("child");
    child->transform()->SetParent(o->transform());
    float v = 0;
    int calls = 0;
    auto count = [&] { ++calls; };
    DOMove(o->transform(), {1, 1, 1}, 1).OnUpdate(count).OnComplete(count);
    DOScale(child->transform(), 3.0f, 1).OnComplete(count);
    DelayedCall(0.5f, count, true, o);
    // A value tween has no object of its own, so SetLink is what ties its life to o. The sequence
    // below is linked to the child, which is destroyed along with its parent.
    Value(v, 1, 1).SetLink(o).OnComplete(count);
    MakeSequence().Append(DOLocalMoveZ(child->transform(), 5, 1)).AppendCallback(count).SetLink(child);
    Frames(1);
    EXPECT_EQ(calls, 1);  // the move's first OnUpdate
    Object::Destroy(o);   // between frames: at once, children included
    // Until the end of the next frame the object is a husk: a tween made on it is dead.
    EXPECT_FALSE(DOMove(o->transform(), {0, 0, 0}, 1).IsActive());
    Frames(1);
    EXPECT_EQ(ActiveCount(), 0);
    const int before = calls;
    // Two seconds, longer than any of the tweens had left to run.
    Frames(8);
    EXPECT_EQ(calls, before);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensSafely) {
    float a = 0, b = 0;
    std::vector<std::string> log;
    // Declared ahead of the callback that kills it and captured by reference, so the callback sees
    // the handle assigned further down.
    Tween victim;
    Value(a, 1, 0.25f).OnComplete([&] {
        Value(b, 1, 0.5f);  // made inside a callback: steps from the next frame
        victim.Kill();
        log.push_back("a");
    });
    victim = Value(b, 9, 1).OnUpdate([&] { log.push_back("victim"); });
    Frames(1);
    // The victim was made later, and the kill comes before its turn in the same frame, so it
    // neither logs nor moves b.
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_FLOAT_EQ(b, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // A tween may restart itself from its own OnComplete.
    int plays = 0;
    // The handle must exist before the lambda that captures it; by the time OnComplete runs it has
    // been assigned.
    Tween self;
    self = Value(a, 2, 0.25f).OnComplete([&] {
        if (++plays < 3) self.Restart();
    });
    // Each play lasts one frame and the callback restarts it twice, so three frames are needed and
    // two are spare to catch an extra play.
    Frames(5);
    EXPECT_EQ(plays, 3);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, SceneUnloadKillsItsTweensButNotPersistentOnes) {
    Object* keeper = nullptr;
    float x = 0;
    int fired = 0;
    // The scene is built when it is loaded. Two of its five tweens belong to the persistent
    // keeper; the plain delayed call and the value tween have no object and go with the scene.
    rt.RegisterScene({0, "A", [&] {
                          keeper = Object::Create("keeper");
                          Object::DontDestroyOnLoad(keeper);
                          Object* local = Object::Create("local");
                          DOMoveX(local->transform(), 5, 1);
                          DelayedCall(0.5f, [&] { ++fired; });
                          DelayedCall(0.5f, [&] { fired += 10; }, true, keeper);
                          DOMoveX(keeper->transform(), 5, 1);
                          To([&x] { return x; }, [&x](float v) { x = v; }, 1, 1);
                      }});
    rt.RegisterScene({1, "B", [] {}});
    rt.LoadSceneNow(0);
    EXPECT_EQ(ActiveCount(), 5);
    rt.LoadSceneNow(1);
    EXPECT_EQ(ActiveCount(), 2);
    Frames(4);
    // Adding 10 instead of 1 tells the two calls apart: 1 or 11 would mean that the scene's own
    // call had survived.
    EXPECT_EQ(fired, 10);
    EXPECT_FLOAT_EQ(keeper->transform()->position().x, 5);
    EXPECT_FLOAT_EQ(x, 0);
}

TEST_F(TweenTest, ShakeEndsWhereItStartedAndStaysWithinStrength) {
    Object* o = Object::Create("o");
    o->transform()->SetLocalPosition({1, 2, 3});
    DOShakePosition(o->transform(), 1, 0.5f, 10, 90, false, true);
    float maxOff = 0;
    bool moved = false;
    // Three frames stay inside the one-second shake; the fourth, below, ends it and must restore
    // the start position exactly.
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        const float off = glm::length(o->transform()->localPosition() - Vec3(1, 2, 3));
        maxOff = std::max(maxOff, off);
        moved = moved || off > 1e-3f;
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(maxOff, 0.5f + 1e-4f);
    Frames(1);
    EXPECT_EQ(o->transform()->localPosition(), Vec3(1, 2, 3));
}

TEST_F(TweenTest, PausePlayAndRestart) {
    float x = 0;
    int plays = 0;
    Tween t = Value(x, 1, 1).SetDelay(0.25f).OnPlay([&] { ++plays; });
    Frames(1);  // the delay
    EXPECT_EQ(plays, 1);
    Frames(1);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Frames(3);
    EXPECT_FLOAT_EQ(x, 0.25f);
    t.Play();
    // Play reports at once, without waiting for a frame.
    EXPECT_EQ(plays, 2);  // resuming counts as playing again
    Frames(1);
    EXPECT_FLOAT_EQ(x, 0.5f);
    t.Restart();  // back to the start value, waits its delay again
    EXPECT_FLOAT_EQ(x, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(x, 0);
    Frames(2);
    EXPECT_FLOAT_EQ(x, 0.5f);
    // One play after the first delay, one on resuming and one for the restart.
    EXPECT_EQ(plays, 3);
}

TEST_F(TweenTest, WorldAndLocalMovesUnderAParent) {
    Object* p = Object::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetLocalScale({2, 2, 2});
    Object* a = Object::Create("a");
    a->transform()->SetParent(p->transform(), false);
    Object* b = Object::Create("b");
    b->transform()->SetParent(p->transform(), false);
    b->transform()->SetLocalPosition({0, 0, 1});
    DOMove(a->transform(), {12, 0, 0}, 0.5f);
    DOLocalMoveY(b->transform(), 3, 0.5f);  // only y is touched
    Frames(2);
    EXPECT_NEAR(a->transform()->position().x, 12, 1e-4);
    // The parent sits at 10 with scale 2, so world 12 is (12 - 10) / 2 = 1 in local units. The
    // same scale turns b's local 3 into world 6.
    EXPECT_NEAR(a->transform()->localPosition().x, 1, 1e-4);
    EXPECT_EQ(b->transform()->localPosition(), Vec3(0, 3, 1));
    EXPECT_NEAR(b->transform()->position().y, 6, 1e-4);
}

// 1.0 + 0.3 seconds: the float sum ends a hair before the last item's own end.
TEST_F(TweenTest, LastItemOfASequenceCompletesDespiteFloatRounding) {
    float a = 0, b = 0;
    int lastDone = 0, seqDone = 0;
    Sequence s = MakeSequence();
    // As floats, 1.0 + 0.3 is about 1.29999995, which leaves the second item 0.29999995 s of its
    // 0.30000001. It must still count as finished.
    s.Append(Value(a, 1, 1.0f));
    s.Append(Value(b, 1, 0.3f).OnComplete([&lastDone] { ++lastDone; }));
    s.OnComplete([&seqDone] { ++seqDone; });
    // Two seconds of frames run well past the end, so the counts also show that neither callback
    // fires twice.
    for (int i = 0; i < 60; ++i) rt.Frame(1.0f / 30);
    EXPECT_EQ(lastDone, 1);
    EXPECT_EQ(seqDone, 1);
    EXPECT_FLOAT_EQ(b, 1);
}
