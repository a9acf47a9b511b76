/*
 * Checks a web address and hands it to the system's opener. openUrl runs webAddressProblem first
 * and calls the launcher only when the returned reason is empty; otherwise the reason goes into
 * the log. The check scans the characters, then splits the address into scheme, authority and
 * tail, and judges host and port by themselves. The default launcher starts a child process and
 * leaves waiting for it to a detached thread, so the caller is not held up.
 */
#include "engine/platform/open_url.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include "engine/core/log.h"

// POSIX leaves this declaration to the program. The child receives the game's environment through
// it.
extern char** environ;

namespace engine {

namespace {

constexpr std::size_t kMaxLength = 2048;

// Plain range tests do not depend on the locale, and a negative char simply fails them.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Unreserved and delimiter characters of a URI, less the ones that mean something to a shell.
bool allowedChar(char c) {
    if (isAlpha(c) || isDigit(c)) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':
        case ':':
        case '/':
        case '?':
        case '#':
        case '[':
        case ']':
        case '@':
        case '!':
        case '&':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case '=':
        case '%':
            return true;
        default:
            return false;
    }
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The address as it may safely appear in a log line.
std::string printable(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        // The backslash is escaped too, so an escape in the output cannot be mistaken for the same
        // text in the input. A newline comes out as \x0a and cannot break the log line.
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string hostProblem(std::string_view host) {
    if (host.empty()) return "it has no host";
    if (host.front() == '[') {
        // The shortest literal has one character between the brackets, so "[]" is refused here.
        if (host.size() < 3 || host.back() != ']') return "its IPv6 host is not closed by ']'";
        for (char c : host.substr(1, host.size() - 2))
            if (!isHex(c) && c != ':' && c != '.')
                return "its IPv6 host holds a character other than hex digits, ':' and '.'";
        return {};
    }
    if (host.front() == '.' || host.front() == '-') return "its host starts with '.' or '-'";
    if (host.find("..") != std::string_view::npos) return "its host has an empty name part";
    for (char c : host)
        if (!isAlpha(c) && !isDigit(c) && c != '-' && c != '.')
            return "its host holds a character other than letters, digits, '-' and '.'";
    return {};
}

std::string portProblem(std::string_view port) {
    // Five digits at most keep the value at 99999 or less, so the sum below cannot overflow.
    // "00080" passes as 80, while "65536" fails the range test.
    if (port.empty() || port.size() > 5) return "its port is not a number from 1 to 65535";
    long value = 0;
    for (char c : port) {
        if (!isDigit(c)) return "its port is not a number from 1 to 65535";
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return "its port is not a number from 1 to 65535";
    return {};
}

}  // namespace

// Returns the first problem found. The character scan comes first, so the splitting below works on
// allowed ASCII alone.
std::string webAddressProblem(std::string_view url) {
    if (url.empty()) return "it is empty";
    if (url.size() > kMaxLength) return "it is longer than " + std::to_string(kMaxLength) + " characters";
    for (std::size_t i = 0; i < url.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters.
        auto c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c == 0x7f) return "it contains a space or a control character";
        if (c >= 0x80) return "it contains a character outside ASCII (percent-encode it)";
        if (!allowedChar(url[i])) return std::string("it contains the character '") + url[i] + "'";
        // The length test must come first: a '%' among the last two characters has no room for its
        // digits.
        if (url[i] == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])))
            return "a '%' in it is not followed by two hex digits";
    }
    std::size_t colon = url.find(':');
    std::string scheme = lower(url.substr(0, colon == std::string_view::npos ? 0 : colon));
    if ((scheme != "http" && scheme != "https") || url.substr(colon + 1, 2) != "//")
        return "only absolute http:// and https:// addresses are opened";

    std::string_view rest = url.substr(colon + 3);
    std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view tail = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos) return "it names a user before the host";
    if (tail.find_first_of("[]") != std::string_view::npos) return "it has '[' or ']' outside the host";

    std::string_view host = authority, port;
    bool hasPort = false;
    // An IPv6 literal contains colons itself, so it is split at ']' and not at the first ':'.
    // "[::1]:8080" gives the host "[::1]" and the port "8080".
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return "its IPv6 host is not closed by ']'";
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return "its host is followed by something other than a port";
            hasPort = true;
            port = after.substr(1);
        }
    } else if (std::size_t p = authority.find(':'); p != std::string_view::npos) {
        host = authority.substr(0, p);
        // Tells an empty port from a missing one: "a.com" passes, while "a.com:" reaches
        // portProblem and is refused.
        hasPort = true;
        port = authority.substr(p + 1);
    }
    if (std::string why = hostProblem(host); !why.empty()) return why;
    if (hasPort) return portProblem(port);
    return {};
}

// Does not check the address itself; openUrl does that before calling.
bool launchBrowser(const std::string& url) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The browser has no business reading the game's terminal.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A child inherits the caller's blocked signals. The empty set unblocks them, but it takes
    // effect only with the flag set below.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);

    char program[] = "xdg-open";
    // argv takes pointers to mutable characters, hence the copy of the const string.
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program, &files, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        logWarning("Cannot open the web address \"", printable(url), "\": xdg-open did not start (", std::strerror(rc),
                   ")");
        return false;
    }
    // Reaped off the frame so it leaves no zombie; its exit status does not matter to the game.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child ends; only then is it repeated.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool openUrl(std::string_view url, const std::function<bool(const std::string&)>& launch) {
    if (std::string why = webAddressProblem(url); !why.empty()) {
        logWarning("Refused to open the web address \"", printable(url), "\": ", why);
        return false;
    }
    return launch(std::string(url));
}

}  // namespace engine
