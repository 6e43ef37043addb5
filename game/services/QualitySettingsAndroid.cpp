// QualitySettingsAndroid: the tier pass (see the header).
#include "services/QualitySettingsAndroid.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

#include "engine/services/services.h"
#include "engine/storage/log.h"
#include "levels/RemoteConfig.h"
#include "engine/core/float_text.h"

namespace {

using Tier = QualitySettingsGeneral::DeviceCapabilities;

/// The tiers the first three thresholds stand for, highest first.
constexpr std::size_t kThresholdCount = 3;

/// A float as the log shows it: the shortest text that reads back as the same float.
std::string FloatText(float v) {
    return engine::ShortestFloatText(v);
}

// Trims spaces and tabs around the number, so " 5.3 " is parsed as "5.3". A blank piece returns
// early, which guarantees that the trim below finds a last character.
std::optional<float> ParseThreshold(std::string piece) {
    const auto first = piece.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    piece = piece.substr(first, piece.find_last_not_of(" \t") - first + 1);
    const char* b = piece.data();
    const char* e = b + piece.size();
    if (*b == '+') ++b;  // from_chars takes a sign only as '-'
    return engine::ParseFloatText(b, e);
}

}  // namespace

std::vector<std::optional<float>> QualitySettingsAndroid::ParseRamThresholds(const std::string& text) {
    std::vector<std::optional<float>> out;
    // A bad piece keeps its slot, so positions still match tiers: "7.3//3.6" gives 7.3, nullopt,
    // 3.6, and the LOW threshold stays at index 2.
    for (const std::string& piece : SplitRemoteList(text)) out.push_back(ParseThreshold(piece));
    return out;
}

float QualitySettingsAndroid::DeviceRamGB() {
    // The factor is exactly 1/1024, so 6144 MB gives 6.0.
    return static_cast<float>(engine::Device::systemMemorySize()) * 0.0009765625f;
}

// Replaces the normal-tier settings that QualitySettingsGeneral::Start applied, so it has to run
// after that Start.
void QualitySettingsAndroid::QualitySettingOnEnable() {
    QualitySettingsGeneral* g = QualitySettingsGeneral::Instance;
    if (!g) return;
    const std::string& text = g->AndroidRamValues();
    engine::Debug::Log("ram editor = " + text);

    // Split from the same text as the thresholds, so pieces[i] is the source of t[i] and the
    // warning can quote it.
    const std::vector<std::string> pieces = SplitRemoteList(text);
    const std::vector<std::optional<float>> t = ParseRamThresholds(text);
    for (std::size_t i = 0; i < t.size() && i < kThresholdCount; ++i)
        if (!t[i])
            engine::Debug::LogWarning("QualitySettingsAndroid: memory threshold " + std::to_string(i + 1) + " (\"" +
                                      pieces[i] + "\") of \"" + text + "\" is not a number; it is never met");
    if (t.size() < kThresholdCount)
        engine::Debug::LogWarning("QualitySettingsAndroid: \"" + text + "\" has " + std::to_string(t.size()) +
                                  " memory threshold(s), 3 expected; a missing threshold is never met");

    const int mb = engine::Device::systemMemorySize();
    const float ram = DeviceRamGB();
    engine::Debug::Log("Device Ram = " + FloatText(ram));

    // A missing or unparsable threshold is never met.
    auto meets = [&](std::size_t i) { return i < t.size() && t[i] && ram >= *t[i]; };
    // With "7.3/5.3/3.6", a device of 5632 MB has 5.5 GB: it misses 7.3, meets 5.3 and becomes
    // NORMAL. If the first piece were unreadable, a 12 GB device would also end up NORMAL.
    if (meets(0)) {
        // The order matters in every branch: SetRenderScale takes its value from the tier and its
        // target asset from the engine's quality level, so both must be set before it runs.
        g->CurrentDeviceCapability = Tier::HIGH;
        g->SetQualityIndexForHighEnd();
        g->SetRenderScale();
        g->SetShadowForHighEnd();
    } else if (meets(1)) {
        g->CurrentDeviceCapability = Tier::NORMAL;
        g->SetQualityIndexForNormalLevel();
        g->SetRenderScale();
        g->SetShadowForNormalLevel();
    } else if (meets(2)) {
        g->CurrentDeviceCapability = Tier::LOW;
        g->SetQualityIndexForLowEnd();
        g->SetRenderScale();
        g->SetShadowsForLowEnd();
    } else {
        // Also the result when none of the three thresholds could be read, whatever the memory
        // size.
        g->CurrentDeviceCapability = Tier::VERY_LOW;
        g->SetQualityIndexForVeryLowEnd();
        g->SetRenderScale();
        g->SetShadowsForVeryLowEnd();
    }
    engine::Debug::Log("ramsize = " + std::to_string(mb));
}
