#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void writeAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

// The log file: lines gather in a fixed buffer that a fatal-signal handler can still write out
// (it takes no lock and allocates nothing), and go to the file in blocks.
class FileSink : public LogSink {
public:
    explicit FileSink(std::string path) : path_(std::move(path)) { open(); }
    // A stream the process already has (stderr): kept open, never moved aside.
    explicit FileSink(int fd) : fd_(fd), owned_(false) {}
    ~FileSink() override {
        flush();
        if (fd_ >= 0 && owned_) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

    void write(const LogEntry& e) override { write(e, false); }
    // `hold`: an information line may wait for the next flush.
    void write(const LogEntry& e, bool hold) {
        std::lock_guard lock(mutex_);
        const char* name = levelName(e.level);
        const std::size_t nameLength = std::strlen(name);
        const std::size_t n = nameLength + e.text.size() + 4;
        // Blocks end at line ends, so a move to ".1" never cuts a line in two.
        if (used_.load(std::memory_order_relaxed) + n > sizeof(buffer_)) flushLocked();
        if (n > sizeof(buffer_)) {
            std::string line;
            line.reserve(n);
            line.append("[").append(name).append("] ").append(e.text).append("\n");
            writeBlock(line.data(), line.size());
        } else {
            append("[", 1);
            append(name, nameLength);
            append("] ", 2);
            append(e.text.data(), e.text.size());
            append("\n", 1);
        }
        if (!hold || e.level != LogLevel::Info) flushLocked();
    }

    void flush() {
        std::lock_guard lock(mutex_);
        flushLocked();
    }

    // From the fatal-signal handler: what is waiting, as it stands.
    void crashFlush() {
        const std::size_t n = used_.load(std::memory_order_acquire);
        if (fd_ >= 0 && n > 0) writeAll(fd_, buffer_, n);
        used_.store(0, std::memory_order_release);
    }

private:
    void open() {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        size_ = 0;
        if (fd_ < 0) return;
        struct stat st {};
        if (::fstat(fd_, &st) == 0) size_ = static_cast<std::size_t>(st.st_size);
    }

    // The caller has made room.
    void append(const char* p, std::size_t n) {
        const std::size_t used = used_.load(std::memory_order_relaxed);
        std::memcpy(buffer_ + used, p, n);
        used_.store(used + n, std::memory_order_release);
    }

    void flushLocked() {
        const std::size_t n = used_.load(std::memory_order_relaxed);
        if (n == 0) return;
        writeBlock(buffer_, n);
        used_.store(0, std::memory_order_release);
    }

    void writeBlock(const char* p, std::size_t n) {
        if (fd_ < 0) return;
        if (owned_ && size_ > 0 && size_ + n > Log::kRotateBytes) rotate();
        if (fd_ < 0) return;
        writeAll(fd_, p, n);
        size_ += n;
    }

    // One old file is kept: the full one replaces "<name>.1".
    void rotate() {
        ::close(fd_);
        fd_ = -1;
        std::error_code ec;
        std::filesystem::rename(path_, path_ + ".1", ec);
        open();
    }

    std::mutex mutex_;
    std::string path_;
    int fd_ = -1;
    bool owned_ = true;
    std::size_t size_ = 0;
    char buffer_[16384];
    std::atomic<std::size_t> used_{0};
};

// The log file and stderr, for the fatal-signal handler.
std::atomic<FileSink*> g_crashSink{nullptr};
std::atomic<FileSink*> g_crashStderr{nullptr};
struct sigaction g_previous[32];
const int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void onFatalSignal(int sig) {
    if (FileSink* f = g_crashSink.exchange(nullptr)) f->crashFlush();
    if (FileSink* f = g_crashStderr.exchange(nullptr)) f->crashFlush();
    // Hand the signal to whoever had it before (the default: the process dies as it would have).
    if (sig > 0 && sig < 32) ::sigaction(sig, &g_previous[sig], nullptr);
    ::raise(sig);
}

void installCrashFlush() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int sig : kFatalSignals) {
        struct sigaction sa {};
        sa.sa_handler = onFatalSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        ::sigaction(sig, &sa, &g_previous[sig]);
    }
}

thread_local std::ostringstream* t_stream = nullptr;
thread_local bool t_streamBusy = false;
}  // namespace

namespace detail {
std::ostringstream* takeLineStream() {
    if (t_streamBusy) return nullptr;
    if (!t_stream) t_stream = new std::ostringstream;  // kept for the thread's life
    t_streamBusy = true;
    std::ostringstream& s = *t_stream;
    s.str(std::string());
    s.clear();
    s.flags(std::ios_base::dec | std::ios_base::skipws);
    s.precision(6);
    s.width(0);
    s.fill(' ');
    return &s;
}
void returnLineStream() { t_streamBusy = false; }
}  // namespace detail

Log& Log::get() {
    static Log log;
    return log;
}

static FileSink& stderrSink() {
    // Never destroyed: lines logged by other statics' destructors still go out.
    static FileSink* sink = new FileSink(STDERR_FILENO);
    return *sink;
}

Log::~Log() {
    g_crashSink.store(nullptr);
    flush();
}

void Log::write(LogLevel level, std::string_view text) {
    std::shared_ptr<const SinkList> sinks;
    std::shared_ptr<LogSink> file;
    {
        std::lock_guard lock(mutex_);
        sinks = sinks_;
        file = fileSink_;
    }
    const bool hold = holding_.load(std::memory_order_relaxed) > 0;
    if (!stderr_ && sinks->empty() && !file) return;
    // One entry per thread, its text's storage reused from line to line.
    thread_local LogEntry entry{LogLevel::Info, {}};
    thread_local bool entryBusy = false;
    LogEntry local{level, {}};
    LogEntry& e = entryBusy ? local : entry;
    const bool owner = !entryBusy;
    entryBusy = true;
    e.level = level;
    e.text.assign(text);
    if (stderr_) stderrSink().write(e, hold);
    for (auto& s : *sinks) s->write(e);
    if (file) static_cast<FileSink&>(*file).write(e, hold);
    if (owner) entryBusy = false;
}

void Log::holdLines(bool on) {
    if (on && !crashFlushReady_) {
        crashFlushReady_ = true;
        g_crashStderr.store(&stderrSink());
        installCrashFlush();
    }
    holding_.fetch_add(on ? 1 : -1, std::memory_order_relaxed);
    if (!on) flush();
}

void Log::flush() {
    std::shared_ptr<LogSink> file;
    {
        std::lock_guard lock(mutex_);
        file = fileSink_;
    }
    if (file) static_cast<FileSink&>(*file).flush();
    stderrSink().flush();
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<SinkList>(*sinks_);
    next->push_back(std::move(sink));
    sinks_ = std::move(next);
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<SinkList>(*sinks_);
    next->erase(std::remove(next->begin(), next->end(), sink), next->end());
    sinks_ = std::move(next);
}

bool Log::setFile(const std::string& path) {
    std::shared_ptr<FileSink> sink;
    bool ok = true;
    if (!path.empty()) {
        // The old file's lines go out before a new one opens on the same path.
        flush();
        auto f = std::make_shared<FileSink>(path);
        ok = f->ok();
        if (ok) sink = f;
    }
    std::shared_ptr<LogSink> old;
    {
        std::lock_guard lock(mutex_);
        old = fileSink_;
        fileSink_ = sink;
        filePath_ = ok ? path : std::string();
    }
    g_crashSink.store(sink.get());
    if (sink) installCrashFlush();
    old.reset();  // flushes and closes, outside the lock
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
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text.find(needle) != std::string::npos; });
}

int CaptureSink::count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void CaptureSink::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
