// ReadGoogleSheet: settings, the request, the answer (see ReadGoogleSheet.h).
#include "levels/ReadGoogleSheet.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/json_limits.h"
#include "engine/scene/object.h"
#include "engine/services/services.h"
#include "engine/storage/log.h"
#include "engine/storage/storage.h"
#include "levels/LevelEditor.h"

// ============================================================ the answer

bool ReadSheetAnswer(std::string_view answer, SheetAnswer& out, std::string& error) {
    engine::JsonLimits limits;
    // The same cap is given to the HTTP request in ReadSheet, so change both through the constant.
    limits.maxBytes = kMaxSheetAnswerBytes;
    limits.maxDepth = 8;  // an answer nests three levels deep
    const nlohmann::json parsed = engine::ParseBoundedJson(answer, limits, error);
    if (parsed.is_discarded()) return false;
    const nlohmann::json* doc = &parsed;
    if (!doc->is_object() || !doc->contains("values") || !(*doc)["values"].is_array()) {
        error = "it has no \"values\" array";
        return false;
    }
    const nlohmann::json& values = (*doc)["values"];
    // Filled locally and moved out after the last cell passes, so a refused answer leaves the
    // caller's record untouched. For example, [["1,0,0","2,0,0"],["3,0,0","4,0,0"]] gives 2 rows,
    // 2 columns and "1,0,0/2,0,0/3,0,0/4,0,0".
    SheetAnswer result;
    result.Rows = static_cast<int>(values.size());
    // An empty list gives 0 by 0. A first row that is not an array also counts 0 here, and the
    // loop then refuses it.
    result.Columns = values.empty() || !values[0].is_array() ? 0 : static_cast<int>(values[0].size());
    for (size_t r = 0; r < values.size(); ++r) {
        if (!values[r].is_array()) {
            error = "\"values\" entry " + std::to_string(r) + " is not an array of strings";
            return false;
        }
        for (const auto& cell : values[r]) {
            if (!cell.is_string()) {
                error = "\"values\" entry " + std::to_string(r) + " is not an array of strings";
                return false;
            }
            result.SheetData += cell.get<std::string>();
            result.SheetData += "/";
        }
    }
    // The guard matters for an answer without cells, as pop_back() on an empty string is
    // undefined.
    if (!result.SheetData.empty()) result.SheetData.pop_back();  // the last "/"
    out = std::move(result);
    return true;
}

// ============================================================ settings

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    // Constructing a string from a null pointer is undefined, so an unset variable becomes "".
    // Awake therefore treats unset and empty alike and falls back to the file.
    return v ? std::string(v) : std::string();
}

/// The data folder's sheets.json as an object (empty when absent; a broken one is logged).
nlohmann::json SettingsFile() {
    const std::string path = engine::Storage::PathOf("sheets.json");
    std::ifstream in(path, std::ios::binary);
    // Having no settings file is normal and is not logged; the empty object makes each Setting
    // lookup return "".
    if (!in) return nlohmann::json::object();
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    engine::JsonLimits limits;
    limits.maxBytes = 64 * 1024;
    nlohmann::json doc = engine::ParseBoundedJson(ss.str(), limits, error);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Debug::LogError("ReadGoogleSheet: the settings file sheets.json cannot be read (" +
                                (doc.is_discarded() ? error : std::string("not an object")) + "); it is ignored");
        return nlohmann::json::object();
    }
    return doc;
}

// A value of the wrong type, such as a number for API_Key, reads as "" just like a missing one.
std::string Setting(const nlohmann::json& file, const char* key) {
    const auto it = file.find(key);
    return it != file.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void ReadGoogleSheet::Awake() {
    const nlohmann::json file = SettingsFile();
    // Assigned without looking at the member, so a key set by the scene is dropped even when
    // neither source has one. SheetID and SheetName below work the other way round: the file fills
    // them only when empty.
    API_Key = Env("COINSTACK_SHEETS_KEY");
    if (API_Key.empty()) API_Key = Setting(file, "API_Key");
    if (SheetID.empty()) SheetID = Setting(file, "SheetID");
    if (SheetName.empty()) SheetName = Setting(file, "SheetName");
    std::string url = Env("COINSTACK_SHEETS_URL");
    if (url.empty()) url = Setting(file, "SheetsUrl");
    // The built-in address survives when neither source names one. Trailing slashes are then
    // trimmed, since the request builders add their own before "v4".
    if (!url.empty()) SheetsUrl = url;
    while (!SheetsUrl.empty() && SheetsUrl.back() == '/') SheetsUrl.pop_back();
}

// Tells callbacks still in flight to stay away from this component, even while its memory still
// exists.
void ReadGoogleSheet::OnDestroy() { *_alive = false; }

// ============================================================ the request

std::string ReadGoogleSheet::ShownRequest() const {
    return "GET " + SheetsUrl + "/v4/spreadsheets/" + engine::Http::Escape(SheetID) + "/values/" +
           engine::Http::Escape(SheetName);
}

// The path must stay the same as in ShownRequest, or log lines would name a different request from
// the one sent.
std::string ReadGoogleSheet::RequestUrl() const {
    return SheetsUrl + "/v4/spreadsheets/" + engine::Http::Escape(SheetID) + "/values/" +
           engine::Http::Escape(SheetName) + "?alt=json&key=" + engine::Http::Escape(API_Key);
}

std::string ReadGoogleSheet::WithoutKey(std::string text) const {
    // Both forms are masked because RequestUrl carries the escaped key while other text may hold
    // the plain one.
    for (const std::string& secret : {API_Key, engine::Http::Escape(API_Key)}) {
        // An empty key would match at every position, and the loop below would insert masks
        // without end.
        if (secret.empty()) continue;
        // The search resumes after the three-character mask, so a key containing "*" cannot match
        // its own replacement.
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "***");
    }
    return text;
}

bool ReadGoogleSheet::ReadSheet() {
    if (SheetID.empty() || SheetName.empty()) {
        engine::Debug::Log("ERROR: no sheet to read: SheetID and SheetName must be set (sheets.json in the data "
                           "folder, or the command's arguments)");
        return false;
    }
    // rfind with position 0 is a prefix test, and it is case-sensitive.
    const bool web = SheetsUrl.rfind("http://", 0) == 0 || SheetsUrl.rfind("https://", 0) == 0;
    if (!web) {
        engine::Debug::Log("ERROR: the spreadsheet service address must start with http:// or https:// (" +
                           WithoutKey(ShownRequest()) + ")");
        return false;
    }
    if (API_Key.empty())
        engine::Debug::LogWarning("ReadGoogleSheet: no API key is set (COINSTACK_SHEETS_KEY or API_Key in "
                                  "sheets.json); the request goes without one");
    engine::HttpOptions options;
    options.maxBytes = kMaxSheetAnswerBytes;
    // Counted before the request goes out, so the decrement in the callback always has its match.
    ++_pending;
    // The callback holds the flag weakly: once the component is gone, lock() returns null and
    // `this` is not touched.
    std::weak_ptr<bool> alive = _alive;
    engine::Http::GetAsync(
        RequestUrl(),
        [this, alive](const engine::HttpResponse& r) {
            const auto token = alive.lock();
            if (!token || !*token) return;  // the component went first
            // Lowered before the answer is handled, so pending() no longer includes this request
            // while OnAnswer runs, whether it succeeds or fails.
            --_pending;
            OnAnswer(r.ok, r.error, r.body);
        },
        options);
    // True means the request was handed over; a later failure shows up in the log alone.
    return true;
}

void ReadGoogleSheet::OnAnswer(bool ok, const std::string& error, const std::string& body) {
    if (!ok) {
        engine::Debug::Log("ERROR: " + WithoutKey(error) + " (" + WithoutKey(ShownRequest()) + ")");
        return;
    }
    SheetAnswer answer;
    std::string why;
    if (!ReadSheetAnswer(body, answer, why)) {
        engine::Debug::Log("ERROR: the sheet answer is refused: " + why + " (" + WithoutKey(ShownRequest()) + ")");
        return;
    }
    // Stored before the editor is looked up, so the layout is kept even without a LevelEditor. The
    // early returns above leave the previous layout in place.
    SheetData = answer.SheetData;
    engine::Debug::Log(std::to_string(answer.Rows) + "  " + std::to_string(answer.Columns));
    LevelEditor* editor = gameObject()->GetComponent<LevelEditor>();
    if (!editor) {
        engine::Debug::LogWarning("ReadGoogleSheet: no LevelEditor on " + gameObject()->name() +
                                  " to build the sheet's layout");
        return;
    }
    editor->SetLevelByGoogleSheet(SheetData, answer.Rows, answer.Columns);
}
