/*
 * Splits remote "/"-separated values through engine::SplitAt, giving callers one shared rule.
 */
#include "levels/RemoteConfig.h"

#include "engine/core/text.h"

std::vector<std::string> SplitRemoteList(const std::string& text) { return engine::SplitAt(text, '/'); }
