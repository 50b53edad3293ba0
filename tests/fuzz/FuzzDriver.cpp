// A plain driver for the fuzz targets where libFuzzer is not linked (the sanitizer build made
// with GCC): runs every seed file once, then mutated copies of them until the time is up. The
// mutations are the shapes that broke loaders before: flipped and replaced bytes, cut and
// repeated ranges, deep nesting and numbers out of range spliced in. A crash is left to the
// sanitizers (they abort the process and ctest sees it).
//     fuzz_scene [-max_total_time=SECONDS] [-seed=N] CORPUS_DIR_OR_FILE...
#include "FuzzSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ReadSeeds(const std::vector<std::string>& paths)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const std::string& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            for (const auto& e : fs::recursive_directory_iterator(p, ec))
                if (e.is_regular_file())
                    files.push_back(e.path());
        } else if (fs::is_regular_file(p, ec)) {
            files.push_back(p);
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> seeds;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        seeds.push_back(s.str());
    }
    return seeds;
}

std::string Mutate(std::string s, std::mt19937_64& rng)
{
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : static_cast<size_t>(rng() % n); };
    static const char* const splices[] = {"1e400", "-1e400", "[[[[[[[[[[[[[[[[", "{\"a\":{\"b\":{\"c\":", "null", "\"\\u0000\"",
                                          "\xff\xfe", "18446744073709551616", "-2147483649", "{\"ref\":\"x\"}", "[]", "{}",
                                          "1e38", "-0", "\"..\\/..\\/etc\"", "3.4e39"};
    const int rounds = 1 + static_cast<int>(rng() % 4);
    for (int r = 0; r < rounds; ++r) {
        const size_t at = pick(s.size() + 1);
        switch (rng() % 7) {
        case 0: if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << (rng() % 8)); break;
        case 1: if (!s.empty()) s[pick(s.size())] = static_cast<char>(rng() & 0xff); break;
        case 2: s.erase(at, pick(64)); break;
        case 3: { const size_t from = pick(s.size()); s.insert(at, s.substr(from, pick(128))); break; }
        case 4: s.insert(at, splices[pick(std::size(splices))]); break;
        case 5: s.resize(pick(s.size() + 1)); break;
        default: {
            // Replace a number with one from the splices.
            const size_t d = s.find_first_of("0123456789", at);
            if (d != std::string::npos) s.replace(d, 1, splices[pick(2)]);
            break;
        }
        }
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 5.0;
    uint64_t seed = 1;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("-max_total_time=", 0) == 0)
            seconds = std::atof(a.c_str() + 16);
        else if (a.rfind("-seed=", 0) == 0)
            seed = std::strtoull(a.c_str() + 6, nullptr, 10);
        else if (!a.empty() && a[0] == '-')
            continue; // libFuzzer's other flags mean nothing here
        else
            paths.push_back(a);
    }
    const std::vector<std::string> seeds = ReadSeeds(paths);
    if (seeds.empty()) {
        std::fprintf(stderr, "%s: no seed files in the given folders\n", argv[0]);
        return 2;
    }
    auto run = [](const std::string& s) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& s : seeds)
        run(s);
    std::mt19937_64 rng(seed);
    long runs = static_cast<long>(seeds.size());
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
        run(Mutate(seeds[static_cast<size_t>(rng() % seeds.size())], rng));
        ++runs;
    }
    std::printf("%s: %ld inputs (%zu seeds) in %.1f s, no crash\n", argv[0], runs, seeds.size(),
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
