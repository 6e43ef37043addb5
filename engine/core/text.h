// Small text helpers shared by the readers of the game's "/"- and ","-joined
// lists (level orders, tile layouts, tile code names).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// `text` split at every `separator`, empty pieces kept: "1//3" gives "1", "", "3";
/// "" gives one empty piece.
inline std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
        const size_t at = text.find(separator, start);
        pieces.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

}  // namespace engine
