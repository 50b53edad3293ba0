#pragma once
// The one way the game turns file text into JSON: content, settings, replays, routes and the
// input map all come through ReadJson. Untrusted text cannot crash the game here: nesting depth
// and size are bounded (so nothing later copies, dumps or destroys a document of untrusted
// depth by recursion), every failure of the parser is caught, and the result names the file and
// the place. Safe from any thread (no shared state).
#include <nlohmann/json.hpp>

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace Platform {

struct JsonResult {
    bool ok = false;
    nlohmann::json json;
    std::string error; // names the file and, for bad JSON, the line and column; empty when ok
};

// Deepest nesting of arrays and objects accepted. Our deepest files (scenes with nested
// children) reach about 20; this leaves room for any hand-made content while keeping recursive
// walks of a document to a few kilobytes of stack.
inline constexpr int kMaxJsonDepth = 128;
// Largest text accepted, in bytes. The biggest content file is a few hundred kilobytes.
inline constexpr std::size_t kMaxJsonBytes = 64u * 1024u * 1024u;

// Parses `text`. `fileName` starts every error message ("settings file '/x/settings.json'" or
// just the path). Comments are accepted only when `allowComments` (hand-written routes).
JsonResult ReadJson(std::string_view text, std::string_view fileName, bool allowComments = false);

// For callers that only need a document or nothing (the shell's own small state files): the
// same bounded reader over a whole stream, giving a discarded value (is_discarded()) when the
// text is not a document.
nlohmann::json ReadJsonOrDiscarded(std::istream& in);

// A short, single-line rendering of `value` for error messages: at most `maxChars` characters
// (then "..."), never deeper than the parser allows, never throwing on invalid UTF-8.
std::string JsonSnippet(const nlohmann::json& value, std::size_t maxChars = 60);

} // namespace Platform
