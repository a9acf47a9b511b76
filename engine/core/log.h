#pragma once
// The engine's log: information, warning and error lines sent to every sink.
// Usable before and without an App (it then writes to stderr only).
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
    void setStderr(bool on) { stderr_ = on; }
    // Opens (appends to) a log file; an empty path closes it.
    bool setFile(const std::string& path);
    const std::string& filePath() const { return filePath_; }

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<LogSink>> sinks_;
    bool stderr_ = true;
    std::string filePath_;
    std::shared_ptr<LogSink> fileSink_;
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
template <class... A>
std::string concat(A&&... a) {
    std::ostringstream s;
    (s << ... << a);
    return s.str();
}
}  // namespace detail

template <class... A>
void logInfo(A&&... a) { Log::get().info(detail::concat(std::forward<A>(a)...)); }
template <class... A>
void logWarning(A&&... a) { Log::get().warning(detail::concat(std::forward<A>(a)...)); }
template <class... A>
void logError(A&&... a) { Log::get().error(detail::concat(std::forward<A>(a)...)); }

}  // namespace engine
