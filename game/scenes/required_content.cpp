#include "game/scenes/required_content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"

namespace game {

namespace {

// The largest of these files is a few hundred kilobytes; one far past that is not content.
constexpr std::uintmax_t kMaxRequiredBytes = 64u << 20;

std::string errorText(int err) { return std::generic_category().message(err); }

std::optional<std::string> problemWith(const std::filesystem::path& file, const std::string& name) {
    // O_NONBLOCK and a check of what was opened: a FIFO in a file's place must not hold the start.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return name + (errno == ENOENT ? std::string(" is missing") : " cannot be read (" + errorText(errno) + ")");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return name + " is not a regular file";
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxRequiredBytes) {
        ::close(fd);
        return engine::detail::concat(name, " is ", st.st_size, " bytes, over the ", kMaxRequiredBytes,
                                      " a content file may be");
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t r = ::read(fd, chunk, sizeof chunk);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            const int err = errno;
            ::close(fd);
            return name + " cannot be read (" + errorText(err) + ")";
        }
        if (r == 0) break;
        text.append(chunk, static_cast<std::size_t>(r));
        if (text.size() > kMaxRequiredBytes) break;  // grew while read; the parse below fails on it or not
    }
    ::close(fd);
    try {
        const nlohmann::json doc = nlohmann::json::parse(text);
        if (!doc.is_object()) return name + " holds a JSON " + doc.type_name() + ", not an object";
    } catch (const nlohmann::json::exception& e) {
        return name + " is not valid JSON (" + e.what() + ")";
    }
    return std::nullopt;
}

}  // namespace

const std::vector<std::string>& requiredContentFiles() {
    static const std::vector<std::string> files = {"data/menu.json", "data/hub.json", "data/screens.json",
                                                   "data/levels.json", "data/strings.json"};
    return files;
}

std::optional<std::string> unusableRequiredContent(const std::filesystem::path& contentDir) {
    for (const std::string& name : requiredContentFiles())
        if (auto problem = problemWith(contentDir / name, name)) return problem;
    return std::nullopt;
}

}  // namespace game
