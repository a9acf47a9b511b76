#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace engine {

namespace {
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path) : out_(path, std::ios::app) {}
    bool ok() const { return out_.good(); }
    void write(const LogEntry& e) override {
        out_ << '[' << levelName(e.level) << "] " << e.text << '\n';
        out_.flush();
    }

private:
    std::ofstream out_;
};
}  // namespace

Log& Log::get() {
    static Log log;
    return log;
}

void Log::write(LogLevel level, std::string_view text) {
    LogEntry e{level, std::string(text)};
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(mutex_);
        sinks = sinks_;
        if (fileSink_) sinks.push_back(fileSink_);
    }
    if (stderr_) std::fprintf(stderr, "[%s] %s\n", levelName(level), e.text.c_str());
    for (auto& s : sinks) s->write(e);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(mutex_);
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

bool Log::setFile(const std::string& path) {
    std::shared_ptr<LogSink> sink;
    bool ok = true;
    if (!path.empty()) {
        auto f = std::make_shared<FileSink>(path);
        ok = f->ok();
        if (ok) sink = f;
    }
    {
        std::lock_guard lock(mutex_);
        fileSink_ = sink;
        filePath_ = ok ? path : std::string();
    }
    if (!ok) warning("Log file could not be opened: " + path);
    return ok;
}

void CaptureSink::write(const LogEntry& e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(e);
}

std::vector<LogEntry> CaptureSink::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool CaptureSink::contains(std::string_view needle) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.text.find(needle) != std::string::npos; });
}

bool CaptureSink::contains(LogLevel level, std::string_view needle) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(needle) != std::string::npos;
    });
}

int CaptureSink::count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const LogEntry& e) { return e.level == level; }));
}

void CaptureSink::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
