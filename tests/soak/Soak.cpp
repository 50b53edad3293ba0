// The soak: random play of the house under the sanitizers. Writes a replay of random input
// (movement, look, every button of the input map, pause, weapon keys, wheel, touches, gamepad
// axes, taps on the game's and the menu's buttons), plays it through the built game with the
// ghosts on, and checks the trace it leaves: the run ends cleanly (a sanitizer report ends it
// with an error), the player and the ghosts stay inside the house and finite, and memory stops
// growing.
//     hh_soak --game PATH [--frames N] [--seed N] [--content DIR] [--keep DIR]
#include "platform/resources/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// The house with a margin, in metres (content/levels/house.json: x 0..16, z -5..12, two floors).
constexpr float kMinX = -3.f, kMaxX = 19.f, kMinY = -2.f, kMaxY = 8.f, kMinZ = -8.f, kMaxZ = 15.f;
// Resident memory may rise this much from the end of the first third of the run to its end.
constexpr long kMemoryGrowthKb = 96 * 1024;
constexpr int kTraceEvery = 60;
// The close control of the advertisement stand-in, made at run time (not in any content file).
constexpr const char* kAdClose = "TestAdCloseButton";

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Json ReadDocument(const fs::path& p)
{
    Platform::JsonResult r = Platform::ReadJson(ReadFile(p), p.string(), true);
    return r.ok ? r.json : Json();
}

// Names of the objects holding a Button in a scene or template document.
void CollectButtons(const Json& j, std::vector<std::string>& out, int depth = 0)
{
    if (depth > Platform::kMaxJsonDepth)
        return;
    if (j.is_object()) {
        if (auto c = j.find("components"); c != j.end() && c->is_array() && j.contains("name") && j["name"].is_string())
            for (const Json& comp : *c)
                if (comp.is_object() && comp.value("type", std::string()) == "Button")
                    out.push_back(j["name"].get<std::string>());
        for (const auto& [k, v] : j.items())
            CollectButtons(v, out, depth + 1);
    } else if (j.is_array()) {
        for (const Json& v : j)
            CollectButtons(v, out, depth + 1);
    }
}

// Buttons that would end the run or leave the game (quit, links out of it) are not tapped.
bool Tappable(const std::string& name)
{
    for (const char* no : {"Quit", "MoreGames", "Channel", "FirstGame", "SecondGame", "RateSubmit", "Share", "StoreBuy", "Open"})
        if (name.find(no) != std::string::npos)
            return false;
    return true;
}

struct Plan {
    std::vector<std::string> buttons, taps;
};

Plan ReadPlan(const fs::path& content)
{
    Plan p;
    const Json map = ReadDocument(content / "input.json");
    if (map.contains("buttons") && map["buttons"].is_object())
        for (const auto& [name, v] : map["buttons"].items())
            if (name != "Pause")
                p.buttons.push_back(name);
    std::vector<std::string> taps;
    for (const char* scene : {"scenes/InGame.json", "scenes/MainMenu.json"})
        CollectButtons(ReadDocument(content / scene), taps);
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(content / "templates", ec))
        if (e.path().extension() == ".json")
            CollectButtons(ReadDocument(e.path()), taps);
    std::sort(taps.begin(), taps.end());
    taps.erase(std::unique(taps.begin(), taps.end()), taps.end());
    for (const std::string& t : taps)
        if (Tappable(t))
            p.taps.push_back(t);
    // Controls the shell makes at run time (in no content file): consent, store, rating,
    // cross-promotion and advertisement panels, each closed or answered.
    for (const char* made : {kAdClose, "ConsentAcceptButton", "ConsentDeclineButton", "CrossPromotionCloseButton",
                             "RateLaterButton", "RewardVideoNotAvailableOkButton", "StoreCancelButton"})
        p.taps.push_back(made);
    return p;
}

double Round(double v) { return std::round(v * 1000.0) / 1000.0; }

Json MakeReplay(const Plan& plan, int frames, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    std::vector<std::pair<double, Json>> events;
    std::vector<bool> held(plan.buttons.size(), false);
    const double end = frames * 0.02 - 0.1;
    // The first start asks for consent before anything else; answer it at once.
    events.push_back({0.1, {{"ui", uniform(0, 1) < 0.5 ? "ConsentAcceptButton" : "ConsentDeclineButton"}}});
    for (double t = 0.2; t < end; t += uniform(0.04, 0.4)) {
        const double r = uniform(0, 1);
        const double at = Round(t);
        if (r < 0.2) {
            const bool still = uniform(0, 1) < 0.15;
            events.push_back({at, {{"axis", "UJC_1"}, {"x", still ? 0.0 : Round(uniform(-1, 1))}, {"y", still ? 0.0 : Round(uniform(-1, 1))}}});
        } else if (r < 0.4) {
            events.push_back({at, {{"look", {{"x", Round(uniform(-40, 40))}, {"y", Round(uniform(-20, 20))}}}}});
        } else if (r < 0.62 && !plan.buttons.empty()) {
            const size_t b = pick(plan.buttons.size());
            held[b] = !held[b];
            events.push_back({at, {{"button", plan.buttons[b]}, {"down", static_cast<bool>(held[b])}}});
        } else if (r < 0.67) {
            static const char* const keys[] = {"Escape", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Tab", "F3"};
            const char* key = keys[pick(std::size(keys))];
            auto press = [&](double when) {
                events.push_back({Round(when), {{"key", key}, {"down", true}}});
                events.push_back({Round(when + 0.05), {{"key", key}, {"down", false}}});
            };
            press(at);
            // A pause is a visit: Escape again a little later, so most of the run is played.
            if (std::string(key) == "Escape") {
                events.push_back({Round(at + 0.3), {{"ui", kAdClose}}});
                press(at + uniform(0.5, 3.0));
            }
        } else if (r < 0.71) {
            events.push_back({at, {{"wheel", uniform(0, 1) < 0.5 ? -1 : 1}}});
        } else if (r < 0.81 && !plan.taps.empty()) {
            const std::string& tap = plan.taps[pick(plan.taps.size())];
            events.push_back({at, {{"ui", tap}}});
            // Panels opened by a tap are closed again a little later, as a player would; a
            // pause first shows an interstitial stand-in, closed before resuming.
            const double later = Round(at + uniform(0.5, 3.0));
            if (tap.find("Pause") != std::string::npos) {
                events.push_back({Round(at + 0.3), {{"ui", kAdClose}}});
                events.push_back({later, {{"ui", "ResumeButton"}}});
            }
            else if (tap == "MapButton")
                events.push_back({later, {{"ui", "MapCloseButton"}}});
            else if (tap == "HelpButton")
                events.push_back({later, {{"ui", "HelpCloseButton"}}});
        } else if (r < 0.93) {
            // A finger put down, dragged and lifted over a few frames.
            double x = Round(uniform(0.02, 0.98)), y = Round(uniform(0.02, 0.98));
            events.push_back({at, {{"touch", {{"finger", 1}, {"phase", "began"}, {"x", x}, {"y", y}}}}});
            for (int i = 1; i <= 3; ++i) {
                x = Round(std::clamp(x + uniform(-0.05, 0.05), 0.0, 1.0));
                y = Round(std::clamp(y + uniform(-0.05, 0.05), 0.0, 1.0));
                events.push_back({Round(at + 0.02 * i), {{"touch", {{"finger", 1}, {"phase", "moved"}, {"x", x}, {"y", y}}}}});
            }
            events.push_back({Round(at + 0.08), {{"touch", {{"finger", 1}, {"phase", "ended"}, {"x", x}, {"y", y}}}}});
        } else {
            static const char* const axes[] = {"LeftStickX", "LeftStickY", "RightStickX", "RightStickY", "LeftTrigger", "RightTrigger"};
            events.push_back({at, {{"gamepad", axes[pick(std::size(axes))]}, {"value", Round(uniform(-1, 1))}}});
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Json list = Json::array();
    for (auto& [t, e] : events) {
        e["t"] = t;
        list.push_back(std::move(e));
    }
    return {{"version", 1}, {"fixed_dt", 0.02}, {"seed", seed}, {"events", std::move(list)}};
}

bool Finite3(const Json& v)
{
    if (!v.is_array() || v.size() != 3)
        return false;
    for (const Json& c : v)
        if (!c.is_number() || !std::isfinite(c.get<double>()))
            return false;
    return true;
}

bool Inside(const Json& v)
{
    const float x = v[0].get<float>(), y = v[1].get<float>(), z = v[2].get<float>();
    return x >= kMinX && x <= kMaxX && y >= kMinY && y <= kMaxY && z >= kMinZ && z <= kMaxZ;
}

} // namespace

int main(int argc, char** argv)
{
    std::string game;
    int frames = 3000;
    uint64_t seed = 1;
    fs::path content = HH_SOURCE_DIR "/content";
    fs::path keep;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--game") game = v;
        else if (a == "--frames") frames = std::max(100, std::atoi(v.c_str()));
        else if (a == "--seed") seed = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--content") content = v;
        else if (a == "--keep") keep = v;
    }
    if (game.empty()) {
        std::fprintf(stderr, "usage: hh_soak --game PATH [--frames N] [--seed N] [--content DIR] [--keep DIR]\n");
        return 2;
    }
    char tmpl[] = "/tmp/hh-soak-XXXXXX";
    const fs::path dir = keep.empty() ? fs::path(mkdtemp(tmpl)) : keep;
    fs::create_directories(dir);
    const Plan plan = ReadPlan(content);
    std::ofstream(dir / "soak.replay.json") << MakeReplay(plan, frames, seed).dump(1) << '\n';

    // Small quarantine so resident memory follows what the game holds, not freed blocks.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=quarantine_size_mb=16:abort_on_error=0 " + game +
        " --headless --scene InGame --skip-intro --log-level error --frames " + std::to_string(frames) +
        " --config-dir " + (dir / "cfg").string() + " --replay " + (dir / "soak.replay.json").string() +
        " --trace " + (dir / "trace.jsonl").string() + " --trace-every " + std::to_string(kTraceEvery) +
        " --report " + (dir / "report.json").string() + " > " + (dir / "game.log").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::vector<std::string> faults;
    if (code != 0)
        faults.push_back("the game ended with code " + std::to_string(code) + " (a sanitizer report or a crash; see game.log)");
    std::ifstream trace(dir / "trace.jsonl");
    std::vector<long> memory;
    int lines = 0, inGame = 0;
    for (std::string text; std::getline(trace, text);) {
        ++lines;
        const Platform::JsonResult r = Platform::ReadJson(text, "trace line");
        if (!r.ok) {
            faults.push_back(r.error);
            continue;
        }
        const Json& j = r.json;
        const std::string at = "frame " + (j.contains("frames") ? j["frames"].dump() : "?");
        if (j.contains("memory_kb") && j["memory_kb"].is_number())
            memory.push_back(j["memory_kb"].get<long>());
        if (j.value("scene", std::string()) != "InGame" || !j.contains("game"))
            continue;
        ++inGame;
        const Json& g = j["game"];
        if (g.contains("position")) {
            if (!Finite3(g["position"]))
                faults.push_back(at + ": the player's position is not finite: " + g["position"].dump());
            else if (!Inside(g["position"]))
                faults.push_back(at + ": the player is outside the house at " + g["position"].dump());
        }
        if (g.contains("health") && !(g["health"].is_number() && std::isfinite(g["health"].get<double>())))
            faults.push_back(at + ": health is not a finite number: " + g["health"].dump());
        if (g.contains("ghosts") && g["ghosts"].is_array())
            for (const Json& ghost : g["ghosts"]) {
                if (!Finite3(ghost))
                    faults.push_back(at + ": a ghost's position is not finite: " + ghost.dump());
                else if (!Inside(ghost))
                    faults.push_back(at + ": a ghost is outside the house at " + ghost.dump());
            }
    }
    if (lines < frames / kTraceEvery)
        faults.push_back("the trace holds " + std::to_string(lines) + " lines of the " + std::to_string(frames / kTraceEvery) + " expected");
    if (memory.size() >= 6) {
        const long third = memory[memory.size() / 3];
        const long last = *std::max_element(memory.end() - static_cast<long>(memory.size() / 6), memory.end());
        if (last - third > kMemoryGrowthKb)
            faults.push_back("resident memory kept growing: " + std::to_string(third / 1024) + " MiB at a third of the run, " +
                             std::to_string(last / 1024) + " MiB at its end");
    }
    std::printf("soak: %d frames, seed %llu, %zu buttons and %zu tap targets; %d trace lines, %d in the house; memory %s MiB\n",
        frames, static_cast<unsigned long long>(seed), plan.buttons.size(), plan.taps.size(), lines, inGame,
        memory.empty() ? "?" : (std::to_string(memory.front() / 1024) + " -> " + std::to_string(memory.back() / 1024)).c_str());
    for (size_t i = 0; i < faults.size() && i < 20; ++i)
        std::printf("  FAULT %s\n", faults[i].c_str());
    if (!faults.empty()) {
        std::printf("soak: %zu faults; files kept in %s\n", faults.size(), dir.string().c_str());
        return 1;
    }
    if (keep.empty())
        fs::remove_all(dir);
    return 0;
}
