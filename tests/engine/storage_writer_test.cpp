// Durable writes on the worker thread (BackgroundWriter), the temp files of
// writes under way, and appends that refuse links, on real files in a scratch folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/background_writer.h"
#include "engine/storage/storage.h"

using engine::BackgroundWriter;
using engine::Storage;
namespace fs = std::filesystem;

namespace {

class StorageWriterTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/coinstack-writer-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string File(const std::string& name) const { return (dir / name).string(); }
    static std::string Text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".tmp.") != std::string::npos) out.push_back(e.path());
        return out;
    }
};

}  // namespace

TEST_F(StorageWriterTest, TheLatestBytesAreOnDiskAndEveryWriteThatRanReportsItsOutcome) {
    BackgroundWriter writer;
    const std::string save = File("save.bin");
    const std::string other = File("other.bin");
    // A large write first, so that the rest arrive while it is under way.
    writer.Submit(save, std::vector<std::uint8_t>(8u << 20, 'a'));
    writer.Submit(other, Bytes("other"));
    for (int i = 1; i <= 50; ++i) writer.Submit(save, Bytes("record " + std::to_string(i)));
    writer.Wait();
    EXPECT_EQ(Text(save), "record 50");
    EXPECT_EQ(Text(other), "other");  // another file is not replaced by the save's bytes
    const std::vector<BackgroundWriter::Outcome> done = writer.TakeOutcomes();
    ASSERT_GE(done.size(), 2u);
    EXPECT_LE(done.size(), 52u);
    for (const auto& o : done) EXPECT_EQ(o.error, "") << o.path;
    EXPECT_FALSE(writer.HasOutcomes());
    EXPECT_TRUE(writer.TakeOutcomes().empty());
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(StorageWriterTest, AMakerRunsOnTheWorkerAndOneThatThrowsWritesNothing) {
    BackgroundWriter writer;
    const std::string save = File("save.bin");
    const std::thread::id asking = std::this_thread::get_id();
    std::atomic<bool> elsewhere{false};
    writer.Submit(save, [&] {
        elsewhere = std::this_thread::get_id() != asking;
        return Bytes("made");
    });
    writer.Wait();
    EXPECT_EQ(Text(save), "made");
    EXPECT_TRUE(elsewhere);
    writer.Submit(save, []() -> std::vector<std::uint8_t> { throw std::runtime_error("cannot encode"); });
    writer.Wait();
    EXPECT_EQ(Text(save), "made");
    const std::vector<BackgroundWriter::Outcome> done = writer.TakeOutcomes();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_TRUE(done[0].made);
    EXPECT_EQ(done[0].error, "");
    EXPECT_FALSE(done[1].made);
    EXPECT_EQ(done[1].error, "cannot encode");
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(StorageWriterTest, AFailedWriteReportsWhyAndLeavesTheOldFile) {
    const std::string save = File("save.bin");
    {
        BackgroundWriter writer;
        writer.Submit(save, Bytes("old"));
        writer.Submit(File("missing/save.bin"), Bytes("new"));
        writer.Wait();
        fs::create_directories(File("taken"));
        writer.Submit(File("taken"), Bytes("new"));  // the name is a folder: the rename fails
        writer.Wait();
        const auto done = writer.TakeOutcomes();
        ASSERT_EQ(done.size(), 3u);
        EXPECT_EQ(done[0].error, "");
        EXPECT_NE(done[1].error.find("cannot create"), std::string::npos) << done[1].error;
        EXPECT_NE(done[2].error.find("cannot rename"), std::string::npos) << done[2].error;
        // A write asked for just before the writer goes still reaches the disk.
        writer.Submit(save, Bytes("last"));
    }
    EXPECT_EQ(Text(save), "last");
    EXPECT_TRUE(fs::is_directory(File("taken")));
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(StorageWriterTest, LookingForLeftoversLeavesAWriteUnderWayAlone) {
    // A save on the worker thread while the game starts and clears what killed
    // saves left behind: the worker's temp file is this process's, but not a leftover.
    const std::string save = File("GameData.corv");
    std::atomic<bool> writing{true};
    std::vector<std::string> errors;
    std::thread worker([&] {
        for (int i = 0; i < 6; ++i) {
            std::string err;
            if (!Storage::WriteFileAtomic(save, std::vector<std::uint8_t>(16u << 20, static_cast<std::uint8_t>(i)), &err))
                errors.push_back(err);
        }
        writing = false;
    });
    std::vector<std::string> removed;
    while (writing)
        for (const std::string& name : Storage::RemoveStaleTemps(save)) removed.push_back(name);
    worker.join();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(removed.empty()) << removed.front();
    EXPECT_EQ(fs::file_size(save), 16u << 20);
    // Once nothing writes, a temp file of this process is a leftover (a write it gave up).
    const std::string mine = save + ".tmp." + std::to_string(::getpid()) + ".999999";
    std::ofstream(mine) << "x";
    EXPECT_EQ(Storage::RemoveStaleTemps(save), std::vector<std::string>{"GameData.corv.tmp." + std::to_string(::getpid()) + ".999999"});
}

// Appending to the log or events file: a link or a named pipe planted in its
// place is refused at once (no write through the link, no wait for a reader).
TEST_F(StorageWriterTest, AppendsNeverFollowALinkNorOpenAPipe) {
    const std::string victim = File("victim"), link = File("link"), pipe = File("pipe"), plain = File("plain");
    std::ofstream(victim) << "kept";
    fs::create_symlink(victim, link);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string refusal;  // empty: opens
    } cases[] = {{link, "is a symbolic link, which is not followed"}, {pipe, "is not a regular file"}, {plain, ""}};
    for (const Case& c : cases) {
        std::string why;
        std::FILE* f = Storage::OpenAppendNoFollow(c.path, &why);
        if (c.refusal.empty()) {
            ASSERT_NE(f, nullptr) << c.path << ": " << why;
            std::fputs("one\n", f);
            std::fclose(f);
        } else {
            EXPECT_EQ(f, nullptr) << c.path;
            if (f) std::fclose(f);
            EXPECT_NE(why.find(c.refusal), std::string::npos) << c.path << ": " << why;
        }
    }
    EXPECT_EQ(Text(victim), "kept");
    EXPECT_EQ(Text(plain), "one\n");
    EXPECT_EQ(fs::status(plain).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}
