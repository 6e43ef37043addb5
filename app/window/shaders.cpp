// The GLSL of the renderer's programs (see shaders.h).
#include "app/window/shaders.h"

namespace window::shaders {

namespace {

// Over the still layer, moving things test their depth against the layer's
// depth texture (copying that depth into the window every frame would cost
// more than everything else drawn).
constexpr const char* kStillTest = R"(
uniform int uStillTest;
uniform sampler2D uStillDepth;
bool BehindStill(float depth) {
    return uStillTest != 0 && depth > texelFetch(uStillDepth, ivec2(gl_FragCoord.xy), 0).r + 1e-6;
}
)";

// Lighting shared by both modes: a directional light with a hemisphere
// ambient, a little specular, and the shadow map.
constexpr const char* kLighting = R"(
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uCameraPos;
uniform int uShadowMode;      // 0 none, 1 hard, 2 soft
uniform vec2 uShadowTexel;
uniform float uNormalBias;    // world units: offset along the normal against acne
uniform mat4 uLightViewProj;
uniform sampler2DShadow uShadowMap;
float Shadow(vec3 world, vec3 n) {
    float slope = 1.0 - clamp(dot(n, uToLight), 0.0, 1.0);
    vec4 lp = uLightViewProj * vec4(world + n * uNormalBias * (0.5 + slope), 1.0);
    vec3 p = lp.xyz / lp.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    if (uShadowMode == 1) return texture(uShadowMap, p);
    // four bilinear taps: a soft edge a few texels wide
    float s = texture(uShadowMap, vec3(p.xy + vec2(-1.0, -1.0) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(1.0, -1.0) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-1.0, 1.0) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(1.0, 1.0) * uShadowTexel, p.z));
    return s * 0.25;
}
vec3 Shade(vec3 base, vec3 n, vec3 world) {
    float diffuse = max(dot(n, uToLight), 0.0);
    float lit = (uShadowMode != 0 && diffuse > 0.0) ? Shadow(world, n) : 1.0;
    vec3 v = normalize(uCameraPos - world);
    vec3 h = normalize(uToLight + v);
    float specular = pow(max(dot(n, h), 0.0), 40.0) * 0.28 * lit;
    vec3 ambient = mix(vec3(0.30, 0.29, 0.33), vec3(0.46, 0.48, 0.54), n.y * 0.5 + 0.5);
    return base * (ambient + uLightColor * diffuse * lit * 0.75) + uLightColor * specular;
}
)";

}  // namespace

// ============================================================ Meshes mode

// Copies of a mesh, each vertex knowing its copy.
const std::string kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCopy;
uniform TexelTable uInstances;
uniform int uBase;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    int id = (uBase + int(aCopy)) * 5;
    vec4 c0 = Texel(uInstances, id), c1 = Texel(uInstances, id + 1), c2 = Texel(uInstances, id + 2);
    mat4 M = mat4(c0, c1, c2, Texel(uInstances, id + 3));
    vColor = Texel(uInstances, id + 4);
    vec4 world = M * vec4(aPos, 1.0);
    // inverse-transpose of a rotation-times-scale matrix, without inverse()
    vec3 s2 = vec3(dot(c0.xyz, c0.xyz), dot(c1.xyz, c1.xyz), dot(c2.xyz, c2.xyz));
    vNormal = mat3(M) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

// The pieces are joined in the order GLSL needs: the #version line first, then the lighting and
// depth-test functions, then the main that calls them. Fragments hidden by the still layer are
// dropped before Shade, so they cost no shadow lookups. vNormal has to be normalised here: kMeshVs
// divides by the squared scale, so a uniform scale of 2 delivers a normal of length 0.5, and
// interpolation changes lengths again. The flip on back faces lights the side that is seen, so a
// flat mesh viewed from behind is not shaded with a normal pointing away from the eye.
const std::string kMeshFs = std::string(R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
out vec4 fragColor;
)") + kLighting + kStillTest + R"(
void main() {
    if (BehindStill(gl_FragCoord.z)) discard;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    fragColor = vec4(Shade(vColor.rgb, n, vWorld), vColor.a);
}
)";

// Places vertices exactly as kMeshVs does but passes on no normal or colour. The stride stays at 5
// texels because both shaders read the same instance layout, although only the four matrix columns
// are fetched here: with uBase 10 and copy 3, id is 65, texels 65 to 68 form the matrix and 69,
// the colour, is skipped. Attribute location 1 is left out and aCopy stays at 2, so the vertex
// layout of kMeshVs fits this program too. A change to the texel layout has to be made in both.
const std::string kMeshDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in float aCopy;
uniform TexelTable uInstances;
uniform int uBase;
uniform mat4 uViewProj;
void main() {
    int id = (uBase + int(aCopy)) * 5;
    mat4 M = mat4(Texel(uInstances, id), Texel(uInstances, id + 1), Texel(uInstances, id + 2),
                  Texel(uInstances, id + 3));
    gl_Position = uViewProj * (M * vec4(aPos, 1.0));
}
)";

// The empty main is enough, because a fragment shader that never writes gl_FragDepth leaves the
// rasterised depth in place. That also keeps glPolygonOffset effective for meshes, whereas
// kShapeDepthFs writes its own depth and has to add its bias by hand. Writing gl_FragDepth here
// would lose the offset.
const std::string kMeshDepthFs = R"(#version 330 core
void main() {}
)";

// ============================================================ Shapes mode

// The vertex shader: six vertices an instance (gl_VertexID), no attributes.
// It projects the eight corners of the instance's box, spans the rectangle
// around them (the whole screen when a corner is behind the eye), and hands
// the fragment the ray through each corner as homogeneous near/far points,
// in the instance's space and in the world (both interpolate linearly).
const std::string kShapeVs = R"(#version 330 core
uniform TexelTable uInstances;  // 5 texels an instance: matrix columns, colour
uniform int uBase;
uniform mat4 uViewProj;
uniform mat4 uInvViewProj;
uniform vec3 uHalf;
noperspective out vec3 vLocalNear;
noperspective out vec3 vLocalFar;
noperspective out vec3 vWorldNear;
noperspective out vec3 vWorldFar;
flat out vec4 vColor;
flat out mat3 vNormalMat;
const vec2 kCorner[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
void main() {
    int id = (uBase + gl_VertexID / 6) * 5;
    mat4 M = mat4(Texel(uInstances, id), Texel(uInstances, id + 1), Texel(uInstances, id + 2),
                  Texel(uInstances, id + 3));
    vColor = Texel(uInstances, id + 4);
    mat4 MVP = uViewProj * M;
    vec2 lo = vec2(1e30), hi = vec2(-1e30);
    bool behind = false;
    for (int i = 0; i < 8; ++i) {
        vec3 s = vec3((i & 1) != 0 ? 1.0 : -1.0, (i & 2) != 0 ? 1.0 : -1.0, (i & 4) != 0 ? 1.0 : -1.0);
        vec4 c = MVP * vec4(s * uHalf, 1.0);
        if (c.w <= 1e-5) { behind = true; continue; }
        vec2 n = c.xy / c.w;
        lo = min(lo, n);
        hi = max(hi, n);
    }
    if (behind) { lo = vec2(-1.0); hi = vec2(1.0); }
    lo = max(lo, vec2(-1.0));
    hi = min(hi, vec2(1.0));
    vec2 ndc = mix(lo, hi, kCorner[gl_VertexID % 6]);
    if (any(greaterThanEqual(lo, hi))) ndc = vec2(2.0);  // off screen: a degenerate triangle
    gl_Position = vec4(ndc, 0.0, 1.0);
    mat4 Minv = inverse(M);
    // the near and far points of a pixel's ray: for perspective and orthographic
    // projections alike their w is the same across the screen, so the
    // divided points still interpolate linearly
    vec4 n = uInvViewProj * vec4(ndc, -1.0, 1.0), f = uInvViewProj * vec4(ndc, 1.0, 1.0);
    vWorldNear = n.xyz / n.w;
    vWorldFar = f.xyz / f.w;
    vLocalNear = (Minv * vec4(vWorldNear, 1.0)).xyz;
    vLocalFar = (Minv * vec4(vWorldFar, 1.0)).xyz;
    vNormalMat = transpose(mat3(Minv));
}
)";

// Intersections: each returns the ray's parameter interval (in, out) inside a
// convex piece; empty when in > out. `t` runs from the near point (0) to the
// far point (1). SHAPE is a constant of each program (ShapeProgramSource), so
// a program holds only its own solid's code: software renderers run every
// branch of a fragment shader under a mask, whatever a uniform would choose.
constexpr const char* kShapeIntersect = R"(
const int uShape = SHAPE;
const float INF = 1e30;
const vec2 NONE = vec2(1e30, -1e30);
vec2 Slab(float o, float d, float h) {
    if (abs(d) < 1e-20) return abs(o) <= h ? vec2(-INF, INF) : NONE;
    float a = (-h - o) / d, b = (h - o) / d;
    return vec2(min(a, b), max(a, b));
}
vec2 Disc(vec2 o, vec2 d, float r) {  // infinite cylinder along y, in the x–z plane
    float a = dot(d, d), b = dot(o, d), c = dot(o, o) - r * r;
    if (a < 1e-24) return c <= 0.0 ? vec2(-INF, INF) : NONE;
    float disc = b * b - a * c;
    if (disc < 0.0) return NONE;
    float s = sqrt(disc);
    return vec2((-b - s) / a, (-b + s) / a);
}
vec2 Ellipsoid(vec3 o, vec3 d, vec3 r) {
    vec3 oo = o / r, dd = d / r;
    float a = dot(dd, dd), b = dot(oo, dd), c = dot(oo, oo) - 1.0;
    float disc = b * b - a * c;
    if (disc < 0.0) return NONE;
    float s = sqrt(disc);
    return vec2((-b - s) / a, (-b + s) / a);
}
// Box ±h: interval and the axis (0 x, 1 y, 2 z) of the entry face.
vec2 Box(vec3 o, vec3 d, vec3 h, out int axis) {
    vec2 x = Slab(o.x, d.x, h.x), y = Slab(o.y, d.y, h.y), z = Slab(o.z, d.z, h.z);
    float tin = max(x.x, max(y.x, z.x));
    axis = tin == x.x ? 0 : tin == y.x ? 1 : 2;
    return vec2(tin, min(x.y, min(y.y, z.y)));
}
bool Valid(vec2 i) { return i.x <= i.y && i.x >= 0.0 && i.x <= 1.0; }
vec3 AxisNormal(int axis, vec3 p) {
    return axis == 0 ? vec3(sign(p.x), 0, 0) : axis == 1 ? vec3(0, sign(p.y), 0) : vec3(0, 0, sign(p.z));
}

// The first hit of the solid: parameter t and the local surface normal.
bool HitShape(vec3 ro, vec3 rd, out float t, out vec3 n) {
    t = 0.0;
    n = vec3(0, 1, 0);
    if (uShape == 0) {  // cube
        int axis;
        vec2 i = Box(ro, rd, vec3(0.5), axis);
        if (!Valid(i)) return false;
        t = i.x;
        n = AxisNormal(axis, ro + rd * t);
        return true;
    }
    if (uShape == 1) {  // sphere
        vec2 i = Ellipsoid(ro, rd, vec3(0.5));
        if (!Valid(i)) return false;
        t = i.x;
        n = ro + rd * t;
        return true;
    }
    if (uShape == 2 || uShape == 3) {  // cylinder, coin
        float h = uShape == 2 ? 1.0 : 0.5;
        vec2 a = Disc(ro.xz, rd.xz, 0.5), b = Slab(ro.y, rd.y, h);
        vec2 c = uShape == 3 ? Ellipsoid(ro, rd, vec3(0.5239, 0.92, 0.5239)) : vec2(-INF, INF);
        vec2 i = vec2(max(a.x, max(b.x, c.x)), min(a.y, min(b.y, c.y)));
        if (!Valid(i)) return false;
        t = i.x;
        vec3 p = ro + rd * t;
        if (t == a.x) n = vec3(p.x, 0, p.z);
        else if (t == c.x) n = p / vec3(0.2745, 0.8464, 0.2745);  // ellipsoid gradient: p / r²
        else {
            n = vec3(0, sign(p.y), 0);
            if (uShape == 3) {  // the raised ring inside the rim of each face
                float r = length(p.xz);
                float k = (r - 0.39) / 0.03;
                if (abs(k) < 1.0) n = normalize(n + vec3(p.x, 0, p.z) / r * (k * 0.75));
            }
        }
        return true;
    }
    if (uShape == 4) {  // cell: two crossing boxes and four corner discs, one slab
        vec2 y = Slab(ro.y, rd.y, 0.5);
        float best = INF;
        int axis;
        vec2 a = Box(ro, rd, vec3(0.5, 0.5, 0.38), axis);
        if (Valid(a)) { best = a.x; n = AxisNormal(axis, ro + rd * a.x); }
        int axisB;
        vec2 b = Box(ro, rd, vec3(0.38, 0.5, 0.5), axisB);
        if (Valid(b) && b.x < best) { best = b.x; n = AxisNormal(axisB, ro + rd * b.x); }
        for (int k = 0; k < 4; ++k) {
            vec2 c = vec2((k & 1) != 0 ? 0.38 : -0.38, (k & 2) != 0 ? 0.38 : -0.38);
            vec2 d = Disc(ro.xz - c, rd.xz, 0.12);
            vec2 i = vec2(max(d.x, y.x), min(d.y, y.y));
            if (Valid(i) && i.x < best) {
                best = i.x;
                vec3 p = ro + rd * i.x;
                n = i.x == d.x ? vec3(p.x - c.x, 0, p.z - c.y) : vec3(0, sign(p.y), 0);
            }
        }
        if (best == INF) return false;
        t = best;
        vec3 p = ro + rd * t;
        if (n.y > 0.5) {  // soften the top edge: tilt outward near the border
            vec2 q = abs(p.xz) - vec2(0.38);
            float edge = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 0.12;  // < 0 inside
            float k = clamp((edge + 0.06) / 0.06, 0.0, 1.0);
            vec2 out2 = q.x > 0.0 && q.y > 0.0 ? normalize(q) : (q.x > q.y ? vec2(1, 0) : vec2(0, 1));
            n = normalize(vec3(0, 1, 0) + vec3(out2.x * sign(p.x), 0, out2.y * sign(p.z)) * (k * 0.9));
        }
        return true;
    }
    if (uShape == 5) {  // ring: the outer disc minus the hole
        vec2 o = Disc(ro.xz, rd.xz, 0.5), y = Slab(ro.y, rd.y, 0.02);
        vec2 i = vec2(max(o.x, y.x), min(o.y, y.y));
        if (i.x > i.y || i.y < 0.0) return false;
        vec2 hole = Disc(ro.xz, rd.xz, 0.4);
        float tin = i.x;
        bool inner = false;
        if (hole.x < tin && tin < hole.y) {  // entered over the hole: the inner wall
            tin = hole.y;
            inner = true;
            if (tin > i.y) return false;
        }
        if (tin < 0.0 || tin > 1.0) return false;
        t = tin;
        vec3 p = ro + rd * t;
        n = inner ? -vec3(p.x, 0, p.z) : tin == o.x ? vec3(p.x, 0, p.z) : vec3(0, sign(p.y), 0);
        return true;
    }
    // quad
    if (abs(rd.z) < 1e-20) return false;
    t = -ro.z / rd.z;
    vec3 p = ro + rd * t;
    if (t < 0.0 || t > 1.0 || abs(p.x) > 0.5 || abs(p.y) > 0.5) return false;
    n = vec3(0, 0, rd.z > 0.0 ? -1.0 : 1.0);
    return true;
}
)";

const std::string kShapeFsHead = std::string(R"(#version 330 core
noperspective in vec3 vLocalNear;
noperspective in vec3 vLocalFar;
noperspective in vec3 vWorldNear;
noperspective in vec3 vWorldFar;
flat in vec4 vColor;
flat in mat3 vNormalMat;
uniform mat4 uViewProj;
)") + kShapeIntersect + R"(
// The hit in the world, with its depth written; false (discarded) on a miss.
bool Trace(out vec3 world, out vec3 localNormal) {
    float t;
    if (!HitShape(vLocalNear, vLocalFar - vLocalNear, t, localNormal)) return false;
    world = mix(vWorldNear, vWorldFar, t);
    vec4 clip = uViewProj * vec4(world, 1.0);
    gl_FragDepth = clip.z / clip.w * 0.5 + 0.5;
    return true;
}
)";

// Trace has to come first in the condition: it writes the gl_FragDepth that BehindStill then
// compares, and on a miss the || skips that comparison. gl_FragCoord.z would be wrong here, being
// the depth of the flat rectangle. The normal is normalised after vNormalMat because HitShape
// returns some normals unscaled; a sphere's has length 0.5. No gl_FrontFacing flip is needed,
// since the rectangle's facing says nothing about the solid and the quad case already turns its
// normal towards the ray's start. kShapeFsHead must stay defined above this string, as both are
// built at start-up in order of definition.
const std::string kShapeFs = kShapeFsHead + kLighting + kStillTest + R"(
out vec4 fragColor;
void main() {
    vec3 world, nl;
    if (!Trace(world, nl) || BehindStill(gl_FragDepth)) discard;
    vec3 n = normalize(vNormalMat * nl);
    fragColor = vec4(Shade(vColor.rgb, n, world), vColor.a);
}
)";

// Depth from the light; the constant bias stands in for glPolygonOffset, which
// a written gl_FragDepth does not get.
const std::string kShapeDepthFs = kShapeFsHead + R"(
void main() {
    vec3 world, nl;
    if (!Trace(world, nl)) discard;
    gl_FragDepth += 0.0015;
}
)";

// ============================================================ letters, lines, particles

// Letters: one quad per four letters (FrameScene::TextQuad).
const std::string kTextVs = R"(#version 330 core
uniform TexelTable uTexts;  // 13 texels a quad: matrix columns, colour, 4 rects, 4 uv rects
uniform mat4 uViewProj;
out vec2 vPos;
flat out vec4 vColor;
flat out vec4 vRect[4];
flat out vec4 vUv[4];
const vec2 kCorner[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
void main() {
    int id = (gl_VertexID / 6) * 13;
    mat4 M = mat4(Texel(uTexts, id), Texel(uTexts, id + 1), Texel(uTexts, id + 2),
                  Texel(uTexts, id + 3));
    vColor = Texel(uTexts, id + 4);
    for (int i = 0; i < 4; ++i) {
        vRect[i] = Texel(uTexts, id + 5 + i);
        vUv[i] = Texel(uTexts, id + 9 + i);
    }
    vPos = kCorner[gl_VertexID % 6];
    gl_Position = uViewProj * (M * vec4(vPos, 0.0, 1.0));
}
)";

// Finds which of the quad's four letter rectangles hold this pixel and samples the atlas there.
// vPos runs from 0 to 1 over the quad and the rectangles use the same units: for a letter from x
// 0.25 to 0.5, vPos.x 0.3125 gives f.x 0.25, a quarter of the way across its atlas cell. Where
// rectangles overlap, max keeps the stronger coverage instead of adding both. Only the atlas alpha
// is used; the colour is the quad's own. Nearly clear pixels are discarded, so the empty area
// around letters writes neither colour nor depth.
const std::string kTextFs = std::string(R"(#version 330 core
in vec2 vPos;
flat in vec4 vColor;
flat in vec4 vRect[4];
flat in vec4 vUv[4];
uniform sampler2D uAtlas;
out vec4 fragColor;
)") + kStillTest + R"(
void main() {
    if (BehindStill(gl_FragCoord.z)) discard;
    float a = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec4 r = vRect[i];
        if (vPos.x < r.x || vPos.x > r.z || vPos.y < r.y || vPos.y > r.w) continue;
        vec2 f = (vPos - r.xy) / (r.zw - r.xy);
        // atlas v grows downward, the quad's y upward
        a = max(a, texture(uAtlas, vec2(mix(vUv[i].x, vUv[i].z, f.x), mix(vUv[i].w, vUv[i].y, f.y))).a);
    }
    a *= vColor.a;
    if (a < 0.02) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Line vertices are already in world space, so there is no instance table and no model matrix,
// only the camera's transform. Colour comes with each vertex and is interpolated across the
// triangle, which lets a ribbon fade from one colour to another along its length.
const std::string kLineVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

// The depth test reads the layer by window pixel, so the depth texture must match the target pixel
// for pixel. With a layer depth of 0.5, a line at 0.6 is dropped, while one at exactly 0.5 stays,
// the 1e-6 margin absorbing rounding. When uStillTest is 0 nothing is dropped, so the same program
// also serves a draw that has no layer beneath it. Alpha goes out unchanged, and unlike letters
// and particles no fragment is discarded for being faint.
const std::string kLineFs = std::string(R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
)") + kStillTest + R"(
void main() {
    if (BehindStill(gl_FragCoord.z)) discard;
    fragColor = vColor;
}
)";

// Particles: camera-facing round sprites.
const std::string kParticleVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 2) in vec4 iPosSize;
layout(location = 3) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner * 2.0 - 1.0;
    vColor = iColor;
    vec3 p = iPosSize.xyz + (uCamRight * vCorner.x + uCamUp * vCorner.y) * (0.5 * iPosSize.w);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Cuts a soft disc out of the square sprite. vCorner runs from -1 to 1, so r is 1 at the middle of
// an edge and about 1.41 at a corner. Alpha is full up to r 0.55 and falls smoothly to zero at 1:
// at r 0.775 the factor is 0.5, so a colour alpha of 0.8 becomes 0.4. The corners reach zero and
// are discarded, and a particle whose own alpha is below 0.01 vanishes altogether.
const std::string kParticleFs = std::string(R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
)") + kStillTest + R"(
void main() {
    if (BehindStill(gl_FragCoord.z)) discard;
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a < 0.01) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Turns one of the shared shape sources into the text for a single solid. The result is a new
// string and src is left alone, so the same source can be used again for the next shape. The
// number picks a branch of HitShape: 0 to 5 are the solids tested by name there, and every other
// value falls through to the quad at its end, with no range check.
std::string ShapeProgramSource(const std::string& src, int shape) {
    // GLSL wants #version before anything but blanks and comments, so the define cannot simply be
    // put in front. It goes after the first line break: for "#version 330 core" that is index 17,
    // making the insertion point 18.
    const size_t line = src.find('\n');
    std::string out = src;
    // Shape 3 inserts "#define SHAPE 3" as the second line; its own line break ends the directive,
    // so the source line after it is not swallowed. npos is tested because npos + 1 wraps round to
    // 0, which would place the define ahead of #version.
    out.insert(line == std::string::npos ? out.size() : line + 1, "#define SHAPE " + std::to_string(shape) + "\n");
    return out;
}

}  // namespace window::shaders
