// The game's sounds as the audio service records them: a path's picks rise in
// pitch, every stacked coin ticks as it lands, a merge pops at the new value's
// pitch, a finished stage plays the fanfare; with sound off nothing is played,
// the choice is saved, and the sound button's look follows the setting. The
// effects themselves: every one is made, short, quiet at its edges, never loud.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/loop/ref.h"
#include "engine/services/audio.h"
#include "game_fixture.h"
#include "scenes/BoardScene.h"
#include "scenes/GoalsScene.h"
#include "services/SoundBank.h"
#include "services/SoundController.h"

namespace {

std::vector<engine::AudioPlay> PlaysOf(const std::string& effect) {
    std::vector<engine::AudioPlay> out;
    for (const engine::AudioPlay& p : engine::Audio::Service().Played())
        if (p.effect == effect) out.push_back(p);
    return out;
}

class SoundTest : public PlayTest {
protected:
    static JokerBase* Hammer() { return JokerManager::Instance->HammerJoker; }

protected:
    void SetUp() override {
        PlayTest::SetUp();
        Play();
        Data()->MinCoinValueData = 1;
        Data()->MaxCoinValueData = 90;  // no range step sweeps the board here
        PaintDistinct();
        Frames(1);
        engine::Audio::Service().ClearPlayed();
    }
    /// A stack of three cells of value 7 (one coin each) onto Cell(2, 3).
    void StackThree() {
        for (GridCell* cell : {Cell(2, 1), Cell(2, 2), Cell(2, 3)}) Fill(cell, 7, 1);
        PressAndDrag({Cell(2, 1), Cell(2, 2), Cell(2, 3)});
        Release();
        Seconds(2.5f);
    }
};

TEST_F(SoundTest, AThreeCellPathPlaysThreePicksOfRisingPitchAndEachFlyingCoinTicksAsItLands) {
    for (GridCell* cell : {Cell(2, 1), Cell(2, 2), Cell(2, 3)}) Fill(cell, 7, 1);
    Fill(Cell(2, 1), 7, 2);
    PressAndDrag({Cell(2, 1), Cell(2, 2), Cell(2, 3)});
    const auto picks = PlaysOf(sound_bank::kPick);
    ASSERT_EQ(picks.size(), 3u);
    EXPECT_FLOAT_EQ(picks[0].pitch, 1.0f);
    EXPECT_GT(picks[1].pitch, picks[0].pitch);
    EXPECT_GT(picks[2].pitch, picks[1].pitch);
    EXPECT_LT(picks[0].frame, picks[2].frame);
    EXPECT_TRUE(PlaysOf(sound_bank::kLand).empty());

    Release();
    const long released = rt->time().frameCount;
    Seconds(2.5f);
    // Two coins of (2, 1) and one of (2, 2) flew: three ticks, one after another,
    // none before the first flight could land.
    const auto ticks = PlaysOf(sound_bank::kLand);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_GT(ticks[0].frame, released);
    EXPECT_LE(ticks[0].frame, ticks[1].frame);
    EXPECT_LE(ticks[1].frame, ticks[2].frame);
    // The refill's coins fall in without a tick.
    EXPECT_EQ(Cell(2, 3)->MyCoins.size(), 4u);
}

TEST_F(SoundTest, AMergePopsAtThePitchOfTheNewValue) {
    Fill(Cell(1, 1), 2, 3);
    Fill(Cell(4, 4), 5, 3);
    Click(board::kMergeButtonName);
    Seconds(1.0f);
    const auto pops = PlaysOf(sound_bank::kPop);
    ASSERT_EQ(pops.size(), 2u);
    std::vector<float> pitches{pops[0].pitch, pops[1].pitch};
    std::sort(pitches.begin(), pitches.end());
    EXPECT_FLOAT_EQ(pitches[0], sound_bank::PopPitch(3));
    EXPECT_FLOAT_EQ(pitches[1], sound_bank::PopPitch(6));
    EXPECT_GT(pitches[1], pitches[0]);
    Seconds(3.0f);
    EXPECT_GE(PlaysOf(sound_bank::kCash).size(), 1u);  // the merge's pay reaches the counter
}

TEST_F(SoundTest, TheMergeThatMeetsTheLastTargetPlaysTheFanfare) {
    // One cell per goal entry, holding what the entry still needs (at least a merge's worth).
    int row = 0;
    for (TargetCoin* entry : TargetManager::Instance->targetCoins) {
        const int need = std::max(Data()->MinMergeAmount, static_cast<int>(std::ceil(entry->_mergeAmount)));
        Fill(Cell(row, 0), entry->_myValue, need);
        row += 2;
    }
    ASSERT_GT(row, 0) << "the stage has no goal entries";
    Frames(1);
    Click(board::kMergeButtonName);
    EXPECT_TRUE(PlaysOf(sound_bank::kFanfare).empty());
    Seconds(2.0f);
    EXPECT_EQ(PlaysOf(sound_bank::kFanfare).size(), 1u);
}

TEST_F(SoundTest, WithSoundOffNothingIsPlayedAndTheChoiceSurvivesARestart) {
    Click(ui::kSoundButtonName);
    EXPECT_FALSE(GlobalVariables::GameData->Settings->Sounds);
    EXPECT_FALSE(engine::Audio::Enabled());
    engine::Audio::Service().ClearPlayed();

    StackThree();
    Fill(Cell(4, 4), 5, 3);
    Click(board::kMergeButtonName);
    Seconds(3.0f);
    EXPECT_TRUE(engine::Audio::Service().Played().empty());

    SaveLoadController::Instance->SaveGameData();
    Launch();
    EXPECT_FALSE(GlobalVariables::GameData->Settings->Sounds);
    EXPECT_FALSE(engine::Audio::Enabled());
    Play();
    PaintDistinct();
    StackThree();
    EXPECT_TRUE(engine::Audio::Service().Played().empty());

    // On again: heard at once, and saved so.
    Click(ui::kSoundButtonName);
    EXPECT_TRUE(engine::Audio::Enabled());
    StackThree();
    EXPECT_EQ(PlaysOf(sound_bank::kPick).size(), 3u);
    SaveLoadController::Instance->SaveGameData();
    Launch();
    EXPECT_TRUE(GlobalVariables::GameData->Settings->Sounds);
    EXPECT_TRUE(engine::Audio::Enabled());
}

TEST_F(SoundTest, TheSoundButtonShowsTheSettingWhereverItIsChanged) {
    auto shownOn = [] { return engine::UI::FindShown("SoundOn") != nullptr; };
    auto shownOff = [] { return engine::UI::FindShown("SoundOff") != nullptr; };
    EXPECT_TRUE(shownOn());
    EXPECT_FALSE(shownOff());
    Click(ui::kSoundButtonName);
    EXPECT_FALSE(shownOn());
    EXPECT_TRUE(shownOff());
    // The settings panel's toggle and a reset write the record itself: the switch
    // and the button follow within a frame.
    GlobalVariables::GameData->Settings->Sounds = true;
    Frames(1);
    EXPECT_TRUE(engine::Audio::Enabled());
    EXPECT_TRUE(shownOn());
    SoundController::SetSounds(false);
    EXPECT_FALSE(engine::Audio::Enabled());
    EXPECT_TRUE(shownOff());
}

TEST_F(SoundTest, ButtonsClickAndBoostersSoundTheirOwnEffects) {
    Click(ui::kHapticButtonName);
    EXPECT_EQ(PlaysOf(sound_bank::kClick).size(), 1u);
    // Too little money: the booster buzzes; with money it arms.
    MoneyManager::Instance->SetMoney(0);
    Click(goals::kHammerJokerName);
    EXPECT_EQ(PlaysOf(sound_bank::kNoMoney).size(), 1u);
    EXPECT_TRUE(PlaysOf(sound_bank::kArmed).empty());
    MoneyManager::Instance->SetMoney(1000);
    Frames(1);
    Click(goals::kHammerJokerName);
    EXPECT_EQ(PlaysOf(sound_bank::kArmed).size(), 1u);
}

// Every button of the game scene, shown or not, clicks when pressed: the gear and
// the panels' close buttons did not. Each is pressed with sound on; a press that
// mutes, reloads or rebuilds still clicks first.
TEST_F(SoundTest, EveryButtonOfTheGameClicks) {
    // A reset game reloads the scene at once, freeing the rest: the buttons are
    // held by Ref, which reads empty from their destruction on (a freed
    // object's address may already hold a new object).
    std::set<std::string> pressed;
    for (bool again = true; again;) {
        again = false;
        std::vector<engine::Ref<engine::Object>> buttons;
        for (engine::Object* o : rt->objects())
            if (o->GetComponent<engine::Button>() && !pressed.count(o->name())) buttons.emplace_back(o);
        for (const engine::Ref<engine::Object>& ref : buttons) {
            engine::Object* o = ref.get();
            if (!o || o->IsDestroyed()) {  // the scene was replaced: on with the new one's other buttons
                Frames(2);
                again = true;
                break;
            }
            pressed.insert(o->name());
            SoundController::SetSounds(true);
            const size_t before = PlaysOf(sound_bank::kClick).size();
            o->GetComponent<engine::Button>()->OnPointerClick();
            EXPECT_EQ(PlaysOf(sound_bank::kClick).size(), before + 1) << o->name() << " pressed without a click";
        }
    }
    EXPECT_GE(pressed.size(), 15u);
    EXPECT_TRUE(pressed.count("SettingsPanelButton") && pressed.count("SettingsPanelClose") &&
                pressed.count("CameraSettingsClose"))
        << "the gear and the panels' close buttons are among them";
}

// ---- the effects themselves

TEST(SoundBank, EveryEffectIsMadeShortQuietAtItsEdgesAndBelowFullScale) {
    const char* names[] = {sound_bank::kPick,    sound_bank::kLand,    sound_bank::kPop,     sound_bank::kCash,
                           sound_bank::kArmed,   sound_bank::kHammer,  sound_bank::kPlusOne, sound_bank::kNoMoney,
                           sound_bank::kShuffle, sound_bank::kFanfare, sound_bank::kFail,    sound_bank::kClick};
    const auto& clips = sound_bank::Clips();
    ASSERT_EQ(clips.size(), std::size(names));
    for (const char* name : names) {
        auto it = std::find_if(clips.begin(), clips.end(), [&](const auto& c) { return c->name == name; });
        ASSERT_NE(it, clips.end()) << name;
        const engine::AudioClip& c = **it;
        SCOPED_TRACE(name);
        EXPECT_EQ(c.sampleRate, sound_bank::kSampleRate);
        EXPECT_GT(c.Duration(), 0.02);
        EXPECT_LT(c.Duration(), 1.5);
        float peak = 0;
        double energy = 0;
        for (float x : c.samples) {
            peak = std::max(peak, std::fabs(x));
            energy += static_cast<double>(x) * x;
        }
        EXPECT_NEAR(peak, sound_bank::kPeak, 1e-4);
        EXPECT_GT(std::sqrt(energy / static_cast<double>(c.samples.size())), 0.02);  // audible, not a blip
        EXPECT_LT(std::fabs(c.samples.front()), 0.01f);
        EXPECT_LT(std::fabs(c.samples.back()), 0.01f);
        EXPECT_GE(c.maxVoices, 1);
    }
}

TEST(SoundBank, PickPitchRisesWithThePathAndPopPitchWithTheValue) {
    for (int n = 1; n < 15; ++n) EXPECT_GT(sound_bank::PickPitch(n + 1), sound_bank::PickPitch(n)) << n;
    EXPECT_FLOAT_EQ(sound_bank::PickPitch(15), 4.0f);
    EXPECT_FLOAT_EQ(sound_bank::PickPitch(40), 4.0f);
    EXPECT_FLOAT_EQ(sound_bank::PickPitch(0), 1.0f);
    EXPECT_FLOAT_EQ(sound_bank::PopPitch(2), 1.0f);
    EXPECT_GT(sound_bank::PopPitch(5), sound_bank::PopPitch(4));
    EXPECT_FLOAT_EQ(sound_bank::PopPitch(100), 2.0f);
    EXPECT_FLOAT_EQ(sound_bank::PopPitch(-5), 0.7f);
}

}  // namespace
