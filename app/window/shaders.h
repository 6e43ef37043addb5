// The GLSL of the renderer's programs (shaders.cpp), one vertex and one
// fragment source each:
//   mesh, mesh depth     tessellated meshes (meshes.h), lit / into the shadow map
//   shape, shape depth   ray-cast solids (below), lit / into the shadow map:
//                        a pair per solid (ShapeProgramSource)
//   text, line, particle letters on coin faces, path lines, particle sprites
// The lit programs share one lighting (a directional light, a hemisphere
// ambient, the shadow map) and every program over the still layer the same
// depth test against it.
//
// The ray-cast shapes: each mesh instance is one screen rectangle
// (two triangles) around its projected bounding box, and the fragment shader
// intersects the exact solid in the instance's own space.
//
// Why: a software rasteriser (Mesa's llvmpipe, what Xvfb offers) pays about
// 0.1–0.4 µs per triangle, so a board of 400 tessellated coins costs tens of
// milliseconds; two triangles an instance and a little arithmetic per pixel
// cost a few. On a GPU either way is cheap; the tessellated meshes
// (meshes.h) remain the other drawing mode. Each solid has programs of its
// own, compiled with only its intersection: llvmpipe runs every branch of a
// fragment shader under a lane mask, even one a uniform decides, so a single
// program for all seven solids paid for all seven at every pixel (a third of
// the region redraw of a moving frame).
//
// Solids, in local units (the same sizes as meshes.h):
//   0 cube      box ±0.5
//   1 sphere    radius 0.5
//   2 cylinder  radius 0.5, y ±1
//   3 coin      radius 0.5, y ±0.5, the rim rounded by an ellipsoid
//               (0.524, 0.92, 0.524) and a raised ring shaded into each face
//   4 cell      1 × 1 tile, y ±0.5, corners rounded at 0.12, soft top edge
//   5 ring      radius 0.4 .. 0.5, y ±0.02
//   6 quad      x, y ±0.5 in z = 0, both sides
#pragma once

#include <string>

namespace window::shaders {

/// Local half extents of each solid's bounding box, indexed like the list above.
inline constexpr float kShapeHalf[7][3] = {
    {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 1.0f, 0.5f}, {0.5f, 0.5f, 0.5f},
    {0.5f, 0.5f, 0.5f}, {0.5f, 0.02f, 0.5f}, {0.5f, 0.5f, 0.001f},
};

extern const std::string kMeshVs, kMeshFs, kMeshDepthVs, kMeshDepthFs;
extern const std::string kShapeVs, kShapeFs, kShapeDepthFs;  // both shape programs use kShapeVs
/// The solids of the list above, and the number of shape programs of each kind.
inline constexpr int kShapeCount = 7;
/// A shape program's source for solid `shape` (0 .. kShapeCount - 1): the
/// ray cast of that one solid (SHAPE defined after the version line).
std::string ShapeProgramSource(const std::string& src, int shape);
extern const std::string kTextVs, kTextFs;
extern const std::string kLineVs, kLineFs;
extern const std::string kParticleVs, kParticleFs;

}  // namespace window::shaders
