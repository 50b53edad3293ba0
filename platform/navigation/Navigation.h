#pragma once
// The navigation layer's public face. On every scene load (engine scene hook, before components
// hear of the scene) it builds a tiled navigation mesh from the loaded scenes' static colliders
// with the scene's "navmesh" settings; tests call Build() after making geometry by hand.
// Obstacle changes take effect at the next frame's agent update (or ApplyObstacles()).
#include "platform/navigation/NavigationTypes.h"

namespace Platform {

class Navigation {
public:
    static void Install();   // registers the engine system (agents move in OnAfterUpdate)
    static void Uninstall(); // drops the mesh and every agent's crowd slot
    static bool IsInstalled();

    // Rebuilds from the loaded scenes' geometry with the active scene's settings; false (and a
    // warning) when there is nothing walkable to build from. Agents rejoin on the new mesh.
    static bool Build();
    static bool Build(const NavMeshSettings& settings);
    static bool HasMesh();
    // Agents holding a crowd slot (enabled, on the mesh).
    static int AgentCount();
    static const NavMeshSettings& settings();

    // Carves or uncarves the obstacles switched since the last update, at once.
    static void ApplyObstacles();

    // Path between the nearest mesh points of `from` and `to`; false when either is off the mesh
    // (PathInvalid). A path that ends short of `to` is PathPartial and still returns true.
    static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
    // Nearest mesh point within maxDistance (metres) of `point`.
    static bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit);
    // True when a complete path joins the mesh points nearest to a and b (within 2 m).
    static bool IsConnected(const Vector3& a, const Vector3& b);
};

} // namespace Platform
