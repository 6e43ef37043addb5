/*
 * Converts the sample records to a JSON tree and back, with the byte encoding left to the codec.
 * Writing turns null pointers into explicit nulls. Reading starts from default records and
 * overwrites just the members it finds, so an absent member keeps its default. The small Read
 * helpers check type and range before they assign, and pass the member's path along so that an
 * error can name it.
 */
#include "persistence/SampleRecords.h"

#include <limits>

#include "persistence/SaveErrors.h"

namespace Corvane::SaveLoadManager {

namespace {
// The article follows the JSON type name: "an array" and "an object", but "a string" or "a
// number".
[[noreturn]] void Mismatch(const std::string& where, const char* expected, const SaveJson& got) {
    throw SerializationError("member " + where + " holds " + (got.is_array() || got.is_object() ? "an " : "a ") +
                             got.type_name() + ", expected " + expected);
}
// The range is tested before narrowing, so 2147483648 throws instead of wrapping to a negative
// int. A float such as 3.0 is refused too, although it is whole.
void ReadInt(const SaveJson& j, int& v, const std::string& where) {
    if (!j.is_number_integer() || j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
        j.get<std::int64_t>() > std::numeric_limits<int>::max())
        Mismatch(where, "an int", j);
    v = j.get<int>();
}
void ReadFloat(const SaveJson& j, float& v, const std::string& where) {
    if (!j.is_number()) Mismatch(where, "a number", j);
    v = j.get<float>();
}
void ReadString(const SaveJson& j, std::string& v, const std::string& where) {
    if (!j.is_string()) Mismatch(where, "a text", j);
    v = j.get<std::string>();
}

SaveJson ItemJson(const std::shared_ptr<ItemBase>& item) {
    if (!item) return nullptr;
    return SaveJson{{"Name", item->Name}, {"Value", item->Value}};
}

// A null entry comes back as a null pointer, mirroring ItemJson. Name and Value may be absent, but
// a present null for either is a mismatch.
std::shared_ptr<ItemBase> ItemFrom(const SaveJson& j, const std::string& where) {
    if (j.is_null()) return nullptr;
    if (!j.is_object()) Mismatch(where, "an ItemBase map", j);
    auto item = std::make_shared<ItemBase>();
    if (auto it = j.find("Name"); it != j.end()) ReadString(*it, item->Name, where + ".Name");
    if (auto it = j.find("Value"); it != j.end()) ReadInt(*it, item->Value, where + ".Value");
    return item;
}
}  // namespace

SaveJson ToJson(const GameData& d) {
    SaveJson o = SaveJson::object();
    o["CurrentLevel"] = d.CurrentLevel;
    if (d.PlayerData) {
        const auto& p = *d.PlayerData;
        SaveJson pj = SaveJson::object();
        pj["Health"] = p.Health;
        // Widening a float to double is exact, so Writer::Double can narrow it again and store
        // four bytes of value.
        pj["Speed"] = static_cast<double>(p.Speed);
        SaveJson items = SaveJson::array();
        for (auto& i : p.PlayerItems) items.push_back(ItemJson(i));
        pj["PlayerItems"] = std::move(items);
        SaveJson prices = SaveJson::array();
        for (auto& [k, v] : p.ItemPrices) prices.push_back(SaveJson{{"Key", ItemJson(k)}, {"Value", static_cast<double>(v)}});
        pj["ItemPrices"] = std::move(prices);
        o["PlayerData"] = std::move(pj);
    } else {
        o["PlayerData"] = nullptr;
    }
    SaveJson prices = SaveJson::object();
    // Names act as map keys here: if the vector holds a name twice, the later price replaces the
    // earlier one.
    for (auto& [k, v] : d.ItemPrices) prices[k] = static_cast<double>(v);
    o["ItemPrices"] = std::move(prices);
    return o;
}

std::shared_ptr<GameData> SampleFromJson(const SaveJson& j) {
    if (j.is_null()) return nullptr;
    // An empty map passes and gives a default record. A map with entries must have at least one of
    // the three known names, otherwise it counts as another type; unknown names beside a known one
    // are ignored.
    if (!j.is_object() || (!j.empty() && !j.contains("CurrentLevel") && !j.contains("PlayerData") && !j.contains("ItemPrices")))
        throw InvalidCastError(std::string("the stored root is not a ") + GameData::kTypeName);
    auto d = std::make_shared<GameData>();
    if (auto it = j.find("CurrentLevel"); it != j.end()) ReadInt(*it, d->CurrentLevel, "GameData.CurrentLevel");
    if (auto it = j.find("ItemPrices"); it != j.end() && !it->is_null()) {
        if (!it->is_object()) Mismatch("GameData.ItemPrices", "a map", *it);
        for (auto e = it->begin(); e != it->end(); ++e) {
            float v = 0;
            ReadFloat(e.value(), v, "GameData.ItemPrices." + e.key());
            d->ItemPrices.emplace_back(e.key(), v);
        }
    }
    if (auto it = j.find("PlayerData"); it != j.end() && !it->is_null()) {
        const SaveJson& pj = *it;
        if (!pj.is_object()) Mismatch("GameData.PlayerData", "a PlayerData map", pj);
        auto p = std::make_shared<PlayerData>();
        if (auto f = pj.find("Health"); f != pj.end()) ReadInt(*f, p->Health, "PlayerData.Health");
        if (auto f = pj.find("Speed"); f != pj.end()) ReadFloat(*f, p->Speed, "PlayerData.Speed");
        if (auto f = pj.find("PlayerItems"); f != pj.end() && !f->is_null()) {
            if (!f->is_array()) Mismatch("PlayerData.PlayerItems", "a list", *f);
            for (const auto& e : *f) p->PlayerItems.push_back(ItemFrom(e, "PlayerData.PlayerItems[]"));
        }
        if (auto f = pj.find("ItemPrices"); f != pj.end() && !f->is_null()) {
            if (!f->is_array()) Mismatch("PlayerData.ItemPrices", "a list", *f);
            for (const auto& e : *f) {
                if (!e.is_object()) Mismatch("PlayerData.ItemPrices[]", "a Key/Value map", e);
                float v = 0;
                if (auto vi = e.find("Value"); vi != e.end()) ReadFloat(*vi, v, "PlayerData.ItemPrices[].Value");
                auto ki = e.find("Key");
                // An entry without Key gets a null item and one without Value a price of 0.
                // Entries are appended in stored order, with repeated keys kept.
                p->ItemPrices.emplace_back(ki == e.end() ? nullptr : ItemFrom(*ki, "PlayerData.ItemPrices[].Key"), v);
            }
        }
        d->PlayerData = std::move(p);
    }
    return d;
}

}  // namespace Corvane::SaveLoadManager
