/*
 * Turns the program's arguments into LaunchOptions, and builds the help text from the same table,
 * so an option added there is both parsed and listed. The parser walks the arguments left to
 * right, finds each name in the built-in table and then among the caller's extra options, settles
 * where its value comes from and hands it to that option's apply function. An apply function
 * stores the value or returns an error text; the first error ends the parse.
 */
#include "platform/app/CommandLine.h"

#include "platform/core/NumberParse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <vector>

namespace Platform {

namespace {

// Apply returns an error text without the option's name, or "" on success.
struct OptionSpec {
    const char* name;
    // Doubles as the switch between the two kinds of option: null makes the parser refuse a value,
    // non-null makes it demand one and is the placeholder shown in the help and in errors.
    const char* valueName; // nullptr for a flag
    const char* description;
    std::function<std::string(LaunchOptions&, std::string_view)> apply;
};

// The whole text must be used up: "12x" stops at the x, so ptr differs from end and the parse
// fails. from_chars also refuses leading spaces and a plus sign, and reports values too large for
// T instead of wrapping them.
template <class T> bool ParseWhole(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

std::string Quoted(std::string_view v) { return "'" + std::string(v) + "'"; }

// Accepts the text as it is; a path or scene name given here is not checked for existence during
// parsing. The member pointer lets one function serve all the plain string options.
std::function<std::string(LaunchOptions&, std::string_view)> Text(std::string LaunchOptions::*field)
{
    return [field](LaunchOptions& o, std::string_view v) {
        o.*field = std::string(v);
        return std::string();
    };
}

std::function<std::string(LaunchOptions&, std::string_view)> Flag(bool LaunchOptions::*field)
{
    return [field](LaunchOptions& o, std::string_view) {
        o.*field = true;
        return std::string();
    };
}

std::string ApplyFrames(LaunchOptions& o, std::string_view v)
{
    int n = 0;
    if (!ParseWhole(v, n))
        return Quoted(v) + " is not a whole number";
    // -1 passes and means no limit, 0 passes and means no frames at all, -2 is refused.
    if (n < -1)
        return "must be 0 or more, or -1 for no limit (got " + std::string(v) + ")";
    o.frames = n;
    return {};
}

std::string ApplyTraceEvery(LaunchOptions& o, std::string_view v)
{
    int n = 0;
    if (!ParseWhole(v, n) || n < 1 || n > 1000000)
        return Quoted(v) + " is not a whole number of frames from 1 to 1000000";
    o.traceEvery = n;
    return {};
}

std::string ApplyFixedDt(LaunchOptions& o, std::string_view v)
{
    float dt = 0.0f;
    if (!ParseFloat(v, dt))
        return Quoted(v) + " is not a number of seconds";
    // NaN needs the finite test, since both range comparisons are false for it. Zero is refused
    // here because the clock would not advance.
    if (!std::isfinite(dt) || dt <= 0.0f || dt > 1.0f)
        return "must be more than 0 and at most 1 second (got " + std::string(v) + ")";
    o.fixedDt = dt;
    return {};
}

std::string ApplySeed(LaunchOptions& o, std::string_view v)
{
    // Parses straight into the field, so the field's own type sets the range. An unsigned type
    // makes from_chars reject a minus sign rather than wrap it round.
    if (!ParseWhole(v, o.seed))
        return Quoted(v) + " is not a whole number from 0 to 18446744073709551615";
    return {};
}

std::string ApplyResolution(LaunchOptions& o, std::string_view v)
{
    const std::string bad = Quoted(v) + " is not WIDTHxHEIGHT with each from 1 to 16384, e.g. 1280x720";
    // Splits at the first x of either case. "1280x720" gives 1280 and 720; in "1280x720x2" the
    // second part is "720x2", which ParseWhole refuses, and "x720" fails on its empty first part.
    const size_t x = v.find_first_of("xX");
    if (x == std::string_view::npos)
        return bad;
    int w = 0, h = 0;
    if (!ParseWhole(v.substr(0, x), w) || !ParseWhole(v.substr(x + 1), h))
        return bad;
    if (w < 1 || w > 16384 || h < 1 || h > 16384)
        return bad;
    o.width = w;
    o.height = h;
    // Set by resolution, fullscreen and vsync, so that a value given on the command line can be
    // told from a default even when the two are equal.
    o.windowGiven = true;
    return {};
}

std::string ApplyMode(LaunchOptions& o, std::string_view v)
{
    // Compares with RunModeName, so the accepted spellings are the ones that function prints. A
    // new mode must be added to this list, to the error text and to RunModeName.
    for (RunMode m : {RunMode::Windowed, RunMode::Offscreen, RunMode::Headless}) {
        if (v == RunModeName(m)) {
            o.mode = m;
            return {};
        }
    }
    return Quoted(v) + " is not one of windowed, offscreen, headless";
}

std::string ApplyLogLevel(LaunchOptions& o, std::string_view v)
{
    if (v != "message" && v != "warning" && v != "error" && v != "off")
        return Quoted(v) + " is not one of message, warning, error, off";
    o.logLevel = std::string(v);
    return {};
}

std::string ApplyVsync(LaunchOptions& o, std::string_view v)
{
    if (v != "on" && v != "off")
        return Quoted(v) + " is not on or off";
    o.vsync = v == "on";
    o.windowGiven = true;
    return {};
}

std::function<std::string(LaunchOptions&, std::string_view)> Mode(RunMode mode)
{
    return [mode](LaunchOptions& o, std::string_view) {
        o.mode = mode;
        return std::string();
    };
}

const std::vector<OptionSpec>& Options()
{
    // Built on the first call and kept for the life of the program, so the pointers Find returns
    // stay valid. Row order is the order of the help text, apart from version and help, which
    // UsageText moves to the end.
    static const std::vector<OptionSpec> options = {
        {"windowed", nullptr, "play in a window (default)", Mode(RunMode::Windowed)},
        {"offscreen", nullptr, "render without a display (screenshots, tests)", Mode(RunMode::Offscreen)},
        {"headless", nullptr, "no renderer and no audio device: pure simulation", Mode(RunMode::Headless)},
        {"mode", "MODE", "windowed, offscreen or headless (same as the three options above)", ApplyMode},
        {"scene", "NAME", "scene to start in (default: the first scene of the build list)", Text(&LaunchOptions::scene)},
        {"frames", "N", "quit after N frames (N >= 0); -1 runs until quit (default)", ApplyFrames},
        {"fixed-dt", "SECONDS", "advance the clock by this much each frame, more than 0 and at most 1 (default: real time)", ApplyFixedDt},
        {"seed", "N", "random seed, 0 to 18446744073709551615 (default 1)", ApplySeed},
        {"config-dir", "DIR", "folder of the settings file (default $XDG_CONFIG_HOME/hollowhouse or ~/.config/hollowhouse)", Text(&LaunchOptions::configDir)},
        {"data-dir", "DIR", "content folder to load data from (default: the source tree's content/)", Text(&LaunchOptions::dataDir)},
        {"report", "FILE", "write a report of the run to FILE on exit", Text(&LaunchOptions::reportFile)},
        {"trace", "FILE", "write the report's state to FILE as one JSON line every --trace-every frames", Text(&LaunchOptions::traceFile)},
        {"trace-every", "N", "frames between two lines of --trace, 1 to 1000000 (default 30)", ApplyTraceEvery},
        {"log-level", "LEVEL", "lowest level printed: message (default), warning, error or off", ApplyLogLevel},
        {"screenshot", "FILE", "save the last frame as a PNG image to FILE", Text(&LaunchOptions::screenshot)},
        {"record", "FILE", "record the input of this run to a replay FILE", Text(&LaunchOptions::record)},
        {"replay", "FILE", "play the input back from a replay FILE", Text(&LaunchOptions::replay)},
        {"autopilot", "FILE", "drive the player along a route FILE (developer tool; with --record it makes a replay)", Text(&LaunchOptions::autopilot)},
        {"resolution", "WxH", "window or render size in pixels, each 1 to 16384 (default 1280x720)", ApplyResolution},
        {"fullscreen", nullptr, "start in full screen",
            [](LaunchOptions& o, std::string_view) {
                o.fullscreen = o.windowGiven = true;
                return std::string();
            }},
        {"vsync", "on|off", "wait for the display's refresh (default on)", ApplyVsync},
        {"debug", nullptr, "show debug overlays and run extra checks", Flag(&LaunchOptions::debug)},
        // The caller's own options are listed here, between the engine's and these two.
        {"version", nullptr, "print the version and exit", Flag(&LaunchOptions::version)},
        {"help", nullptr, "print this help and exit (also -h)", Flag(&LaunchOptions::help)},
    };
    return options;
}

const OptionSpec* Find(std::string_view name)
{
    for (const OptionSpec& o : Options())
        if (name == o.name)
            return &o;
    return nullptr;
}

const CommandLineOption* FindExtra(std::string_view name, const std::vector<CommandLineOption>& extra)
{
    for (const CommandLineOption& o : extra)
        if (name == o.name)
            return &o;
    return nullptr;
}

bool ListedAfterExtras(const OptionSpec& o) { return std::string_view(o.name) == "version" || std::string_view(o.name) == "help"; }

} // namespace

const char* RunModeName(RunMode mode)
{
    switch (mode) {
    case RunMode::Windowed: return "windowed";
    case RunMode::Offscreen: return "offscreen";
    case RunMode::Headless: return "headless";
    }
    return "windowed";
}

// Keeps the raw pointer, so `target` must outlive the parse that may write through it. It is only
// ever set to true; the caller gives it its starting value.
CommandLineOption FlagOption(std::string name, std::string description, bool* target)
{
    return {std::move(name), nullptr, std::move(description), [target](std::string_view) {
                *target = true;
                return std::string();
            }};
}

CommandLineResult ParseCommandLine(int argc, const char* const* argv, const std::vector<CommandLineOption>& extra)
{
    CommandLineResult result;
    // Returns a copy of the result with ok false. Options applied before the error keep their
    // values in it.
    auto fail = [&](std::string error) {
        result.ok = false;
        result.error = std::move(error);
        return result;
    };
    // Starts after the program name. Since options apply in order, a repeated or competing one
    // overrides the earlier: "--headless --windowed" ends up windowed.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "-h") {
            result.options.help = true;
            continue;
        }
        // A bare "--" is refused too, as it has no name. Past this point the argument starts with
        // two dashes, so an '=' can be at index 2 at the earliest and eq - 2 below cannot wrap.
        if (arg.size() <= 2 || arg.substr(0, 2) != "--")
            return fail("unexpected argument " + Quoted(arg) + "; options start with --, see --help");

        const size_t eq = arg.find('=');
        const std::string_view name = arg.substr(2, eq == std::string_view::npos ? std::string_view::npos : eq - 2);
        const OptionSpec* entry = Find(name);
        // The built-in table wins: an extra option with the same name is never reached, and
        // UsageText leaves it out as well.
        const CommandLineOption* other = entry ? nullptr : FindExtra(name, extra);
        if (!entry && !other)
            return fail("unknown option --" + std::string(name) + "; see --help");
        const std::string option = "--" + std::string(name);
        const char* valueName = entry ? entry->valueName : other->valueName;

        std::string_view value;
        if (!valueName) {
            if (eq != std::string_view::npos)
                return fail("option " + option + " takes no value");
        } else if (eq != std::string_view::npos) {
            // The '=' form takes the rest as it stands, so "--scene=--x" can pass a value that
            // starts with dashes. The separate form below treats such a word as the next option,
            // yet still accepts "--frames -1", which has a single dash.
            value = arg.substr(eq + 1);
        } else if (i + 1 < argc && argv[i + 1] && std::string_view(argv[i + 1]).substr(0, 2) != "--") {
            value = argv[++i];
        } else {
            return fail("option " + option + " needs a value (" + valueName + ")");
        }
        // Catches "--scene=" and an empty separate argument, so apply functions of options with a
        // value do not see empty text.
        if (valueName && value.empty())
            return fail("option " + option + " needs a value (" + valueName + ")");

        std::string error = entry ? entry->apply(result.options, value) : other->apply(value);
        if (!error.empty())
            return fail("option " + option + ": " + error);
    }
    result.ok = true;
    return result;
}

std::string UsageText(const std::vector<CommandLineOption>& extra)
{
    std::string text = "Usage: hollowhouse [options]\n\nOptions:\n";
    std::vector<std::pair<std::string, std::string>> rows; // head, description
    auto add = [&rows](std::string_view name, const char* valueName, std::string_view description) {
        rows.emplace_back("  --" + std::string(name) + (valueName ? std::string(" ") + valueName : ""), std::string(description));
    };
    for (const OptionSpec& o : Options())
        if (!ListedAfterExtras(o))
            add(o.name, o.valueName, o.description);
    for (const CommandLineOption& o : extra)
        if (!Find(o.name))
            add(o.name, o.valueName, o.description);
    for (const OptionSpec& o : Options())
        if (ListedAfterExtras(o))
            add(o.name, o.valueName, o.description);
    // The widest head sets the column. With built-in options alone that is "  --fixed-dt SECONDS"
    // at 20 characters, so "  --help" at 8 gets 20 + 2 - 8 = 14 spaces. No head exceeds the width,
    // so the subtraction leaves at least 2.
    size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    for (const auto& [head, description] : rows)
        text += head + std::string(width + 2 - head.size(), ' ') + description + "\n";
    text += "\nValues go after a space or an '=': --frames 100, --frames=100.\n"
            "Exit codes: 0 success, 1 failure, 2 bad command line.\n";
    return text;
}

} // namespace Platform
