/*
 * Feeds made-up command lines to the option parser and checks either the options it fills in or
 * the error text it gives back. The helper puts a program name in front of the arguments, and the
 * tables then pair each line with a check on the result or with a piece of the expected message.
 * The later tests cover the usage text and options that the caller adds to the engine's own. Those
 * extra options write straight into locals of the test, so that test reads both the returned
 * result and its own variables.
 */
#include "platform/app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Platform;

namespace {

// Takes the arguments by value, so adding the program name leaves the caller's table untouched.
// The array has no null pointer after its last entry, unlike the argv of main, so the parser has
// to go by the count.
CommandLineResult Parse(std::vector<const char*> args)
{
    // The parser has to skip the first entry: a bare word anywhere else, such as InGame in the bad
    // lines, is refused as an unexpected argument.
    args.insert(args.begin(), "hollowhouse");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

// A failed parse ends the test at once, because the options are only worth reading when ok is set.
TEST(CommandLine, NoArgumentsGiveTheDefaults)
{
    const auto r = Parse({});
    ASSERT_TRUE(r.ok) << r.error;
    const LaunchOptions& o = r.options;
    EXPECT_EQ(o.mode, RunMode::Windowed);
    EXPECT_TRUE(o.scene.empty());
    EXPECT_EQ(o.frames, -1);
    // Zero lies outside the range the option accepts (more than 0, at most 1), so it can only mean
    // that no fixed step was given.
    EXPECT_EQ(o.fixedDt, 0.0f);
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.logLevel, "message");
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_TRUE(o.vsync);
    EXPECT_FALSE(o.help || o.version || o.fullscreen || o.debug);
}

// Each line must parse without an error and then satisfy its own check. Values may follow a space
// or an equals sign, and the last mention wins: --headless --windowed ends as Windowed, and
// --frames 5 --frames 7 gives 7.
TEST(CommandLine, GoodLinesSetTheirOptions)
{
    // Several rows sit on an edge. --scene=Main Menu=2 is split at the first equals sign only, so
    // the scene keeps the second one. The seed 18446744073709551615 is the largest 64-bit value,
    // and one more is refused in the bad lines. 16384X1 covers both ends of the size range and the
    // capital X as separator. The -1 after --frames is taken as a value although it starts with a
    // dash.
    const struct {
        std::vector<const char*> args;
        std::function<bool(const LaunchOptions&)> check;
    } cases[] = {
        {{"--mode", "headless"}, [](auto& o) { return o.mode == RunMode::Headless; }},
        {{"--headless"}, [](auto& o) { return o.mode == RunMode::Headless; }},
        {{"--offscreen", "--frames", "3"}, [](auto& o) { return o.mode == RunMode::Offscreen && o.frames == 3; }},
        {{"--headless", "--windowed"}, [](auto& o) { return o.mode == RunMode::Windowed; }},
        {{"--mode=offscreen"}, [](auto& o) { return o.mode == RunMode::Offscreen; }},
        {{"--scene", "InGame"}, [](auto& o) { return o.scene == "InGame"; }},
        {{"--scene=Main Menu=2"}, [](auto& o) { return o.scene == "Main Menu=2"; }},
        {{"--frames", "0"}, [](auto& o) { return o.frames == 0; }},
        {{"--frames=600"}, [](auto& o) { return o.frames == 600; }},
        {{"--frames", "-1"}, [](auto& o) { return o.frames == -1; }},
        {{"--fixed-dt", "0.02"}, [](auto& o) { return o.fixedDt == 0.02f; }},
        {{"--fixed-dt=1"}, [](auto& o) { return o.fixedDt == 1.0f; }},
        {{"--fixed-dt", "5e-3"}, [](auto& o) { return o.fixedDt == 0.005f; }},
        {{"--seed", "0"}, [](auto& o) { return o.seed == 0u; }},
        {{"--seed=18446744073709551615"}, [](auto& o) { return o.seed == 18446744073709551615u; }},
        {{"--config-dir", "/tmp/cfg", "--data-dir=/srv/content"},
            [](auto& o) { return o.configDir == "/tmp/cfg" && o.dataDir == "/srv/content"; }},
        {{"--report", "out.json", "--screenshot", "a.png", "--record", "r.rpl", "--replay", "p.rpl"},
            [](auto& o) { return o.reportFile == "out.json" && o.screenshot == "a.png" && o.record == "r.rpl" && o.replay == "p.rpl"; }},
        {{"--log-level", "off"}, [](auto& o) { return o.logLevel == "off"; }},
        {{"--resolution", "1920x1080"}, [](auto& o) { return o.width == 1920 && o.height == 1080; }},
        {{"--resolution=16384X1"}, [](auto& o) { return o.width == 16384 && o.height == 1; }},
        {{"--vsync", "off"}, [](auto& o) { return !o.vsync; }},
        {{"--fullscreen", "--debug"}, [](auto& o) { return o.fullscreen && o.debug; }},
        {{"--version"}, [](auto& o) { return o.version && !o.help; }},
        {{"--help"}, [](auto& o) { return o.help; }},
        {{"-h"}, [](auto& o) { return o.help; }},
        {{"--frames", "5", "--frames", "7"}, [](auto& o) { return o.frames == 7; }},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const char* a : c.args)
            line += std::string(a) + " ";
        // All rows share the same assertions, so the joined line is what tells a failing row apart
        // in the output.
        SCOPED_TRACE(line);
        const auto r = Parse(c.args);
        // Leaves the whole test on the first refused line, so the rows after it are not run.
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.error.empty());
        EXPECT_TRUE(c.check(r.options));
    }
}

// Each line must be refused with a message that holds the given fragment. One bad option is
// enough: the valid --mode headless before --frames x does not save the line.
TEST(CommandLine, BadLinesNameTheOption)
{
    // The fragments separate text that is no number from numbers out of range: 'ten' and the too
    // large 99999999999 are "not a whole number", while -2 parses and then fails the lower limit.
    // In --scene --frames 3 the next option is not swallowed as the scene name. The leading space
    // and the hexadecimal 0x1p-6 would both pass strtof, and the latter is 0.015625 and within
    // range, so the parser must refuse the notation itself.
    const struct {
        std::vector<const char*> args;
        const char* fragment;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--bogus=1"}, "unknown option --bogus"},
        {{"-x"}, "unexpected argument '-x'"},
        {{"InGame"}, "unexpected argument 'InGame'"},
        {{"--"}, "unexpected argument '--'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames="}, "--frames needs a value"},
        {{"--scene", "--frames", "3"}, "--scene needs a value"},
        {{"--frames", "ten"}, "--frames: 'ten' is not a whole number"},
        {{"--frames", "12abc"}, "--frames: '12abc' is not a whole number"},
        {{"--frames", "99999999999"}, "--frames: '99999999999' is not a whole number"},
        {{"--frames", "-2"}, "--frames: must be 0 or more"},
        {{"--fixed-dt", "0"}, "--fixed-dt: must be more than 0"},
        {{"--fixed-dt", "-0.02"}, "--fixed-dt: must be more than 0"},
        {{"--fixed-dt", "1.5"}, "--fixed-dt: must be more than 0 and at most 1"},
        {{"--fixed-dt", "inf"}, "--fixed-dt"},
        {{"--fixed-dt", "nan"}, "--fixed-dt"},
        {{"--fixed-dt", "fast"}, "--fixed-dt: 'fast' is not a number"},
        {{"--fixed-dt", " 0.02"}, "--fixed-dt: ' 0.02' is not a number"},
        {{"--fixed-dt", "0.02s"}, "--fixed-dt: '0.02s' is not a number"},
        {{"--fixed-dt", "0x1p-6"}, "--fixed-dt: '0x1p-6' is not a number"},
        {{"--seed", "-1"}, "--seed: '-1' is not a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--resolution", "1280"}, "--resolution: '1280' is not WIDTHxHEIGHT"},
        {{"--resolution", "0x720"}, "--resolution"},
        {{"--resolution", "1280x16385"}, "--resolution"},
        {{"--resolution", "1280x"}, "--resolution"},
        {{"--resolution", "-1x5"}, "--resolution"},
        {{"--log-level", "verbose"}, "--log-level: 'verbose' is not one of"},
        {{"--mode", "fullscreen"}, "--mode: 'fullscreen' is not one of"},
        {{"--vsync", "yes"}, "--vsync: 'yes' is not on or off"},
        {{"--fullscreen=1"}, "--fullscreen takes no value"},
        {{"--mode", "headless", "--frames", "x"}, "--frames"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const char* a : c.args)
            line += std::string(a) + " ";
        SCOPED_TRACE(line);
        const auto r = Parse(c.args);
        EXPECT_FALSE(r.ok);
        // Only a part of the message is compared, so the wording around it may change as long as
        // the option is still named.
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
    // Scripts see this number as the exit status, so a change to it should be deliberate.
    EXPECT_EQ(ExitCodes::BadUsage, 2);
}

// The names are listed by hand, so a new engine option is covered here only once it is added to
// the list.
TEST(CommandLine, UsageListsEveryOption)
{
    const std::string usage = UsageText();
    for (const char* name : {"--mode", "--scene", "--frames", "--fixed-dt", "--seed", "--config-dir",
             "--data-dir", "--report", "--log-level", "--version", "--help", "--screenshot", "--record",
             "--replay", "--resolution", "--fullscreen", "--vsync", "--debug"}) {
        // The space after the name stops a longer option with the same beginning from counting as
        // a match.
        EXPECT_NE(usage.find(std::string(name) + " "), std::string::npos) << name;
    }
}

// The caller's own options: parsed with the engine's, refused the same way, listed before
// --version and --help; an engine option keeps its meaning.
TEST(CommandLine, CallerOptionsAreParsedAndListedWithTheEngines)
{
    // The options below keep the address of this flag and a reference to the string, so both must
    // outlive the list and every parse that uses it.
    bool calm = false;
    std::string level;
    // A value handler returns an empty string to accept and a message to refuse. The one for level
    // stores the value only when it accepts it, so "bad" leaves the earlier value in place. The
    // third entry reuses an engine name on purpose.
    const std::vector<CommandLineOption> extra = {
        FlagOption("calm", "a flag of the caller", &calm),
        {"level", "N", "a value of the caller",
            [&level](std::string_view v) { return v == "bad" ? std::string("'bad' is refused") : (level = v, std::string()); }},
        FlagOption("frames", "tries to take over an engine option", &calm),
    };
    auto parse = [&extra](std::vector<const char*> args) {
        args.insert(args.begin(), "hollowhouse");
        return ParseCommandLine(static_cast<int>(args.size()), args.data(), extra);
    };
    auto r = parse({"--calm", "--level=3", "--frames", "4"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(calm);
    EXPECT_EQ(level, "3");
    // Had the caller's flag of the same name won, --frames would take no value and the 4 would be
    // refused as a stray argument.
    EXPECT_EQ(r.options.frames, 4);

    // The handler returns only "'bad' is refused"; the parser puts the option's name in front.
    EXPECT_EQ(parse({"--level", "bad"}).error, "option --level: 'bad' is refused");
    EXPECT_EQ(parse({"--calm=1"}).error, "option --calm takes no value");
    EXPECT_EQ(parse({"--level"}).error, "option --level needs a value (N)");
    EXPECT_FALSE(Parse({"--calm"}).ok) << "unknown without its owner";

    const std::string usage = UsageText(extra);
    EXPECT_LT(usage.find("--debug "), usage.find("--calm "));
    EXPECT_LT(usage.find("--level N "), usage.find("--version "));
    // An extra option whose name is taken is left out of the listing altogether.
    EXPECT_EQ(usage.find("tries to take over"), std::string::npos);
}

} // namespace
