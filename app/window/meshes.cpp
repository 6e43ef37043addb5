// Procedural meshes: surfaces of revolution (coin, cylinder, ring, sphere),
// an extruded rounded rectangle (cell) and the flat primitives (cube, quad).
//
// Winding is fixed in one final pass (each triangle is turned to face along
// its vertices' normals), so the builders only have to get positions and
// normals right.
#include "app/window/meshes.h"

#include <cmath>
#include <utility>

namespace window {

namespace {

constexpr float kPi = 3.14159265358979f;

struct P2 {
    float r, y;    // profile point: distance from the y axis, height
    float nr, ny;  // profile normal (radial, vertical)
};

void Normalize(float& x, float& y, float& z) {
    const float l = std::sqrt(x * x + y * y + z * z);
    if (l > 0) x /= l, y /= l, z /= l;
}

std::uint32_t Push(MeshData& m, float px, float py, float pz, float nx, float ny, float nz) {
    Normalize(nx, ny, nz);
    m.vertices.push_back({px, py, pz, nx, ny, nz});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

void Tri(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// One band of a surface of revolution between profile points a and b. Each
// band has its own vertices, so the edges between bands are sharp.
void LatheBand(MeshData& m, const P2& a, const P2& b, int slices) {
    auto ring = [&](const P2& p) {
        const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
        const int n = p.r <= 1e-6f ? 1 : slices;  // a point on the axis is one vertex
        for (int i = 0; i < n; ++i) {
            const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(slices);
            const float c = std::cos(t), s = std::sin(t);
            Push(m, p.r * c, p.y, p.r * s, p.nr * c, p.ny, p.nr * s);
        }
        return std::pair{first, n};
    };
    auto [ra, na] = ring(a);
    auto [rb, nb] = ring(b);
    for (int i = 0; i < slices; ++i) {
        const int j = (i + 1) % slices;
        const std::uint32_t a0 = ra + static_cast<std::uint32_t>(na == 1 ? 0 : i);
        const std::uint32_t a1 = ra + static_cast<std::uint32_t>(na == 1 ? 0 : j);
        const std::uint32_t b0 = rb + static_cast<std::uint32_t>(nb == 1 ? 0 : i);
        const std::uint32_t b1 = rb + static_cast<std::uint32_t>(nb == 1 ? 0 : j);
        if (na != 1) Tri(m, a0, a1, b1);
        if (nb != 1) Tri(m, a0, b1, b0);
    }
}

// A profile as a list of bands: each entry is a pair of points.
MeshData Lathe(const std::vector<std::pair<P2, P2>>& bands, int slices) {
    MeshData m;
    for (auto& [a, b] : bands) LatheBand(m, a, b, slices);
    return m;
}

// Turns every triangle to face the way its vertex normals point, and drops
// triangles without area.
void FixWinding(MeshData& m) {
    std::vector<std::uint32_t> out;
    out.reserve(m.indices.size());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const MeshVertex &A = m.vertices[a], &B = m.vertices[b], &C = m.vertices[c];
        const float ux = B.px - A.px, uy = B.py - A.py, uz = B.pz - A.pz;
        const float vx = C.px - A.px, vy = C.py - A.py, vz = C.pz - A.pz;
        const float cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
        if (cx * cx + cy * cy + cz * cz < 1e-14f) continue;
        const float nx = A.nx + B.nx + C.nx, ny = A.ny + B.ny + C.ny, nz = A.nz + B.nz + C.nz;
        if (cx * nx + cy * ny + cz * nz < 0) std::swap(b, c);
        out.insert(out.end(), {a, b, c});
    }
    m.indices = std::move(out);
}

}  // namespace

// ============================================================ boxes and planes

MeshData MakeCubeMesh() {
    MeshData m;
    // each face: its normal and two edge directions spanning it
    const float faces[6][3][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (auto& f : faces) {
        const auto& n = f[0];
        const auto& u = f[1];
        const auto& v = f[2];
        const std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
        for (auto& c : corners)
            Push(m, 0.5f * n[0] + c[0] * u[0] + c[1] * v[0], 0.5f * n[1] + c[0] * u[1] + c[1] * v[1],
                 0.5f * n[2] + c[0] * u[2] + c[1] * v[2], n[0], n[1], n[2]);
        Tri(m, base, base + 1, base + 2);
        Tri(m, base, base + 2, base + 3);
    }
    FixWinding(m);
    return m;
}

MeshData MakeQuadMesh() {
    MeshData m;
    Push(m, -0.5f, -0.5f, 0, 0, 0, -1);
    Push(m, 0.5f, -0.5f, 0, 0, 0, -1);
    Push(m, 0.5f, 0.5f, 0, 0, 0, -1);
    Push(m, -0.5f, 0.5f, 0, 0, 0, -1);
    Tri(m, 0, 1, 2);
    Tri(m, 0, 2, 3);
    FixWinding(m);
    return m;
}

// ============================================================ round shapes

MeshData MakeSphereMesh(int slices, int stacks) {
    MeshData m;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = kPi * static_cast<float>(i) / static_cast<float>(stacks);
        for (int j = 0; j < slices; ++j) {
            const float th = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
            const float x = std::sin(phi) * std::cos(th), y = std::cos(phi), z = std::sin(phi) * std::sin(th);
            Push(m, 0.5f * x, 0.5f * y, 0.5f * z, x, y, z);
        }
    }
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            const std::uint32_t a = static_cast<std::uint32_t>(i * slices + j);
            const std::uint32_t b = static_cast<std::uint32_t>(i * slices + (j + 1) % slices);
            const std::uint32_t c = a + static_cast<std::uint32_t>(slices);
            const std::uint32_t d = b + static_cast<std::uint32_t>(slices);
            Tri(m, a, b, d);
            Tri(m, a, d, c);
        }
    FixWinding(m);
    return m;
}

MeshData MakeCylinderMesh(int slices) {
    const float r = 0.5f;
    MeshData m = Lathe({{{0, 1, 0, 1}, {r, 1, 0, 1}},
                        {{r, 1, 1, 0}, {r, -1, 1, 0}},
                        {{r, -1, 0, -1}, {0, -1, 0, -1}}},
                       slices);
    FixWinding(m);
    return m;
}

MeshData MakeCoinMesh(int slices) {
    // Profile, from the top face's centre outward and down round the rim.
    const float R = 0.5f;       // outer radius
    const float h = 0.5f;       // half height (rim top)
    const float face = 0.425f;  // the recessed face inside the raised edge
    const float rimIn = 0.39f, rimOut = 0.44f, bevelY = 0.275f;
    // normal of the bevel: perpendicular to (R - rimOut, bevelY - h)
    const float bnR = h - bevelY, bnY = R - rimOut;
    MeshData m = Lathe(
        {
            {{0, face, 0, 1}, {rimIn - 0.015f, face, 0, 1}},                  // face
            {{rimIn - 0.015f, face, -1, 0.25f}, {rimIn, h, -1, 0.25f}},       // inner wall of the edge
            {{rimIn, h, 0, 1}, {rimOut, h, 0, 1}},                           // top of the edge
            {{rimOut, h, bnR, bnY}, {R, bevelY, bnR, bnY}},                  // bevel
            {{R, bevelY, 1, 0}, {R, -bevelY, 1, 0}},                         // side
            {{R, -bevelY, bnR, -bnY}, {rimOut, -h, bnR, -bnY}},              // lower bevel
            {{rimOut, -h, 0, -1}, {rimIn, -h, 0, -1}},                       // bottom edge
            {{rimIn, -h, -1, -0.25f}, {rimIn - 0.015f, -face, -1, -0.25f}},  // inner wall
            {{rimIn - 0.015f, -face, 0, -1}, {0, -face, 0, -1}},             // lower face
        },
        slices);
    FixWinding(m);
    return m;
}

MeshData MakeRingMesh(int slices) {
    const float ro = 0.5f, ri = 0.4f, h = 0.02f;
    MeshData m = Lathe({{{ri, h, 0, 1}, {ro, h, 0, 1}},
                        {{ro, h, 1, 0}, {ro, -h, 1, 0}},
                        {{ro, -h, 0, -1}, {ri, -h, 0, -1}},
                        {{ri, -h, -1, 0}, {ri, h, -1, 0}}},
                       slices);
    FixWinding(m);
    return m;
}

// ============================================================ the cell tile

MeshData MakeCellMesh() {
    // Rounded square outline in x/z, extruded between y = ±0.5.
    const float h = 0.5f, corner = 0.12f, top = 0.5f, bottom = -0.5f;
    const int perCorner = 4;
    std::vector<std::pair<float, float>> outline;  // (x, z), counter-clockwise seen from above
    const float cx[4] = {h - corner, -(h - corner), -(h - corner), h - corner};
    const float cz[4] = {h - corner, h - corner, -(h - corner), -(h - corner)};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= perCorner; ++i) {
            const float t = kPi * 0.5f * (static_cast<float>(c) + static_cast<float>(i) / perCorner);
            outline.emplace_back(cx[c] + corner * std::cos(t), cz[c] + corner * std::sin(t));
        }
    MeshData m;
    const std::uint32_t centre = Push(m, 0, top, 0, 0, 1, 0);
    const std::uint32_t firstTop = static_cast<std::uint32_t>(m.vertices.size());
    for (auto& [x, z] : outline) Push(m, x, top, z, 0, 1, 0);
    const std::uint32_t n = static_cast<std::uint32_t>(outline.size());
    for (std::uint32_t i = 0; i < n; ++i) Tri(m, centre, firstTop + i, firstTop + (i + 1) % n);
    // walls: per outline point an outward normal (smooth round corners)
    const std::uint32_t firstWall = static_cast<std::uint32_t>(m.vertices.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const auto [x, z] = outline[i];
        const auto [px, pz] = outline[(i + n - 1) % n];
        const auto [qx, qz] = outline[(i + 1) % n];
        // outward = perpendicular of the tangent (q - p)
        float nx = qz - pz, nz = -(qx - px);
        if (nx * x + nz * z < 0) nx = -nx, nz = -nz;
        Push(m, x, top, z, nx, 0, nz);
        Push(m, x, bottom, z, nx, 0, nz);
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t a = firstWall + 2 * i, b = firstWall + 2 * ((i + 1) % n);
        Tri(m, a, b, b + 1);
        Tri(m, a, b + 1, a + 1);
    }
    FixWinding(m);
    return m;
}

// ============================================================ by name

const std::vector<std::string>& MeshNames() {
    static const std::vector<std::string> names = {"cube", "sphere", "cylinder", "coin", "cell", "ring", "quad"};
    return names;
}

bool MakeMeshByName(const std::string& name, MeshData& out) {
    if (name == "cube") out = MakeCubeMesh();
    else if (name == "sphere") out = MakeSphereMesh();
    else if (name == "cylinder") out = MakeCylinderMesh();
    else if (name == "coin") out = MakeCoinMesh();
    else if (name == "cell") out = MakeCellMesh();
    else if (name == "ring") out = MakeRingMesh();
    else if (name == "quad") out = MakeQuadMesh();
    else {
        out = MakeCubeMesh();
        return false;
    }
    return true;
}

}  // namespace window
