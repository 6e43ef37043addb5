// The colours of the scene parts' UI: the HUD, the merge button, the tutorial,
// the booster row and the debug objects. One home for them, so that another
// palette (e.g. for colour-blind players) changes one file.
#pragma once

#include "engine/core/math.h"

namespace scenes::palette {

using engine::Color;

// ---- shared ----
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kInk{0.12f, 0.12f, 0.18f, 1};
/// Cards are opaque: the 3D board is drawn under the UI and must not show through.
inline constexpr Color kPanel{0.10f, 0.12f, 0.20f, 1};
/// The dark overlays (goal bar entrance, reward pop-up, tutorial).
inline constexpr Color kDim{0, 0, 0, 0.55f};
/// The end screens dim the board further: their card sits over busy coin colours.
inline constexpr Color kEndDim{0, 0, 0, 0.70f};
inline constexpr Color kGold{1.0f, 0.80f, 0.20f, 1};
inline constexpr Color kGreen{0.25f, 0.75f, 0.35f, 1};
inline constexpr Color kRed{0.85f, 0.30f, 0.30f, 1};
inline constexpr Color kBlue{0.25f, 0.50f, 0.90f, 1};

// ---- HUD ----
inline constexpr Color kGoalBar{0.95f, 0.93f, 0.88f, 1};
inline constexpr Color kCash{0.35f, 0.80f, 0.40f, 1};
/// A lighter red than the buttons' so the title reads on the dark card.
inline constexpr Color kFailTitle{1.0f, 0.45f, 0.42f, 1};
/// The band behind "Tap to play".
inline constexpr Color kTapToPlayBand{0, 0, 0, 0.70f};
/// Behind a booster's refusal line.
inline constexpr Color kMessageBand{0.35f, 0.05f, 0.05f, 0.85f};
inline constexpr Color kSpiral{1.0f, 0.85f, 0.35f, 0.6f};

// ---- merge button ----
inline constexpr Color kMergeButtonColor{0.98f, 0.74f, 0.16f, 1};
inline constexpr Color kNoMergeColor{0.45f, 0.45f, 0.5f, 0.85f};

// ---- tutorial ----
inline constexpr Color kHand{1, 0.86f, 0.72f, 1};
/// The pointer-following cursor for recording videos.
inline constexpr Color kVideoHand{1, 1, 1, 0.9f};

// ---- booster row ----
inline constexpr Color kHammerColor{0.93f, 0.42f, 0.20f, 1};
inline constexpr Color kPlusOneColor{0.30f, 0.70f, 0.35f, 1};
inline constexpr Color kDisabledColor{0.45f, 0.45f, 0.50f, 0.9f};
inline constexpr Color kCrossColor{0.85f, 0.20f, 0.20f, 1};
inline constexpr Color kShuffleColor{0.25f, 0.55f, 0.95f, 1};
/// The round shadow under a joker button.
inline constexpr Color kJokerBack{0, 0, 0, 0.25f};

// ---- settings panels ----
/// An "OFF" button.
inline constexpr Color kToggleOff{0.55f, 0.57f, 0.62f, 1};
/// The names of the settings rows.
inline constexpr Color kSettingsLabel{0.85f, 0.87f, 0.92f, 1};
/// The card of the reset-game question.
inline constexpr Color kResetQuestion{0.16f, 0.08f, 0.10f, 1};

// ---- debug objects ----
inline constexpr Color kFpsColour{0.45f, 1.0f, 0.45f, 1};
inline constexpr Color kConsolePanel{0.05f, 0.06f, 0.10f, 0.88f};
inline constexpr Color kConsoleField{0.92f, 0.92f, 0.95f, 1};
inline constexpr Color kConsoleInk{0.10f, 0.10f, 0.14f, 1};
inline constexpr Color kConsoleButton{0.20f, 0.22f, 0.30f, 0.9f};

}  // namespace scenes::palette
