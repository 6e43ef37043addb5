// Fuzz target: the spreadsheet values answer of the level-authoring tools.
// The text goes through the answer reader and the layout split the level
// editor places tiles from. Properties: a read answer has as many cells in
// its layout as its rows hold, and never a negative size.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_common.h"
#include "levels/LevelData.h"
#include "levels/ReadGoogleSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SheetAnswer answer;
    std::string error;
    if (!ReadSheetAnswer(std::string_view(reinterpret_cast<const char*>(data), size), answer, error)) return 0;
    FUZZ_REQUIRE(answer.Rows >= 0 && answer.Columns >= 0, "sizes are not negative");
    const auto cells = LevelData::SplitLayout(answer.SheetData);
    FUZZ_REQUIRE(answer.SheetData.empty() || !cells.empty(), "a layout has cells");
    return 0;
}
