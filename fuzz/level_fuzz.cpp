// Fuzz target: a level resource file. The text goes through the resource
// reader, the level validator, and the readers of the target sets and the
// tutorial steps, and the document is copied as a level instance copies it.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/resources/resources.h"
#include "engine/storage/log.h"
#include "goals/TargetManager.h"
#include "goals/TutorialManager.h"
#include "levels/LevelResource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Debug::SetEcho(false);
    std::string why;
    const nlohmann::json doc =
        engine::Resources::Parse(std::string_view(reinterpret_cast<const char*>(data), size), why);
    if (doc.is_discarded()) return 0;
    const nlohmann::json copy = doc;  // LevelResource::Data
    std::string reason;
    if (!LevelResource::Validate(copy, reason)) return 0;
    if (auto sets = copy.find("TargetHolders"); sets != copy.end())
        (void)TargetManager::ParseTargetHolders(*sets, "fuzz");
    if (auto steps = copy.find("Tutorials"); steps != copy.end() && steps->is_array())
        for (const auto& step : *steps) {
            TutorialData d;
            std::string problem;
            (void)TutorialManager::ReadStep(step, d, problem);
        }
    for (const auto& cell : copy["_defaultGridData"]) {
        (void)cell["Value"].get<int>();
        (void)cell["Amount"].get<int>();
        (void)cell.value("IsTutorialCoin", false);
    }
    (void)copy["Ysize"].get<float>();
    (void)copy["Xsize"].get<float>();
    engine::Debug::ClearLines();
    return 0;
}
