#pragma once
// The developer cheat field's number: what a submitted text sets Gold to.
#include <optional>
#include <string_view>

// Reads the text in the current culture as a double (so 123456789 stays exact). Text that is
// not a number, or is not finite (NaN, Infinity, beyond the double range), gives nullopt with
// a warning in the log; Gold is then to stay unchanged.
std::optional<double> ParseCheatGold(std::string_view text);
