// hh_meshgen: builds every model description content/models/<Name>.json into the model file
// content/models/<Name>.mesh the game loads (docs/mesh-format.md). Run it and commit both.
//
//     hh_meshgen [--check] [folder]        default folder: <source tree>/content/models
//
// --check writes nothing: it builds each description in memory and compares it with the committed
// file (names, triangles exactly; vertex data within 1e-4), exiting 1 when one is missing, stale
// or damaged. The test suite runs it so a description is never committed without its model.
#include "MeshGen.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// False means the file could not be opened; an existing empty file gives true with `out` empty, so
// the caller can tell missing from damaged.
bool ReadFile(const fs::path& p, std::vector<unsigned char>& out)
{
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bool check = false;
    fs::path folder = fs::path(HH_SOURCE_DIR) / "content" / "models";
    // Arguments are read left to right: --help ends the run at once, and whatever is not an option
    // becomes the folder, the last one winning.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check")
            check = true;
        else if (a == "--help") {
            std::puts("usage: hh_meshgen [--check] [folder]");
            return 0;
        } else
            folder = a;
    }
    std::vector<fs::path> sources;
    std::error_code ec;
    // Subfolders are not searched. Because `ec` is passed, a folder that cannot be opened sets it
    // and the loop runs zero times instead of throwing.
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            sources.push_back(e.path());
    // Finding nothing counts as failure, so --check on a mistyped folder cannot pass by comparing
    // nothing.
    if (ec || sources.empty()) {
        std::fprintf(stderr, "hh_meshgen: no model descriptions (*.json) in %s\n", folder.string().c_str());
        return 1;
    }
    // Directory order is unspecified; sorting keeps the messages in the same order on every run.
    std::sort(sources.begin(), sources.end());
    int failures = 0;
    for (const fs::path& src : sources) {
        std::ifstream in(src);
        std::stringstream text;
        text << in.rdbuf();
        // The last two arguments turn exceptions off and allow comments in the JSON. A syntax
        // error, or the empty text of an unreadable file, gives a discarded value.
        const nlohmann::json d = nlohmann::json::parse(text.str(), nullptr, false, true);
        if (d.is_discarded()) {
            std::fprintf(stderr, "%s: not valid JSON\n", src.string().c_str());
            ++failures;
            continue;
        }
        const MeshGen::Result built = MeshGen::Build(d);
        if (!built.ok) {
            std::fprintf(stderr, "%s: %s\n", src.string().c_str(), built.error.c_str());
            ++failures;
            continue;
        }
        const fs::path out = fs::path(src).replace_extension(".mesh");
        const std::vector<unsigned char> bytes = Platform::MeshFile::Write(built.parts);
        std::vector<unsigned char> old;
        const bool had = ReadFile(out, old);
        if (check) {
            // A missing file is dressed as a failed parse, so missing, damaged and stale files
            // share the report below.
            const Platform::MeshFileResult parsed = had ? Platform::MeshFile::Parse(old.data(), old.size(), out.string())
                                                        : Platform::MeshFileResult{false, {}, out.string() + ": missing"};
            std::string why = parsed.error;
            // `why` already holds the parse error; SameModel runs only when parsing succeeded and
            // then says what differs.
            if (!parsed.ok || !MeshGen::SameModel(built.parts, parsed.parts, 1e-4f, why)) {
                std::fprintf(stderr, "%s does not match %s (%s): run hh_meshgen and commit it\n", out.string().c_str(),
                             src.filename().string().c_str(), why.c_str());
                ++failures;
            }
            continue;
        }
        // An identical file is left alone and keeps its timestamp. The test is on exact bytes, so
        // a file that --check accepts within tolerance may still be rewritten here.
        if (had && old == bytes)
            continue;
        std::ofstream o(out, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!o) {
            std::fprintf(stderr, "%s: cannot write\n", out.string().c_str());
            ++failures;
            continue;
        }
        size_t vertices = 0;
        for (const auto& p : built.parts)
            vertices += static_cast<size_t>(p.mesh->vertexCount());
        std::printf("%s: %zu parts, %zu vertices, %zu bytes\n", out.string().c_str(), built.parts.size(), vertices, bytes.size());
    }
    // A bad description is counted and skipped, so one run reports them all and still builds the
    // rest.
    return failures == 0 ? 0 : 1;
}
