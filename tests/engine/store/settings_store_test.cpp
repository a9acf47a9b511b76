/*
 * Checks the settings store through its file: values are set and saved by one store, then read
 * back by a second one that opens the same path. Other tests write the file's bytes directly, to
 * pin down the format and what happens to damaged content. Changes stay in memory until save(),
 * and open() must come before a save can succeed. A captured log is part of the checks, because a
 * good or missing file must load silently while a bad one must be reported.
 */
#include "engine/store/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <regex>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/store/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using Value = SettingsStore::Value;
using namespace std::string_literals;

// Gives each test its own folder and a log sink. The sink is registered with the process-wide log,
// so TearDown must take it out again or it would go on collecting from later tests.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::get().addSink(log); }
    void TearDown() override { engine::Log::get().removeSink(log); }

    fs::path file() const { return folder.path() / "settings.json"; }

    // Finds copies by name prefix: rfind with position 0 can match only at the start of the name.
    // The order is whatever the directory yields, so callers sort or expect a single entry.
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder.path())) {
            if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) out.push_back(e.path());
        }
        return out;
    }

    store_test::TempFolder folder;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};

// Doubles compare by bits so -0.0 and the last digit of precision count; NaN matches NaN.
bool sameValue(const Value& a, const Value& b) {
    // The type is part of the value: integer 3 and float 3.0 are different here.
    if (a.index() != b.index()) return false;
    if (const auto* da = std::get_if<double>(&a)) {
        const double db = std::get<double>(b);
        if (std::isnan(*da)) return std::isnan(db);
        return std::memcmp(da, &db, sizeof db) == 0;
    }
    return a == b;
}

// Text is described by its size alone, so a failure on the megabyte case does not flood the
// output. Seventeen significant digits are enough to tell any two doubles apart.
std::string describe(const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return "text of " + std::to_string(s->size()) + " bytes";
    if (const auto* i = std::get_if<std::int64_t>(&v)) return "int " + std::to_string(*i);
    char buf[64];
    std::snprintf(buf, sizeof buf, "float %.17g", std::get<double>(v));
    return buf;
}

TEST_F(SettingsStoreTest, AwkwardKeysAndValuesSurviveARoundTripWithTheirTypes) {
    std::string big(1 << 20, '\0');
    // The pattern is seven characters long, among them a quote, a backslash, a line break and a
    // control character, so escapes fall all through the megabyte. The modulo stops short of the
    // literal's closing NUL.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>("ab\"\\\n\x01z"[i % 7]);
    std::string longUnicode;
    while (longUnicode.size() < 30000) longUnicode += "木材🌲é\"x\n";
    // Keys must be unique, since the entry count is compared with this list after the reload. The
    // s suffix keeps embedded NULs: "a\0b\0"s is 4 bytes, where a plain literal would stop after
    // "a". Integers are spelled std::int64_t so that they pick that alternative, and "int three"
    // beside "float three" shows whether the type survives when the number is the same.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"empty", ""s},
        {"quotes and backslashes", "say \"hi\" \\ \\\" /"s},
        {"control characters", "line\nbreak\r\ttab\b\f\x01\x1f\x7f"s},
        {"unicode", "Grüße, 木材, 🌲, \u00a0"s},
        {"embedded NUL", "a\0b\0"s},
        {"one megabyte", big},
        {"invalid UTF-8 byte", "ok\xffok"s},
        {"truncated sequence", "\xe6\x9c"s},
        {"overlong slash", "\xc0\xaf"s},
        {"surrogate half", "\xed\xa0\x80"s},
        {"past U+10FFFF", "\xf4\x90\x80\x80"s},
        {"long unicode", longUnicode},
        {"invalid byte deep inside", std::string(10000, 'a') + "\xff" + std::string(10000, 'b')},
        {"sequence cut at the end", std::string(21, 'a') + "\xf0\x9f\x8c"},
        {"key \"quoted\"\n\twith breaks", "v"s},
        {"木材の鍵", "v"s},
        {""s, "value under the empty key"s},
        {"\0starts with NUL"s, "v"s},
        {"\xff not UTF-8 key"s, "v"s},
        {"int zero", std::int64_t{0}},
        {"int minus one", std::int64_t{-1}},
        {"int min", std::numeric_limits<std::int64_t>::min()},
        {"int max", std::numeric_limits<std::int64_t>::max()},
        {"int three", std::int64_t{3}},
        {"float three", 3.0},
        {"float tenth", 0.1},
        {"float third", 1.0 / 3.0},
        {"float minus zero", -0.0},
        {"float denormal", 5e-324},
        {"float max", std::numeric_limits<double>::max()},
        {"float lowest", std::numeric_limits<double>::lowest()},
        {"float 1e21", 1e21},
        {"float integral, 18 digits", 123456789012345678.0},
        {"float integral, past uint64", 9.876543210987654e19},
        {"float nan", std::numeric_limits<double>::quiet_NaN()},
        {"float inf", std::numeric_limits<double>::infinity()},
        {"float minus inf", -std::numeric_limits<double>::infinity()},
    };
    {
        // The writing store ends with this block, so the reload can draw only on the file.
        SettingsStore store;
        ASSERT_TRUE(store.open(file()));
        for (const auto& [key, value] : cases) {
            // A value holds one alternative, so just one of these three setters runs for a case.
            if (const auto* s = std::get_if<std::string>(&value)) store.setString(key, *s);
            if (const auto* i = std::get_if<std::int64_t>(&value)) store.setInt(key, *i);
            if (const auto* d = std::get_if<double>(&value)) store.setFloat(key, *d);
        }
        ASSERT_TRUE(store.save());
    }
    for (const auto& e : fs::directory_iterator(folder.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    // Any JSON reader must accept the file, whatever bytes the values held.
    EXPECT_TRUE(nlohmann::json::accept(store_test::readBytes(file())));

    SettingsStore reloaded;
    ASSERT_TRUE(reloaded.open(file()));
    EXPECT_EQ(reloaded.values().size(), cases.size());
    for (const auto& [key, value] : cases) {
        // Some keys are not valid UTF-8, and dump() throws on those by default; the replace
        // handler and ASCII-only output keep the trace printable.
        SCOPED_TRACE("key " + nlohmann::json(key).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
        ASSERT_TRUE(reloaded.hasKey(key));
        const Value& got = reloaded.values().at(key);
        EXPECT_TRUE(sameValue(got, value)) << "got " << describe(got) << ", wanted " << describe(value);
    }
    // Odd bytes, NaN and infinities are legitimate values, so neither the save nor the reload may
    // complain about them.
    EXPECT_EQ(log->count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log->count(engine::LogLevel::Warning), 0);
}

TEST_F(SettingsStoreTest, GettersFallBackOnMissingKeysAndOtherTypesAfterReload) {
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(file()));
        store.setInt("int", 3);
        store.setFloat("float", 2.5);
        store.setString("text", "7");
        // Setting a key again with another type replaces the entry outright: the text is gone and
        // only the integer 9 is left.
        store.setString("retyped", "was text");
        store.setInt("retyped", 9);
        ASSERT_TRUE(store.save());
    }
    SettingsStore s;
    ASSERT_TRUE(s.open(file()));
    // Each row holds what the three getters must return for one key. For "int", getString gives
    // the fallback "fb", getInt gives 3 and getFloat gives 3.0; for "float", getInt gives -1
    // rather than a rounded 2.
    struct Case {
        const char* key;
        std::string text;
        std::int64_t integer;
        double real;
    };
    // Fallbacks are "fb", -1 and -1.5; an integer reads as a float, nothing else converts.
    const Case cases[] = {
        {"int", "fb", 3, 3.0},     {"float", "fb", -1, 2.5},    {"text", "7", -1, -1.5},
        {"retyped", "fb", 9, 9.0}, {"missing", "fb", -1, -1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.getString(c.key, "fb"), c.text);
        EXPECT_EQ(s.getInt(c.key, -1), c.integer);
        EXPECT_EQ(s.getFloat(c.key, -1.5), c.real);
    }
    // With no fallback passed, a missing key reads as empty text or zero.
    EXPECT_EQ(s.getString("missing"), "");
    EXPECT_EQ(s.getInt("missing"), 0);
    EXPECT_EQ(s.getFloat("missing"), 0.0);
}

TEST_F(SettingsStoreTest, DeletionsReachTheFileOnlyWhenSaved) {
    SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    store.setInt("a", 1);
    store.setString("b", "two");
    store.setFloat("c", 3.5);
    ASSERT_TRUE(store.save());

    store.deleteKey("b");
    // Deleting a key that does not exist must be harmless.
    store.deleteKey("never there");
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_TRUE(store.hasKey("a"));
    {
        // A second store sees the file as last saved, so "b" is still there although the first
        // store has dropped it in memory.
        SettingsStore before;
        ASSERT_TRUE(before.open(file()));
        EXPECT_TRUE(before.hasKey("b"));
    }
    ASSERT_TRUE(store.save());
    {
        SettingsStore after;
        ASSERT_TRUE(after.open(file()));
        EXPECT_FALSE(after.hasKey("b"));
        EXPECT_EQ(after.getInt("a"), 1);
        EXPECT_EQ(after.getFloat("c"), 3.5);
    }

    store.deleteAll();
    EXPECT_TRUE(store.values().empty());
    // Saving an empty store must still write valid JSON: a file of zero bytes counts as corrupt
    // and would be moved aside on the next open, which the last check here would catch.
    ASSERT_TRUE(store.save());
    SettingsStore cleared;
    ASSERT_TRUE(cleared.open(file()));
    EXPECT_TRUE(cleared.values().empty());
    EXPECT_TRUE(movedAside().empty());
}

TEST_F(SettingsStoreTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
    SettingsStore store;
    // Neither folder exists yet. That is no error for open(), and the later save succeeds at this
    // path, so the folders are there by then.
    EXPECT_TRUE(store.open(folder.path() / "new" / "deeper" / "settings.json"));
    EXPECT_TRUE(store.values().empty());
    EXPECT_TRUE(log->entries().empty());
    store.setInt("x", 1);
    ASSERT_TRUE(store.save());
    store.flushSync();
    SettingsStore reloaded;
    ASSERT_TRUE(reloaded.open(folder.path() / "new" / "deeper" / "settings.json"));
    EXPECT_EQ(reloaded.getInt("x"), 1);
}

TEST_F(SettingsStoreTest, HandWrittenFileInTheDocumentedFormatLoads) {
    store_test::writeBytes(file(), R"({
  "Volume": {"f": 1},
  "Scale": {"f": 2.5e-1},
  "Coins": {"i": -42},
  "Name": {"s": "Ann \"the Axe\""},
  "Raw": {"x": "fF00"},
  "Odd": {"f": "-inf"}
})");
    SettingsStore s;
    ASSERT_TRUE(s.open(file()));
    EXPECT_TRUE(log->entries().empty());
    // The tag decides the type, not the look of the number: 1 under "f" must load as a double, and
    // sameValue would reject an integer.
    EXPECT_TRUE(sameValue(s.values().at("Volume"), 1.0));
    EXPECT_EQ(s.getFloat("Scale"), 0.25);
    EXPECT_EQ(s.getInt("Coins"), -42);
    EXPECT_EQ(s.getString("Name"), "Ann \"the Axe\"");
    // Hex digits may be in either case, and each pair is one byte: fF00 gives 0xff and 0x00. The s
    // suffix keeps that final NUL in the expected text.
    EXPECT_EQ(s.getString("Raw"), "\xff\0"s);
    EXPECT_EQ(s.getFloat("Odd"), -std::numeric_limits<double>::infinity());
}

// One damaged file and what must come of it. An empty kept list means that no entry could be saved
// from the damage.
struct CorruptCase {
    const char* name;
    std::string bytes;
    const char* problem;            // what the error line must say
    std::vector<std::string> kept;  // entries still readable
};

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideWithItsBytesLoggedAndNotOverwritten) {
    // Damage to the whole file loses everything, while a bad entry costs only itself: "good" stays
    // readable whether it stands before or after "bad". In "int too big" the number is 2^64 - 1,
    // beyond the signed 64-bit maximum of 9223372036854775807. In "bad key hex" the key begins
    // with a NUL, and the "q" after it is refused as hex.
    const CorruptCase cases[] = {
        {"garbage", "\x00\x01garbage\xff\xfe"s, "is not valid JSON", {}},
        {"empty file", "", "is not valid JSON", {}},
        {"truncated", R"({"a":{"i":1},"b":{"s":"half a str)", "is not valid JSON", {}},
        {"top-level array", R"([{"a":{"i":1}}])", "holds a JSON array", {}},
        {"top-level string", R"("settings")", "holds a JSON string", {}},
        {"bare value", R"({"good":{"i":5},"bad":7})", R"(entry "bad" is not an object)", {"good"}},
        {"unknown tag", R"({"bad":{"q":1},"good":{"s":"x"}})", R"(entry "bad" has type "q")", {"good"}},
        {"text as int", R"({"bad":{"i":"seven"}})", R"(entry "bad" has type "i" with a string)", {}},
        {"fraction as int", R"({"bad":{"i":1.5}})", R"(entry "bad" has type "i" with a number)", {}},
        {"int too big", R"({"bad":{"i":18446744073709551615}})", R"(entry "bad" has an integer out)", {}},
        {"two tags", R"({"bad":{"i":1,"s":"a"}})", R"(entry "bad" is not an object with one)", {}},
        {"bad hex", R"({"bad":{"x":"zz"}})", R"(entry "bad" has "x" text that is not hex)", {}},
        {"bad key hex", "{\"\\u0000q\":{\"i\":1}}", "is not hex", {}},
    };
    // Eight digits, six digits and an optional number at the end, which leaves room for several
    // copies under the same digits.
    const std::regex asideName(R"(settings\.json\.corrupt-\d{8}-\d{6}(-\d+)?)");
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copy left by the previous case, so that exactly one is expected below; the
        // log is emptied for the same reason.
        for (const auto& p : movedAside()) fs::remove(p);
        log->clear();
        store_test::writeBytes(file(), c.bytes);

        SettingsStore store;
        // Opening still succeeds, because the bad file has been put out of the way and saving can
        // go on.
        EXPECT_TRUE(store.open(file()));
        const auto aside = movedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(std::regex_match(aside[0].filename().string(), asideName)) << aside[0];
        EXPECT_EQ(store_test::readBytes(aside[0]), c.bytes);
        // The file was moved and not copied, so nothing is left at the original path until the
        // next save.
        EXPECT_FALSE(fs::exists(file()));

        // All the damage goes into a single error line, which must name the file, the copy and the
        // problem, so that a reader of the log can find the kept bytes.
        ASSERT_EQ(log->count(engine::LogLevel::Error), 1);
        const std::string line = log->entries().at(0).text;
        EXPECT_NE(line.find(file().string()), std::string::npos) << line;
        EXPECT_NE(line.find(aside[0].filename().string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;

        std::vector<std::string> keys;
        for (const auto& [k, v] : store.values()) keys.push_back(k);
        EXPECT_EQ(keys, c.kept);

        // Saving afterwards writes a fresh file and leaves the kept copy alone.
        store.setInt("after", 1);
        ASSERT_TRUE(store.save());
        EXPECT_EQ(store_test::readBytes(aside[0]), c.bytes);
        SettingsStore reloaded;
        ASSERT_TRUE(reloaded.open(file()));
        EXPECT_EQ(reloaded.getInt("after"), 1);
    }
}

TEST_F(SettingsStoreTest, RepeatedCorruptionKeepsEveryCopy) {
    // The three rounds follow each other quickly and may well fall within one second, so names
    // built from the time alone could collide and lose a copy.
    for (const std::string bytes : {"first bad", "second bad", "third bad"}) {
        store_test::writeBytes(file(), bytes);
        SettingsStore store;
        store.open(file());
    }
    std::vector<std::string> kept;
    for (const auto& p : movedAside()) kept.push_back(store_test::readBytes(p));
    // Directory order is unspecified, so the contents are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first bad", "second bad", "third bad"}));
}

TEST_F(SettingsStoreTest, UnusableFolderKeepsSettingsInMemory) {
    store_test::writeBytes(folder.path() / "plain_file", "x");
    // A regular file stands where the folder should be, so no folder can be made there, whatever
    // rights the user has.
    const fs::path inside = folder.path() / "plain_file" / "settings.json";
    SettingsStore store;
    EXPECT_FALSE(store.open(inside));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "plain_file"));
    // The store goes on working in memory after a failed open; only saving is refused, and the
    // file in the way keeps its byte.
    store.setInt("k", 4);
    EXPECT_EQ(store.getInt("k"), 4);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(store_test::readBytes(folder.path() / "plain_file"), "x");
}

TEST_F(SettingsStoreTest, FailedSaveLogsAndLeavesThePreviousFile) {
    SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    store.setInt("k", 1);
    ASSERT_TRUE(store.save());
    const std::string before = store_test::readBytes(file());

    // A file size limit below the file's size makes the write fail (even for root).
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be put
    // back without special rights.
    rlimit tiny = old;
    // No write can take a file past 4 bytes. With SIGXFSZ ignored, the write returns an error
    // instead of the signal ending the test process.
    tiny.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    store.setInt("k", 2);
    // The result is held until the limit is restored, because it covers the whole process and
    // would also cut short test output sent to a file.
    const bool saved = store.save();
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "Settings not saved"));
    // The old file must be intact byte for byte, so a save may not truncate or write into it
    // before the new content is complete.
    EXPECT_EQ(store_test::readBytes(file()), before);
}

TEST_F(SettingsStoreTest, SaveBeforeOpenFailsWithAWarning) {
    SettingsStore store;
    store.setInt("k", 1);
    // Without an open() the store has no path to write to, so the save must fail; the value set
    // before it is no error.
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "never opened"));
}

}  // namespace
