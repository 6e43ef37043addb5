// The framework's sample records (namespace Corvane::SaveLoadManager), used
// only by its debug component. Not to be confused with the game's ::GameData
// and ::PlayerData. Maps keep insertion order.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "persistence/RecordCodec.h"

namespace Corvane::SaveLoadManager {

struct ItemBase {
    std::string Name;
    int Value = 0;
};

struct PlayerData {
    int Health = 0;
    float Speed = 0;
    std::vector<std::shared_ptr<ItemBase>> PlayerItems;
    /// Item -> price (stored as a list of Key/Value entries: the keys are records).
    std::vector<std::pair<std::shared_ptr<ItemBase>, float>> ItemPrices;
};

struct GameData {
    static constexpr const char* kTypeName = "Corvane.SaveLoadManager.GameData";
    int CurrentLevel = 0;
    std::shared_ptr<Corvane::SaveLoadManager::PlayerData> PlayerData;
    /// Item name -> price.
    std::vector<std::pair<std::string, float>> ItemPrices;
};

SaveJson ToJson(const GameData& d);
/// Throws SerializationError / InvalidCastError like the game's records.
std::shared_ptr<GameData> SampleFromJson(const SaveJson& j);

}  // namespace Corvane::SaveLoadManager

template <>
struct RecordCodec<Corvane::SaveLoadManager::GameData> {
    static std::vector<std::uint8_t> Encode(const Corvane::SaveLoadManager::GameData& d) {
        return save_codec::EncodeTree(Corvane::SaveLoadManager::ToJson(d));
    }
    static std::shared_ptr<Corvane::SaveLoadManager::GameData> Decode(const std::vector<std::uint8_t>& bytes) {
        return Corvane::SaveLoadManager::SampleFromJson(save_codec::DecodeTree(bytes));
    }
};
