// The settings panels: the value texts' formats, the level field's parse, and in the
// whole scene (development build) the panels' switching and state, the control
// reset, a row set up from code, and the toggles.
#include "game_fixture.h"

#include "engine/storage/log.h"
#include "persistence/SettingsData.h"
#include "scenes/SettingsScene.h"
#include "ui/ControlSettings.h"
#include "ui/InputFieldLevelNumber.h"
#include "ui/SettingsPanelController.h"
#include "ui/SliderBinder.h"
#include "ui/ToggleButton.h"

TEST(SettingsFormat, ValueTextsShowTwoDigitsBeforeThePointAndTwoAfter) {
    // Two digits before the point are a minimum, not a limit, so 150 keeps all three, and a minus
    // sign comes on top of them. The sign goes by the rounded value: -0.001 rounds to zero and
    // shows no minus. Rounding can also carry, as 9.999 to 10.00.
    const std::pair<float, const char*> cases[] = {
        {5, "05.00"}, {0.6f, "00.60"}, {0, "00.00"}, {150, "150.00"}, {-5, "-05.00"}, {-0.001f, "00.00"}, {9.999f, "10.00"}};
    for (auto [v, want] : cases) EXPECT_EQ(SliderBinder::FormatValue(v), want) << v;
    EXPECT_EQ(SliderBinder::FormatF1(0.6f), "0.6");
    EXPECT_EQ(SliderBinder::FormatF1(5), "5.0");
}

TEST(SettingsFormat, TheLevelFieldReadsWholeDecimalNumbersOnly) {
    // An empty optional means the text was refused. Spaces around the number and one sign are
    // accepted, two signs are not. 2147483647 is the largest int and still reads; 99999999999 does
    // not fit and is refused instead of being cut to some other number.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"12", 12},  {" 7 ", 7},          {"+3", 3},          {"-3", -3},          {"0", 0},
        {"", {}},    {"-", {}},           {"+", {}},          {"abc", {}},         {"12a", {}},
        {"1.5", {}}, {"99999999999", {}}, {"2147483647", 2147483647}, {"+-1", {}}};
    for (auto [text, want] : cases) EXPECT_EQ(InputFieldLevelNumber::ParseLevel(text), want) << '"' << text << '"';
}

// Starts each test in the whole game scene, past the tutorial and in PLAYING, which is the state
// that closing the main settings panel has to bring back.
class SettingsSceneTest : public GameTestBase {
protected:
    void SetUp() override {
        GameTestBase::SetUp();
        // Set before StartGame, so that the scene starts as a development build.
        development = true;
        StartGame();
        Frames(1);
        Data()->DoneTutorial = true;
        Seconds(2.5f);
        // The state is set directly, without a first press on the board. The frame after it lets
        // the scene react before the test clicks anything.
        GameStateManager::Instance->ChangeState(GameStates::PLAYING);
        Frames(1);
        ctrl = rt->FindObjectOfType<SettingsPanelController>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use ctrl without
        // checking it.
        ASSERT_NE(ctrl, nullptr);
    }
    SettingsPanelController* ctrl = nullptr;
    /// The slider row `name`, shown or not.
    static SliderBinder* Row(const char* name) {
        // The true includes rows on closed panels. A row is matched by the name of its slider's
        // object, not by that of the binder's own.
        for (SliderBinder* b : engine::Runtime::Current().FindObjectsOfType<SliderBinder>(true))
            if (b->slider && b->slider->gameObject()->name() == name) return b;
        // ASSERT macros need a void function, so the failure is recorded here and the null goes
        // back to the caller.
        ADD_FAILURE() << "no slider row " << name;
        return nullptr;
    }
};

TEST_F(SettingsSceneTest, EveryPanelKeepsTheGameInSettingsUntilTheMainPanelCloses) {
    Click(ui::kSettingsPanelButtonName);
    EXPECT_TRUE(GameStateManager::Instance->CheckGameState(GameStates::SETTINGS));
    EXPECT_FALSE(Shown(ui::GamePlayCanvas()));
    Click("CameraSettingsButton");
    EXPECT_EQ(ctrl->OpenPanel(), ctrl->CameraSettingsPanel);
    Click("CameraSettingsClose");
    // This click needs the main panel, so it also shows that closing the camera panel brought that
    // one back.
    Click("ControlSettingsButton");
    EXPECT_EQ(ctrl->OpenPanel(), ctrl->ControlSettingsPanel);
    EXPECT_TRUE(GameStateManager::Instance->CheckGameState(GameStates::SETTINGS));
    Click("ControlSettingsClose");
    EXPECT_EQ(ctrl->OpenPanel(), ctrl->SettingsPanel);
    Click("SettingsPanelClose");
    EXPECT_EQ(ctrl->OpenPanel(), nullptr);
    EXPECT_TRUE(GameStateManager::Instance->CheckGameState(GameStates::PLAYING));
    EXPECT_TRUE(Shown(ui::GamePlayCanvas()));
}

TEST_F(SettingsSceneTest, TheControlResetWritesEveryDefaultAlsoWhereTheSliderAlreadyStoodOnIt) {
    Data()->CurrentMoney = 50;  // the start-money slider opens on 50, the reset's value
    // The record says 80 while the slider stands on 50. Moving the slider to 50 would change
    // nothing and report nothing, so the reset has to write the record itself.
    Data()->StartGameMoney = 80;
    Data()->MinSellAmount = 7;
    Click(ui::kSettingsPanelButtonName);
    Click("ControlSettingsButton");
    Row("MinSellAmount")->slider->SetValueWithoutNotify(3);  // the slider out of step with the record
    Click("ControlSettingsReset");
    EXPECT_EQ(Data()->StartGameMoney, 50);
    EXPECT_EQ(Data()->MinSellAmount, 3);
    EXPECT_FLOAT_EQ(Data()->JokerBuyPrice, 150);
    EXPECT_EQ(Row("JokerBuyPrice")->valueText->text, "150.00");
}

TEST_F(SettingsSceneTest, ARowSetUpFromCodeTakesItsRangeAndShowsItsFirstValueWithOneDecimal) {
    SliderBinder* row = Row("GameMaxCoinValue");
    std::vector<float> seen;
    row->Init("Top", 2.25f, {0, 4}, [&seen](float v) { seen.push_back(v); });
    EXPECT_EQ(row->nameText->text, "Top");
    // 2.25 is exact in binary, and the tie goes to the even digit: 2.2, not 2.3. A later update
    // goes back to the two-decimal format, hence 03.00 below.
    EXPECT_EQ(row->valueText->text, "2.2");
    EXPECT_EQ(row->slider->maxValue, 4);
    row->UpdateGivenValue(3);
    EXPECT_EQ(row->valueText->text, "03.00");
    EXPECT_EQ(seen.back(), 3);
}

TEST_F(SettingsSceneTest, TheTogglesLandOnTheSettingAndAPressWritesTheOtherValue) {
    // The two settings get opposite values before the panel opens, so a toggle that kept a fixed
    // starting look would fail one of the checks.
    GlobalVariables::GameData->Settings->Vibration = true;
    GlobalVariables::GameData->Settings->Sounds = false;
    Click(ui::kSettingsPanelButtonName);
    auto* vib = engine::UI::FindShown(ui::kVibrationToggleName)->GetComponent<ToggleButton>();
    auto* audio = engine::UI::FindShown(ui::kAudioToggleName)->GetComponent<ToggleButton>();
    EXPECT_EQ(vib->_text->text, "ON");
    EXPECT_EQ(audio->_text->text, "OFF");
    // Taking over the setting's look must not count as a press, which would flip the record.
    EXPECT_TRUE(GlobalVariables::GameData->Settings->Vibration);
    Click(ui::kVibrationToggleName);
    EXPECT_EQ(vib->_text->text, "OFF");
    EXPECT_FALSE(GlobalVariables::GameData->Settings->Vibration);
    EXPECT_EQ(vib->image->color, vib->OffColor);
    Click(ui::kAudioToggleName);
    EXPECT_TRUE(GlobalVariables::GameData->Settings->Sounds);
    EXPECT_EQ(audio->image->color, audio->OnColor);
}
