// The session's replay: recording a run, the game's checksum and restart point,
// the opening of a replay cut from a long session (see replay_session.h).
//
// Sections: paths and options · the checksum · the restart point · recording ·
// the opening.
#include "app/replay_session.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "board/CoinController.h"
#include "board/GridCell.h"
#include "board/GridDataSaver.h"
#include "board/GridManager.h"
#include "board/ShuffleManager.h"
#include "board/UndoManager.h"
#include "core/GameStateDataScriptable.h"
#include "engine/input/input.h"
#include "engine/loop/random.h"
#include "engine/storage/log.h"
#include "engine/storage/storage.h"
#include "goals/MoneyManager.h"
#include "goals/TargetCoin.h"
#include "goals/TargetCoinsDataSaver.h"
#include "goals/TargetManager.h"
#include "persistence/GameData.h"
#include "persistence/GlobalVariables.h"
#include "persistence/MyGameData.h"
#include "persistence/RecordCodec.h"

namespace fs = std::filesystem;
using engine::script::Replay;

// ============================================================ paths and options

std::string KeptReplayPath(int n) {
    return engine::Storage::PathOf("replays/last-" + std::to_string(n) + ".replay");
}

std::vector<std::string> ReplayOptionWords(const AppOptions& o) {
    std::vector<std::string> w;
    w.push_back("--screen");
    w.push_back(std::to_string(static_cast<int>(o.screen.x)) + "x" + std::to_string(static_cast<int>(o.screen.y)));
    if (o.development) w.push_back("--development");
    if (o.levelEditor) w.push_back("--level-editor");
    if (o.memoryMB > 0) {
        w.push_back("--memory-mb");
        w.push_back(std::to_string(o.memoryMB));
    }
    w.push_back("--platform");
    w.push_back(o.platform);
    if (!o.camera.empty()) {
        w.push_back("--camera");
        w.push_back(o.camera);
    }
    if (!o.assetsDir.empty()) {  // another game data folder (a designer's levels, the simulator's)
        w.push_back("--assets");
        w.push_back(o.assetsDir);
    }
    return w;
}

// ============================================================ the checksum

std::uint32_t GameStateChecksum(engine::Runtime&) {
    // FNV-1a over what a player could tell apart, read straight from the game: a
    // dump of every key each second would cost more than the frames themselves.
    std::uint32_t h = 2166136261u;
    auto add = [&h](std::int64_t v) {
        for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ static_cast<std::uint8_t>(v)) * 16777619u;
    };
    auto addFloat = [&add](float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        add(bits);
    };
    // The board: each cell's value and stack size, column-major.
    if (GridManager* grid = GridManager::Instance)
        for (GridCell* cell : grid->AllGridCells) {
            add(cell ? cell->Value() : -1);
            add(cell ? static_cast<std::int64_t>(cell->MyCoins.size()) : -1);
        }
    add(-2);
    addFloat(MoneyManager::Instance ? MoneyManager::Instance->SendCurrentMoney() : -1.0f);
    if (TargetManager::Instance)
        for (TargetCoin* t : TargetManager::Instance->SendTargetCoinList()) {
            add(t ? t->SendMyValue() : -1);
            addFloat(t ? t->_tempMergeAmount : -1.0f);
        }
    add(-3);
    if (const MyGameData* d = GlobalVariables::GameData ? GlobalVariables::GameData->MyGameData.get() : nullptr) {
        add(d->CurrentTargetIndex);
        add(d->MinCoinValueData);
        add(d->MaxCoinValueData);
    }
    add(static_cast<int>(Corvane::GameStatesFactory::GameStateDataScriptable::Asset().CurrentGameState));
    return h;
}

// ============================================================ the restart point

namespace {

/// The preference keys the game keeps (engine/storage/prefs holds no list of its own).
constexpr const char* kPrefKeys[] = {"Toggle",     "HammerCount", "PlusOneCount", "MergeCount",
                                     "ResetCount", "FakeLevel",   "CurrentLevel"};

std::string GeneratorText(std::mt19937_64& g) {
    std::ostringstream s;
    s << g;
    return s.str();
}

bool ReadGenerator(const std::string& text, std::mt19937_64& g) {
    std::istringstream s(text);
    std::mt19937_64 read;
    s >> read;
    if (s.fail()) return false;
    g = read;
    return true;
}

/// The live game as a save to start a replay from, when the game is at rest: no
/// move, no cash in flight, no goal count running.
bool RestartPoint(Replay& start) {
    if (!UndoManager::BoardAtRest() || !GlobalVariables::GameData || !ShuffleManager::Instance) return false;
    // No finger on the screen and no path being drawn: the replay's opening ends released.
    if (engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0) return false;
    if (CoinController::Instance && !CoinController::Instance->_selectedGridCells.empty()) return false;
    if (MoneyManager::Instance && MoneyManager::Instance->MoneyInFlight() != 0) return false;
    MyGameData* data = GlobalVariables::GameData->MyGameData.get();
    if (!data) return false;
    if (TargetManager::Instance)
        for (const TargetCoin* entry : TargetManager::Instance->SendTargetCoinList())
            if (!entry || entry->_mergeAmount != entry->_tempMergeAmount) return false;  // a count-down runs
    // The snapshots as the game writes them after a move: the board (full at rest:
    // no coin is drawn) and the goal bar's remainders.
    GridDataSaver::SaveOnStageGridData();
    TargetCoinsDataSaver::SaveTargetCoins();
    const std::vector<std::uint8_t> save = RecordCodec<::GameData>::Encode(*GlobalVariables::GameData);
    start.files.emplace_back("GameData.corv", std::string(save.begin(), save.end()));
    std::map<std::string, int> prefs;
    for (const char* k : kPrefKeys)
        if (engine::PlayerPrefs::HasKey(k)) prefs[k] = engine::PlayerPrefs::GetInt(k);
    start.files.emplace_back("PlayerPrefs.json", engine::PlayerPrefs::Encode(prefs));
    start.states.emplace_back("random", GeneratorText(engine::Random::generator()));
    start.states.emplace_back("shuffle", GeneratorText(ShuffleManager::Instance->rand.generator()));
    return true;
}

}  // namespace

// ============================================================ recording

SessionRecording::SessionRecording(engine::Runtime& rt, const AppOptions& opts, const std::string& recordPath,
                                   bool keep)
    : recordPath_(recordPath) {
    Replay start;
    start.seed = opts.seed;
    start.options = ReplayOptionWords(opts);
    // The files the session starts from, as they are before its first frame.
    for (const char* name : {"GameData.corv", "PlayerPrefs.json", "remote_config.json"}) {
        std::vector<std::uint8_t> bytes;
        const std::string path = engine::Storage::PathOf(name);
        if (!engine::Storage::Exists(path)) continue;
        if (!engine::Storage::ReadFile(path, bytes) || bytes.size() > engine::script::kMaxReplayBytes / 2) {
            engine::Debug::LogWarning(std::string("Replay: ") + name + " is left out of the session's replay");
            continue;
        }
        start.files.emplace_back(name, std::string(bytes.begin(), bytes.end()));
    }
    if (keep) {
        // The newest session is last-1: the older ones move down, the oldest goes.
        std::error_code ec;
        const fs::path dir = engine::Storage::PathOf("replays");
        fs::create_directories(dir, ec);
        ::chmod(dir.c_str(), 0700);
        for (int n = kKeptReplays - 1; n >= 1; --n) {
            if (!fs::exists(KeptReplayPath(n), ec)) continue;
            fs::rename(KeptReplayPath(n), KeptReplayPath(n + 1), ec);
            if (ec) engine::Debug::LogWarning("Replay: cannot keep " + KeptReplayPath(n) + ": " + ec.message());
        }
        keptPath_ = KeptReplayPath(1);
    }
    recorder_ = std::make_unique<engine::script::ReplayRecorder>(rt, std::move(start));
    recorder_->checksum = [&rt] { return GameStateChecksum(rt); };
    recorder_->restartPoint = RestartPoint;
    recorder_->write = [this](const std::string& bytes) {
        // Whole-file replacements on the writer's thread, the latest bytes winning.
        for (const std::string* path : {&keptPath_, &recordPath_})
            if (!path->empty()) writer_.Submit(*path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        for (const auto& o : writer_.TakeOutcomes())
            if (!o.error.empty() && !warned_) {
                warned_ = true;
                engine::Debug::LogWarning("Replay: cannot write " + o.path + ": " + o.error);
            }
    };
}

SessionRecording::~SessionRecording() { Finish(); }

void SessionRecording::Finish() {
    if (!recorder_) return;
    recorder_->Finish();
    writer_.Wait();
    for (const auto& o : writer_.TakeOutcomes())
        if (!o.error.empty()) std::fprintf(stderr, "coinstack: cannot write the replay %s: %s\n", o.path.c_str(), o.error.c_str());
}

// ============================================================ the opening

bool PlayReplayOpening(engine::script::Context& ctx, const Replay& r, std::string& why) {
    // As a player opens the game: the main menu, a tap, the coins' entrance.
    const engine::Vec2 screen = ctx.rt.input().screen;
    ctx.StepFrames(30);
    ctx.Press({screen.x * 0.5f, screen.y * 300.0f / 1920.0f});
    ctx.Release();
    for (int i = 0; i < 30 * 20 && !UndoManager::BoardAtRest(); ++i) ctx.StepFrames(1);
    if (!UndoManager::BoardAtRest()) {
        why = "the game started from the replay's save did not come to rest to play it on";
        return false;
    }
    for (const auto& [name, text] : r.states) {
        std::mt19937_64* g = name == "random"    ? &engine::Random::generator()
                             : name == "shuffle" ? (ShuffleManager::Instance ? &ShuffleManager::Instance->rand.generator()
                                                                             : nullptr)
                                                 : nullptr;
        if (!g || !ReadGenerator(text, *g)) {
            why = "the replay's state \"" + name + "\" cannot be restored";
            return false;
        }
    }
    return true;
}
