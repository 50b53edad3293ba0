#pragma once
// Model files (".mesh", docs/mesh-format.md): several named parts, each a whole mesh with
// positions, normals, uvs, colours and up to 16 sub-meshes, in a little-endian binary layout of
// ours. The content tool hh_meshgen writes them; the game reads them through the resource reader.
// Reading is bounded: every count and size is checked against the limits below and against the
// bytes that remain before anything is allocated, and every index against its part's vertices.
#include "platform/render/Mesh.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct MeshFilePart {
    std::string name;
    std::shared_ptr<Mesh> mesh;
};

struct MeshFileResult {
    bool ok = false;
    std::vector<MeshFilePart> parts;
    std::string error; // names the file and what is wrong; empty when ok
};

class MeshFile {
public:
    static constexpr char kMagic[4] = {'H', 'H', 'M', 'D'};
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kMaxParts = 256;
    static constexpr size_t kMaxNameLength = 63;
    static constexpr size_t kMaxSubMeshes = 16;
    static constexpr size_t kMaxVertices = 1u << 18;   // per part
    static constexpr size_t kMaxIndices = 3u << 19;    // per part, all sub-meshes
    static constexpr size_t kMaxFileBytes = 32u << 20; // 32 MiB

    // Parses a whole file; `name` only labels errors. Meshes are named "<name>#<part>".
    static MeshFileResult Parse(const unsigned char* data, size_t size, std::string_view name);
    // The bytes of a file holding `parts` in order (what Parse reads back). Streams a mesh lacks
    // are written as zero normals, zero uvs and white; part names longer than the limit are cut.
    static std::vector<unsigned char> Write(const std::vector<MeshFilePart>& parts);

    // One part of a content file ("models/Ghost.mesh", "Head"), shared and never modified: the file
    // is read and parsed once per run (locked, so a loading thread may ask). Null, with one error
    // logged per path and part, for a file that cannot be read or parsed or a part it lacks.
    static std::shared_ptr<Mesh> LoadPart(std::string_view path, std::string_view part);
    // Forgets the parsed files (tests; content folder changes).
    static void ClearCache();
};

} // namespace Platform
