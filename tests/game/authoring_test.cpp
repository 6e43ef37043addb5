// The level-authoring kit: tiles and their code names, grid placement, the stored
// layout records (bad ones, saving that never overwrites, overriding in one
// rename), the spreadsheet request against a real HTTP server on 127.0.0.1, and
// the game scene's level-editor object building the layout of every level loaded.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "camera/CameraFollow.h"
#include "camera/CameraManager.h"
#include "engine/loop/runtime.h"
#include "engine/resources/resources.h"
#include "engine/scene/object.h"
#include "engine/services/services.h"
#include "engine/storage/log.h"
#include "game_fixture.h"
#include "levels/LevelData.h"
#include "levels/LevelEditor.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelManager.h"
#include "levels/LevelSpecificProperties.h"
#include "levels/ReadGoogleSheet.h"
#include "levels/Tiles.h"
#include "scenes/CameraScene.h"
#include "scenes/LevelsScene.h"
#include "scenes/LevelsTemplates.h"
#include "tests/support/loopback_http_server.h"

namespace fs = std::filesystem;

namespace {

// Checks that a level layout keeps its meaning in each form it takes: a "type,colour,lock" code
// per tile, a slash-separated string in a JSON record or sheet answer, and Tiles objects under one
// layout object. AuthoringTest gives each test scratch assets and a runtime; EditorObject()
// supplies the editor, the generator and the sheet reader on a single object. Tests then compare
// shown models, layout strings and log lines. Loaded resources are cached, so the cache has to be
// cleared when files are written by hand or the assets folder changes. LevelEditorScene starts the
// whole game instead.
bool On(const engine::Object* o) { return o && o->activeInHierarchy(); }
// Null reads as hidden, so Showing() can pass a model reference without checking it first.
bool On(const engine::Transform* t) { return t && On(t->gameObject()); }

/// What a tile shows, as one word per model shown: "inside cars car3 lock".
std::string Showing(const Tiles* t) {
    std::string s;
    auto add = [&](bool on, const std::string& w) {
        if (on) s += (s.empty() ? "" : " ") + w;
    };
    add(On(t->InsideTileModel), "inside");
    add(On(t->OutsideTileModel), "outside");
    add(On(t->ExitTileModel), "exit");
    add(On(t->Cars), "cars");
    // Cars are asked for their own switch, not for visibility in the hierarchy. A car left on
    // under a hidden parent would still add its word, so the answer "inside" also proves that
    // every car was switched off. The number is the child index, which is the colour in the code
    // name.
    for (int i = 0; i < t->Cars->childCount(); ++i)
        add(t->Cars->GetChild(i)->gameObject()->activeSelf(), "car" + std::to_string(i));
    add(On(t->Lock), "lock");
    add(On(t->Obstacles), "obstacles");
    // Walls are read the same way, by their own switch, so one left on cannot hide behind an
    // inactive parent.
    for (engine::Transform* w : t->Walls->children()) add(w->gameObject()->activeSelf(), "wall");
    return s;
}

// Searches all the lines kept so far, so a test that checks the same kind of message in a loop has
// to call ClearLines() before each pass.
bool Logged(const std::string& part) {
    for (const auto& l : engine::Debug::Lines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// A file that cannot be opened gives an empty string and no error.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// A runtime of its own on a scratch data folder and a scratch assets folder.
class AuthoringTest : public GameTestBase {
protected:
    fs::path assets;

    void SetUp() override {
        GameTestBase::SetUp();
        assets = Scratch("assets");
        fs::create_directories(assets / "LevelScriptable");
        // Set before the runtime is made, so that it starts on the scratch folder.
        assetsDir = assets.string();
        MakeRuntime();
        // The cache is not tied to one runtime. Without this, a record named Level-1 that an
        // earlier test loaded could answer for the one written here.
        engine::Resources::ClearCache();
    }
    void TearDown() override {
        GameTestBase::TearDown();
        // Cleared again on the way out, so that scratch records do not reach the next test.
        engine::Resources::ClearCache();
    }
    void WriteRecord(const std::string& name, const std::string& text) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the cache is cleared and the record can be loaded.
        std::ofstream(assets / "LevelScriptable" / (name + ".json")) << text;
        engine::Resources::ClearCache();
    }
    /// The level-editor object as the game scene builds it, active.
    engine::Object* EditorObject() { return levels::BuildLevelEditor(true); }
    // Keeps the child order, which is row by row: with 3 columns, the tile in row 1, column 0 has
    // index 3. A child without a Tiles component would give a null entry.
    static std::vector<Tiles*> TilesOf(const engine::Object* layout) {
        std::vector<Tiles*> out;
        for (engine::Transform* c : layout->transform()->children()) out.push_back(c->gameObject()->GetComponent<Tiles>());
        return out;
    }
};

// ============================================================ tiles

TEST_F(AuthoringTest, CodeNamesShowTheirModels) {
    // The code is type, colour, lock: "2,3,1" is a car tile with car 3 and a lock. In "1,2,0" the
    // colour shows no model, yet CreateCodeName() still has to return it, or saving a layout would
    // lose it.
    const struct {
        const char* code;
        const char* shows;
    } cases[] = {
        {"0,0,0", "inside"},
        {"1,2,0", "outside"},
        {"2,3,1", "inside cars car3 lock"},
        {"2,1,0", "inside cars car1"},
        {"3,0,0", "inside obstacles"},
        {"4,0,0", "exit"},
    };
    // One tile serves all the cases, so each code must also undo the one before: "2,1,0" has to
    // hide the car3 and the lock that "2,3,1" switched on.
    Tiles* tile = levels::MakeTile();
    EXPECT_EQ(Showing(tile), "inside");
    for (const auto& c : cases) {
        // Walls shown by hand are hidden by every code name.
        for (engine::Transform* w : tile->Walls->children()) w->gameObject()->SetActive(true);
        EXPECT_TRUE(tile->SetTileByCodeName(c.code)) << c.code;
        EXPECT_EQ(Showing(tile), c.shows) << c.code;
        EXPECT_EQ(tile->CreateCodeName(), c.code);
    }
}

TEST_F(AuthoringTest, AMalformedCodeNameLeavesAClearedTile) {
    Tiles* tile = levels::MakeTile();
    // Besides wrong shapes, the list has values just out of range (type 5 after exit 4, colour 4
    // after car 3), a number too large for a 32-bit int, and spaces or a plus sign that a lenient
    // number parser would accept.
    for (const char* bad : {"", "2,1", "2,1,1,0", "a,0,0", "2,,1", "5,0,0", "2,4,1", "-1,0,0", " 2,0,0", "2,0,0 ",
                            "99999999999,0,0", "+2,0,0"}) {
        // Each pass begins with a locked car, so anything the refused code fails to clear shows up
        // below. The "2,2,1" set here has to end as "0,2,0".
        ASSERT_TRUE(tile->SetTileByCodeName("2,2,1"));
        std::string error;
        EXPECT_FALSE(tile->SetTileByCodeName(bad, &error)) << bad;
        // The message quotes the refused code, so the empty one appears as a pair of quotes.
        EXPECT_NE(error.find(std::string("\"") + bad + "\""), std::string::npos) << error;
        EXPECT_EQ(Showing(tile), "inside") << bad;
        // ClearTile keeps the colour and drops the lock.
        EXPECT_EQ(tile->CreateCodeName(), "0,2,0") << bad;
    }
}

// ============================================================ grid placement

TEST_F(AuthoringTest, GridIsCentredWithTheFirstRowAtTheHighestZ) {
    LevelEditor* editor = EditorObject()->GetComponent<LevelEditor>();
    // A sample tile of scale 1 puts neighbours one unit apart, which the expected positions below
    // rely on.
    editor->SampleTile = [] {
        Tiles* t = levels::MakeTile();
        t->transform()->SetLocalScale({1, 1, 1});
        return t;
    };
    editor->HorizontalTileCount = 3;
    editor->VerticalTileCount = 2;
    editor->CreateLevel();
    const auto tiles = TilesOf(editor->createdLevel());
    ASSERT_EQ(tiles.size(), 6u);
    // Centring spreads 3 columns over -1, 0, 1 and 2 rows over 0.5, -0.5. Row 0 takes the larger
    // z, so tile r * 3 + c lies at (xs[c], 0, zs[r]).
    const float xs[] = {-1, 0, 1}, zs[] = {0.5f, -0.5f};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            const engine::Vec3 p = tiles[static_cast<size_t>(r * 3 + c)]->transform()->localPosition();
            EXPECT_FLOAT_EQ(p.x, xs[c]);
            EXPECT_FLOAT_EQ(p.y, 0);
            EXPECT_FLOAT_EQ(p.z, zs[r]);
        }
    // A new build replaces the old layout at once.
    const engine::Object* first = editor->createdLevel();
    // No frame runs between the two builds, so the old layout must be destroyed within
    // CreateLevel() itself. Zero rows still give a layout object, only without children.
    editor->VerticalTileCount = 0;
    editor->CreateLevel();
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(editor->createdLevel()->transform()->childCount(), 0);
}

TEST_F(AuthoringTest, TileCountsAreCut) {
    LevelEditor* editor = EditorObject()->GetComponent<LevelEditor>();
    // One row of 70 is cut to 64 tiles. The cut value is written back to the field, so the editor
    // shows the count that was really built.
    editor->HorizontalTileCount = 70;
    editor->VerticalTileCount = 1;
    editor->CreateLevel();
    EXPECT_EQ(editor->createdLevel()->transform()->childCount(), kMaxTileCount);
    EXPECT_EQ(editor->HorizontalTileCount, kMaxTileCount);
    EXPECT_TRUE(Logged("the tiles per row 70 of the level editor lies outside 0..64"));
    // A negative count is cut to 0 and gives an empty layout.
    editor->HorizontalTileCount = -3;
    editor->CreateLevel();
    EXPECT_EQ(editor->createdLevel()->transform()->childCount(), 0);
}

// ============================================================ stored records

TEST_F(AuthoringTest, GeneratorBuildsAStoredRecordAndLogsBadOnes) {
    WriteRecord("Level-1", R"({"HorizontalTileCount":3,"VerticalTileCount":2,
                              "LevelCodeNames":"1,0,0/4,0,0/1,0,0/2,1,1/3,0,0/0,0,0"})");
    WriteRecord("Level-2", R"({"HorizontalTileCount":3,"VerticalTileCount":2,"LevelCodeNames":"1,0,0/9,0,0/2,1"})");
    // From here on each record is broken in its own way: a count stored as a string, an array at
    // the top level, counts outside the range, and text that is not JSON.
    WriteRecord("Level-3", R"({"HorizontalTileCount":"3","VerticalTileCount":2,"LevelCodeNames":""})");
    WriteRecord("Level-4", R"([1,2,3])");
    WriteRecord("Level-5", R"({"HorizontalTileCount":-4,"VerticalTileCount":1000000,"LevelCodeNames":""})");
    WriteRecord("Level-6", "{not json");
    LevelGenerator* gen = EditorObject()->GetComponent<LevelGenerator>();
    // The generator registers itself as soon as its active object is built; no frame is needed.
    ASSERT_EQ(LevelGenerator::Instance, gen);

    gen->SetLevelData("1");
    ASSERT_TRUE(gen->createdLevel());
    EXPECT_EQ(tile_layout::LayoutString(gen->createdLevel()), "1,0,0/4,0,0/1,0,0/2,1,1/3,0,0/0,0,0");
    // Index 3 is the first tile of the second row, whose code is "2,1,1".
    EXPECT_EQ(Showing(TilesOf(gen->createdLevel())[3]), "inside cars car1 lock");

    // Too few entries, a type beyond Exit and a short code name: logged with the
    // record's name; those tiles stay inside tiles.
    gen->SetLevelData("2");
    EXPECT_EQ(tile_layout::LayoutString(gen->createdLevel()), "1,0,0/0,0,0/0,0,0/0,0,0/0,0,0/0,0,0");
    EXPECT_TRUE(Logged("the layout of the record \"LevelScriptable/Level-2\" has 3 code names for 3 x 2 tiles"));
    EXPECT_TRUE(Logged("2 code name(s) of the record \"LevelScriptable/Level-2\" cannot be read"));

    // Records 3, 4 and 6 exist but are refused, while 404 has no file. Level-2's layout is still
    // standing on the first pass, so this also shows that a failed load removes it.
    for (const char* bad : {"3", "4", "6", "404"}) {
        engine::Debug::ClearLines();
        gen->SetLevelData(bad);
        EXPECT_FALSE(gen->LevelData) << bad;
        EXPECT_EQ(gen->createdLevel(), nullptr) << "no layout of another level stays: " << bad;
        EXPECT_TRUE(Logged(std::string("\"LevelScriptable/Level-") + bad + "\"")) << bad;
    }
    gen->GenerateLevel();  // nothing loaded: nothing happens
    EXPECT_EQ(gen->createdLevel(), nullptr);

    gen->SetLevelData("5");
    ASSERT_TRUE(gen->LevelData);
    // Counts out of range are cut, not refused: -4 becomes 0 and 1000000 becomes 64, and the
    // record still loads.
    EXPECT_EQ(gen->LevelData->HorizontalTileCount, 0);
    EXPECT_EQ(gen->LevelData->VerticalTileCount, kMaxTileCount);
    EXPECT_TRUE(Logged("VerticalTileCount 1000000 of the record \"LevelScriptable/Level-5\" lies outside 0..64"));

    // Resource paths from the level order never leave the resources folder.
    gen->SetLevelData("1/../../x");
    EXPECT_FALSE(gen->LevelData);
}

TEST_F(AuthoringTest, SavingNeverOverwritesAndOverridingReplacesInOneStep) {
    WriteRecord("Level-1", R"({"HorizontalTileCount":1,"VerticalTileCount":1,"LevelCodeNames":"4,0,0"})");
    WriteRecord("Level-3", R"({"HorizontalTileCount":1,"VerticalTileCount":1,"LevelCodeNames":"1,0,0"})");
    // Kept as text, so the comparison after saving covers the whole file and not only the fields a
    // load would read.
    const std::string level3 = ReadText(assets / "LevelScriptable/Level-3.json");
    engine::Object* obj = EditorObject();
    LevelEditor* editor = obj->GetComponent<LevelEditor>();
    EXPECT_EQ(editor->SaveLevel(), "") << "nothing built yet";

    editor->HorizontalTileCount = 2;
    editor->VerticalTileCount = 1;
    editor->CreateLevel();
    // The tile is changed after the build, so the saved string must be read from the tiles as they
    // stand now.
    ASSERT_TRUE(TilesOf(editor->createdLevel())[1]->SetTileByCodeName("2,3,1"));
    // Two records: the count names Level-3, which exists, so the next free name is used.
    EXPECT_EQ(editor->SaveLevel(), "LevelScriptable/Level-4");
    EXPECT_EQ(ReadText(assets / "LevelScriptable/Level-3.json"), level3);
    // There are now three records (1, 3 and 4), so the count suggests Level-4, which has just been
    // taken, and the search moves on to 5.
    EXPECT_EQ(editor->SaveLevel(), "LevelScriptable/Level-5");
    std::optional<LevelData> saved = LevelData::Load("LevelScriptable/Level-4");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->HorizontalTileCount, 2);
    EXPECT_EQ(saved->VerticalTileCount, 1);
    EXPECT_EQ(saved->LevelCodeNames, "0,0,0/2,3,1");

    LevelGenerator* gen = obj->GetComponent<LevelGenerator>();
    gen->SetLevelData("4");
    ASSERT_TRUE(TilesOf(gen->createdLevel())[0]->SetTileByCodeName("3,0,0"));
    EXPECT_TRUE(gen->OverrideLevel());
    // Level-4 was loaded before the override and the test does not clear the cache, so
    // OverrideLevel() itself must make the next load see the new text.
    EXPECT_EQ(LevelData::Load("LevelScriptable/Level-4")->LevelCodeNames, "3,0,0/2,3,1");
    gen->SetLevelData("4");
    EXPECT_EQ(tile_layout::LayoutString(gen->createdLevel()), "3,0,0/2,3,1");
    // Only records are left in the folder: no temp files.
    int files = 0;
    for (const auto& e : fs::directory_iterator(assets / "LevelScriptable")) {
        EXPECT_EQ(e.path().extension(), ".json") << e.path();
        ++files;
    }
    // Level-1 and Level-3 from the start, plus Level-4 and Level-5 from the two saves; the
    // override added none.
    EXPECT_EQ(files, 4);
}

// ============================================================ the sheet

TEST(SheetAnswer, ReadsTextCellsAndRefusesEverythingElse) {
    SheetAnswer a;
    std::string error;
    ASSERT_TRUE(ReadSheetAnswer(R"({"range":"L!A1:C2","values":[["1,0,0","4,0,0","1,0,0"],["2,1,1","3,0,0","0,0,0"]]})",
                                a, error));
    // Rows is the number of inner arrays and Columns their length. The cells are joined row after
    // row with slashes, the same string a stored record holds.
    EXPECT_EQ(a.Rows, 2);
    EXPECT_EQ(a.Columns, 3);
    EXPECT_EQ(a.SheetData, "1,0,0/4,0,0/1,0,0/2,1,1/3,0,0/0,0,0");

    // Each "why" is a part of the expected message. The 100000 nested brackets could exhaust the
    // stack of a recursive parser, so depth has its own limit. The long cell holds
    // kMaxSheetAnswerBytes characters, and the JSON around it takes the answer over the size
    // limit.
    const struct {
        std::string answer;
        const char* why;
    } bad[] = {
        {"{}", "no \"values\" array"},
        {R"({"values":"1,0,0"})", "no \"values\" array"},
        {R"({"values":[["1,0,0"],"2,0,0"]})", "entry 1 is not an array of strings"},
        {R"({"values":[["1,0,0",5]]})", "entry 0 is not an array of strings"},
        {R"({"values":[[["1,0,0"]]]})", "entry 0 is not an array of strings"},
        {"{\"values\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "nesting deeper than 8 levels"},
        {"{\"values\":[[\"" + std::string(kMaxSheetAnswerBytes, 'x') + "\"]]}", "more than"},
        {"{\"values\":[[", "parse error"},
    };
    for (const auto& b : bad) {
        // Filled beforehand to show that a refused answer leaves the caller's result as it was,
        // even when its first row was good.
        SheetAnswer untouched;
        untouched.SheetData = "kept";
        EXPECT_FALSE(ReadSheetAnswer(b.answer, untouched, error)) << b.answer.substr(0, 40);
        EXPECT_NE(error.find(b.why), std::string::npos) << error;
        EXPECT_EQ(untouched.SheetData, "kept");
    }
}

class SheetRequest : public AuthoringTest {
protected:
    // Environment variables belong to the whole process. They are removed before and after each
    // test, so that neither the shell nor another test supplies a key or address.
    void SetUp() override {
        AuthoringTest::SetUp();
        ::unsetenv("COINSTACK_SHEETS_KEY");
        ::unsetenv("COINSTACK_SHEETS_URL");
    }
    void TearDown() override {
        ::unsetenv("COINSTACK_SHEETS_KEY");
        ::unsetenv("COINSTACK_SHEETS_URL");
        AuthoringTest::TearDown();
    }
    /// Frames until the request is answered (at most 5 s of real time).
    void Answered(ReadGoogleSheet* sheet) {
        // 1000 rounds of 5 ms make the 5 seconds. Frames have to run, because the answer is taken
        // up during a frame, and the sleep gives the exchange real time to happen.
        for (int i = 0; i < 1000 && sheet->pending() > 0; ++i) {
            rt->Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // ASSERT leaves only this helper; after a timeout the calling test is marked failed but
        // carries on.
        ASSERT_EQ(sheet->pending(), 0);
    }
    static bool AnyLineHas(const std::string& part) {
        for (const auto& l : engine::Debug::Lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(SheetRequest, ASheetOfTwoRowsBuildsTheEditorsLayout) {
    // Declared before the server, whose handler writes to it, so it is destroyed after the server.
    std::string seenPath;
    TestServer server([&](const std::string& path) {
        seenPath = path;
        return TestServer::Ok(R"({"values":[["1,0,0","4,0,0","1,0,0"],["2,1,1","3,0,0","0,0,0"]]})");
    });
    ::setenv("COINSTACK_SHEETS_URL", server.Url("/").c_str(), 1);
    ::setenv("COINSTACK_SHEETS_KEY", "s3cr&t key", 1);
    engine::Object* obj = EditorObject();
    auto* sheet = obj->GetComponent<ReadGoogleSheet>();
    // The slash, space, exclamation mark and colon here, and the ampersand in the key, all have a
    // meaning in an address. Unescaped, the slash would start a new path segment and the ampersand
    // would end the key early.
    sheet->SheetID = "id/1";
    sheet->SheetName = "Level 7!A1:C2";
    ASSERT_TRUE(sheet->ReadSheet());
    // The request does not wait for the answer: the frame goes on.
    EXPECT_EQ(sheet->pending(), 1);
    // Nothing may change before a frame has run, even if the server answers at once.
    EXPECT_EQ(sheet->SheetData, "");
    Answered(sheet);

    EXPECT_EQ(seenPath, "/v4/spreadsheets/id%2F1/values/Level%207%21A1%3AC2?alt=json&key=s3cr%26t%20key");
    EXPECT_EQ(sheet->SheetData, "1,0,0/4,0,0/1,0,0/2,1,1/3,0,0/0,0,0");
    // The log line gives rows, two spaces, then columns.
    EXPECT_EQ(engine::Debug::Count("2  3"), 1);
    LevelEditor* editor = obj->GetComponent<LevelEditor>();
    // The columns become the tiles per row and the rows the vertical count; swapping them would
    // still give six tiles, but in the wrong places.
    EXPECT_EQ(editor->HorizontalTileCount, 3);
    EXPECT_EQ(editor->VerticalTileCount, 2);
    EXPECT_EQ(tile_layout::LayoutString(editor->createdLevel()), sheet->SheetData);
    EXPECT_EQ(editor->SaveLevel(), "LevelScriptable/Level-1");
    // The key must not end up in the saved record, nor in any log line.
    EXPECT_EQ(ReadText(assets / "LevelScriptable/Level-1.json").find("s3cr"), std::string::npos);
    EXPECT_FALSE(AnyLineHas("s3cr"));
}

TEST_F(SheetRequest, FailuresLogTheReasonWithoutTheKeyAndChangeNothing) {
    TestServer server([](const std::string& path) {
        // Sheet "Gone" gets a 404. Any other name gets a good HTTP status with a number in its
        // second row, so it fails only when the answer is read.
        if (path.find("/values/Gone") != std::string::npos) return TestServer::Ok("no such sheet", 404);
        return TestServer::Ok(R"({"values":[["1,0,0"],[1]]})");
    });
    // The key and the names come from the data folder's settings file here.
    fs::create_directories(dataDir);
    std::ofstream(fs::path(dataDir) / "sheets.json")
        << R"({"API_Key":"k3y-from-file","SheetID":"abc","SheetName":"Gone","SheetsUrl":")" << server.Url("")
        << "\"}";
    // Built after the settings file is written, since the component is expected to hold the key
    // straight away.
    engine::Object* obj = EditorObject();
    auto* sheet = obj->GetComponent<ReadGoogleSheet>();
    EXPECT_EQ(sheet->API_Key, "k3y-from-file");
    LevelEditor* editor = obj->GetComponent<LevelEditor>();
    editor->HorizontalTileCount = 2;
    editor->VerticalTileCount = 2;
    editor->CreateLevel();
    // Failed requests must leave this very layout standing, so the pointer is compared and not
    // just the contents.
    const engine::Object* before = editor->createdLevel();

    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
    // The four cases fail at different points: the HTTP status, the connection, the content of the
    // answer, and the address scheme.
    const struct {
        std::string url, name, reason;
    } cases[] = {
        {server.Url(""), "Gone", "ERROR: HTTP 404 (GET " + server.Url("") + "/v4/spreadsheets/abc/values/Gone)"},
        {closed, "Gone", "ERROR: "},
        {server.Url(""), "Bad", "ERROR: the sheet answer is refused: \"values\" entry 1 is not an array of strings"},
        {"file:///etc", "Gone", "ERROR: the spreadsheet service address must start with http:// or https://"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the count of exactly one "ERROR: " line belongs to this
        // request alone.
        engine::Debug::ClearLines();
        sheet->SheetsUrl = c.url;
        sheet->SheetName = c.name;
        sheet->ReadSheet();
        Answered(sheet);
        EXPECT_TRUE(AnyLineHas(c.reason)) << c.reason;
        EXPECT_EQ(engine::Debug::CountPrefix("ERROR: "), 1) << c.reason;
        EXPECT_FALSE(AnyLineHas("k3y")) << c.reason;
        EXPECT_EQ(sheet->SheetData, "");
        EXPECT_EQ(editor->createdLevel(), before);
        EXPECT_FALSE(before->IsDestroyed());
    }
    // The closed port's line says why (the connection was refused).
    engine::Debug::ClearLines();
    sheet->SheetsUrl = closed;
    sheet->ReadSheet();
    Answered(sheet);
    // The first letter is left out so that both "Connect" and "connect" match.
    EXPECT_TRUE(AnyLineHas("onnect")) << (engine::Debug::Lines().empty() ? "" : engine::Debug::Lines().back());
}

// ============================================================ per-level zoom limits

TEST_F(AuthoringTest, MalformedZoomLimitsAreRefusedWithTheLevelsName) {
    const nlohmann::json good = {{"LevelSpecificProperties", {{"CameraZoomMinValue", 6}, {"CameraZoomMaxValue", 18}}}};
    auto props = LevelSpecificPropertiesScriptable::FromLevel(good, "Levels/Level-9");
    ASSERT_TRUE(props);
    EXPECT_FLOAT_EQ(props->CameraZoomMinValue, 6);
    EXPECT_FLOAT_EQ(props->CameraZoomMaxValue, 18);
    // The block is optional: a level without it has no limits of its own.
    EXPECT_FALSE(LevelSpecificPropertiesScriptable::FromLevel(nlohmann::json::object(), "Levels/Level-1"));
    // Refused are a missing maximum, a minimum above the maximum, a negative minimum, a number
    // given as a string, and an array in place of an object.
    for (const char* bad : {R"({"CameraZoomMinValue":6})", R"({"CameraZoomMinValue":9,"CameraZoomMaxValue":3})",
                            R"({"CameraZoomMinValue":-1,"CameraZoomMaxValue":3})",
                            R"({"CameraZoomMinValue":"6","CameraZoomMaxValue":9})", R"([6,9])"}) {
        engine::Debug::ClearLines();
        nlohmann::json l = {{"LevelSpecificProperties", nlohmann::json::parse(bad)}};
        EXPECT_FALSE(LevelSpecificPropertiesScriptable::FromLevel(l, "Levels/Level-2")) << bad;
        EXPECT_TRUE(Logged("\"Levels/Level-2\"")) << bad;
    }
}

// ============================================================ the game scene

class LevelEditorScene : public GameTestBase {
protected:
    void Launch(bool on) {
        // The old runtime goes first, then the statics, so that no singleton of the previous run
        // is seen by the new game. The switch has to be set before StartGame().
        rt.reset();
        ResetGameStatics();
        levelEditor = on;
        StartGame();
        Frames(2);
    }
};

TEST_F(LevelEditorScene, EveryLevelLoadedBuildsItsStoredLayout) {
    Launch(true);
    ASSERT_TRUE(LevelManager::Instance && LevelManager::Instance->LevelEditor);
    ASSERT_TRUE(LevelGenerator::Instance);
    // Copied, because NextLevel() changes the current entry and the old one is compared with it
    // below.
    const std::string entry = LevelManager::Instance->CurrentEntry();
    EXPECT_EQ(LevelGenerator::Instance->recordPath(), "LevelScriptable/Level-" + entry);
    std::optional<LevelData> record = LevelData::Load("LevelScriptable/Level-" + entry);
    ASSERT_TRUE(record);
    ASSERT_TRUE(LevelGenerator::Instance->createdLevel());
    EXPECT_EQ(tile_layout::LayoutString(LevelGenerator::Instance->createdLevel()), record->LevelCodeNames);

    LevelManager::Instance->NextLevel();
    Frames(1);
    EXPECT_EQ(LevelGenerator::Instance->recordPath(), "LevelScriptable/Level-" + LevelManager::Instance->CurrentEntry());
    EXPECT_NE(LevelManager::Instance->CurrentEntry(), entry);
    // Exactly one generated layout at a time.
    int layouts = 0;
    // Goes through all objects of the runtime, so a layout that the generator no longer points to
    // would be counted too.
    for (engine::Object* o : rt->objects())
        if (o->name() == "CreatedLevel") ++layouts;
    EXPECT_EQ(layouts, 1);
}

TEST_F(LevelEditorScene, WithoutTheSwitchNoLayoutIsBuilt) {
    Launch(false);
    ASSERT_TRUE(LevelManager::Instance && LevelManager::Instance->LevelEditor);
    // The object is present but inactive, which is why the generator never registers itself and
    // Instance stays null.
    EXPECT_FALSE(LevelManager::Instance->LevelEditor->gameObject()->activeInHierarchy());
    EXPECT_EQ(LevelGenerator::Instance, nullptr);
    for (engine::Object* o : rt->objects()) EXPECT_NE(o->name(), "CreatedLevel");
}

TEST_F(LevelEditorScene, ALevelsZoomLimitsActOnTheFreeCameraOnly) {
    // The first level carries zoom limits in a copy of the game's assets.
    const fs::path copy = Scratch("assets");
    fs::copy(COINSTACK_SOURCE_ASSETS, copy, fs::copy_options::recursive);
    nlohmann::json level;
    // The temporary input stream closes at the end of this statement, before the same file is
    // opened for writing below.
    std::ifstream(copy / "Levels/Level-1.json") >> level;
    level["LevelSpecificProperties"] = {{"CameraZoomMinValue", 6}, {"CameraZoomMaxValue", 18}};
    std::ofstream(copy / "Levels/Level-1.json") << level.dump(1);
    assetsDir = copy.string();
    // Makes the game read the edited level and not one cached from other assets.
    engine::Resources::ClearCache();

    for (const auto type : {CameraManager::CameraTypes::FREE_CAMERA, CameraManager::CameraTypes::TARGET_CAMERA}) {
        rt.reset();
        ResetGameStatics();
        camera::SetCameraTypeOverride(type);
        StartGame();
        Seconds(2);
        ASSERT_TRUE(CameraManager::Instance);
        // Checked for both cameras: the level carries its limits either way, so the target camera
        // leaves them unused and does not merely lack them.
        ASSERT_TRUE(LevelManager::Instance->Level->GetComponent<LevelSpecificProperties>());
        CameraFollow* follow = nullptr;
        // The argument true includes inactive objects; if there were several, the last one found
        // would be used.
        for (CameraFollow* f : rt->FindObjectsOfType<CameraFollow>(true)) follow = f;
        ASSERT_TRUE(follow);
        if (type == CameraManager::CameraTypes::FREE_CAMERA) {
            EXPECT_FLOAT_EQ(follow->_zoomMaxValue, 18);
            EXPECT_FLOAT_EQ(follow->_zoomMinValue, 6);
            EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, 1) << "fully zoomed out";
            // At zoom value 1 the offset equals the maximum limit, here 18.
            EXPECT_FLOAT_EQ(follow->ZoomOutOffsetCurrent(), 18);
        } else {
            // These checks hold only while the rig's own limits differ from 18 and 6. Pick other
            // numbers for the level if the rig is ever given these.
            EXPECT_NE(follow->_zoomMaxValue, 18) << "the target camera's set-up keeps the rig's own limits";
            EXPECT_NE(follow->_zoomMinValue, 6);
        }
    }
    // The cache still holds the edited level, which later tests must not get.
    engine::Resources::ClearCache();
}

}  // namespace
