// Typed text into input fields: what a front end with a real keyboard feeds
// (InputState::typedText with textInput set) next to the key names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

struct TypedText : ::testing::Test {
    Runtime rt{[] {
        RuntimeOptions o;
        o.screen = {1080, 1920};
        return o;
    }()};
    Canvas* canvas = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> values, ends;

    void SetUp() override {
        canvas = Object::Create("Canvas")->AddComponent<Canvas>();
        Object::Create("EventSystem")->AddComponent<EventSystem>();
        field = MakeField("CommandField", {0, -400});
        field->onValueChanged.AddListener([this](std::string v) { values.push_back(v); });
        field->onEndEdit.AddListener([this](std::string v) { ends.push_back(v); });
    }
    InputField* MakeField(const char* name, Vec2 pos) {
        Object* o = Object::Create(name);
        o->transform()->SetParent(canvas->gameObject()->transform(), false);
        auto* r = o->AddComponent<RectTransform>();
        r->anchoredPosition = pos;
        r->sizeDelta = {400, 80};
        o->AddComponent<Image>();
        return o->AddComponent<InputField>();
    }
    void Tap(Vec2 p) {
        rt.input().FeedPointerDown(p);
        rt.Frame(1.0f / 30);
        rt.input().FeedPointerUp(p);
        rt.Frame(1.0f / 30);
    }
    // One frame as a keyboard in text mode gives it: the key names and their text.
    void Type(const std::vector<std::string>& keys, const std::string& text) {
        rt.input().textInput = true;
        for (const auto& k : keys) rt.input().FeedKeyDown(k);
        rt.input().FeedText(text);
        rt.Frame(1.0f / 30);
        for (const auto& k : keys) rt.input().FeedKeyUp(k);
    }
};

// Lower case, spaces, digits and signs come from the text; the letter keys of
// the same frame do not type a second (upper-case) copy; Backspace and Enter
// still edit; a line typed and entered in one frame keeps its last characters.
TEST_F(TypedText, TextModeTypesWhatTheKeyboardMakesAndKeysStillEdit) {
    Type({"S"}, "s");  // not focused yet: nothing
    EXPECT_EQ(field->text(), "");
    Tap({540, 1360});
    ASSERT_TRUE(field->isFocused());

    Type({"S", "E", "T", "SPACE"}, "set ");
    Type({"M", "O"}, "mo");
    Type({"LEFTSHIFT", "1", "PERIOD", "MINUS"}, "!.-");
    EXPECT_EQ(field->text(), "set mo!.-");
    Type({"BACKSPACE"}, "");
    EXPECT_EQ(field->text(), "set mo!.");
    EXPECT_EQ(values, (std::vector<std::string>{"set ", "set mo", "set mo!.-", "set mo!."}));

    Type({"Y", "RETURN"}, "y");
    EXPECT_EQ(ends, (std::vector<std::string>{"set mo!.y"}));
    EXPECT_FALSE(field->isFocused());
    Type({"Z"}, "z");  // the edit ended: ignored
    EXPECT_EQ(field->text(), "set mo!.y");

    // Without text mode (the script runner) the key names type, as before.
    Tap({540, 1360});
    rt.input().textInput = false;
    rt.input().FeedKeyDown("Q");
    rt.Frame(1.0f / 30);
    EXPECT_EQ(field->text(), "set mo!.yQ");
}

// What the field keeps of typed text, by content type and limit.
TEST_F(TypedText, TypedTextIsFilteredCharacterByCharacter) {
    struct Case {
        InputField::ContentType type;
        int limit;
        std::string start, typed, expected;
    };
    using CT = InputField::ContentType;
    const Case cases[] = {
        {CT::Standard, 0, "", "give 5 coins, now", "give 5 coins, now"},
        {CT::Standard, 0, "a", "\tb\r\n\x7f" "c", "abc"},                 // control characters: the keys' business
        {CT::Standard, 0, "", "caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 kept whole
        {CT::Standard, 0, "", "a\xc3" "b\x80" "c\xe2\x82", "abc"},          // broken UTF-8 bytes left out
        {CT::Standard, 4, "ab", "c\xc3\xa9" "d", "abcd"},                  // never cut inside a character
        {CT::IntegerNumber, 0, "", "-12a.5-", "-125"},
        {CT::DecimalNumber, 0, "1", ".5.2x", "1.52"},
    };
    for (const Case& c : cases) {
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetTextWithoutNotify(c.start);
        field->ActivateInputField();
        field->ProcessText(c.typed);
        EXPECT_EQ(field->text(), c.expected) << c.typed;
    }
}

TEST_F(TypedText, BackspaceTakesAWholeCharacter) {
    field->ActivateInputField();
    field->ProcessText("n\xc3\xa9\xe2\x82\xac");
    field->ProcessKey("BACKSPACE");
    EXPECT_EQ(field->text(), "n\xc3\xa9");
    field->ProcessKey("BACKSPACE");
    EXPECT_EQ(field->text(), "n");
    field->ProcessKey("BACKSPACE");
    field->ProcessKey("BACKSPACE");  // empty: nothing happens
    EXPECT_EQ(field->text(), "");
}

// A field focused from code (a console opened by a button) gets the keyboard
// without a click on it, and ends the edit of the field that had it.
TEST_F(TypedText, ActivatingAFieldFromCodeGivesItTheKeyboard) {
    InputField* other = MakeField("OtherField", {0, 400});
    std::vector<std::string> otherEnds;
    other->onEndEdit.AddListener([&](std::string v) { otherEnds.push_back(v); });
    Tap({540, 560});
    ASSERT_TRUE(other->isFocused());

    field->ActivateInputField();
    EXPECT_EQ(EventSystem::current()->selected(), field);
    EXPECT_FALSE(other->isFocused());
    EXPECT_EQ(otherEnds, (std::vector<std::string>{""}));
    Type({"K"}, "k");
    EXPECT_EQ(field->text(), "k");
    EXPECT_EQ(other->text(), "");

    other->interactable = false;  // a field that cannot be used does not take it
    other->ActivateInputField();
    EXPECT_EQ(EventSystem::current()->selected(), field);
    EXPECT_TRUE(field->isFocused());
}

}  // namespace
