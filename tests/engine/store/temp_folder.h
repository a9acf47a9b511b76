/*
 * Gives tests their own disk space and log record, both tied to a lifetime. A test keeps the
 * folder object as a local or member, builds paths from path() and uses the byte helpers to plant
 * and inspect files in it. The fixture redirects logging before a test and restores it afterwards.
 */
#pragma once
// A fresh folder under the system temp folder, removed with everything in it at the end; and a
// test base whose log lines are captured and kept off stderr.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/log.h"

namespace store_test {

class TempFolder {
public:
    TempFolder() {
        // The process id keeps parallel runs apart; the atomic counter keeps folders within one
        // process apart, even across threads.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tf_store_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Process ids get reused, so a killed run may have left a folder of this name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error_code a failed removal does not throw, which in a destructor would end the
        // process.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class LoggedTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::get().addSink(log);
        engine::Log::get().setStderr(false);
    }
    void TearDown() override {
        engine::Log::get().removeSink(log);
        engine::Log::get().setStderr(true);
    }
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};

}  // namespace store_test
