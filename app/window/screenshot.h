// Screenshots: the current framebuffer as a PNG file.
#pragma once

#include <string>
#include <vector>

namespace window {

/// The `width` × `height` RGB pixels of the bound read framebuffer, top row first.
std::vector<unsigned char> ReadFramebuffer(int width, int height);

/// Reads the `width` × `height` pixels of the bound read framebuffer (call it
/// after drawing, before the swap) and writes them as an RGB PNG at `path`.
/// False with `err` when the file cannot be written.
bool WriteFramebufferPng(const std::string& path, int width, int height, std::string* err);

}  // namespace window
