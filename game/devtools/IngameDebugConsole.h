// IngameDebugConsole: the development build's in-game console. A tester types a
// line of the game's command language (the one scripts use: `set money 500`,
// `state PLAYING`, `key N`, `dump` …) into its input field; Enter runs it
// through the script interpreter. The log text shows the engine's log lines as
// they come, each typed line, what it printed and whether it worked.
//
// Typed lines run between frames (engine::script::QueueLine), never inside the
// frame in which Enter was pressed, so a line may step frames itself. The
// panel starts closed; a small button opens and closes it.
//
// While the tester types, the keys belong to the console: they are taken out of
// the frame's key presses (after the event system has fed them to the field),
// so the development build's debug keys (N, R, W …) do not act on them.
//
// In the window typed text reaches the field as typed. Without text input
// (headless, scripts' `key` presses) keys arrive as upper-case letters, so a
// command word that is unknown as typed is tried in lower case ("DUMP" runs
// `dump`); the other words are passed as typed.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace engine {
class InputField;
class Object;
class Text;
}  // namespace engine

class IngameDebugConsole : public engine::Component {
public:
    static inline IngameDebugConsole* Instance = nullptr;
    /// Right after the event system (-1000), before every reader of the keys.
    static constexpr int kExecutionOrder = -999;

    /// Where the tester types a line.
    engine::InputField* CommandInput = nullptr;
    /// Shows LogLines, oldest first.
    engine::Text* LogText = nullptr;
    /// The panel with the field and the log; hidden while the console is closed.
    engine::Object* ConsolePanel = nullptr;
    /// Lines kept in the log text, and the longest line shown (longer ones are cut).
    int MaxLogLines = 14;
    std::size_t MaxLineLength = 110;
    /// What the log text shows, oldest first.
    std::deque<std::string> LogLines;

    void Awake() override;
    void OnDestroy() override;
    /// Takes the keys of a frame in which the field was typed into, and picks up
    /// the engine log lines written since the last frame.
    void Update() override;

    /// Queues `line` to run between frames, as if typed and entered.
    void Submit(const std::string& line);
    /// Opens or closes the panel (the console's button).
    void TogglePanel();
    bool IsOpen() const;
    /// Adds one line to the log (cut to MaxLineLength; the oldest dropped past MaxLogLines).
    void AddLogLine(const std::string& line);

    /// The line as it is run: the command word in lower case when it is unknown as typed.
    static std::string Normalise(const std::string& typed);

private:
    /// The input field's edit ended: a line ended with Enter is submitted.
    void OnEndEdit(const std::string& text);
    /// Copies the engine log lines not shown yet.
    void PullEngineLog();
    void Refresh();

    std::shared_ptr<int> _alive = std::make_shared<int>(0);  // queued lines check it
    std::size_t _seenLogLines = 0;
    bool _wasTyping = false;  // the field had the keyboard at the end of the last frame
};
