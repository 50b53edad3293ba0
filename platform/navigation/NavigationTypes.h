#pragma once
// Value types of the navigation layer. Units: metres, degrees.
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace Platform {

// Build settings, read from a scene's settings under "navmesh"; missing keys keep these defaults
// and out-of-range values are clamped (with a warning).
struct NavMeshSettings {
    float agentRadius = 0.4f;  // clearance kept from walls
    float agentHeight = 1.8f;  // head room needed
    float agentClimb = 0.4f;   // highest ledge walked up
    float agentSlope = 45.f;   // steepest walkable ground, degrees
    float cellSize = 0.15f;    // voxel size across
    float cellHeight = 0.1f;   // voxel size up
    int tileSize = 48;         // cells per tile side; obstacles rebuild whole tiles

    static NavMeshSettings FromJson(const nlohmann::json& sceneSettings);
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// Corner points from start to end (both included) on the navigation mesh.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    float Length() const;
    void Clear() { corners.clear(); status = NavMeshPathStatus::PathInvalid; }
};

struct NavMeshHit {
    Vector3 position{0.f}; // nearest point on the mesh
    float distance = 0.f;  // from the sampled point
    bool hit = false;
};

} // namespace Platform
