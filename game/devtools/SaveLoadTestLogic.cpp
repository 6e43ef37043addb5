/*
 * Exercises the save store with a fixed sample record. Start builds the record and the facade,
 * which Update then uses to save and load under one key. What a held button loads back goes
 * through Summary into TestText, so the label reflects the stored data rather than the record in
 * memory.
 */
#include "devtools/SaveLoadTestLogic.h"

#include <charconv>

#include "engine/input/input.h"
#include "engine/storage/log.h"
#include "engine/core/float_text.h"

namespace Corvane::SaveLoadManager {

namespace {
std::string Num(float v) {
    return engine::ShortestFloatText(v);
}
}  // namespace

void TestLogic::Start() {
    _gameData = std::make_shared<GameData>();
    _gameData->CurrentLevel = 1;
    _gameData->PlayerData = std::make_shared<PlayerData>();
    _gameData->PlayerData->Health = 100;
    _gameData->PlayerData->Speed = 10;
    for (auto [name, value] : {std::pair<const char*, int>{"Katana", 25}, {"Shield of Fire", 10}}) {
        auto item = std::make_shared<ItemBase>();
        item->Name = name;
        item->Value = value;
        _gameData->PlayerData->PlayerItems.push_back(item);
        // The player's price list shares the item object with PlayerItems, whereas the record's
        // own list is keyed by name.
        _gameData->PlayerData->ItemPrices.emplace_back(item, static_cast<float>(value));
        _gameData->ItemPrices.emplace_back(name, static_cast<float>(value));
    }
    dmf = std::make_unique<DataManagerFacade>();
}

// The sample gives "1 === Katana25 --- 100 --- Katana25"; empty lists or a missing player just
// leave their parts out.
std::string TestLogic::Summary(const GameData& loaded) {
    std::string s = std::to_string(loaded.CurrentLevel) + " === ";
    if (!loaded.ItemPrices.empty()) s += loaded.ItemPrices[0].first + Num(loaded.ItemPrices[0].second);
    s += " --- ";
    if (loaded.PlayerData) {
        const auto& p = *loaded.PlayerData;
        s += std::to_string(p.Health) + " --- ";
        if (!p.PlayerItems.empty() && p.PlayerItems[0]) s += p.PlayerItems[0]->Name;
        if (!p.ItemPrices.empty()) s += Num(p.ItemPrices[0].second);
    }
    return s;
}

void TestLogic::Update() {
    using engine::Input;
    try {
        if (Input::GetKeyDown("S"))
            dmf->Save(*_gameData, "GameData");
        else if (Input::GetKeyDown("L"))
            dmf->Load<GameData>("GameData");
        // Tested apart from the keys, so it can follow a key's save or load in the same frame.
        if (Input::GetMouseButton(0)) {
            dmf->Save(*_gameData, "GameData");
            if (auto loaded = dmf->Load<GameData>("GameData")) TestText = Summary(*loaded);
        }
    } catch (const std::exception& e) {
        // An exception skips the rest of the frame's work, and TestText keeps its last summary.
        engine::Debug::LogError(std::string("Save store test: ") + e.what());
    }
}

}  // namespace Corvane::SaveLoadManager
