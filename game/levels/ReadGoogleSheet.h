// ReadGoogleSheet: fetches a tile layout from a spreadsheet (the Google Sheets
// API, version 4, values endpoint) and hands it to the LevelEditor of the same
// object.
//
// Settings, not code: the API key comes from COINSTACK_SHEETS_KEY, else from
// "API_Key" in "sheets.json" in the data folder; SheetID and SheetName from the
// scene, else from that file ("SheetID", "SheetName"); the service's base
// address from COINSTACK_SHEETS_URL, else "SheetsUrl" in the file, else
// https://sheets.googleapis.com. The key is never logged or stored: error lines
// name the request without it.
//
// ReadSheet sends the GET on the engine's HTTP service and returns at once; the
// answer is handled at a later frame on the main thread. A failed request logs
// "ERROR: " with the reason and changes nothing; so does an answer that is not a
// sheet of text cells.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/component.h"

/// What a values answer holds.
struct SheetAnswer {
    int Rows = 0;            // entries of "values"
    int Columns = 0;         // entries of its first row
    std::string SheetData;   // every cell's text, row by row, joined by "/"
};

/// Reads a values answer ({"values": [["0,0,0", …], …], …}). The text is
/// size-capped (kMaxSheetAnswerBytes) and depth-guarded; an answer without a
/// "values" array, or with a row that is not an array of strings, is refused:
/// false with `error` saying why.
bool ReadSheetAnswer(std::string_view answer, SheetAnswer& out, std::string& error);

inline constexpr std::size_t kMaxSheetAnswerBytes = 1u << 20;

class ReadGoogleSheet : public engine::Component {
public:
    std::string API_Key;
    std::string SheetID;
    std::string SheetName;
    /// The layout string last read.
    std::string SheetData;
    /// Base address of the spreadsheet service (no trailing slash).
    std::string SheetsUrl = "https://sheets.googleapis.com";

    /// Fills the settings from the environment and the data folder's sheets.json
    /// (members already set by the scene keep their values, the key excepted).
    void Awake() override;
    void OnDestroy() override;

    /// Starts the request (see above). Returns false when it could not be sent
    /// (logged with "ERROR: ").
    bool ReadSheet();
    /// Requests sent and not answered yet.
    int pending() const { return _pending; }

    /// The request's address with the key left out, as log lines show it.
    std::string ShownRequest() const;

private:
    std::string RequestUrl() const;
    void OnAnswer(bool ok, const std::string& error, const std::string& body);
    /// `text` with the key (plain or escaped) replaced by "***".
    std::string WithoutKey(std::string text) const;

    int _pending = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
