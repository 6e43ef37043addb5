// Fuzz target: PlayerPrefs.json. Properties: the reader takes any text
// without throwing, and the store it reads writes to text that reads back to
// the same values.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/storage/prefs.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::map<std::string, int> values;
    int dropped = 0;
    std::string why;
    if (!engine::PlayerPrefs::Decode(std::string_view(reinterpret_cast<const char*>(data), size), values, dropped,
                                     why))
        return 0;
    const std::string text = engine::PlayerPrefs::Encode(values);
    std::map<std::string, int> again;
    FUZZ_REQUIRE(engine::PlayerPrefs::Decode(text, again, dropped, why), "a written store reads back");
    FUZZ_REQUIRE(dropped == 0, "a written store holds only integers");
    // Keys that are no valid UTF-8 are written with replacement characters.
    if (text.find("\xEF\xBF\xBD") == std::string::npos)
        FUZZ_REQUIRE(again == values, "a written store reads back to the same values");
    return 0;
}
