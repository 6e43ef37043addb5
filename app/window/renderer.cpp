// Renderer: programs, buffers and the passes of one frame (see renderer.h).
//
// Sections: programs · set-up · instance upload · shadow map · the frame.
#include "app/window/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/window/meshes.h"

namespace window {

// ============================================================ programs

namespace {

// Instance attributes shared by the lit and the depth program: the world
// matrix in locations 2..5 and the colour in 6.
constexpr const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uToLight;
uniform float uNormalBias;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vLightPos;
void main() {
    mat4 M = mat4(iM0, iM1, iM2, iM3);
    vec4 world = M * vec4(aPos, 1.0);
    // inverse-transpose of a rotation-times-scale matrix, without inverse()
    vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vec3 n = normalize(mat3(M) * (aNormal / max(s2, vec3(1e-8))));
    vNormal = n;
    vWorld = world.xyz;
    vColor = iColor;
    // offset along the normal against shadow acne on surfaces facing away
    float slope = 1.0 - clamp(dot(n, uToLight), 0.0, 1.0);
    vLightPos = uLightViewProj * vec4(world.xyz + n * uNormalBias * (0.3 + slope), 1.0);
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kLitFs = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vLightPos;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uCameraPos;
uniform int uShadowMode;      // 0 none, 1 hard, 2 soft
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
float Shadow() {
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    if (uShadowMode == 1) return texture(uShadowMap, p);
    // four bilinear taps: a 4 x 4 texel soft edge
    float s = 0.0;
    s += texture(uShadowMap, vec3(p.xy + vec2(-1.0, -1.0) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2( 1.0, -1.0) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-1.0,  1.0) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2( 1.0,  1.0) * uShadowTexel, p.z));
    return s * 0.25;
}
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    float lit = (uShadowMode != 0 && diffuse > 0.0) ? Shadow() : 1.0;
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(uToLight + v);
    float spec = pow(max(dot(n, h), 0.0), 40.0) * 0.28 * lit;
    vec3 ambient = mix(vec3(0.30, 0.29, 0.33), vec3(0.46, 0.48, 0.54), n.y * 0.5 + 0.5);
    vec3 c = vColor.rgb * (ambient + uLightColor * diffuse * lit * 0.75) + uLightColor * spec;
    fragColor = vec4(c, vColor.a);
}
)";

constexpr const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

constexpr const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// Letters: the unit square (y up) mapped by each letter's matrix.
constexpr const char* kGlyphVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iUv;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = vec2(mix(iUv.x, iUv.z, aCorner.x), mix(iUv.w, iUv.y, aCorner.y));
    vColor = iColor;
    gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aCorner, 0.0, 1.0));
}
)";

constexpr const char* kGlyphFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float a = texture(uAtlas, vUv).a * vColor.a;
    if (a < 0.02) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

constexpr const char* kLineVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

constexpr const char* kLineFs = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Particles: camera-facing round sprites.
constexpr const char* kParticleVs = R"(#version 330 core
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

constexpr const char* kParticleFs = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a < 0.01) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

GLuint Compile(const char* name, GLenum type, const char* src, std::string* err) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        if (err) *err = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                        " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint gl::BuildProgram(const char* name, const char* vs, const char* fs, std::string* err) {
    GLuint v = Compile(name, GL_VERTEX_SHADER, vs, err);
    if (!v) return 0;
    GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs, err);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
        if (err) *err = std::string(name) + " program: " + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// ============================================================ set-up

Renderer::~Renderer() { Shutdown(); }

bool Renderer::Init(std::string* err) {
    struct {
        GLuint* out;
        const char *name, *vs, *fs;
    } programs[] = {
        {&litProgram_, "lit", kLitVs, kLitFs},
        {&depthProgram_, "depth", kDepthVs, kDepthFs},
        {&glyphProgram_, "glyph", kGlyphVs, kGlyphFs},
        {&lineProgram_, "line", kLineVs, kLineFs},
        {&particleProgram_, "particle", kParticleVs, kParticleFs},
    };
    for (auto& p : programs) {
        *p.out = gl::BuildProgram(p.name, p.vs, p.fs, err);
        if (!*p.out) return false;
    }

    glGenBuffers(1, &instanceVbo_);
    for (const std::string& name : MeshNames()) {
        MeshData data;
        MakeMeshByName(name, data);
        GpuMesh g;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(data.indices.size());
        // instance attributes 2..6 are pointed at the instance buffer per draw
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (GLuint a = 2; a <= 6; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        meshes_.push_back(g);
    }

    // unit square for letters and particles (triangle strip)
    const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glGenBuffers(1, &glyphVbo_);
    glGenBuffers(1, &particleVbo_);
    glGenVertexArrays(1, &quadVao_);  // glyph layout
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, glyphVbo_);
    for (GLuint a = 2; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
        const size_t off = a <= 5 ? (a - 2) * sizeof(glm::vec4) : offsetof(GlyphInstance, uv) + (a - 6) * sizeof(glm::vec4);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(GlyphInstance), reinterpret_cast<void*>(off));
    }
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnableVertexAttribArray(2);
    glVertexAttribDivisor(2, 1);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(3);
    glVertexAttribDivisor(3, 1);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<void*>(offsetof(ParticleInstance, color)));

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, color)));
    glBindVertexArray(0);

    // shadow map: a depth texture compared in the sampler
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (err) *err = "shadow framebuffer incomplete";
        return false;
    }
    glGenSamplers(1, &hardSampler_);
    glGenSamplers(1, &softSampler_);
    for (GLuint s : {hardSampler_, softSampler_}) {
        const GLint filter = s == hardSampler_ ? GL_NEAREST : GL_LINEAR;
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(s, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(s, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    return true;
}

void Renderer::Shutdown() {
    if (!litProgram_) return;
    for (auto& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    meshes_.clear();
    for (GLuint p : {litProgram_, depthProgram_, glyphProgram_, lineProgram_, particleProgram_}) glDeleteProgram(p);
    for (GLuint b : {instanceVbo_, quadVbo_, glyphVbo_, particleVbo_, lineVbo_}) glDeleteBuffers(1, &b);
    for (GLuint a : {quadVao_, particleVao_, lineVao_}) glDeleteVertexArrays(1, &a);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteSamplers(1, &hardSampler_);
    glDeleteSamplers(1, &softSampler_);
    litProgram_ = 0;
}

// ============================================================ instance upload

// All mesh instances go into one buffer per frame, each shape's casters,
// receivers and transparent copies back to back, so that casters+receivers
// are one draw and casters alone are the shadow draw.
void Renderer::UploadInstances(const FrameScene& scene) {
    const size_t slots = std::min(scene.meshes.size(), meshes_.size());
    firstCaster_.assign(slots, 0);
    firstTransparent_.assign(slots, 0);
    size_t total = scene.InstanceCount();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (total > instanceCapacity_) instanceCapacity_ = std::max<size_t>(total + total / 2, 256);
    // fresh storage each frame (orphaning): no wait for last frame's draws
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
                 GL_STREAM_DRAW);
    size_t at = 0;
    auto put = [&](const std::vector<MeshInstance>& v) {
        if (v.empty()) return;
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at * sizeof(MeshInstance)),
                        static_cast<GLsizeiptr>(v.size() * sizeof(MeshInstance)), v.data());
        at += v.size();
    };
    for (size_t s = 0; s < slots; ++s) {
        const MeshBatch& b = scene.meshes[s];
        firstCaster_[s] = at;
        put(b.casters);
        put(b.receivers);
        firstTransparent_[s] = at;
        put(b.transparent);
    }
}

void Renderer::BindInstanceAttribs(GLuint vao, size_t first) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t base = first * sizeof(MeshInstance);
    for (GLuint a = 2; a <= 5; ++a)
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(base + (a - 2) * sizeof(glm::vec4)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
}

void Renderer::DrawMesh(size_t slot, size_t first, size_t count) {
    if (count == 0) return;
    BindInstanceAttribs(meshes_[slot].vao, first);
    glDrawElementsInstanced(GL_TRIANGLES, meshes_[slot].indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    ++stats_.drawCalls;
}

// ============================================================ shadow map

// An orthographic box along the light that holds every caster (sideways) and
// everything drawn (in depth), so nothing between the light and a receiver is
// clipped away.
bool Renderer::FitShadow(const FrameScene& scene, glm::mat4& lightViewProj, float& texelWorld) const {
    glm::vec3 dir = scene.lightDirection;
    if (glm::length(dir) < 1e-6f) return false;
    dir = glm::normalize(dir);
    const glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(glm::vec3(0), dir, up);

    glm::vec3 cmin(1e30f), cmax(-1e30f);  // casters
    float zmin = 1e30f, zmax = -1e30f;    // everything
    bool any = false;
    auto extent = [](const glm::mat4& m) {
        return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                                   glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
    };
    for (const MeshBatch& b : scene.meshes) {
        for (const auto* list : {&b.casters, &b.receivers}) {
            for (const MeshInstance& i : *list) {
                const glm::vec3 p = glm::vec3(view * i.model[3]);
                const float r = extent(i.model);
                zmin = std::min(zmin, p.z - r);
                zmax = std::max(zmax, p.z + r);
                if (list == &b.casters) {
                    cmin = glm::min(cmin, p - glm::vec3(r));
                    cmax = glm::max(cmax, p + glm::vec3(r));
                    any = true;
                }
            }
        }
    }
    if (!any) return false;
    // the view looks down −z: near/far are distances along −z
    const float nearD = -zmax - 0.5f, farD = -zmin + 0.5f;
    const glm::mat4 proj = glm::ortho(cmin.x, cmax.x, cmin.y, cmax.y, nearD, farD);
    lightViewProj = proj * view;
    texelWorld = std::max(cmax.x - cmin.x, cmax.y - cmin.y) / static_cast<float>(shadowSize_);
    return true;
}

void Renderer::ShadowPass(const FrameScene& scene, const glm::mat4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(gl::Uniform(depthProgram_, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    for (size_t s = 0; s < firstCaster_.size(); ++s)
        DrawMesh(s, firstCaster_[s], scene.meshes[s].casters.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// ============================================================ the frame

void Renderer::Render(const FrameScene& scene, int width, int height) {
    stats_ = {};
    stats_.instances = static_cast<int>(scene.InstanceCount());
    stats_.glyphs = static_cast<int>(scene.glyphs.size());
    GLint targetFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &targetFbo);

    UploadInstances(scene);
    const glm::vec3 toLight = glm::length(scene.lightDirection) > 1e-6f ? -glm::normalize(scene.lightDirection)
                                                                        : glm::vec3(0, 1, 0);
    glm::mat4 lightVP(1.0f);
    int shadowMode = 0;
    float texelWorld = 0;
    if (scene.shadows != ShadowMode::None && FitShadow(scene, lightVP, texelWorld)) {
        ShadowPass(scene, lightVP);
        shadowMode = scene.shadows == ShadowMode::Hard ? 1 : 2;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFbo));
    glViewport(0, 0, width, height);
    glClearColor(scene.clearColor.r, scene.clearColor.g, scene.clearColor.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!scene.hasCamera) return;

    const glm::mat4 viewProj = scene.projection * scene.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    // ---- opaque meshes
    glUseProgram(litProgram_);
    glUniformMatrix4fv(gl::Uniform(litProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(gl::Uniform(litProgram_, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightVP));
    glUniform3fv(gl::Uniform(litProgram_, "uToLight"), 1, glm::value_ptr(toLight));
    const glm::vec3 lightColor = scene.lightColor * scene.lightIntensity;
    glUniform3fv(gl::Uniform(litProgram_, "uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(gl::Uniform(litProgram_, "uCameraPos"), 1, glm::value_ptr(scene.cameraPosition));
    glUniform1i(gl::Uniform(litProgram_, "uShadowMode"), shadowMode);
    glUniform2f(gl::Uniform(litProgram_, "uShadowTexel"), 1.0f / static_cast<float>(shadowSize_),
                1.0f / static_cast<float>(shadowSize_));
    glUniform1f(gl::Uniform(litProgram_, "uNormalBias"), texelWorld * 1.5f);
    glUniform1i(gl::Uniform(litProgram_, "uShadowMap"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glBindSampler(0, shadowMode == 1 ? hardSampler_ : softSampler_);
    for (size_t s = 0; s < firstCaster_.size(); ++s)
        DrawMesh(s, firstCaster_[s], scene.meshes[s].casters.size() + scene.meshes[s].receivers.size());
    glBindSampler(0, 0);

    // ---- blended things, depth-tested, not depth-written
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);

    if (!scene.glyphs.empty() && glyphTexture_) {
        glBindBuffer(GL_ARRAY_BUFFER, glyphVbo_);
        const size_t bytes = scene.glyphs.size() * sizeof(GlyphInstance);
        if (scene.glyphs.size() > glyphCapacity_) glyphCapacity_ = scene.glyphs.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(glyphCapacity_ * sizeof(GlyphInstance)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), scene.glyphs.data());
        glUseProgram(glyphProgram_);
        glUniformMatrix4fv(gl::Uniform(glyphProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(gl::Uniform(glyphProgram_, "uAtlas"), 0);
        glBindTexture(GL_TEXTURE_2D, glyphTexture_);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -2.0f);  // letters lie on the coin face: win the depth tie
        glBindVertexArray(quadVao_);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(scene.glyphs.size()));
        glDisable(GL_POLYGON_OFFSET_FILL);
        ++stats_.drawCalls;
    }

    if (!scene.lines.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
        if (scene.lines.size() > lineCapacity_) lineCapacity_ = scene.lines.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_ * sizeof(LineVertex)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(scene.lines.size() * sizeof(LineVertex)),
                        scene.lines.data());
        glUseProgram(lineProgram_);
        glUniformMatrix4fv(gl::Uniform(lineProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glBindVertexArray(lineVao_);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scene.lines.size()));
        ++stats_.drawCalls;
    }

    bool anyTransparent = false;
    for (size_t s = 0; s < firstTransparent_.size(); ++s) anyTransparent |= !scene.meshes[s].transparent.empty();
    if (anyTransparent) {
        glUseProgram(litProgram_);
        glUniform1i(gl::Uniform(litProgram_, "uShadowMode"), 0);
        for (size_t s = 0; s < firstTransparent_.size(); ++s)
            DrawMesh(s, firstTransparent_[s], scene.meshes[s].transparent.size());
    }

    if (!scene.particles.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        if (scene.particles.size() > particleCapacity_) particleCapacity_ = scene.particles.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_ * sizeof(ParticleInstance)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(scene.particles.size() * sizeof(ParticleInstance)),
                        scene.particles.data());
        glUseProgram(particleProgram_);
        glUniformMatrix4fv(gl::Uniform(particleProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        const glm::mat4 inv = glm::inverse(scene.view);
        glUniform3fv(gl::Uniform(particleProgram_, "uCamRight"), 1, glm::value_ptr(glm::vec3(inv[0])));
        glUniform3fv(gl::Uniform(particleProgram_, "uCamUp"), 1, glm::value_ptr(glm::vec3(inv[1])));
        glBindVertexArray(particleVao_);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(scene.particles.size()));
        ++stats_.drawCalls;
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace window
