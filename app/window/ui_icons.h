// The HUD's drawn icons: vector shapes on ImGui draw lists, drawn at the size of
// their rect, so they stay sharp at any window size. An Image whose sprite is
// "icon_<name>" draws the icon of that name in its colour:
//   haptic_on, haptic_off   a phone shaking / struck through
//   sound_on, sound_off     a speaker with sound waves / with an X
//   restart                 a circular arrow
//   hammer                  a hammer, head up to the left
//   plus_one                "+1" as strokes
//   tester                  three sliders (the tester's settings)
#pragma once

#include <string>

#include <imgui.h>

namespace window {

/// Draws the icon `name` (the sprite name without "icon_") into the box [min, max],
/// centred, as large as the smaller side. False when no icon has that name.
bool DrawIcon(ImDrawList* dl, const std::string& name, ImVec2 min, ImVec2 max, ImU32 color);

}  // namespace window
