#pragma once
// The engine's log: information, warning and error lines sent to every sink.
// Usable before and without an App (it then writes to stderr only).
//
// The log file and stderr are written in blocks: during a frame, information lines wait in a
// buffer that goes out at the frame's end, at once with a warning or an error, when the buffer
// fills, at exit, and on a crash (a fatal signal writes what is waiting before the process
// dies). Outside frames every line goes out at once. At 1 MB written the file moves
// to "<name>.1" (replacing the one before) and a new file starts; bytes a full disk refused do
// not count. A warning or error that repeats is written once, then as a count.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogEntry& e) = 0;
};

class Log {
public:
    static Log& get();

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // Sinks are shared so a caller can keep a capture sink alive for inspection.
    void addSink(std::shared_ptr<LogSink> sink);
    void removeSink(const std::shared_ptr<LogSink>& sink);
    // stderr is on by default; tests may switch it off to keep output short.
    // A destination switched on starts with no repeats followed (it has seen none of them).
    void setStderr(bool on);
    // Opens (appends to) a log file; an empty path closes it.
    bool setFile(const std::string& path);
    const std::string& filePath() const { return filePath_; }
    // Writes the waiting lines to the log file.
    void flush();
    // While held (the App holds the lines for the length of a frame), information lines wait
    // for a flush; releasing the last hold flushes.
    void holdLines(bool on);
    // Size at which the file moves aside to "<name>.1".
    static constexpr std::size_t kRotateBytes = 1 << 20;
    // Writes the counts of repeated warnings and errors not yet said (done at exit too).
    void sayRepeatCounts();
    // For tests: the log file's writes go through `writer` (same contract as ::write), e.g. to
    // act as a full disk. Null restores ::write.
    using FileWriter = long (*)(int fd, const void* data, std::size_t n);
    static void setFileWriter(FileWriter writer);

    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

private:
    struct Repeats;
    void writeCounts(const std::vector<LogEntry>& counts);
    using SinkList = std::vector<std::shared_ptr<LogSink>>;
    std::mutex mutex_;
    // Copied when a sink comes or goes, not for every line.
    std::shared_ptr<const SinkList> sinks_ = std::make_shared<SinkList>();
    bool stderr_ = true;
    std::atomic<int> holding_{0};
    bool crashFlushReady_ = false;
    std::string filePath_;
    std::shared_ptr<LogSink> fileSink_;
    std::mutex repeatsMutex_;
    std::unique_ptr<Repeats> repeats_;
};

// Collects every entry; for tests.
class CaptureSink : public LogSink {
public:
    void write(const LogEntry& e) override;
    std::vector<LogEntry> entries() const;
    bool contains(std::string_view needle) const;
    bool contains(LogLevel level, std::string_view needle) const;
    int count(LogLevel level) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

namespace detail {
// One stream per thread, emptied and reused for each line (making a stream costs more than the
// formatting); the text keeps the stream's own formatting of numbers.
// Null while the thread's stream is in use (a value whose printing logs again).
std::ostringstream* takeLineStream();
void returnLineStream();
template <class... A>
std::string concat(A&&... a) {
    std::ostringstream* shared = takeLineStream();
    if (!shared) {
        std::ostringstream own;
        (own << ... << a);
        return own.str();
    }
    (*shared << ... << a);
    std::string out = shared->str();
    returnLineStream();
    return out;
}
}  // namespace detail

template <class... A>
void logInfo(A&&... a) {
    Log::get().info(detail::concat(std::forward<A>(a)...));
}
template <class... A>
void logWarning(A&&... a) {
    Log::get().warning(detail::concat(std::forward<A>(a)...));
}
template <class... A>
void logError(A&&... a) {
    Log::get().error(detail::concat(std::forward<A>(a)...));
}

}  // namespace engine
