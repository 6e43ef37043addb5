// Resources: loading by path, the cache, bad files, paths that leave the root, counting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/loop/runtime.h"
#include "engine/resources/resources.h"
#include "engine/storage/log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Creates missing parent folders first, so a nested path can be written in one call. The stream
// truncates, so writing an existing path replaces its content, which the cleared-cache test relies
// on.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X characters in place, so the template has to be a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/coinstack-res-XXXXXX";
        base = mkdtemp(tmpl);
        root = base / "assets";
        Write(root / "Levels/Level-1.json", R"({"width": 4, "height": 5})");
        Write(root / "Levels/Level-2.json", "{ not json");
        Write(root / "CoinMaterials/New Material 0.json", R"({"color":[1,0,0,1]})");
        Write(root / "CoinMaterials/New Material 1.json", R"({"color":[0,1,0,1]})");
        Write(root / "CoinMaterials/notes.txt", "not a resource");
        Write(root / "CoinMaterials/Old/New Material 9.json", "{}");
        // Sits one level above the root. The paths and the link that try to reach it therefore
        // point at a real, valid file, and a null result can't be put down to a missing one.
        Write(base / "secret.json", R"({"secret": true})");
        // A link inside the root that leads out of it, one that stays inside,
        // a member nested far deeper than any game data, and an oversized file.
        fs::create_symlink(base / "secret.json", root / "Levels/Level-3.json");
        fs::create_symlink(root / "Levels/Level-1.json", root / "Levels/Level-4.json");
        // The brackets balance, so the text is well-formed JSON and only its depth can get it
        // rejected.
        Write(root / "Levels/Level-5.json",
              R"({"width": 4, "extra": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}");
        // 5u << 20 is 5,242,880 characters of padding in an otherwise valid document, so only its
        // size can get it rejected.
        Write(root / "Levels/Level-6.json", R"({"pad": ")" + std::string(5u << 20, 'x') + "\"}");
        RuntimeOptions o;
        o.assetsDir = root.string();
        o.dataDir = (base / "data").string();
        rt = std::make_unique<Runtime>(o);
        Debug::SetEcho(false);
        Debug::ClearLines();
    }
    void TearDown() override {
        Debug::SetEcho(true);
        // The runtime ends before the folder its asset and data paths point into is deleted. The
        // cache is cleared by a static call, so documents loaded here don't carry over into the
        // next test.
        rt.reset();
        Resources::ClearCache();
        fs::remove_all(base);
    }
    fs::path base, root;
    std::unique_ptr<Runtime> rt;
};
}  // namespace

TEST_F(ResourcesTest, LoadsByPathWithoutExtensionAndCachesTheDocument) {
    const nlohmann::json* a = Resources::Load("Levels/Level-1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ((*a)["width"], 4);
    EXPECT_EQ(Resources::Load("Levels/Level-1"), a);       // same document, not re-read
    EXPECT_EQ(Resources::Load("Levels/Level-1.json"), a);  // the extension is optional
    EXPECT_TRUE(Debug::Lines().empty());
}

TEST_F(ResourcesTest, CachedDocumentsOutliveAClearedCache) {
    const nlohmann::json* a = Resources::Load("Levels/Level-1");
    // The file changes before the cache is dropped, so the next Load must read the disk again: b
    // sees 7 while a keeps 4.
    Write(root / "Levels/Level-1.json", R"({"width": 7})");
    Resources::ClearCache();
    const nlohmann::json* b = Resources::Load("Levels/Level-1");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ((*b)["width"], 7);
    EXPECT_EQ((*a)["width"], 4);  // the old pointer still reads its document
}

TEST_F(ResourcesTest, BadResourcesGiveNullAndOneLineNamingThem) {
    struct Case {
        const char* path;
        const char* why;
    } cases[] = {
        {"Levels/Level-9", "not found"},
        {"Levels/Level-2", "not valid JSON"},
        {"../secret", "refused"},
        {"Levels/../../secret", "refused"},
        {"/etc/passwd", "refused"},
        {"Levels/Level-3", "leads out of the resources folder"},
        {"Levels/Level-5", "nesting deeper than"},
        {"Levels/Level-6", "more than the"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the count of one below belongs to this path alone. The ASSERT
        // on that count also guards the index 0 reads after it.
        Debug::ClearLines();
        EXPECT_EQ(Resources::Load(c.path), nullptr) << c.path;
        ASSERT_EQ(Debug::Lines().size(), 1u) << c.path;
        // The log quotes the path as the caller gave it, for example '../secret', and not a
        // resolved form.
        EXPECT_NE(Debug::Lines()[0].find(std::string("'") + c.path + "'"), std::string::npos) << Debug::Lines()[0];
        EXPECT_NE(Debug::Lines()[0].find(c.why), std::string::npos) << Debug::Lines()[0];
    }
    // Exists refuses the same escaping paths as Load but does not judge content: Level-2 exists
    // although it can't be parsed.
    EXPECT_FALSE(Resources::Exists("../secret"));
    EXPECT_FALSE(Resources::Exists("Levels/Level-3"));
    EXPECT_TRUE(Resources::Exists("Levels/Level-2"));
    ASSERT_NE(Resources::Load("Levels/Level-4"), nullptr);  // a link within the folder is fine
    EXPECT_EQ((*Resources::Load("Levels/Level-4"))["width"], 4);
}

TEST_F(ResourcesTest, CountsOnlyJsonResourcesDirectlyInTheFolder) {
    // Of the folder's entries, notes.txt has the wrong extension and New Material 9 lies in a
    // subfolder, which leaves materials 0 and 1.
    EXPECT_EQ(Resources::Count("CoinMaterials"), 2);
    EXPECT_EQ(Resources::Count("CoinMaterials/"), 2);
    // Level-1 to Level-6 count by name alone, including the malformed files and the link that Load
    // refuses.
    EXPECT_EQ(Resources::Count("Levels"), 6);
    EXPECT_EQ(Resources::Count("Missing"), 0);
    // The parent folder holds secret.json, so a count that left the root would give 1.
    EXPECT_EQ(Resources::Count(".."), 0);
}

TEST_F(ResourcesTest, RootFollowsTheRuntimeThenTheDefaultThenTheBinary) {
    EXPECT_EQ(Resources::Root(), root.string());
    // Ends the runtime so that its assetsDir no longer decides the root and the default set next
    // can take over.
    rt.reset();
    Resources::SetDefaultRoot(root.string() + "/");
    EXPECT_EQ(Resources::Root(), root.string());
    Resources::SetDefaultRoot("");
    // The build links the source tree's assets beside the binaries, whatever the
    // working directory is.
    const fs::path cwd = fs::current_path();
    // The working directory belongs to the whole process, so it is put back before the checks,
    // where a failure would otherwise leave it changed for later tests.
    fs::current_path("/");
    const std::string r = Resources::Root();
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_directory(r)) << r;
    // The fixture's temporary assets contain no README.md, so finding one shows that Root has
    // moved on to a different folder.
    EXPECT_TRUE(fs::exists(fs::path(r) / "README.md")) << r;
}
