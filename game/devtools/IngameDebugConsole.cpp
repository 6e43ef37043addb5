#include "devtools/IngameDebugConsole.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/input/input.h"
#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "engine/storage/log.h"
#include "engine/ui/ui.h"

namespace script = engine::script;

void IngameDebugConsole::Awake() {
    Instance = this;
    _seenLogLines = engine::Debug::Lines().size();
    if (CommandInput)
        CommandInput->onEndEdit.AddListener([this](std::string text) { OnEndEdit(text); }, this);
    Refresh();
}

void IngameDebugConsole::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    _alive.reset();  // results of lines still queued are dropped
}

void IngameDebugConsole::Update() {
    const bool typing = CommandInput && CommandInput->isFocused();
    // Also the frame whose Enter or Escape ended the edit.
    if (typing || _wasTyping) engine::Runtime::Current().input().keysDown.clear();
    _wasTyping = typing;
    PullEngineLog();
}

void IngameDebugConsole::OnEndEdit(const std::string& text) {
    // The field's edit also ends on Escape or a click elsewhere: only Enter runs the line.
    if (!engine::Input::GetKeyDown("RETURN") && !engine::Input::GetKeyDown("KP_ENTER")) return;
    if (CommandInput) {
        CommandInput->SetTextWithoutNotify("");
        CommandInput->ActivateInputField();  // ready for the next line
    }
    Submit(text);
}

std::string IngameDebugConsole::Normalise(const std::string& typed) {
    std::vector<std::string> words;
    try {
        words = script::SplitWords(typed);
    } catch (const script::Error&) {
        return typed;  // the interpreter reports the bad quote
    }
    if (words.empty()) return typed;
    const std::vector<std::string> known = script::CommandNames();
    if (std::binary_search(known.begin(), known.end(), words[0])) return typed;
    std::string lower = words[0];
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!std::binary_search(known.begin(), known.end(), lower)) return typed;
    // Replace the first word where it stands, leaving the rest of the line untouched.
    const size_t at = typed.find(words[0]);
    if (at == std::string::npos) return typed;
    return typed.substr(0, at) + lower + typed.substr(at + words[0].size());
}

void IngameDebugConsole::Submit(const std::string& line) {
    std::string trimmed = line;
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    if (trimmed.empty()) return;
    PullEngineLog();
    AddLogLine("> " + trimmed);
    std::weak_ptr<int> alive = _alive;
    script::QueueLine(Normalise(trimmed), [this, alive](const script::Outcome& o, const std::string& output) {
        if (alive.expired()) return;
        PullEngineLog();
        std::istringstream printed(output);
        for (std::string l; std::getline(printed, l);) AddLogLine(l);
        if (o.exitCode == 0) {
            AddLogLine("ok");
        } else {
            // "script line 1: unknown command 'x'" reads as "unknown command 'x'" here.
            std::string msg = o.message;
            const std::string prefix = "script line ";
            if (msg.rfind(prefix, 0) == 0)
                if (const size_t colon = msg.find(": "); colon != std::string::npos) msg = msg.substr(colon + 2);
            AddLogLine("error: " + msg);
        }
    });
}

void IngameDebugConsole::TogglePanel() {
    if (!ConsolePanel) return;
    const bool open = !ConsolePanel->activeSelf();
    // A closed console gives the keyboard back (the hidden field would keep typing).
    if (!open && CommandInput) CommandInput->DeactivateInputField();
    ConsolePanel->SetActive(open);
    if (open && CommandInput) CommandInput->ActivateInputField();
}

bool IngameDebugConsole::IsOpen() const { return ConsolePanel && ConsolePanel->activeInHierarchy(); }

void IngameDebugConsole::AddLogLine(const std::string& line) {
    std::string shown = line;
    if (MaxLineLength > 3 && shown.size() > MaxLineLength) shown = shown.substr(0, MaxLineLength - 3) + "...";
    LogLines.push_back(std::move(shown));
    while (static_cast<int>(LogLines.size()) > std::max(1, MaxLogLines)) LogLines.pop_front();
    Refresh();
}

void IngameDebugConsole::PullEngineLog() {
    const auto& lines = engine::Debug::Lines();
    // The engine drops its oldest half when it piles up (or a test clears it):
    // start again from what is there.
    if (lines.size() < _seenLogLines) _seenLogLines = 0;
    const size_t first = std::max(_seenLogLines, lines.size() > static_cast<size_t>(MaxLogLines)
                                                     ? lines.size() - static_cast<size_t>(MaxLogLines)
                                                     : size_t{0});
    for (size_t i = first; i < lines.size(); ++i) AddLogLine(lines[i]);
    _seenLogLines = lines.size();
}

void IngameDebugConsole::Refresh() {
    if (!LogText) return;
    std::string text;
    for (const std::string& l : LogLines) text += (text.empty() ? "" : "\n") + l;
    LogText->text = text;
}
