#pragma once
// The model builder behind hh_meshgen: turns a compact model description (docs/mesh-format.md,
// "Descriptions") into named parts of triangle meshes. Shapes are surfaces of revolution
// ("lathe", "ellipsoid"), tubes and strips swept along smoothed paths ("sweep") and boxes with
// rounded edges ("box"); each may be subdivided, relaxed, displaced by 3D noise, tinted through
// its vertex colours and placed several times. Units: metres and degrees, the game's left-handed
// space (x right, y up, z forward). Deterministic: the same description gives the same meshes.
#include "platform/render/MeshFile.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace MeshGen {

struct Result {
    bool ok = false;
    std::vector<Platform::MeshFilePart> parts;
    std::string error; // what is wrong and where ("parts[2].shapes[0].lathe: ..."); empty when ok
};

Result Build(const nlohmann::json& description);

// True when two parsed files hold the same parts, names, sub-meshes and indices, and their
// vertex streams agree within `tolerance` (floating-point results may differ in the last bits
// between compilers and machines). `why` says where they differ.
bool SameModel(const std::vector<Platform::MeshFilePart>& a, const std::vector<Platform::MeshFilePart>& b, float tolerance,
               std::string& why);

} // namespace MeshGen
