// Warning lines from the physics, render and UI code go to the engine log.
#pragma once

#include <string>

#if __has_include("engine/storage/log.h")
#include "engine/storage/log.h"
namespace engine::detail {
inline void Warn(const std::string& line) { Debug::LogWarning(line); }
}  // namespace engine::detail
#else
#include <cstdio>
namespace engine::detail {
inline void Warn(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }
}  // namespace engine::detail
#endif
