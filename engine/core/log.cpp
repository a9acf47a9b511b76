#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_map>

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

std::atomic<Log::FileWriter> g_writer{nullptr};

// What reached the file, which a full disk makes less than n.
std::size_t writeAll(int fd, const char* p, std::size_t n) {
    const Log::FileWriter writer = g_writer.load(std::memory_order_relaxed);
    std::size_t done = 0;
    while (done < n) {
        const long w = writer ? writer(fd, p + done, n - done) : static_cast<long>(::write(fd, p + done, n - done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += static_cast<std::size_t>(w);
    }
    return done;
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
        // O_NONBLOCK: a FIFO in the file's place would otherwise hold the start until a reader came.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
        size_ = 0;
        if (fd_ < 0) return;
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        ::fcntl(fd_, F_SETFL, O_APPEND);
        size_ = static_cast<std::size_t>(st.st_size);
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
        // Only what reached the file counts towards the move: lines a full disk refused must
        // not push the previous session's log out of ".1".
        size_ += writeAll(fd_, p, n);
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

// Warnings and errors that come again (a save failing on every change while the disk is full)
// are written to the file and stderr once, then as a count at 10, 100, 1000... times, and what is
// left uncounted at the end. Lines alike but for their numbers (a temporary file's serial, a
// frame) count as one. Other sinks see every line.
struct Log::Repeats {
    // Distinct lines followed; past this the table starts over (after saying its counts), so a
    // flood of different lines costs bounded memory.
    static constexpr std::size_t kMaxFollowed = 1024;
    // The part of a line that tells it apart, and the part of the last repeat kept for a count.
    static constexpr std::size_t kShapeBytes = 256;
    static constexpr std::size_t kKeptBytes = 1024;
    struct Seen {
        LogLevel level = LogLevel::Warning;
        std::uint64_t times = 0;
        std::uint64_t uncounted = 0;
        std::string last;
    };
    std::unordered_map<std::string, Seen> followed;

    static std::string shapeOf(std::string_view text) {
        std::string shape;
        shape.reserve(std::min(text.size(), kShapeBytes));
        for (std::size_t i = 0; i < text.size() && shape.size() < kShapeBytes; ++i) {
            const bool digit = text[i] >= '0' && text[i] <= '9';
            if (!digit)
                shape += text[i];
            else if (shape.empty() || shape.back() != '#')
                shape += '#';
        }
        return shape;
    }
    static bool powerOfTen(std::uint64_t n) {
        while (n >= 10 && n % 10 == 0) n /= 10;
        return n == 1;
    }

    // True when the line is to be written as it is; counts that are due go to `counts`.
    bool admit(LogLevel level, std::string_view text, std::vector<LogEntry>& counts) {
        std::string shape = shapeOf(text);
        auto it = followed.find(shape);
        if (it == followed.end()) {
            if (followed.size() >= kMaxFollowed) drain(counts);
            followed.emplace(std::move(shape), Seen{level, 1, 0, {}});
            return true;
        }
        Seen& seen = it->second;
        ++seen.times;
        seen.last.assign(text.substr(0, kKeptBytes));
        if (powerOfTen(seen.times)) {
            counts.push_back({level, detail::concat(seen.last, " (", seen.times,
                                                    " times so far; repeats are counted, not each written)")});
            seen.uncounted = 0;
        } else {
            ++seen.uncounted;
        }
        return false;
    }

    void drain(std::vector<LogEntry>& counts) {
        for (auto& [shape, seen] : followed)
            if (seen.uncounted > 0)
                counts.push_back({seen.level, detail::concat(seen.last, " (", seen.times, " times in all)")});
        followed.clear();
    }
};

Log::Log() : repeats_(std::make_unique<Repeats>()) {}

Log::~Log() {
    sayRepeatCounts();
    g_crashSink.store(nullptr);
    flush();
}

void Log::sayRepeatCounts() {
    std::vector<LogEntry> counts;
    {
        std::lock_guard lock(repeatsMutex_);
        repeats_->drain(counts);
    }
    writeCounts(counts);
}

void Log::writeCounts(const std::vector<LogEntry>& counts) {
    if (counts.empty()) return;
    std::shared_ptr<LogSink> file;
    {
        std::lock_guard lock(mutex_);
        file = fileSink_;
    }
    for (const LogEntry& c : counts) {
        if (stderr_) stderrSink().write(c, false);
        if (file) static_cast<FileSink&>(*file).write(c, false);
    }
}

void Log::setStderr(bool on) {
    if (on && !stderr_) sayRepeatCounts();
    stderr_ = on;
}

void Log::setFileWriter(FileWriter writer) { g_writer.store(writer); }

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
    bool whole = true;
    std::vector<LogEntry> counts;
    if (level != LogLevel::Info && (stderr_ || file)) {
        std::lock_guard lock(repeatsMutex_);
        whole = repeats_->admit(level, text, counts);
    }
    if (whole && stderr_) stderrSink().write(e, hold);
    for (auto& s : *sinks) s->write(e);
    if (whole && file) static_cast<FileSink&>(*file).write(e, hold);
    if (owner) entryBusy = false;
    writeCounts(counts);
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
    sayRepeatCounts();  // into the old file, and the new one starts with none followed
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
