#pragma once
// PlayerData bound to a settings store in a temporary folder, with the log captured.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/player_data/number_culture.h"
#include "game/player_data/player_data.h"

class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("tf_player_data_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(dir_);
        log_ = std::make_shared<engine::CaptureSink>();
        engine::Log::get().addSink(log_);
        engine::Log::get().setStderr(false);
        openStore();
    }

    void TearDown() override {
        PlayerData::BindStore(nullptr);
        store_.reset();
        engine::Log::get().removeSink(log_);
        engine::Log::get().setStderr(true);
        NumberCulture::SetCurrentLanguageCode("en");
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path file() const { return dir_ / "settings.json"; }

    // Like starting the application again: the store is read back from its file and both
    // tables are loaded afresh on first use.
    void restart() {
        store_.reset();
        openStore();
    }

    // Puts texts into the store as if an earlier run had saved them; PlayerData reads them on
    // its next access.
    void storeTexts(const std::string& stats, const std::string* skills = nullptr) {
        store_->setString(std::string(PlayerData::STATS_KEY), stats);
        if (skills) store_->setString(std::string(PlayerData::SKILLS_KEY), *skills);
        PlayerData::BindStore(store_.get());
    }

    std::string statsText() const { return store_->getString(std::string(PlayerData::STATS_KEY)); }
    std::string skillsText() const { return store_->getString(std::string(PlayerData::SKILLS_KEY)); }

    // What a reader of the file sees now, which proves the store was saved.
    std::string onDisk(std::string_view key) const {
        engine::SettingsStore other;
        other.open(file());
        return other.getString(std::string(key));
    }

    static std::vector<std::string> pieces(const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (;;) {
            const std::size_t bar = text.find('|', start);
            out.push_back(text.substr(start, bar - start));
            if (bar == std::string::npos) return out;
            start = bar + 1;
        }
    }

    std::unique_ptr<engine::SettingsStore> store_;
    std::shared_ptr<engine::CaptureSink> log_;

private:
    void openStore() {
        store_ = std::make_unique<engine::SettingsStore>();
        ASSERT_TRUE(store_->open(file()));
        PlayerData::BindStore(store_.get());
    }

    std::filesystem::path dir_;
};
