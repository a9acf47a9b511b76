#pragma once
// Opening a web address in the system browser. Addresses come from scene data and button events,
// so only plain web addresses get through: the launcher (xdg-open) is itself a shell script that
// hands the address on to other programs.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Why `url` may not be opened; empty when it may. Accepted: an absolute http or https address
// with a host (a name or a bracketed IPv6 literal, an optional port, no user name), made of
// printable ASCII without spaces, quotes, backticks, ';', '$', '\', '<', '>', '|', '{', '}' or '^',
// and with every '%' starting a two-digit hex escape.
std::string webAddressProblem(std::string_view url);

// Starts xdg-open with the address as its one argument (no shell) and does not wait for it;
// false, with a warning, when it could not be started.
bool launchBrowser(const std::string& url);

// Opens the address with `launch` when webAddressProblem finds nothing; otherwise logs a warning
// naming the refused address and why. Returns whether the launch happened.
bool openUrl(std::string_view url, const std::function<bool(const std::string&)>& launch = launchBrowser);

}  // namespace engine
