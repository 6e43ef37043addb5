// Procedural meshes of the window front end: the shapes a MeshRenderer names.
//
// Every mesh is built once on the CPU (no GL here) and uploaded by the
// renderer. Sizes are in local units, centred on the origin, so that a
// transform's scale sizes them the way the scene expects:
//   "cube"      1 × 1 × 1 box
//   "sphere"    diameter 1 (UV sphere)
//   "cylinder"  diameter 1, height 2 along y (the usual engine primitive)
//   "coin"      diameter 1, height 1 along y (faces at y = ±0.5), with a
//               bevelled rim and a raised edge ring on each face; a scene
//               flattens it with its scale (the board's coins: y × 0.144)
//   "cell"      a 1 × 1 × 1 tile with rounded corners in x/z (top at y = +0.5);
//               flattened by its scale like the coin
//   "ring"      a flat ring in the x/z plane, outer diameter 1, inner 0.8, 0.04 thick
//   "quad"      1 × 1 in the x/y plane, facing −z (towards a camera looking +z)
// Unknown names draw as "cube" (the renderer logs the name once).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace window {

struct MeshVertex {
    float px, py, pz;  // position
    float nx, ny, nz;  // unit normal
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

MeshData MakeCubeMesh();
MeshData MakeSphereMesh(int slices = 20, int stacks = 12);
MeshData MakeCylinderMesh(int slices = 24);
MeshData MakeCoinMesh(int slices = 32);
MeshData MakeCellMesh();
MeshData MakeRingMesh(int slices = 48);
MeshData MakeQuadMesh();

/// The mesh names above, in the renderer's slot order.
const std::vector<std::string>& MeshNames();
/// Builds a mesh by name; false (and a cube) for an unknown name.
bool MakeMeshByName(const std::string& name, MeshData& out);

}  // namespace window
