// Test support for the game-flow and save tests: a temporary data folder, a
// runtime stepped by hand, and small helpers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/StaticState.h"
#include "engine/loop/runtime.h"
#include "engine/storage/storage.h"

namespace flowtest {

inline constexpr float kFrame = 1.0f / 30.0f;

struct TempDir {
    std::string path;
    TempDir() {
        char tmpl[] = "/tmp/coinstack-flow-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return path + "/" + name; }
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

/// A fresh data folder, clean class-level state and a quiet log per test.
class FlowTest : public ::testing::Test {
protected:
    TempDir dir;
    std::unique_ptr<engine::Runtime> rt;

    void SetUp() override {
        ResetGameStatics();
        engine::Debug::SetEcho(false);
        engine::Debug::ClearLines();
    }
    void TearDown() override {
        rt.reset();
        ResetGameStatics();
        engine::Debug::SetEcho(true);
    }
    engine::Runtime& MakeRuntime(bool development = false) {
        rt.reset();
        engine::RuntimeOptions o;
        o.dataDir = dir.path;
        o.development = development;
        rt = std::make_unique<engine::Runtime>(o);
        return *rt;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt->Frame(kFrame);
    }
    /// Presses `keys` in one frame and steps it.
    void Keys(std::initializer_list<const char*> keys) {
        for (const char* k : keys) rt->input().FeedKeyDown(k);
        Step();
        for (const char* k : keys) rt->input().FeedKeyUp(k);
    }
    static int LoadErrors() { return engine::Debug::CountPrefix("Game Data Loading Error = "); }
};

}  // namespace flowtest
