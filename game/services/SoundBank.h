// SoundBank: the game's sound effects, made from oscillators and envelopes the
// first time they are asked for (no sound files), then shared by every scene.
//
// | effect   | when                                   | how it is made                                  |
// | pick     | a cell joins the path                  | plucked sine with a soft octave, 0.14 s         |
// | land     | a stacked coin lands                   | two high sines, 18 ms decay: a soft tick        |
// | pop      | a cell merges                          | sine falling 900 -> 320 Hz, then a ping, 0.3 s  |
// | cash     | the cash reaches the counter           | two bell partials, second 60 ms later           |
// | armed    | a booster is armed                     | two rising blips (E5, B5)                       |
// | hammer   | the hammer hits                        | sine thud 140 -> 50 Hz with a filtered noise hit|
// | plusone  | the plus-one raises a cell             | bell chord C6 E6 G6 rising in turn              |
// | nomoney  | a booster is pressed without the money | two detuned low tones, filtered, 0.3 s          |
// | shuffle  | the shuffle deals the board again      | eight short filtered noise riffles              |
// | fanfare  | a stage is complete                    | C5 E5 G5 then a held C6, soft harmonics         |
// | fail     | a stage is failed                      | G4 Eb4 C4 falling, darker and longer            |
// | click    | a button is pressed                    | a 30 ms sine tick                               |
//
// Every clip is mono at kSampleRate, fades in and out over a few milliseconds (no
// clicks at its edges) and peaks at kPeak, so a single effect at full volume is
// far from full scale; the device's mixer limits what many together add up to.
#pragma once

#include <memory>
#include <vector>

#include "engine/services/audio.h"

namespace sound_bank {

inline constexpr int kSampleRate = 48000;
/// Peak of every clip.
inline constexpr float kPeak = 0.5f;

/// Names of the effects.
inline constexpr const char* kPick = "pick";
inline constexpr const char* kLand = "land";
inline constexpr const char* kPop = "pop";
inline constexpr const char* kCash = "cash";
inline constexpr const char* kArmed = "armed";
inline constexpr const char* kHammer = "hammer";
inline constexpr const char* kPlusOne = "plusone";
inline constexpr const char* kNoMoney = "nomoney";
inline constexpr const char* kShuffle = "shuffle";
inline constexpr const char* kFanfare = "fanfare";
inline constexpr const char* kFail = "fail";
inline constexpr const char* kClick = "click";

/// Every effect, made once per process.
const std::vector<std::shared_ptr<const engine::AudioClip>>& Clips();
/// Makes every effect afresh (what Clips() does once; the bench times it).
std::vector<std::shared_ptr<const engine::AudioClip>> MakeClips();
/// Registers every effect with the current runtime's audio service.
void RegisterAll();

/// Pitch of the pick of the path's `cells`-th cell: up a major scale from 1, two
/// octaves at most.
float PickPitch(int cells);
/// Pitch of a merge's pop for the cell's new value: two semitones a value from 1
/// at value 2, within 0.7..2.
float PopPitch(int newValue);

}  // namespace sound_bank
