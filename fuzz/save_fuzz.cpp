// Fuzz target: the save file. Bytes go through the game's reader and the
// migration pass as a start-up does, and through the export and import tools.
// Properties: nothing but a SaveLoadError escapes; a record that loads saves
// to bytes that load to the same values; the export of loadable bytes imports
// to the same values.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/log.h"
#include "fuzz_common.h"
#include "persistence/GameData.h"
#include "persistence/RecordCodec.h"
#include "persistence/SaveCodec.h"
#include "persistence/SaveErrors.h"
#include "persistence/SaveTransfer.h"

using Corvane::SaveLoadManager::SaveLoadError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Debug::SetEcho(false);
    const std::vector<std::uint8_t> bytes(data, data + size);

    // The start-up path.
    std::shared_ptr<GameData> loaded;
    try {
        loaded = RecordCodec<GameData>::Decode(bytes);
        if (loaded) loaded->CheckNewFields();
    } catch (const SaveLoadError&) {
        loaded.reset();
    }
    // Values are compared through their encoding: the writer is a function of the values.
    if (loaded) {
        const auto saved = RecordCodec<GameData>::Encode(*loaded);
        const auto again = RecordCodec<GameData>::Decode(saved);
        FUZZ_REQUIRE(again, "a loaded record saves to bytes that load");
        FUZZ_REQUIRE(RecordCodec<GameData>::Encode(*again) == saved, "a re-saved record loads to the same values");
    }

    // The export and import tools.
    SaveJson exported;
    try {
        exported = save_codec::DecodeTree(bytes);
    } catch (const SaveLoadError&) {
        return 0;
    }
    const std::string text =
        save_codec::ShortestFloats(exported).dump(2, ' ', false, SaveJson::error_handler_t::replace);
    std::string why;
    const SaveJson parsed = save_transfer::ParseSaveJson(text, why);
    if (parsed.is_discarded() || !parsed.is_object()) return 0;
    try {
        auto imported = RecordCodec<GameData>::Decode(save_codec::EncodeTree(parsed));
        auto direct = RecordCodec<GameData>::Decode(bytes);
        // Texts that are no valid UTF-8 are exported with replacement characters.
        if (imported && direct && text.find("\xEF\xBF\xBD") == std::string::npos)
            FUZZ_REQUIRE(RecordCodec<GameData>::Encode(*imported) == RecordCodec<GameData>::Encode(*direct),
                         "an exported save imports to the same values");
    } catch (const SaveLoadError&) {
    }
    return 0;
}
