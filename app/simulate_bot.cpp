// One bot game (see simulate_bot.h).
//
// The bot looks at the board the way a player does (cell values, stack sizes,
// the goal bar, the money, which buttons show) and acts only through the
// command language: `path` presses, drags and releases the pointer over cells,
// `click` presses a shown button, `cell` taps a cell for an armed booster. Every
// rule (what a path may hold, the tutorial's limits, prices, refills) stays the
// game's own; a path the game refuses simply changes nothing.
//
// Fast-forward: while the bot waits for the game, frames are `waitFrames` × 1/30 s
// long (the pointer's frames stay 1/30 s), so the flights, merges and pop-ups end
// in fewer frames. The bot looks at the board only once it has been open to input
// for kSettleSeconds; from then on nothing moves but idle loops, so the frame size
// changes no figure (the test suite plays the same games at 1 and 4).
#include "app/simulate_bot.h"

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>

#include "app/app_options.h"
#include "app/replay_session.h"
#include "app/run.h"
#include "persistence/LiveRecord.h"
#include "board/CoinInputManager.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "board/MergeManager.h"
#include "board/ShuffleManager.h"
#include "board/UndoManager.h"
#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "engine/ui/ui.h"
#include "persistence/LiveRecord.h"
#include "goals/JokerBase.h"
#include "goals/JokerManager.h"
#include "goals/MoneyManager.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"
#include "goals/TutorialManager.h"
#include "persistence/MyGameData.h"

namespace simulate {

bool ParseStrategy(const std::string& w, Strategy& out) {
    if (w == "greedy") out = Strategy::Greedy;
    else if (w == "random") out = Strategy::Random;
    else if (w == "tutorial") out = Strategy::Tutorial;
    else return false;
    return true;
}

const char* StrategyName(Strategy s) {
    switch (s) {
        case Strategy::Greedy: return "greedy";
        case Strategy::Random: return "random";
        case Strategy::Tutorial: return "tutorial";
    }
    return "?";
}

nlohmann::json ToJson(const GameFigures& g) {
    nlohmann::json sets = nlohmann::json::array();
    for (size_t i = 0; i < g.sets.size(); ++i) {
        const SetFigures& s = g.sets[i];
        sets.push_back({{"set", i + 1},           {"completed", s.completed}, {"moves", s.moves},
                        {"stacks", s.stacks},     {"merges", s.merges},       {"boosters", s.boosters},
                        {"shuffles", s.shuffles}, {"undos", s.undos}, {"stuck", s.stuck},         {"earned", s.earned},
                        {"spent", s.spent},       {"moneyAfter", s.moneyAfter},       {"frames", s.frames},       {"seconds", std::round(s.seconds * 1000) / 1000},
                        {"lines", s.lines}});
    }
    return {{"game", g.game},       {"seed", g.seed},         {"strategy", g.strategy},
            {"gaveUp", g.gaveUp},   {"frames", g.frames},     {"jokerPrice", g.jokerPrice},
            {"moneyEnd", g.moneyEnd}, {"sets", std::move(sets)}};
}

GameFigures FromJson(const nlohmann::json& j) {
    GameFigures g;
    g.game = j.at("game");
    g.seed = j.at("seed");
    g.strategy = j.at("strategy");
    g.gaveUp = j.at("gaveUp");
    g.frames = j.at("frames");
    g.jokerPrice = j.at("jokerPrice");
    g.moneyEnd = j.at("moneyEnd");
    for (const nlohmann::json& s : j.at("sets")) {
        SetFigures f;
        f.completed = s.at("completed");
        f.moves = s.at("moves");
        f.stacks = s.at("stacks");
        f.merges = s.at("merges");
        f.boosters = s.at("boosters");
        f.shuffles = s.at("shuffles");
        f.undos = s.value("undos", 0);
        f.stuck = s.at("stuck");
        f.earned = s.at("earned");
        f.spent = s.at("spent");
        f.moneyAfter = s.at("moneyAfter");
        f.frames = s.at("frames");
        f.seconds = s.at("seconds");
        f.lines = s.at("lines").get<std::vector<std::string>>();
        g.sets.push_back(std::move(f));
    }
    return g;
}

namespace {

/// Game seconds the bot lets pass after the board takes input again before it
/// looks: the refill's late calls end within it. Shorter, the bot would act on a
/// board that differs with the frame size.
constexpr float kSettleSeconds = 1.0f;
/// Most frames one wait for the board to settle may take (a stuck animation ends the game).
constexpr int kSettleFrameCap = 3000;
/// Longest path the greedy search builds, and the search's budget of steps per move.
constexpr int kMaxPathLength = 12;
constexpr int kSearchBudget = 20000;
/// Actions in a row that change nothing before the game counts as broken.
constexpr int kIdleTurnCap = 40;

struct Cell {
    int row, col;
};

class Bot {
public:
    Bot(engine::Runtime& rt, Strategy s, std::uint64_t seed, int waitFrames, int undoEvery,
        SessionRecording* recording)
        : rt_(rt), strategy_(s), rng_(seed ^ 0x9e3779b97f4a7c15ull),
          waitFrameTime_(engine::script::kHeadlessFrameTime * static_cast<float>(waitFrames)),
          ctx_(rt, out_, [this] { Step(); }), undoEvery_(undoEvery), recording_(recording) {}

    GameFigures Play(int sets) {
        GameFigures g;
        g.strategy = StrategyName(strategy_);
        Line("wait 1");  // the loader scene hands over to the main menu
        if (strategy_ != Strategy::Tutorial) {
            // A returning player: the first-play guide is behind them.
            Line("set tutorial done");
            Line("set target-index 0");
        }
        Line("press 540 300");
        Line("release");
        Settle();
        if (!GridManager::Instance || GridManager::Instance->RowCount() == 0)
            throw std::runtime_error("there is no board to play (the level did not load)");
        firstIndex_ = TargetIndex();
        money_ = Money();
        g.sets.emplace_back();
        long setStartFrame = frames_;
        while (true) {
            const int done = TargetIndex() - firstIndex_;
            if (done >= static_cast<int>(g.sets.size())) {  // a set was completed
                SetFigures& s = g.sets.back();
                s.completed = true;
                ContinueAfterStage(s);  // the reward is part of the set's money
                CloseTo(s, setStartFrame);
                if (static_cast<int>(g.sets.size()) >= sets) break;
                g.sets.emplace_back();
                setStartFrame = frames_;
                continue;
            }
            SetFigures& s = g.sets.back();
            if (s.moves >= kMoveCapPerSet || rt_.quitRequested()) {
                g.gaveUp = true;
                CloseTo(s, setStartFrame);
                break;
            }
            const std::uint64_t before = StackSignature();
            const int targetBefore = TargetIndex();
            Turn(s);
            if (StackSignature() != before || TargetIndex() != targetBefore) {
                refused_.clear();
                idleTurns_ = 0;
            } else if (++idleTurns_ >= kIdleTurnCap) {
                std::string last;
                for (size_t i = s.lines.size() > 4 ? s.lines.size() - 4 : 0; i < s.lines.size(); ++i)
                    last += (last.empty() ? "" : "; ") + s.lines[i];
                throw std::runtime_error("the board took nothing of the bot's last " + std::to_string(kIdleTurnCap) +
                                         " actions (the last: " + (last.empty() ? "none" : last) + ")");
            }
        }
        g.jokerPrice = JokerBase::BuyPrice();
        g.moneyEnd = Money();
        g.frames = frames_;
        Line("quit");
        return g;
    }

private:
    engine::Runtime& rt_;
    Strategy strategy_;
    std::mt19937_64 rng_;
    /// Game seconds of one frame while the bot waits for the game to settle.
    const float waitFrameTime_;
    std::ostringstream out_;
    float frameTime_ = engine::script::kHeadlessFrameTime;
    long frames_ = 0;
    engine::script::Context ctx_;
    int firstIndex_ = 0;
    /// Paths the game refused on the board as it is now (cleared when it changes).
    std::set<std::string> refused_;
    /// Turns in a row after which nothing on the board or in the goal bar changed.
    int idleTurns_ = 0;
    float money_ = 0;
    bool shuffleShown_ = false;

    double seconds_ = 0, setSecondsStart_ = 0;
    const int undoEvery_;
    int movesSinceUndo_ = 0;
    SessionRecording* recording_;

    void Step() {
        if (recording_) recording_->BeforeFrame(frameTime_);
        rt_.Frame(frameTime_);
        if (recording_) recording_->AfterFrame();
        ++frames_;
        seconds_ += frameTime_;
    }

    void Line(const std::string& line) {
        frameTime_ = engine::script::kHeadlessFrameTime;
        const engine::script::Outcome o = engine::script::RunLine(ctx_, line, 0);
        if (o.exitCode != 0) throw std::runtime_error("\"" + line + "\": " + o.message);
    }

    static int TargetIndex() { return live_record::CurrentTargetIndex(); }
    static float Money() { return MoneyManager::Instance ? MoneyManager::Instance->SendCurrentMoney() : 0; }
    static bool PopUpShown() {
        const engine::Object* p = TargetManager::Instance ? TargetManager::Instance->_popUp : nullptr;
        return p && p->activeInHierarchy();
    }
    static bool Busy() {
        if (TargetManager::IsNextTargetAnimation) return true;
        if (CoinInputManager::Instance && CoinInputManager::Instance->_ignoreRaycast) return true;
        if (GridManager* grid = GridManager::Instance)
            for (GridCell* c : grid->AllGridCells)
                if (c && c->MyCoinsOnMove) return true;
        return false;
    }

    /// Runs fast frames until the board takes input again (or the reward pop-up shows).
    void Settle() {
        frameTime_ = waitFrameTime_;
        for (int i = 0; i < kSettleFrameCap && !rt_.quitRequested(); ++i) {
            if (!Busy() && i > 0) break;
            if (PopUpShown()) break;
            Step();
        }
        for (float t = 0; t < kSettleSeconds && !PopUpShown(); t += frameTime_) Step();
        frameTime_ = engine::script::kHeadlessFrameTime;
    }

    /// Books the money moved since the last look on `s`.
    void Account(SetFigures& s) {
        const float now = Money();
        if (now > money_) s.earned += now - money_;
        if (now < money_) s.spent += money_ - now;
        money_ = now;
        s.moneyAfter = now;
        const bool shown = ShuffleManager::Instance && ShuffleManager::Instance->ShuffleButtonShown();
        if (shown && !shuffleShown_) ++s.shuffles;
        shuffleShown_ = shown;
    }

    void CloseTo(SetFigures& s, long startFrame) {
        Account(s);
        s.frames = frames_ - startFrame;
        s.seconds = seconds_ - setSecondsStart_;
        setSecondsStart_ = seconds_;
    }

    /// Runs a line; false when the game refused it (a button not shown yet).
    bool TryLine(const std::string& line) {
        frameTime_ = engine::script::kHeadlessFrameTime;
        return engine::script::RunLine(ctx_, line, 0).exitCode == 0;
    }

    /// Fast frames, `n` of them.
    void Wait(int n) {
        frameTime_ = waitFrameTime_;
        for (int i = 0; i < n && !rt_.quitRequested(); ++i) Step();
        frameTime_ = engine::script::kHeadlessFrameTime;
    }

    /// The reward pop-up: its continue button as soon as it takes a press, then the
    /// rebuilt level's entrance.
    void ContinueAfterStage(SetFigures& s) {
        for (int tries = 0; tries < kSettleFrameCap && !PopUpShown(); ++tries) Wait(1);
        const float before = Money();
        for (int tries = 0; tries < kSettleFrameCap && PopUpShown(); ++tries)
            if (!TryLine("click ContinueButton")) Wait(1);
        Settle();
        // The reward flies to the counter as cash: it is booked when it lands.
        for (int i = 0; i < kSettleFrameCap && Money() < before + TargetManager::kStageReward; ++i) Wait(1);
        Account(s);  // the reward belongs to the set it paid for
    }

    // ---- looking at the board ----
    static GridCell* At(Cell c) { return GridManager::Instance ? GridManager::Instance->CellAt(c.row, c.col) : nullptr; }

    bool Usable(GridCell* cell, bool tutorialOnly) const {
        if (!cell || cell->MyCoins.empty()) return false;
        return !tutorialOnly || TutorialManager::IsTutorialCell(cell);
    }

    /// Every cell's legal paths of 3 or more cells are searched depth-first; the
    /// best path by `Score` is kept (the first found of equal score).
    std::vector<Cell> BestPath(bool tutorialOnly, int maxLength) {
        GridManager* grid = GridManager::Instance;
        std::vector<Cell> best;
        if (!grid) return best;
        const int rows = grid->RowCount(), cols = grid->ColumnCount();
        std::vector<std::vector<Cell>> all;  // the random bot's choices
        double bestScore = -1;
        int budget = kSearchBudget;
        std::vector<Cell> path;
        std::vector<char> used(static_cast<size_t>(rows * cols), 0);
        const auto visit = [&](auto&& self, Cell at, int value) -> void {
            if (--budget < 0) return;
            if (path.size() >= 3) {
                if (strategy_ == Strategy::Random) {
                    if (all.size() < 256 && (refused_.empty() || !refused_.count(PathLine(path)))) all.push_back(path);
                } else if (const double sc = Score(path, value);
                           sc > bestScore && (refused_.empty() || !refused_.count(PathLine(path)))) {
                    bestScore = sc;
                    best = path;
                }
            }
            if (static_cast<int>(path.size()) >= maxLength) return;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const Cell n{at.row + dr, at.col + dc};
                    if ((!dr && !dc) || n.row < 0 || n.col < 0 || n.row >= rows || n.col >= cols) continue;
                    char& u = used[static_cast<size_t>(n.row * cols + n.col)];
                    GridCell* cell = At(n);
                    if (u || !Usable(cell, tutorialOnly) || cell->Value() != value) continue;
                    u = 1;
                    path.push_back(n);
                    self(self, n, value);
                    path.pop_back();
                    u = 0;
                }
        };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                GridCell* cell = At({r, c});
                if (!Usable(cell, tutorialOnly)) continue;
                used[static_cast<size_t>(r * cols + c)] = 1;
                path.assign(1, Cell{r, c});
                visit(visit, Cell{r, c}, cell->Value());
                used[static_cast<size_t>(r * cols + c)] = 0;
            }
        if (strategy_ == Strategy::Random && !all.empty())
            best = all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(rng_)];
        return best;
    }

    /// Longer is better; a path of a value the goal bar still wants (or the value
    /// just below one, whose merge makes it) first; then more coins.
    static double Score(const std::vector<Cell>& path, int value) {
        double wanted = 0;
        if (TargetManager* tm = TargetManager::Instance)
            for (TargetCoin* t : tm->SendTargetCoinList())
                if (t && t->_tempMergeAmount > 0) {
                    if (t->SendMyValue() == value) wanted = std::max(wanted, 2.0);
                    if (t->SendMyValue() == value + 1) wanted = std::max(wanted, 1.0);
                }
        int coins = 0;
        for (const Cell& c : path) coins += static_cast<int>(At(c)->MyCoins.size());
        return wanted * 1000 + static_cast<double>(path.size()) * 20 + coins;
    }

    static std::string PathLine(const std::vector<Cell>& p) {
        std::string line = "path";
        for (const Cell& c : p) line += " " + std::to_string(c.row) + "," + std::to_string(c.col);
        return line;
    }

    static size_t MergeCount() { return MergeManager::Instance ? MergeManager::Instance->_canMergeList.size() : 0; }
    static bool MergeShown() {
        MergeManager* mm = MergeManager::Instance;
        return mm && mm->_mergeButton && mm->_mergeButton->gameObject()->activeInHierarchy() &&
               !mm->_canMergeList.empty();
    }

    /// Runs one of the bot's own actions and notes it on the set.
    void Act(SetFigures& s, const std::string& line) {
        s.lines.push_back(line);
        Line(line);
    }

    /// Every undoEvery_-th move is taken back and played again: the money it moved
    /// is booked back first, so the figures count it once.
    void MaybeUndo(SetFigures& s, const std::string& move) {
        if (undoEvery_ <= 0 || ++movesSinceUndo_ < undoEvery_) return;
        movesSinceUndo_ = 0;
        for (int i = 0; i < kSettleFrameCap && !UndoManager::BoardAtRest() && !PopUpShown(); ++i) Wait(1);
        // Cash still flying lands first: the undo waits for it.
        for (int i = 0; i < kSettleFrameCap && MoneyManager::Instance && MoneyManager::Instance->MoneyInFlight() != 0;
             ++i)
            Wait(1);
        if (!UndoManager::Instance || !UndoManager::Instance->Available()) return;
        Account(s);
        const float before = Money();
        Act(s, "click UndoButton");
        Settle();
        const float back = Money() - before;  // < 0: earnings taken back; > 0: a price returned
        if (back < 0) s.earned += back;
        if (back > 0) s.spent -= back;
        money_ = Money();
        ++s.undos;
        Act(s, move);
        Settle();
        Account(s);
    }

    /// One decision: merge, draw a path, or (stuck) a booster or the shuffle.
    void Turn(SetFigures& s) {
        if (PopUpShown()) return;  // the loop books the completed set first
        // Merges pay and lower the goal bar: the greedy and tutorial bots take them
        // at once, the random bot one time in two.
        if (MergeShown() && (strategy_ != Strategy::Random || rng_() % 2 == 0)) {
            Act(s, "click MergeButton");
            ++s.merges;
            Settle();
            Account(s);
            MaybeUndo(s, "click MergeButton");
            return;
        }
        const bool tutorial = !live_record::DoneTutorial();
        int maxLength = kMaxPathLength;
        if (tutorial && TutorialManager::Instance) {
            const int want = TutorialManager::Instance->CurrentTutorialData.StackAmount;
            if (want >= 3) maxLength = want;
        }
        std::vector<Cell> path = BestPath(tutorial, maxLength);
        if (path.empty() && tutorial) path = BestPath(false, maxLength);
        if (!path.empty()) {
            const std::uint64_t before = StackSignature();
            Act(s, PathLine(path));
            ++s.moves;
            Settle();
            const bool stacked = StackSignature() != before;
            if (stacked) ++s.stacks;
            else refused_.insert(s.lines.back());
            Account(s);
            if (stacked) MaybeUndo(s, PathLine(path));
            return;
        }
        ++s.stuck;
        ++s.moves;  // a stuck position costs the bot a move of its cap
        if (MergeShown()) {
            Act(s, "click MergeButton");
            ++s.merges;
        } else if (JokerManager::Instance && JokerManager::Instance->IsUsableJoker && Money() >= JokerBase::BuyPrice()) {
            // The hammer on the cell whose neighbours share a value most often opens a path.
            Act(s, "click HammerJoker");
            Line("frames 1");
            const Cell target = HammerTarget();
            const std::string tap = "cell " + std::to_string(target.row) + " " + std::to_string(target.col);
            Act(s, tap);
            Settle();
            if (JokerManager::Instance && JokerManager::Instance->CurrentJoker) {
                // The hammer took no cell there: the cross cancels it, as a player would.
                refused_.insert(tap);
                Act(s, "click HammerJokerCross");
            } else {
                ++s.boosters;
            }
        } else if (ShuffleManager::Instance && ShuffleManager::Instance->ShuffleButtonShown()) {
            Account(s);
            Act(s, "click ShuffleButton");
        } else {
            Line("frames 30");  // the game decides about the shuffle between moves
        }
        Settle();
        Account(s);
    }

    /// A hash of every cell's stack size and value: it changes whenever a stack moved
    /// (unsigned, so that it wraps instead of overflowing).
    static std::uint64_t StackSignature() {
        std::uint64_t sig = 0;
        if (GridManager* grid = GridManager::Instance)
            for (GridCell* c : grid->AllGridCells)
                if (c)
                    sig = sig * 31u + static_cast<std::uint64_t>(c->MyCoins.size()) * 7u +
                          static_cast<std::uint64_t>(c->MyCoins.empty() ? 0 : c->Value());
        return sig;
    }

    Cell HammerTarget() const {
        GridManager* grid = GridManager::Instance;
        Cell best{0, 0};
        int bestCount = -1;
        const int rows = grid->RowCount(), cols = grid->ColumnCount();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                GridCell* cell = At({r, c});
                if (!cell || cell->MyCoins.empty()) continue;
                if (refused_.count("cell " + std::to_string(r) + " " + std::to_string(c))) continue;
                // Clearing a cell lets the stack above fall in: count the values below it
                // that equal the value above it.
                GridCell* above = At({r - 1, c});
                int count = 0;
                if (above && !above->MyCoins.empty())
                    for (int dr = -1; dr <= 1; ++dr)
                        for (int dc = -1; dc <= 1; ++dc) {
                            GridCell* n = At({r + dr, c + dc});
                            if ((dr || dc) && n && n != above && !n->MyCoins.empty() && n->Value() == above->Value())
                                ++count;
                        }
                if (count > bestCount) {
                    bestCount = count;
                    best = {r, c};
                }
            }
        return best;
    }
};

}  // namespace

GameFigures PlayGame(int game, std::uint64_t seed, Strategy strategy, int sets, const std::string& dataDir,
                     int waitFrames, const std::string& assetsDir, int undoEvery, const std::string& replayPath) {
    AppOptions opts;
    opts.headless = true;
    opts.dataDir = dataDir;
    opts.seed = seed;
    opts.assetsDir = assetsDir;
    auto rt = StartGame(opts);
    if (!rt) throw std::runtime_error("the game could not start");
    std::unique_ptr<SessionRecording> recording;
    if (!replayPath.empty()) recording = std::make_unique<SessionRecording>(*rt, opts, replayPath, false);
    Bot bot(*rt, strategy, seed, waitFrames, undoEvery, recording.get());
    GameFigures g;
    try {
        g = bot.Play(sets);
    } catch (...) {
        if (recording) recording->Finish();  // the failed game's replay is whole
        throw;
    }
    if (recording) recording->Finish();
    g.game = game;
    g.seed = seed;
    return g;
}

}  // namespace simulate
