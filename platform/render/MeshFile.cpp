/*
 * Turns a binary model file into named meshes and back, and hands out single parts from a
 * process-wide cache. Parse walks the bytes once through a Reader and checks the counts before
 * sizing arrays from them; the first problem ends it with a message and no parts. Write emits the
 * fields in the order Parse reads them, so a layout change has to touch both and calls for a new
 * kVersion. LoadPart parses a path on first request and keeps the result, good or bad, under one
 * lock until ClearCache.
 */
#include "platform/render/MeshFile.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace Platform {

namespace {

// Reads little-endian fields from a byte range; any read past the end sets `failed` and yields 0.
struct Reader {
    // Borrowed: the buffer must outlive the Reader. p and left move together, so left is the
    // number of bytes from p to the end.
    const unsigned char* p;
    size_t left;
    bool failed = false;

    bool Need(size_t n)
    {
        // A failure sticks: once one read runs short, later ones yield 0 too, so a caller can read
        // several fields and test failed once.
        if (failed || n > left) {
            failed = true;
            return false;
        }
        return true;
    }
    uint8_t U8()
    {
        if (!Need(1))
            return 0;
        --left;
        return *p++;
    }
    uint32_t U32()
    {
        if (!Need(4))
            return 0;
        // Assembled byte by byte, so neither the host's byte order nor the alignment of p matters.
        // Bytes 01 02 00 00 give 1 + 2 * 256 = 513.
        const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                           static_cast<uint32_t>(p[3]) << 24;
        p += 4;
        left -= 4;
        return v;
    }
    float F32()
    {
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
};

void PutU32(std::vector<unsigned char>& out, uint32_t v)
{
    // Low byte first, the mirror of Reader::U32: 513 goes out as 01 02 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutF32(std::vector<unsigned char>& out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
}
// Clamping first makes the result fit a byte: 0.5 becomes lround(127.5) = 128 and 2.0 becomes 255.
// fmax returns its other argument for a NaN, so NaN ends as 0.
unsigned char Channel(float v) { return static_cast<unsigned char>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f)); }

bool PrintableName(const std::string& s)
{
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; elsewhere
    // they fail the second.
    for (char c : s)
        if (c < 0x20 || c > 0x7e)
            return false;
    return !s.empty();
}

// Bytes one part's streams take per vertex: position, normal, uv (floats) and colour (4 bytes).
constexpr size_t kVertexBytes = (3 + 3 + 2) * 4 + 4;

MeshFileResult Fail(std::string_view name, const std::string& what)
{
    MeshFileResult r;
    r.error = std::string(name) + ": " + what;
    return r;
}

} // namespace

MeshFileResult MeshFile::Parse(const unsigned char* data, size_t size, std::string_view name)
{
    if (size > kMaxFileBytes)
        return Fail(name, "larger than " + std::to_string(kMaxFileBytes) + " bytes");
    Reader in{data, size};
    // Need comes first so that memcmp can't read past a file shorter than 4 bytes.
    if (!in.Need(4) || std::memcmp(in.p, kMagic, 4) != 0)
        return Fail(name, "not a model file (no HHMD header)");
    in.p += 4;
    in.left -= 4;
    const uint32_t version = in.U32();
    if (version != kVersion)
        return Fail(name, "model file version " + std::to_string(version) + ", this build reads " + std::to_string(kVersion));
    const uint32_t partCount = in.U32();
    if (in.failed || partCount == 0 || partCount > kMaxParts)
        return Fail(name, "part count " + std::to_string(partCount) + " outside 1.." + std::to_string(kMaxParts));

    MeshFileResult result;
    std::set<std::string> seen;
    for (uint32_t pi = 0; pi < partCount; ++pi) {
        const std::string where = "part " + std::to_string(pi);
        // A read past the end yields 0, so a file cut off here is caught by the zero test.
        const size_t nameLength = in.U8();
        if (nameLength == 0 || nameLength > kMaxNameLength || !in.Need(nameLength))
            return Fail(name, where + ": name length " + std::to_string(nameLength) + " outside 1.." + std::to_string(kMaxNameLength) +
                                  " or past the end");
        std::string partName(reinterpret_cast<const char*>(in.p), nameLength);
        in.p += nameLength;
        in.left -= nameLength;
        // insert reports false for a name already in seen. LoadPart finds parts by name, so a
        // repeated one could not be reached.
        if (!PrintableName(partName) || !seen.insert(partName).second)
            return Fail(name, where + ": the name is not printable text or repeats an earlier part");
        const uint32_t vertexCount = in.U32();
        const uint32_t subMeshCount = in.U8();
        if (in.failed || vertexCount == 0 || vertexCount > kMaxVertices || subMeshCount == 0 || subMeshCount > kMaxSubMeshes)
            return Fail(name, "'" + partName + "': " + std::to_string(vertexCount) + " vertices and " + std::to_string(subMeshCount) +
                                  " sub-meshes (1.." + std::to_string(kMaxVertices) + " and 1.." + std::to_string(kMaxSubMeshes) + ")");
        std::vector<uint32_t> indexCounts(subMeshCount);
        size_t totalIndices = 0;
        for (uint32_t& c : indexCounts) {
            c = in.U32();
            totalIndices += c;
            if (in.failed || c % 3 != 0 || totalIndices > kMaxIndices)
                return Fail(name, "'" + partName + "': index counts must be whole triangles, at most " + std::to_string(kMaxIndices));
        }
        // Everything the part still holds, checked against what remains before any allocation.
        if (!in.Need(static_cast<size_t>(vertexCount) * kVertexBytes + totalIndices * 4))
            return Fail(name, "'" + partName + "': the file ends inside its vertex or index data");

        std::vector<Vector3> pos(vertexCount), nrm(vertexCount);
        std::vector<Vector2> uv(vertexCount);
        std::vector<Color> col(vertexCount);
        // Braced initialisers are evaluated left to right, so the reads fill x, y and z in file
        // order; the arguments of a function call would have no such guarantee.
        for (auto* stream : {&pos, &nrm})
            for (Vector3& v : *stream)
                v = {in.F32(), in.F32(), in.F32()};
        for (Vector2& v : uv)
            v = {in.F32(), in.F32()};
        for (Color& c : col) {
            const float r = in.U8() / 255.f, g = in.U8() / 255.f, b = in.U8() / 255.f, a = in.U8() / 255.f;
            c = {r, g, b, a};
        }
        // Serves Vector3 and Vector2 alike through length(). Colours need no such test: a byte
        // over 255 is already within 0..1.
        auto finite = [](const auto& v) {
            for (int k = 0; k < v.length(); ++k)
                if (!std::isfinite(v[k]) || std::fabs(v[k]) > 1e6f)
                    return false;
            return true;
        };
        for (size_t i = 0; i < vertexCount; ++i)
            if (!finite(pos[i]) || !finite(nrm[i]) || !finite(uv[i]))
                return Fail(name, "'" + partName + "': vertex " + std::to_string(i) + " is not a finite number below 1e6");

        auto mesh = std::make_shared<Mesh>(std::string(name) + "#" + partName);
        mesh->setVertices(std::move(pos));
        mesh->setNormals(std::move(nrm));
        mesh->setUv(std::move(uv));
        mesh->setColors(std::move(col));
        mesh->setSubMeshCount(static_cast<int>(subMeshCount));
        for (uint32_t s = 0; s < subMeshCount; ++s) {
            std::vector<int> tri(indexCounts[s]);
            for (int& t : tri) {
                const uint32_t v = in.U32();
                if (v >= vertexCount)
                    return Fail(name, "'" + partName + "': index " + std::to_string(v) + " is outside its " + std::to_string(vertexCount) +
                                          " vertices");
                t = static_cast<int>(v);
            }
            mesh->SetTriangles(tri, static_cast<int>(s));
        }
        result.parts.push_back({std::move(partName), std::move(mesh)});
    }
    // Leftover bytes mean the counts and the contents disagree, so the file is refused even though
    // its parts parsed.
    if (in.left != 0)
        return Fail(name, std::to_string(in.left) + " bytes follow the last part");
    result.ok = true;
    return result;
}

std::vector<unsigned char> MeshFile::Write(const std::vector<MeshFilePart>& parts)
{
    std::vector<unsigned char> out(kMagic, kMagic + 4);
    PutU32(out, kVersion);
    PutU32(out, static_cast<uint32_t>(parts.size()));
    for (const MeshFilePart& part : parts) {
        const std::string n = part.name.substr(0, kMaxNameLength);
        out.push_back(static_cast<unsigned char>(n.size()));
        out.insert(out.end(), n.begin(), n.end());
        const Mesh& m = *part.mesh;
        const size_t count = static_cast<size_t>(m.vertexCount());
        PutU32(out, static_cast<uint32_t>(count));
        out.push_back(static_cast<unsigned char>(m.subMeshCount()));
        // The index counts go before the streams because Parse needs them to check the size of the
        // whole part up front.
        for (int s = 0; s < m.subMeshCount(); ++s)
            PutU32(out, static_cast<uint32_t>(m.subMeshIndices(s).size()));
        for (const Vector3& v : m.vertices())
            for (int k = 0; k < 3; ++k)
                PutF32(out, v[k]);
        for (size_t i = 0; i < count; ++i)
            for (int k = 0; k < 3; ++k)
                PutF32(out, i < m.normals().size() ? m.normals()[i][k] : 0.f);
        for (size_t i = 0; i < count; ++i)
            for (int k = 0; k < 2; ++k)
                PutF32(out, i < m.uv().size() ? m.uv()[i][k] : 0.f);
        for (size_t i = 0; i < count; ++i) {
            // Colours are rounded to 8 bits, so a round trip changes them slightly: 0.5 is stored
            // as 128 and read back as about 0.502.
            const Color c = i < m.colors().size() ? m.colors()[i] : Color::White();
            out.insert(out.end(), {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)});
        }
        for (int s = 0; s < m.subMeshCount(); ++s)
            for (uint32_t index : m.subMeshIndices(s))
                PutU32(out, index);
    }
    return out;
}

namespace {

// lock guards both containers. std::less<> lets files be searched with a string_view, without
// building a string.
struct Cache {
    std::mutex lock;
    std::map<std::string, MeshFileResult, std::less<>> files;
    std::set<std::string, std::less<>> reported; // "path#part" already logged
};
Cache& TheCache()
{
    static Cache c;
    return c;
}

} // namespace

std::shared_ptr<Mesh> MeshFile::LoadPart(std::string_view path, std::string_view part)
{
    Cache& cache = TheCache();
    // Held through the read and the parse, so a second thread asking for the same path waits and
    // then finds the entry. Requests for other paths wait too.
    std::lock_guard<std::mutex> hold(cache.lock);
    auto it = cache.files.find(path);
    if (it == cache.files.end()) {
        const BytesResult bytes = Resources::ReadBytes(path, kMaxFileBytes);
        // A failed read is cached like a failed parse: it has no parts, so later calls skip the
        // read and fall through to the error below.
        MeshFileResult parsed = bytes.ok ? Parse(bytes.bytes.data(), bytes.bytes.size(), path) : MeshFileResult{false, {}, bytes.error};
        it = cache.files.emplace(std::string(path), std::move(parsed)).first;
    }
    const MeshFileResult& file = it->second;
    for (const MeshFilePart& p : file.parts)
        if (p.name == part)
            return p.mesh;
    const std::string key = std::string(path) + "#" + std::string(part);
    // insert succeeds only the first time for a path and part, which keeps the log to one line
    // even if a caller asks every frame.
    if (cache.reported.insert(key).second) {
        if (!file.ok)
            Log::Errorf("[MeshFile] - {}", file.error);
        else
            Log::Errorf("[MeshFile] - {}: no part '{}'", path, part);
    }
    return nullptr;
}

void MeshFile::ClearCache()
{
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> hold(cache.lock);
    // Meshes already handed out live on through their shared_ptr. Clearing reported lets the same
    // errors be logged again.
    cache.files.clear();
    cache.reported.clear();
}

} // namespace Platform
