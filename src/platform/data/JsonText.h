#pragma once
// Reading JSON text that may be damaged or hostile: a nesting limit checked before the parser
// sees the text (a value nested 100,000 deep would otherwise exhaust the stack of anything that
// walks it), error messages that say where the text broke, and short excerpts of values for
// error messages instead of whole values.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace ov {

/// Arrays and objects nested deeper than this are refused. Templates nest about three levels
/// per level of child objects; nothing we ship comes near.
inline constexpr int kMaxJsonDepth = 128;
/// Excerpts in error messages are at most this many bytes, plus "...".
inline constexpr size_t kExcerptBytes = 40;

/// TEXT cut to at most MAXBYTES at a character boundary ("..." when cut), with control
/// characters shown as \n, \t or \xNN and broken UTF-8 as \xNN: safe in one log line.
std::string Excerpt(std::string_view text, size_t maxBytes = kExcerptBytes);

/// Where TEXT first nests deeper than MAXDEPTH, or npos when it never does. Strings are skipped.
size_t FindTooDeep(std::string_view text, int maxDepth = kMaxJsonDepth);

/// Parses TEXT into OUT. On failure OUT is null and ERROR says why and where ("line 3, column 7"),
/// with a short excerpt of the text there, never the whole text.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);
/// No file of JSON we read comes near this many bytes (a level is 150 kB).
inline constexpr size_t kMaxJsonFileBytes = 16 << 20;
/// The same for a file, read whole; a missing or unreadable file is an error too, and so is
/// anything but a regular file (a device, a named pipe) or a file larger than kMaxJsonFileBytes.
bool ParseJsonFile(const std::string& file, nlohmann::json& out, std::string& error);

/// A short description of a value for error messages: its type and an excerpt ("string \"fast\"",
/// "array [1,2,3,4,...]", "object {\"a\":1,...}"). Never walks more of the value than it prints.
std::string DescribeJson(const nlohmann::json& value, size_t maxBytes = kExcerptBytes);

}  // namespace ov
