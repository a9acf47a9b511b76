// A large settings file: half a million entries (11 MB, under the size cap) load whole, with a
// repeated key still found among them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "tests/engine/store/temp_folder.h"

namespace {

using engine::LogLevel;
using engine::SettingsStore;

std::string manyEntries(int n, const std::string& repeatedLast) {
    std::string text = "{";
    for (int i = 0; i < n; ++i) text += "\n\"key" + std::to_string(i) + "\":{\"i\":" + std::to_string(i) + "},";
    text += "\n\"" + repeatedLast + "\":{\"i\":-1}\n}\n";
    return text;
}

TEST(SettingsStoreScale, HalfAMillionEntriesLoadWithARepeatedKeyStillFound) {
    constexpr int kEntries = 500'000;
    store_test::TempFolder folder;
    const auto file = folder.path() / "settings.json";
    const std::string text = manyEntries(kEntries, "key123");
    ASSERT_LT(text.size(), SettingsStore::kMaxFileBytes);
    store_test::writeBytes(file, text);

    auto log = std::make_shared<engine::CaptureSink>();
    engine::Log::get().addSink(log);
    engine::Log::get().setStderr(false);
    SettingsStore store;
    store.open(file);
    engine::Log::get().removeSink(log);
    engine::Log::get().setStderr(true);

    EXPECT_EQ(store.values().size(), static_cast<std::size_t>(kEntries));
    EXPECT_EQ(store.getInt("key499999"), 499'999);
    EXPECT_EQ(store.getInt("key123"), -1);  // the last of a repeated key is kept
    EXPECT_TRUE(log->contains(LogLevel::Error, "entry \"key123\" appears 2 times"));
}

}  // namespace
