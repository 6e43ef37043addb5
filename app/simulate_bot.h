// One bot game of `coinstack simulate`: the real game headless, played through
// the command language as a finger would (paths, merge button, boosters, the
// shuffle, the reward pop-up's continue button), figures kept per target set.
//
// Sections: the figures, the strategies, playing one game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace simulate {

/// What one target set cost the bot.
struct SetFigures {
    int moves = 0;       // paths drawn (a refused path counts too)
    int stacks = 0;      // paths the game stacked
    int merges = 0;      // merge-button presses
    int boosters = 0;    // hammer and plus-one uses
    int shuffles = 0;    // times the free shuffle was offered
    int undos = 0;       // moves taken back and played again
    int stuck = 0;       // positions with no legal path
    double earned = 0;   // money won (merges, the stage reward)
    double spent = 0;    // money paid (boosters)
    double moneyAfter = 0;  // money held when the set was last looked at (its end)
    long frames = 0;     // frames stepped while this set was played
    double seconds = 0;  // game seconds of those frames
    bool completed = false;
    /// The bot's actions as command-language lines (paths, clicks, booster taps).
    std::vector<std::string> lines;
};

struct GameFigures {
    int game = 0;                // index in the run (0-based)
    std::uint64_t seed = 0;      // the game's own seed: `--seed` of a replay
    std::string strategy;
    std::vector<SetFigures> sets;  // one entry per set started (at most the run's --sets)
    bool gaveUp = false;         // the move cap ended the game
    double jokerPrice = 0;       // the booster price the game asked
    double moneyEnd = 0;
    long frames = 0;
};

enum class Strategy { Greedy, Random, Tutorial };

/// "greedy" | "random" | "tutorial"; false for another word.
bool ParseStrategy(const std::string& word, Strategy& out);
const char* StrategyName(Strategy s);

/// Frames of 1/30 s in one frame while the bot waits: the fast-forward.
constexpr int kDefaultWaitFrames = 4;
/// Most paths a bot draws on one target set before it gives the game up.
constexpr int kMoveCapPerSet = 250;
/// Most target sets one run may ask for: beyond them the move cap of a whole
/// game (kMoveCapPerSet each) is spent before any bot reaches them.
constexpr int kMaxSets = 40;

/// Plays one game from a fresh save in `dataDir` (which must exist and be
/// empty) until `sets` target sets are complete or the move cap is reached.
/// While the bot waits for the game (flights, merges, pop-ups), each frame is
/// `waitFrames` frames of 1/30 s long (1: real time); the pointer's frames are
/// always 1/30 s. Throws std::runtime_error when the game cannot start or
/// refuses a line the bot relies on.
/// `undoEvery` N > 0: after every Nth move (a path or a merge press) the bot takes
/// it back with the undo button and plays it again; the figures book the undone
/// money back. The game's replay is written to `replayPath` (empty: none).
GameFigures PlayGame(int game, std::uint64_t seed, Strategy strategy, int sets, const std::string& dataDir,
                     int waitFrames = kDefaultWaitFrames, const std::string& assetsDir = "", int undoEvery = 0,
                     const std::string& replayPath = "");
/// The figures back from ToJson's object; throws nlohmann::json's errors on another shape.
GameFigures FromJson(const nlohmann::json& j);

nlohmann::json ToJson(const GameFigures& g);

}  // namespace simulate
