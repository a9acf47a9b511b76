// File format. The file is one JSON object, one member per key, written one per line. Each value
// is an object with a single member whose name gives the type:
//   {"MusicVolume":{"f":0.75},
//    "Coins":{"i":120},
//    "PlayerName":{"s":"Ann"}}
//   "s"  text (valid UTF-8), as a JSON string
//   "x"  text whose bytes are not valid UTF-8, as lowercase hex, so every byte survives as it was
//   "i"  integer (int64)
//   "f"  float (double), in the shortest form that reads back to the same bits, always with a '.'
//        or an exponent; "nan", "inf" and "-inf" as strings, since JSON has no such numbers
// The tag, not the look of the number, carries the type, so an integer 3 and a float 3.0 stay
// distinct. A key that is not valid UTF-8, or that starts with NUL, is written as NUL followed by
// the hex of its bytes; a plain key never starts with NUL, so the two forms cannot collide.
//
// Saving serializes by hand into a reused buffer and writes it with one write() to a temporary
// file beside the store, then rename()s it over the old file: a kill at any instant leaves the
// old or the new file whole. fsync of the file and its folder (to survive power loss) runs on a
// background thread: at once after a save when it is idle, at most every 200 ms through a burst
// of saves (syncing on every save would slow each next write), so the disk lags by at most that
// plus one fsync.
#include "engine/store/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string errorText(int err) { return std::generic_category().message(err); }

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Length of the valid UTF-8 sequence starting with a byte >= 0x80 at p, or 0 if it is not one
// (overlong forms, surrogates and code points past U+10FFFF are invalid, as JSON readers insist).
std::size_t utf8SequenceLength(const unsigned char* p, std::size_t avail) {
    const unsigned c = p[0];
    std::size_t n;
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (avail < n || p[1] < lo || p[1] > hi) return 0;
    for (std::size_t i = 2; i < n; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    }
    return n;
}

// Serializes into a buffer that only ever grows and is written through a pointer, so a steady
// stream of saves neither allocates nor clears memory, and escapes cost no function call.
class Writer {
public:
    explicit Writer(std::string& buffer) : buf_(buffer) {}
    // Room for at least n more bytes; advance with commit().
    char* room(std::size_t n) {
        if (buf_.size() < len_ + n) buf_.resize(std::max(len_ + n, buf_.size() * 2));
        return buf_.data() + len_;
    }
    void commit(const char* end) { len_ = static_cast<std::size_t>(end - buf_.data()); }
    void put(std::string_view s) {
        std::memcpy(room(s.size()), s.data(), s.size());
        len_ += s.size();
    }
    std::size_t size() const { return len_; }
    void truncate(std::size_t size) { len_ = size; }
    std::string_view bytes() const { return {buf_.data(), len_}; }

private:
    std::string& buf_;
    std::size_t len_ = 0;
};

// For ASCII: 0 if the byte is copied as it is, else the letter after the backslash ('u' for
// \u00XX).
constexpr std::array<char, 128> escapes = [] {
    std::array<char, 128> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = 'u';
    t['\n'] = 'n';
    t['\r'] = 'r';
    t['\t'] = 't';
    t['\b'] = 'b';
    t['\f'] = 'f';
    t['"'] = '"';
    t['\\'] = '\\';
    return t;
}();

constexpr char hexDigits[] = "0123456789abcdef";

// Marks (high bit of the byte) the bytes of w that need more than a copy: control characters,
// '"', '\\' and parts of multi-byte sequences. Borrows only run upward, so the lowest mark is
// exact; that is all the caller uses.
std::uint64_t careMask(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    auto zeroBytes = [&](std::uint64_t v) { return (v - ones) & ~v & highs; };
    const std::uint64_t below0x20 = (w - ones * 0x20) & ~w & highs;
    return (w & highs) | below0x20 | zeroBytes(w ^ (ones * '"')) | zeroBytes(w ^ (ones * '\\'));
}

// Writes s as a quoted JSON string, copying plain text eight bytes at a time. Returns false,
// writing nothing, if s is not valid UTF-8.
bool putQuoted(Writer& w, std::string_view s) {
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size(), mark = w.size();
    // Room is taken per chunk for its worst case (every byte a \u00XX escape), so one huge value
    // does not leave a buffer six times its size behind. A step may overrun the chunk by up to
    // seven bytes of input, and a word copy writes eight bytes ahead.
    constexpr std::size_t chunk = 4096;
    w.put("\"");
    std::size_t i = 0;
    while (i < n) {
        const std::size_t chunkEnd = std::min(n, i + chunk);
        char* o = w.room(6 * (chunkEnd - i + 8) + 8);
        while (i < chunkEnd) {
            if (n - i >= 8) {
                std::uint64_t word;
                std::memcpy(&word, b + i, 8);
                const std::uint64_t care = careMask(word);
                // The plain bytes before the first marked one land in place.
                std::memcpy(o, &word, 8);
                if (care == 0) {
                    o += 8;
                    i += 8;
                    continue;
                }
                const int zeros = std::endian::native == std::endian::little
                                      ? std::countr_zero(care)
                                      : std::countl_zero(care);
                o += zeros / 8;
                i += static_cast<std::size_t>(zeros / 8);
            }
            const unsigned char c = b[i];
            if (c >= 0x80) {
                const std::size_t len = utf8SequenceLength(b + i, n - i);
                if (len == 0) {
                    w.truncate(mark);
                    return false;
                }
                std::memcpy(o, b + i, len);
                o += len;
                i += len;
                continue;
            }
            const char e = escapes[c];
            if (e == 0) {
                *o++ = static_cast<char>(c);
            } else if (e != 'u') {
                *o++ = '\\';
                *o++ = e;
            } else {
                const char u[6] = {'\\', 'u', '0', '0', hexDigits[c >> 4], hexDigits[c & 15]};
                std::memcpy(o, u, 6);
                o += 6;
            }
            ++i;
        }
        w.commit(o);
    }
    w.put("\"");
    return true;
}

void putHex(Writer& w, std::string_view s) {
    char* o = w.room(2 * s.size());
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        *o++ = hexDigits[c >> 4];
        *o++ = hexDigits[c & 15];
    }
    w.commit(o);
}

std::optional<std::string> fromHex(std::string_view s) {
    if (s.size() % 2 != 0) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(s.size() / 2);
    for (std::size_t i = 0; i < s.size(); i += 2) {
        const int hi = digit(s[i]), lo = digit(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

void putKey(Writer& w, const std::string& key) {
    if ((key.empty() || key[0] != '\0') && putQuoted(w, key)) return;
    w.put("\"\\u0000");
    putHex(w, key);
    w.put("\"");
}

void putValue(Writer& w, const SettingsStore::Value& value) {
    if (const auto* s = std::get_if<std::string>(&value)) {
        const std::size_t mark = w.size();
        w.put("{\"s\":");
        if (!putQuoted(w, *s)) {
            w.truncate(mark);
            w.put("{\"x\":\"");
            putHex(w, *s);
            w.put("\"");
        }
        w.put("}");
        return;
    }
    constexpr std::size_t numberRoom = 40;  // the longest int64 or shortest-form double is 24
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        w.put("{\"i\":");
        char* o = w.room(numberRoom);
        w.commit(std::to_chars(o, o + numberRoom, *i).ptr);
        w.put("}");
        return;
    }
    const double d = std::get<double>(value);
    w.put("{\"f\":");
    if (std::isnan(d)) {
        w.put("\"nan\"");
    } else if (std::isinf(d)) {
        w.put(d > 0 ? "\"inf\"" : "\"-inf\"");
    } else {
        char* o = w.room(numberRoom);
        char* end = std::to_chars(o, o + numberRoom, d).ptr;
        // Keep a float looking like one to readers that go by the number's form.
        if (std::find_if(o, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
            *end++ = '.';
            *end++ = '0';
        }
        w.commit(end);
    }
    w.put("}");
}

std::optional<std::string> decodeKey(const std::string& name, std::string& why) {
    if (name.empty() || name[0] != '\0') return name;
    auto key = fromHex(std::string_view(name).substr(1));
    if (!key) why = "has a NUL-prefixed name that is not hex";
    return key;
}

std::optional<SettingsStore::Value> decodeValue(const json& v, std::string& why) {
    if (!v.is_object() || v.size() != 1) {
        why = "is not an object with one type member (\"s\", \"x\", \"i\" or \"f\")";
        return std::nullopt;
    }
    const std::string& tag = v.begin().key();
    const json& x = v.begin().value();
    if (tag == "s" && x.is_string()) return x.get<std::string>();
    if (tag == "x" && x.is_string()) {
        if (auto bytes = fromHex(x.get_ref<const std::string&>())) return *bytes;
        why = "has \"x\" text that is not hex";
        return std::nullopt;
    }
    if (tag == "i" && x.is_number_integer()) {
        if (x.is_number_unsigned() &&
            x.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            why = "has an integer out of the 64-bit range";
            return std::nullopt;
        }
        return x.get<std::int64_t>();
    }
    if (tag == "f" && x.is_number()) return x.get<double>();
    if (tag == "f" && x.is_string()) {
        const auto& s = x.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<double>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<double>::infinity();
        if (s == "-inf") return -std::numeric_limits<double>::infinity();
    }
    why = "has type \"" + tag + "\" with a " + x.type_name() + " value";
    return std::nullopt;
}

std::string quotedForLog(const std::string& s) {
    return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Reads the whole file. nullopt with err == ENOENT means there is no file.
std::optional<std::string> readFile(const fs::path& file, int& err) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return std::nullopt;
    }
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t r = ::read(fd, chunk, sizeof chunk);
        if (r == 0) break;
        if (r < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<std::size_t>(r));
    }
    ::close(fd);
    return bytes;
}

// Renames a bad file to <name>.corrupt-<local time>, never over an existing one.
std::optional<fs::path> moveAside(const fs::path& file, std::string& err) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &t);
    const std::string base = file.string() + ".corrupt-" + stamp;
    for (int i = 0; i < 1000; ++i) {
        fs::path candidate = i == 0 ? base : base + "-" + std::to_string(i);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(candidate, ec))) continue;
        if (::rename(file.c_str(), candidate.c_str()) == 0) return candidate;
        err = errorText(errno);
        return std::nullopt;
    }
    err = "too many files already moved aside this second";
    return std::nullopt;
}

bool syncPath(const fs::path& p, bool directory) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
    if (fd < 0) {
        logWarning("Settings sync: cannot open ", p, " (", errorText(errno), ")");
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) logWarning("Settings sync: fsync of ", p, " failed (", errorText(errno), ")");
    ::close(fd);
    return ok;
}

}  // namespace

// Runs fsync off the caller's thread, touching only paths; the store's data stays on the
// caller's thread. A burst of saves shares one sync per interval: a sync never waits for more
// than the interval, and a flush() does not wait for it at all.
struct SettingsStore::Syncer {
    static constexpr std::chrono::milliseconds interval{200};
    std::mutex mutex;
    std::condition_variable cv;
    fs::path file, dir;
    std::uint64_t requested = 0, done = 0;
    int flushers = 0;
    bool stop = false;
    std::chrono::steady_clock::time_point lastSync{};
    std::thread thread;

    ~Syncer() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        cv.notify_all();
        if (thread.joinable()) thread.join();
    }

    void request(const fs::path& f) {
        std::lock_guard lock(mutex);
        if (!thread.joinable()) {
            try {
                thread = std::thread([this] { run(); });
            } catch (const std::system_error& e) {
                logWarning("Settings sync: no background thread (", e.what(),
                           "); the file is saved but not synced to disk");
                return;
            }
        }
        if (file != f) {
            file = f;
            dir = folderOf(f);
        }
        // A syncer with work pending looks again by itself; only an idle one needs waking.
        if (requested++ == done) cv.notify_all();
    }

    void flush() {
        std::unique_lock lock(mutex);
        const auto target = requested;
        if (done >= target) return;
        ++flushers;
        cv.notify_all();
        cv.wait(lock, [&] { return done >= target; });
        --flushers;
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            cv.wait(lock, [&] { return stop || requested > done; });
            if (requested == done) return;  // stopping with nothing pending
            cv.wait_until(lock, lastSync + interval, [&] { return stop || flushers > 0; });
            const auto target = requested;
            const fs::path f = file, d = dir;
            lastSync = std::chrono::steady_clock::now();
            lock.unlock();
            syncPath(f, false);
            syncPath(d, true);
            lock.lock();
            done = target;
            cv.notify_all();
        }
    }
};

SettingsStore::SettingsStore() : syncer_(std::make_unique<Syncer>()) {}

SettingsStore::~SettingsStore() = default;  // the syncer finishes its pending round first

bool SettingsStore::open(const fs::path& file) {
    flushSync();
    values_.clear();
    path_ = file;
    tempPath_ = file;
    tempPath_ += ".tmp";
    writable_ = false;

    const fs::path dir = folderOf(file);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        logError("Settings folder ", dir, " cannot be used (",
                 ec ? ec.message() : std::string("not a folder"),
                 "); settings are kept in memory only");
        return false;
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        logError("Settings folder ", dir, " is not writable (", errorText(errno),
                 "); settings are read but kept in memory only");
        load();
        return false;
    }
    writable_ = true;
    load();
    return writable_;
}

void SettingsStore::load() {
    int err = 0;
    const std::optional<std::string> bytes = readFile(path_, err);
    if (!bytes && err == ENOENT) return;

    std::string wholeFileProblem;
    std::vector<std::string> entryProblems;
    if (!bytes) {
        wholeFileProblem = "cannot be read (" + errorText(err) + ")";
    } else {
        json doc;
        try {
            doc = json::parse(*bytes);
        } catch (const json::exception& e) {
            wholeFileProblem = std::string("is not valid JSON (") + e.what() + ")";
        }
        if (wholeFileProblem.empty() && !doc.is_object()) {
            wholeFileProblem = std::string("holds a JSON ") + doc.type_name() + ", not an object";
        }
        if (wholeFileProblem.empty()) {
            for (const auto& [name, v] : doc.items()) {
                std::string why;
                auto key = decodeKey(name, why);
                auto value = key ? decodeValue(v, why) : std::nullopt;
                if (value) {
                    values_[*key] = std::move(*value);
                } else {
                    entryProblems.push_back("entry " + quotedForLog(name) + " " + why);
                }
            }
        }
    }
    if (wholeFileProblem.empty() && entryProblems.empty()) return;

    // Never overwrite what we could not read: keep the original under a new name first.
    std::string moveError;
    const auto aside = moveAside(path_, moveError);
    const std::string where =
        aside ? detail::concat("the original is kept as ", *aside)
              : "it could not be moved aside (" + moveError +
                    "), so it is left as it is and settings are kept in memory only";
    if (!aside) writable_ = false;
    if (!wholeFileProblem.empty()) {
        values_.clear();
        logError("Settings file ", path_, " ", wholeFileProblem, "; ", where, "; starting empty");
        return;
    }
    std::string list;
    constexpr std::size_t shown = 5;
    for (std::size_t i = 0; i < entryProblems.size() && i < shown; ++i) {
        list += (i ? "; " : "") + entryProblems[i];
    }
    if (entryProblems.size() > shown)
        list += "; and " + std::to_string(entryProblems.size() - shown) + " more";
    logError("Settings file ", path_, " has unreadable entries (", list, "); ", where,
             "; starting from the entries that could be read (", values_.size(), ")");
}

bool SettingsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void SettingsStore::deleteKey(const std::string& key) { values_.erase(key); }

void SettingsStore::deleteAll() { values_.clear(); }

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : fallback;
}

std::int64_t SettingsStore::getInt(const std::string& key, std::int64_t fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* i = std::get_if<std::int64_t>(&it->second);
    return i ? *i : fallback;
}

double SettingsStore::getFloat(const std::string& key, double fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* d = std::get_if<double>(&it->second)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&it->second)) return static_cast<double>(*i);
    return fallback;
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void SettingsStore::setInt(const std::string& key, std::int64_t value) { values_[key] = value; }

void SettingsStore::setFloat(const std::string& key, double value) { values_[key] = value; }

bool SettingsStore::save() {
    if (!writable_) {
        // open() has already said why when there is a path; a missing open() is a caller's bug.
        if (path_.empty()) logWarning("Settings not saved: the store was never opened");
        return false;
    }
    Writer w(buffer_);
    w.put("{");
    bool first = true;
    for (const auto& [key, value] : values_) {
        w.put(first ? "\n" : ",\n");
        first = false;
        putKey(w, key);
        w.put(":");
        putValue(w, value);
    }
    w.put("\n}\n");
    const std::string_view bytes = w.bytes();

    auto fail = [&](const char* what, int err) {
        logError("Settings not saved to ", path_, ": ", what, " ", tempPath_, " failed (",
                 errorText(err), "); the previous file is unchanged");
        ::unlink(tempPath_.c_str());
        return false;
    };
    const int fd = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail("creating", errno);
    std::size_t off = 0;
    while (off < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + off, bytes.size() - off);
        if (written < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail("writing", err);
        }
        off += static_cast<std::size_t>(written);
    }
    if (::close(fd) != 0) return fail("closing", errno);
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) return fail("renaming", errno);
    syncer_->request(path_);
    return true;
}

void SettingsStore::flushSync() { syncer_->flush(); }

}  // namespace engine
