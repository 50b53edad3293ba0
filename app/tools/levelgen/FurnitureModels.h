#pragma once
// What the house's furniture looks like: for a piece of a kind (and style) and size, the shapes of
// one model part in hh_meshgen's description language (docs/mesh-format.md) and the palette
// materials its sub-meshes draw with. Pieces face their local -z, stand on y = 0 and fill
// w x h x d metres centred on x and z, so the model lies inside the boxes the level keeps as
// colliders (a few millimetre-thin details excepted: a hearth, a cloth's hem).
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace LevelGen {

struct FurnitureModel {
    nlohmann::ordered_json shapes = nlohmann::ordered_json::array(); // empty: the kind keeps its boxes
    std::vector<std::string> materials; // palette keys by sub-mesh index
};

// `mat` and `acc` are the piece's palette keys ("material", "accent"); `style` picks a variant of
// the kind ("drawers", "crate", "fridge"...; for "decor", which has no collider: "candles",
// "doll", "flowers", "books"); `cloth` lays a cloth over a table. Deterministic.
FurnitureModel BuildFurnitureModel(const std::string& kind, const std::string& style, double w, double h, double d, const std::string& mat,
                                   const std::string& acc, bool cloth, unsigned seed);

// A lamp's fitting about its light (the bulb at the origin): "pendant" (its cord rising `drop`
// metres to the ceiling), "table" and "floor" (the stand reaching `stand` metres down to what it
// stands on), "sconce" (on the wall behind, +z). Empty for styles that keep their primitives.
FurnitureModel BuildLampModel(const std::string& style, double drop, double stand);

} // namespace LevelGen
