// hh_scenegen: builds the scenes (and templates) the game loads from their compact sources,
// content/scenes/src/*.json, with the shared parts of content/scenes/src/parts/ (the format:
// docs/scene-sources.md). Each source writes content/scenes/<its name>.json, or the content path
// its "$output" names. Deterministic: the same sources always give byte-identical files.
//
//     hh_scenegen            write every generated file (commit them with their sources)
//     hh_scenegen --check    write nothing; fail naming each generated file that differs
//     hh_scenegen [--check] --content DIR    another content folder (default: the source tree's)
#include "SceneGen.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using SceneGen::Json;

std::string ReadText(const fs::path& path, bool& ok)
{
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Json ReadJson(const fs::path& path, const std::string& shown)
{
    bool ok = false;
    const std::string text = ReadText(path, ok);
    if (!ok)
        throw SceneGen::Error(shown + ": cannot be read");
    try {
        return Json::parse(text); // plain JSON, as every content file (notes go in "$doc")
    } catch (const Json::parse_error& e) {
        throw SceneGen::Error(shown + ": " + e.what());
    }
}

// A content path as a source may name it: relative, inside the content folder.
bool SafeRelative(const std::string& p)
{
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos)
        return false;
    for (const auto& part : fs::path(p))
        if (part == "..")
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bool check = false;
    fs::path content = fs::path(HH_SOURCE_DIR) / "content";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else {
            std::fprintf(stderr, "usage: hh_scenegen [--check] [--content DIR]\n");
            return 2;
        }
    }
    const fs::path srcDir = content / "scenes" / "src";
    const fs::path partsDir = srcDir / "parts";
    std::vector<fs::path> sources;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(srcDir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            sources.push_back(e.path());
    if (ec || sources.empty()) {
        std::fprintf(stderr, "hh_scenegen: no sources in %s\n", srcDir.string().c_str());
        return 1;
    }
    std::sort(sources.begin(), sources.end());

    // Parts are named by their path under parts/ without ".json" ("Menu/SliderRow").
    const SceneGen::PartLoader loader = [&](const std::string& name) -> std::optional<Json> {
        if (!SafeRelative(name))
            throw SceneGen::Error("part name '" + name + "' leaves the parts folder");
        const fs::path file = partsDir / (name + ".json");
        if (!fs::is_regular_file(file))
            return std::nullopt;
        return ReadJson(file, "scenes/src/parts/" + name + ".json");
    };

    int stale = 0, failed = 0;
    std::vector<std::string> outputs;
    for (const fs::path& src : sources) {
        const std::string shown = "scenes/src/" + src.filename().string();
        try {
            const Json source = ReadJson(src, shown);
            std::string output = "scenes/" + src.filename().string();
            if (source.is_object() && source.contains("$output")) {
                if (!source["$output"].is_string() || !SafeRelative(source["$output"].get<std::string>()))
                    throw SceneGen::Error(shown + ": \"$output\" is a content path inside the content folder");
                output = source["$output"].get<std::string>();
            }
            outputs.push_back(output);
            const std::string text = SceneGen::Write(SceneGen::Expand(source, loader, shown));
            const fs::path target = content / output;
            bool ok = false;
            const bool same = ReadText(target, ok) == text && ok;
            if (check) {
                if (!same) {
                    std::fprintf(stderr,
                                 "hh_scenegen: %s is not what %s builds: change the source (docs/scene-sources.md), "
                                 "run hh_scenegen and commit both\n",
                                 output.c_str(), shown.c_str());
                    ++stale;
                }
                continue;
            }
            if (same)
                continue;
            std::ofstream out(target, std::ios::binary);
            out << text;
            if (!out)
                throw SceneGen::Error("cannot write " + output);
            std::printf("hh_scenegen: wrote %s\n", output.c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "hh_scenegen: %s\n", e.what());
            ++failed;
        }
    }
    // A scene written by hand beside the generated ones would escape the check.
    for (const auto& e : fs::directory_iterator(content / "scenes", ec))
        if (e.is_regular_file() && e.path().extension() == ".json") {
            const std::string scene = "scenes/" + e.path().filename().string();
            if (std::find(outputs.begin(), outputs.end(), scene) == outputs.end()) {
                std::fprintf(stderr, "hh_scenegen: %s has no source in scenes/src (docs/scene-sources.md)\n", scene.c_str());
                ++stale;
            }
        }
    return failed || stale ? 1 : 0;
}
