#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

struct UiFixture : ::testing::Test {
    Runtime rt{[] {
        RuntimeOptions o;
        o.screen = {1080, 1920};
        return o;
    }()};
    Canvas* canvas = nullptr;

    void SetUp() override {
        Object* c = Object::Create("Canvas");
        canvas = c->AddComponent<Canvas>();
        Object::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // A rect under `parent` (the canvas when null) with the given layout.
    RectTransform* Rect(const char* name, Vec2 anchoredPos, Vec2 size, Object* parent = nullptr) {
        Object* o = Object::Create(name);
        o->transform()->SetParent((parent ? parent : canvas->gameObject())->transform(), false);
        auto* r = o->AddComponent<RectTransform>();
        r->anchoredPosition = anchoredPos;
        r->sizeDelta = size;
        return r;
    }
    Button* MakeButton(const char* name, Vec2 pos, Object* parent = nullptr) {
        RectTransform* r = Rect(name, pos, {200, 100}, parent);
        r->gameObject()->AddComponent<Image>();
        return r->gameObject()->AddComponent<Button>();
    }
    void Press(Vec2 p) {
        rt.input().FeedPointerDown(p);
        rt.Frame(1.0f / 30);
    }
    void Move(Vec2 p) {
        rt.input().FeedPointerMove(p);
        rt.Frame(1.0f / 30);
    }
    void Release(Vec2 p) {
        rt.input().FeedPointerUp(p);
        rt.Frame(1.0f / 30);
    }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }
};

void ExpectRect(const RectTransform::Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-2);
    EXPECT_NEAR(r.y, y, 1e-2);
    EXPECT_NEAR(r.w, w, 1e-2);
    EXPECT_NEAR(r.h, h, 1e-2);
}

}  // namespace

using RectLayout = UiFixture;

TEST_F(RectLayout, ScreenRectFollowsAnchorsPivotParentsAndScale) {
    // Centre-anchored: pivot at screen centre + offset, y up in canvas units.
    RectTransform* centred = Rect("centred", {100, 50}, {200, 100});
    ExpectRect(centred->ScreenRect(), 540, 860, 200, 100);
    EXPECT_EQ(centred->ScreenCenter(), Vec2(640, 910));

    // Top-left corner anchor with a top-left pivot.
    RectTransform* corner = Rect("corner", {20, -30}, {100, 40});
    corner->anchorMin = corner->anchorMax = {0, 1};
    corner->pivot = {0, 1};
    ExpectRect(corner->ScreenRect(), 20, 30, 100, 40);

    // Stretched over the screen with a 20-unit margin.
    RectTransform* panel = Rect("panel", {0, 0}, {-40, -40});
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 1};
    ExpectRect(panel->ScreenRect(), 20, 20, 1040, 1880);

    // A child stretched over the right half of the panel, then the panel scaled by 0.5.
    RectTransform* half = Rect("half", {0, 0}, {0, 0}, panel->gameObject());
    half->anchorMin = {0.5f, 0};
    half->anchorMax = {1, 1};
    ExpectRect(half->ScreenRect(), 540, 20, 520, 1880);
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(half->ScreenRect(), 540, 490, 260, 940);
    EXPECT_LT(glm::length(half->ScreenScale() - Vec2(0.5f, 0.5f)), 1e-5f);

    // A smaller screen scales the canvas: 540 x 960 gives a scale factor of 0.5.
    rt.input().screen = {540, 960};
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    ExpectRect(centred->ScreenRect(), 270, 430, 100, 50);
    ExpectRect(corner->ScreenRect(), 10, 15, 50, 20);
    // Match 0.5 between width and height: a wider screen blends both.
    rt.input().screen = {2160, 1920};
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.0f), 1e-5);
}

TEST_F(RectLayout, TransformPositionIsTheScreenPointOfThePivot) {
    // Built as a batch (as scenes are): placed by the time the batch ends.
    RectTransform* icon = rt.Batch([&] { return Rect("icon", {100, 200}, {50, 50}); });
    EXPECT_LT(glm::length(Vec2(icon->transform()->position()) - Vec2(640, 760)), 1e-3f);

    // Moving the transform in screen pixels updates the anchored position.
    RectTransform* cash = Rect("cash", {0, 0}, {50, 50});
    cash->transform()->SetPosition({40, 100, 0});
    rt.Frame(1.0f / 30);
    EXPECT_LT(glm::length(cash->anchoredPosition - Vec2(-500, 860)), 1e-3f);
    EXPECT_NEAR(cash->ScreenCenter().x, 40, 1e-3);

    // Writing the anchored position moves the transform.
    cash->anchoredPosition = {0, -960};
    cash->Sync();
    EXPECT_LT(glm::length(Vec2(cash->transform()->position()) - Vec2(540, 1920)), 1e-3f);

    Vec2 local;
    ASSERT_TRUE(UI::ScreenPointToLocalPointInRectangle(icon, {660, 740}, local));
    EXPECT_LT(glm::length(local - Vec2(20, 20)), 1e-3f);
    EXPECT_LT(glm::length(UI::ScreenToCanvasPoint(canvas, {0, 0}) - Vec2(-540, 960)), 1e-3f);
}

TEST_F(RectLayout, TheFrameSyncFollowsTheTreeAsItChanges) {
    // The sync after the tweens places every rect; read the transforms without a Sync.
    auto at = [](RectTransform* r) { return Vec2(r->transform()->position()); };
    RectTransform* a = Rect("a", {-270, 0}, {400, 600});   // top-right corner at (470, 660)
    RectTransform* b = Rect("b", {270, 480}, {200, 200});  // centre (810, 480), top-right (910, 380)
    RectTransform* corner = Rect("corner", {0, 0}, {50, 50}, a->gameObject());
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
    rt.Frame(1.0f / 30);
    EXPECT_LT(glm::length(at(corner) - Vec2(470, 660)), 1e-3f);

    // Another parent: the corner of the new one.
    corner->transform()->SetParent(b->transform(), false);
    rt.Frame(1.0f / 30);
    EXPECT_LT(glm::length(at(corner) - Vec2(910, 380)), 1e-3f);

    // Under a plain object (no rect: an empty rect at its pivot), which then gets a
    // rect, which is destroyed again.
    Object* holder = Object::Create("holder");
    holder->transform()->SetParent(b->transform(), false);
    corner->transform()->SetParent(holder->transform(), false);
    rt.Frame(1.0f / 30);
    EXPECT_LT(glm::length(at(corner) - Vec2(810, 480)), 1e-3f);
    auto* holderRect = holder->AddComponent<RectTransform>();  // 100 x 100 at b's centre
    rt.Frame(1.0f / 30);
    EXPECT_LT(glm::length(at(corner) - Vec2(860, 430)), 1e-3f);
    Object::Destroy(holderRect);
    rt.Frame(1.0f / 30);
    EXPECT_LT(glm::length(at(corner) - Vec2(810, 480)), 1e-3f);

    // A size written straight into the fields is seen with no change to the tree.
    b->sizeDelta = {400, 400};
    holder->AddComponent<RectTransform>()->sizeDelta = {200, 200};
    rt.Frame(1.0f / 30);
    EXPECT_LT(glm::length(at(corner) - Vec2(910, 380)), 1e-3f);
    b->sizeDelta = {100, 100};  // the holder's rect does not stretch: still 200 x 200
    holder->GetComponent<RectTransform>()->sizeDelta = {20, 20};
    rt.Frame(1.0f / 30);
    EXPECT_LT(glm::length(at(corner) - Vec2(820, 470)), 1e-3f);
}

using Clicks = UiFixture;

TEST_F(Clicks, ButtonClicksOnPressAndReleaseOverIt) {
    Button* b = MakeButton("Play", {0, 0});  // covers x 440..640, y 910..1010
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    const Vec2 on{540, 960}, off{900, 300};

    Tap(on);
    EXPECT_EQ(clicks, 1);
    Press(on);
    Move(off);
    Release(off);  // dragged away
    Press(off);
    Move(on);
    Release(on);  // pressed elsewhere
    EXPECT_EQ(clicks, 1);
    Press(on);
    Move(off);
    Move(on);
    Release(on);  // left and came back: still its press
    EXPECT_EQ(clicks, 2);

    // Down and up within one frame (a quick tap) is a click too.
    rt.input().FeedPointerDown(on);
    rt.input().FeedPointerUp(on);
    rt.Frame(1.0f / 30);
    EXPECT_EQ(clicks, 3);

    b->interactable = false;
    Tap(on);
    b->interactable = true;
    b->gameObject()->SetActive(false);
    Tap(on);
    b->gameObject()->SetActive(true);
    canvas->gameObject()->SetActive(false);
    Tap(on);
    EXPECT_EQ(clicks, 3);
}

TEST_F(Clicks, HigherGraphicsBlockAndChildGraphicsPassToTheirButton) {
    Button* b = MakeButton("Shop", {0, 0});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // A label inside the button that catches the pointer still clicks the button.
    RectTransform* label = Rect("Label", {0, 0}, {100, 40}, b->gameObject());
    label->gameObject()->AddComponent<Text>()->text = "Shop";
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    // A panel drawn later covers it: no click. Not a raycast target: it passes.
    RectTransform* cover = Rect("Cover", {0, 0}, {400, 400});
    auto* img = cover->gameObject()->AddComponent<Image>();
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UI::RaycastAll({540, 960}).front(), cover->gameObject());
    img->raycastTarget = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 2);

    // A button on a canvas with a lower sorting order is under this one.
    img->raycastTarget = true;
    Object* top = Object::Create("TopCanvas");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    Button* front = MakeButton("Front", {0, 0}, top);
    int frontClicks = 0;
    front->onClick.AddListener([&] { ++frontClicks; });
    canvas->sortingOrder = 10;
    Tap({540, 960});
    EXPECT_EQ(frontClicks, 0);  // the cover on the higher canvas wins
    canvas->sortingOrder = 0;
    Tap({540, 960});
    EXPECT_EQ(frontClicks, 1);
    std::vector<Object*> hits = UI::RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0], front->gameObject());
    EXPECT_EQ(hits[1], cover->gameObject());
    EXPECT_EQ(hits[2], label->gameObject());
    EXPECT_EQ(hits[3], b->gameObject());
}

TEST_F(Clicks, RotatedAndScaledButtonsAreHitWhereTheyAreDrawn) {
    Button* b = MakeButton("Tall", {0, 0});  // 200 x 100
    b->transform()->SetLocalEulerAngles({0, 0, 90});
    b->transform()->SetLocalScale({2, 2, 1});  // now 200 wide and 400 tall on screen
    EXPECT_TRUE(b->gameObject()->GetComponent<Image>()->ContainsScreenPoint({540, 960 - 190}));
    EXPECT_FALSE(b->gameObject()->GetComponent<Image>()->ContainsScreenPoint({540 + 150, 960}));
    ExpectRect(b->rectTransform()->ScreenRect(), 440, 760, 200, 400);
    b->transform()->SetLocalScale({0, 0, 1});  // shrunk away: not hit
    EXPECT_TRUE(UI::RaycastAll({540, 960}).empty());
}

using Controls = UiFixture;

TEST_F(Controls, SliderClampsNotifiesOnChangeAndFollowsTheDrag) {
    RectTransform* r = Rect("Speed", {0, 0}, {1000, 50});  // x 40..1040
    r->gameObject()->AddComponent<Image>();
    auto* s = r->gameObject()->AddComponent<Slider>();
    s->minValue = 0;
    s->maxValue = 2;
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    s->SetValue(5);
    s->SetValue(2);  // unchanged: no notification
    s->SetValue(-1);
    s->SetValueWithoutNotify(1.5f);
    EXPECT_FLOAT_EQ(s->value(), 1.5f);
    EXPECT_EQ(seen, (std::vector<float>{2, 0}));

    seen.clear();
    Press({290, 960});  // a quarter across
    Move({1040, 960});
    Move({2000, 960});  // beyond the end: stays at the maximum
    Release({2000, 960});
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 2}));

    s->wholeNumbers = true;
    s->maxValue = 10;
    s->SetValue(3.6f);
    EXPECT_FLOAT_EQ(s->value(), 4);
    s->maxValue = 3;  // a narrower range clamps on read
    EXPECT_FLOAT_EQ(s->value(), 3);
    s->interactable = false;
    Press({40, 960});
    Release({40, 960});
    EXPECT_FLOAT_EQ(s->value(), 3);
}

TEST_F(Controls, ToggleFlipsOnClickAndInputFieldEditsWithKeys) {
    RectTransform* tr = Rect("Vibration", {0, 400}, {100, 100});
    tr->gameObject()->AddComponent<Image>();
    auto* t = tr->gameObject()->AddComponent<Toggle>();
    std::vector<bool> states;
    t->onValueChanged.AddListener([&](bool on) { states.push_back(on); });
    Tap({540, 560});
    Tap({540, 560});
    t->SetIsOn(true);  // already on: silent
    EXPECT_EQ(states, (std::vector<bool>{false, true}));

    RectTransform* fr = Rect("LevelField", {0, -400}, {400, 80});
    fr->gameObject()->AddComponent<Image>();
    auto* f = fr->gameObject()->AddComponent<InputField>();
    std::vector<std::string> values, ends;
    f->onValueChanged.AddListener([&](std::string v) { values.push_back(v); });
    f->onEndEdit.AddListener([&](std::string v) { ends.push_back(v); });
    auto key = [&](const char* k) {
        rt.input().FeedKeyDown(k);
        rt.input().FeedKeyUp(k);
        rt.Frame(1.0f / 30);
    };
    key("1");  // not focused yet: ignored
    Tap({540, 1360});
    EXPECT_TRUE(f->isFocused());
    key("1");
    key("2");
    key("X");
    key("BACKSPACE");
    key("RETURN");
    EXPECT_EQ(values, (std::vector<std::string>{"1", "12", "12X", "12"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"12"}));
    EXPECT_FALSE(f->isFocused());

    Tap({540, 1360});
    key("7");
    Tap({100, 100});  // a press elsewhere ends the edit
    EXPECT_EQ(ends.back(), "127");
}

TEST_F(UiFixture, FindShownNeedsAnActiveObjectUnderAnActiveCanvas) {
    RectTransform* r = Rect("MergeButton", {0, 0}, {10, 10});
    Object* loose = Object::Create("Loose");  // not under a canvas
    (void)loose;
    EXPECT_EQ(UI::FindShown("MergeButton"), r->gameObject());
    EXPECT_EQ(UI::FindShown("Loose"), nullptr);
    canvas->SetEnabled(false);
    EXPECT_EQ(UI::FindShown("MergeButton"), nullptr);
    canvas->SetEnabled(true);
    r->gameObject()->SetActive(false);
    EXPECT_EQ(UI::FindShown("MergeButton"), nullptr);
}

using UiTweens = UiFixture;

TEST_F(UiTweens, AnchorPosTweensMoveTheRectAndShakesComeBack) {
    RectTransform* r = Rect("Joker", {0, -800}, {100, 100});
    tween::DOAnchorPos(r, {300, -800}, 0.5f).SetEase(tween::Ease::Linear);
    for (int i = 0; i < 8; ++i) rt.Frame(1.0f / 30);  // first step in the frame after
    EXPECT_GT(r->anchoredPosition.x, 100);
    EXPECT_LT(r->anchoredPosition.x, 300);
    EXPECT_NEAR(r->transform()->position().x, 540 + r->anchoredPosition.x, 1e-3);  // the transform follows
    for (int i = 0; i < 20; ++i) rt.Frame(1.0f / 30);
    EXPECT_LT(glm::length(r->anchoredPosition - Vec2(300, -800)), 1e-3f);

    tween::DOShakeAnchorPos(r, 1, 5, 10, 10);
    float far = 0;
    for (int i = 0; i < 20; ++i) {
        rt.Frame(1.0f / 30);
        far = std::max(far, glm::length(r->anchoredPosition - Vec2(300, -800)));
        EXPECT_LE(glm::length(r->anchoredPosition - Vec2(300, -800)), 5.01f);
    }
    EXPECT_GT(far, 0.5f);
    EXPECT_EQ(tween::Kill(r->transform()), 1);  // target is the transform
    r->anchoredPosition = {300, -800};
    tween::DOShakeAnchorPos(r, 0.3f, 5);
    for (int i = 0; i < 20; ++i) rt.Frame(1.0f / 30);
    EXPECT_LT(glm::length(r->anchoredPosition - Vec2(300, -800)), 1e-3f);

    // A tween on a destroyed element stops without touching it.
    tween::DOAnchorPos(r, {0, 0}, 1);
    rt.Frame(1.0f / 30);
    Object::Destroy(r->gameObject());
    for (int i = 0; i < 5; ++i) rt.Frame(1.0f / 30);
    EXPECT_EQ(tween::ActiveCount(), 0);
}
