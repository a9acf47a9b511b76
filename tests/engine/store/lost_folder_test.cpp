// The data folder under a running game: removed and made again by someone else, or one this user
// cannot write. The store never writes a folder it did not open, and says a lost folder once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/store/data_folder_lock.h"
#include "engine/store/settings_store.h"
#include "tests/engine/store/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SettingsStore;

class LostFolder : public store_test::LoggedTest {
protected:
    store_test::TempFolder folder;
    fs::path data = folder.path() / "data";
};

TEST_F(LostFolder, ARemovedFolderIsSaidOnceAndACopyInTheFolderMadeAgainIsNeverWrittenOver) {
    engine::DataFolderLock firstLock;
    std::string problem;
    fs::create_directories(data);
    ASSERT_TRUE(firstLock.acquire(data, problem)) << problem;
    SettingsStore first;
    ASSERT_TRUE(first.open(data / "settings.json"));
    first.setString("who", "first");
    ASSERT_TRUE(first.save());

    fs::remove_all(data);
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(first.save());
    EXPECT_EQ(log->count(LogLevel::Error), 1);
    EXPECT_TRUE(log->contains(LogLevel::Error, "was removed while the game ran"));
    EXPECT_FALSE(fs::exists(data)) << "the lost folder is not made again";

    // Another copy makes the folder again and takes it: the lock lets it in, the first stays out.
    fs::create_directories(data);
    engine::DataFolderLock secondLock;
    ASSERT_TRUE(secondLock.acquire(data, problem)) << problem;
    SettingsStore second;
    ASSERT_TRUE(second.open(data / "settings.json"));
    second.setString("who", "second");
    ASSERT_TRUE(second.save());
    first.setString("who", "first again");
    EXPECT_FALSE(first.save());
    second.flushSync();
    SettingsStore reader;
    reader.open(data / "settings.json", false);
    EXPECT_EQ(reader.getString("who"), "second");
    EXPECT_EQ(log->count(LogLevel::Error), 1);
}

// The in-game reset empties the folder but keeps it: saving goes on there.
TEST_F(LostFolder, AnEmptiedFolderIsStillSavedTo) {
    SettingsStore store;
    ASSERT_TRUE(store.open(data / "settings.json"));
    ASSERT_TRUE(store.save());
    fs::remove(data / "settings.json");
    store.setInt("k", 3);
    EXPECT_TRUE(store.save());
    EXPECT_NE(store_test::readBytes(data / "settings.json").find("\"k\""), std::string::npos);
}

// A store that may not save (its folder could not be locked) reads and changes nothing on disk,
// not even a bad file, which it would otherwise move aside.
TEST_F(LostFolder, AStoreThatMayNotSaveOnlyReads) {
    fs::create_directories(data);
    store_test::writeBytes(data / "settings.json", "{\"a\":{\"i\":1},\"b\":7}");
    SettingsStore store;
    EXPECT_FALSE(store.open(data / "settings.json", false));
    EXPECT_EQ(store.getInt("a"), 1);
    store.setInt("a", 2);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(store_test::readBytes(data / "settings.json"), "{\"a\":{\"i\":1},\"b\":7}");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(data)) ++files;
    EXPECT_EQ(files, 1u);
}

// A folder that cannot be written: no lock file can be made, which is not another copy. A path
// under a regular file stands in for it even as root; a read-only folder where a lock file
// exists still turns a second copy away.
TEST_F(LostFolder, AFolderThatCannotBeWrittenIsToldApartFromOneInUse) {
    store_test::writeBytes(folder.path() / "plain", "x");
    engine::DataFolderLock lock;
    std::string problem;
    EXPECT_FALSE(lock.acquire(folder.path() / "plain" / "data", problem));
    EXPECT_FALSE(lock.heldElsewhere());
    EXPECT_NE(problem.find("cannot be made"), std::string::npos) << problem;

    fs::create_directories(data);
    engine::DataFolderLock owner;
    ASSERT_TRUE(owner.acquire(data, problem)) << problem;
    ASSERT_EQ(::chmod(data.c_str(), 0555), 0);
    engine::DataFolderLock other;
    EXPECT_FALSE(other.acquire(data, problem));
    EXPECT_TRUE(other.heldElsewhere()) << problem;
    owner.release();
    EXPECT_TRUE(other.acquire(data, problem)) << problem;  // through a read-only open
    ::chmod(data.c_str(), 0755);
}

}  // namespace
