/*
 * Reads JSON text behind two depth checks and a size limit, and turns failures into one-line
 * messages that start with the caller's file name. ReadJson tests the size first, then scans the
 * raw brackets, and only then runs the library's parser through a SAX handler that counts depth
 * again. The document moves into the result only when all of these pass, so a failed read never
 * hands out a half-built one. ReadJsonOrDiscarded feeds a stream through the same path and drops
 * the message. JsonSnippet goes the other way, from a value to a short text.
 */
#include "platform/resources/JsonReader.h"

#include <new>
#include <vector>

namespace Platform {

namespace {

using Json = nlohmann::json;

// Line and column (both from 1) of byte `offset` in `text`.
std::string Place(std::string_view text, std::size_t offset)
{
    std::size_t line = 1, column = 1;
    const std::size_t end = offset < text.size() ? offset : text.size();
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Byte offset where nesting first exceeds kMaxJsonDepth, or npos. Strings are skipped so
// brackets inside them do not count; a malformed text is left for the parser to report.
std::size_t FindTooDeep(std::string_view text)
{
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 128, the 128th open bracket passes and the 129th returns its own
            // offset.
            if (++depth > kMaxJsonDepth)
                return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Builds the document like the library's own reader, but keeps the place and text of the first
// error instead of throwing, and refuses depth beyond the limit as a second guard.
class BoundedSax {
public:
    // The false turns off exceptions in the library's builder.
    explicit BoundedSax(Json& out) : m_Dom(out, false) {}

    bool null() { return m_Dom.null(); }
    bool boolean(bool v) { return m_Dom.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return m_Dom.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return m_Dom.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return m_Dom.number_float(v, s); }
    bool string(Json::string_t& v) { return m_Dom.string(v); }
    bool binary(Json::binary_t& v) { return m_Dom.binary(v); }
    // Enter runs first, so a level beyond the limit is never added to the document.
    bool start_object(std::size_t n) { return Enter() && m_Dom.start_object(n); }
    bool key(Json::string_t& v) { return m_Dom.key(v); }
    bool end_object() { --m_Depth; return m_Dom.end_object(); }
    bool start_array(std::size_t n) { return Enter() && m_Dom.start_array(n); }
    bool end_array() { --m_Depth; return m_Dom.end_array(); }
    // The position counts the bytes read so far, including the last one, so it is one more than
    // that byte's offset. Returning false stops the parser.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex)
    {
        m_Failed = true;
        m_Position = position;
        m_What = ex.what();
        return false;
    }

    bool failed() const { return m_Failed; }
    bool tooDeep() const { return m_TooDeep; }
    std::size_t position() const { return m_Position; }
    const std::string& what() const { return m_What; }

private:
    // A refusal here ends the parse without a parse_error call, so ReadJson has to ask tooDeep()
    // as well as failed().
    bool Enter()
    {
        if (++m_Depth <= kMaxJsonDepth)
            return true;
        m_TooDeep = true;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_Dom;
    int m_Depth = 0;
    bool m_Failed = false, m_TooDeep = false;
    std::size_t m_Position = 0;
    std::string m_What;
};

// "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> the part after "] ".
std::string WithoutTag(std::string what)
{
    // The rfind with position 0 tests the prefix only; text without the library's tag comes back
    // unchanged.
    if (const auto cut = what.find("] "); what.rfind("[json.exception", 0) == 0 && cut != std::string::npos)
        what.erase(0, cut + 2);
    return what;
}

std::string DepthError(std::string_view fileName, std::string_view text, std::size_t at)
{
    return std::string(fileName) + ": " + Place(text, at) + ": nested deeper than "
        + std::to_string(kMaxJsonDepth) + " arrays or objects";
}

} // namespace

JsonResult ReadJson(std::string_view text, std::string_view fileName, bool allowComments)
{
    JsonResult result;
    // Checked before anything walks the text. Exactly 67,108,864 bytes still pass.
    if (text.size() > kMaxJsonBytes) {
        result.error = std::string(fileName) + ": " + std::to_string(text.size()) + " bytes, more than the "
            + std::to_string(kMaxJsonBytes) + " a data file may hold";
        return result;
    }
    if (const std::size_t deep = FindTooDeep(text); deep != std::string_view::npos) {
        result.error = DepthError(fileName, text, deep);
        return result;
    }
    try {
        Json doc;
        BoundedSax sax(doc);
        // The true asks for strict parsing: anything but whitespace after the first value is an
        // error.
        const bool ok = Json::sax_parse(text, &sax, nlohmann::detail::input_format_t::json, true, allowComments);
        if (sax.failed()) {
            // Place wants an offset, hence the step back by one below: position 5 becomes offset
            // 4, which is column 5 on the first line.
            std::string what = WithoutTag(sax.what());
            // Syntax errors already say where; range errors (a number too large for a double) do not.
            if (what.rfind("parse error at", 0) != 0)
                what = Place(text, sax.position() > 0 ? sax.position() - 1 : 0) + ": " + what;
            result.error = std::string(fileName) + ": " + what;
            return result;
        }
        if (!ok || sax.tooDeep()) {
            result.error = DepthError(fileName, text, 0);
            return result;
        }
        result.ok = true;
        result.json = std::move(doc);
    } catch (const nlohmann::json::exception& e) {
        result.error = std::string(fileName) + ": " + WithoutTag(e.what());
    } catch (const std::bad_alloc&) {
        result.error = std::string(fileName) + ": out of memory while reading";
    } catch (const std::exception& e) {
        result.error = std::string(fileName) + ": " + e.what();
    }
    return result;
}

nlohmann::json ReadJsonOrDiscarded(std::istream& in)
{
    std::string text;
    char buf[65536];
    // The last read usually comes up short and fails, yet its bytes still count. A 70,000-byte
    // stream gives 65,536, then 4,464 with the stream failed, then nothing, which ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxJsonBytes)
            return Json(Json::value_t::discarded);
    }
    JsonResult r = ReadJson(text, "");
    return r.ok ? std::move(r.json) : Json(Json::value_t::discarded);
}

std::string JsonSnippet(const nlohmann::json& value, std::size_t maxChars)
{
    // The whole value is written out before the cut, so the cost follows its full size. With the
    // default limit a 75-byte text becomes 60 bytes plus the dots.
    std::string text;
    try {
        // The replacing handler keeps invalid UTF-8 from throwing; depth is bounded by ReadJson.
        text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception&) {
        text = std::string("<") + value.type_name() + ">";
    }
    if (text.size() > maxChars) {
        text.resize(maxChars);
        text += "...";
    }
    return text;
}

} // namespace Platform
