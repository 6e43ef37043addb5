// Device quality tiers in the game scene: the tier an Android device's memory
// picks and what it sets (engine quality level, the render scale of the asset in
// force, the light's shadow mode), the start-up step, the global shadow switch,
// iOS, threshold texts that are short or do not parse, single instances and the
// log lines of the pass.
#include <string>
#include <vector>

#include "engine/loop/ref.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "engine/services/services.h"
#include "engine/storage/log.h"
#include "game_fixture.h"
#include "levels/RemoteConfig.h"
#include "persistence/GlobalVariables.h"
#include "services/QualitySettingsAndroid.h"
#include "services/QualitySettingsGeneral.h"
#include "services/QualitySettingsIos.h"

namespace {

using Tier = QualitySettingsGeneral::DeviceCapabilities;
using engine::QualitySettings;
using Shadows = engine::Light::Shadows;

class QualityTest : public GameTestBase {
protected:
    /// A fresh game scene on `device` with `mb` megabytes of memory, created but no
    /// frame run; the log and the class-level state start empty.
    void Launch(const std::string& device, int mb) {
        rt.reset();  // the previous launch's scene goes before the statics are reset
        ResetGameStatics();
        engine::Debug::ClearLines();
        platform = device;
        MakeRuntime();
        engine::Device::SetSystemMemorySizeOverride(mb);
        RegisterGameScenes(*rt);
        rt->LoadSceneNow(1);
    }
    static QualitySettingsGeneral* General() { return QualitySettingsGeneral::Instance; }
    static engine::Light* TheLight() { return General()->directionalLight; }
    /// Every asset's render scale set to a value no tier uses, to see which ones the pass writes.
    static void MarkAssets() {
        for (int level = 0; level < 4; ++level) QualitySettings::GetRenderPipelineAsset(level)->renderScale = 0.42f;
    }
    static std::vector<float> AssetScales() {
        std::vector<float> out;
        for (int level = 0; level < 4; ++level) out.push_back(QualitySettings::GetRenderPipelineAsset(level)->renderScale);
        return out;
    }
};

// The default thresholds "7.3/5.3/3.6" against memory in MB (÷ 1024 = GB), and
// what each tier sets: quality level, the render scale written into that level's
// asset, the shadow mode.
TEST_F(QualityTest, AndroidMemoryPicksTheTierAndItsQualityScaleAndShadows) {
    struct Case {
        int mb;
        Tier tier;
        int level;
        float scale;
        Shadows shadows;
    };
    const Case cases[] = {
        {7476, Tier::HIGH, 3, 1.0f, Shadows::Hard},     // 7.30078 GB
        {7475, Tier::NORMAL, 2, 0.8f, Shadows::Hard},   // 7.29980 GB
        {5428, Tier::NORMAL, 2, 0.8f, Shadows::Hard},   // 5.30078 GB
        {5427, Tier::LOW, 1, 0.6f, Shadows::None},      // 5.29980 GB
        {3687, Tier::LOW, 1, 0.6f, Shadows::None},      // 3.60059 GB
        {3686, Tier::VERY_LOW, 0, 0.5f, Shadows::None}, // 3.59961 GB
        {512, Tier::VERY_LOW, 0, 0.5f, Shadows::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mb);
        Launch("android", c.mb);
        MarkAssets();
        Frames(2);
        EXPECT_EQ(General()->CurrentDeviceCapability, c.tier);
        EXPECT_EQ(General()->_qualityIndex, c.level);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_FLOAT_EQ(QualitySettings::renderScale(), c.scale);
        for (int level = 0; level < 4; ++level) {  // only the asset of the level in force is written
            if (level == c.level) continue;
            EXPECT_FLOAT_EQ(QualitySettings::GetRenderPipelineAsset(level)->renderScale, 0.42f);
        }
        EXPECT_EQ(TheLight()->shadows, c.shadows);
        EXPECT_EQ(engine::Debug::Count("ram editor = 7.3/5.3/3.6"), 1) << "the pass runs once";
    }
}

TEST_F(QualityTest, LogLinesReadAsTheGameWritesThem) {
    Launch("android", 7475);
    Frames(3);
    std::vector<std::string> lines;
    for (const std::string& l : engine::Debug::Lines())
        if (l.rfind("FrameRate_", 0) == 0 || l.rfind("ram", 0) == 0 || l.rfind("Device Ram", 0) == 0)
            lines.push_back(l);
    const std::vector<std::string> want = {"FrameRate_setted_30_awake", "FrameRate_setted_30_start",
                                           "ram editor = 7.3/5.3/3.6", "Device Ram = 7.2998047", "ramsize = 7475"};
    EXPECT_EQ(lines, want);
}

// Creation makes a fresh default record; before the first frame the global mode
// (soft) and then the normal tier's mode (hard) and quality level (2) apply.
TEST_F(QualityTest, StartUpPutsEveryDeviceOnTheNormalTier) {
    Launch("android", 2048);
    ASSERT_NE(General(), nullptr);
    ASSERT_NE(GlobalVariables::RemoteConfig, nullptr);
    EXPECT_EQ(General()->_renderScaleForVeryLowEnd, 0.5f) << "the record's value replaces the field's own";
    EXPECT_EQ(General()->AndroidRamValues(), "7.3/5.3/3.6");
    QualitySettings::SetQualityLevel(0);
    TheLight()->shadows = Shadows::None;
    General()->Start();  // the start-up step alone, before any tier pass
    EXPECT_TRUE(General()->_isShadowsOn);
    EXPECT_EQ(TheLight()->shadows, Shadows::Hard);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(General()->CurrentDeviceCapability, Tier::VERY_LOW) << "no tier picked yet";
}

// Global shadow mode 0: the light goes dark before the first frame and the tier
// setters leave it so, while quality and render scale still follow the tier.
TEST_F(QualityTest, GlobalShadowsOffLeaveTheLightAloneButTheTierStillApplies) {
    Launch("android", 16384);
    GlobalVariables::RemoteConfig->ToggleShadowForAll = 0;
    General()->SetVariables();
    MarkAssets();
    Frames(2);
    EXPECT_FALSE(General()->_isShadowsOn);
    EXPECT_EQ(TheLight()->shadows, Shadows::None);
    EXPECT_EQ(General()->CurrentDeviceCapability, Tier::HIGH);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_FLOAT_EQ(QualitySettings::renderScale(), 1.0f);
    General()->SetShadowForHighEnd();
    General()->SetShadowForNormalLevel();
    EXPECT_EQ(TheLight()->shadows, Shadows::None);
}

// iOS: the iOS value set, the start-up step only, no tier pass, no asset written.
TEST_F(QualityTest, IosStaysOnTheNormalTierAndLeavesTheAssets) {
    Launch("ios", 16384);
    EXPECT_TRUE(General()->_isIOS);
    EXPECT_EQ(General()->_toggleShadowForHighEnd, 2) << "iOS set";
    EXPECT_EQ(General()->_renderScaleForVeryLowEnd, 0.3f) << "iOS has no very-low tier: the field keeps its own";
    MarkAssets();
    Frames(3);
    ASSERT_NE(QualitySettingsIos::Instance, nullptr);
    EXPECT_TRUE(QualitySettingsIos::Instance->_isSetted);
    EXPECT_EQ(QualitySettingsAndroid::Instance, nullptr);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(TheLight()->shadows, Shadows::Hard);
    EXPECT_EQ(AssetScales(), std::vector<float>(4, 0.42f));
    EXPECT_EQ(engine::Debug::CountPrefix("ram editor = "), 0);
}

TEST_F(QualityTest, RenderPipelineAssetsComeFromTheData) {
    Launch("ios", 4096);
    EXPECT_EQ(AssetScales(), (std::vector<float>{0.5f, 0.6f, 0.8f, 1.0f}));
}

// A threshold that is missing or does not parse is never met (one warning),
// at 6000 MB = 5.86 GB.
TEST_F(QualityTest, ShortOrUnparsableThresholdTextsAreNeverMet) {
    struct Case {
        const char* text;
        Tier tier;
        bool warned;
    };
    const Case cases[] = {
        {" 7.3 / 5.3 / 3.6 ", Tier::NORMAL, false},
        {"+7.3/5.3/3.6/1", Tier::NORMAL, false},
        {"7.3/5.3", Tier::NORMAL, true},
        {"abc/5.3/3.6", Tier::NORMAL, true},
        {"7.3//3.6", Tier::LOW, true},
        {"7.3/x/3.6", Tier::LOW, true},
        {"5", Tier::HIGH, true},
        {"8", Tier::VERY_LOW, true},
        {"", Tier::VERY_LOW, true},
        {"7,3/5,3/3,6", Tier::VERY_LOW, true},  // the decimal point is "." everywhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Launch("android", 6000);
        General()->AndroidRamValues(c.text);
        Frames(2);
        EXPECT_EQ(General()->CurrentDeviceCapability, c.tier);
        EXPECT_EQ(engine::Debug::CountPrefix("QualitySettingsAndroid: ") > 0, c.warned);
        EXPECT_EQ(engine::Debug::Count("ramsize = 6000"), 1) << "the pass runs to its end";
    }
}

// A second quality component or Android component destroys its own object; the
// first keeps its record, and the pass runs once. A new game scene starts over.
TEST_F(QualityTest, OneLiveInstanceEachAndANewSceneRunsThePassAgain) {
    Launch("android", 4096);
    const auto record = GlobalVariables::RemoteConfig;
    QualitySettingsGeneral* first = General();
    engine::Ref<engine::Object> extra;
    rt->Batch([&] {
        extra = engine::Object::Create("ExtraQuality");
        extra->AddComponent<QualitySettingsGeneral>()->QualityManagerAvailable = true;
        engine::Object::Create("ExtraAndroid")->AddComponent<QualitySettingsAndroid>();
    });
    Frames(2);
    EXPECT_FALSE(extra);  // destroyed (and freed by now)
    EXPECT_EQ(General(), first);
    EXPECT_EQ(GlobalVariables::RemoteConfig, record);
    EXPECT_EQ(engine::Debug::Count("FrameRate_setted_30_awake"), 2);
    EXPECT_EQ(engine::Debug::Count("FrameRate_setted_30_start"), 1);
    EXPECT_EQ(engine::Debug::Count("ramsize = 4096"), 1);
    EXPECT_EQ(General()->CurrentDeviceCapability, Tier::LOW);

    rt->LoadSceneNow(1);
    EXPECT_NE(GlobalVariables::RemoteConfig, record) << "a new live instance makes a fresh record";
    Frames(2);
    EXPECT_EQ(engine::Debug::Count("ramsize = 4096"), 2);
}

// Switched off, the component changes and logs nothing.
TEST_F(QualityTest, SwitchedOffDoesNothing) {
    MakeRuntime();
    engine::Light* light = nullptr;
    rt->Batch([&] {
        light = engine::Object::Create("Light")->AddComponent<engine::Light>();
        auto* g = engine::Object::Create("Quality")->AddComponent<QualitySettingsGeneral>();
        g->directionalLight = light;
        engine::Object::Create("Android")->AddComponent<QualitySettingsAndroid>();
    });
    QualitySettings::SetQualityLevel(1);
    Frames(3);
    EXPECT_EQ(General(), nullptr);
    EXPECT_EQ(GlobalVariables::RemoteConfig, nullptr);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(light->shadows, Shadows::Soft);
    EXPECT_FALSE(QualitySettingsAndroid::Instance->_isSetted);
    EXPECT_EQ(engine::Debug::CountPrefix("FrameRate_"), 0);
}

}  // namespace
