// Renderer: programs, buffers and the passes of one frame (see renderer.h).
//
// Sections: programs · set-up · instance upload · shadow map · the frame.
//
// Instance data lives in a texture buffer, five RGBA32F texels an instance
// (matrix columns, colour), each shape's casters, receivers and transparent
// instances back to back. Shapes mode draws six attribute-less vertices an
// instance; Meshes mode draws copies of a mesh whose vertices carry their
// copy number. Either way a draw reads instance uBase + n.
#include "app/window/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/window/meshes.h"
#include "app/window/shaders.h"

namespace window {

// ============================================================ programs

namespace {

GLuint Compile(const char* name, GLenum type, const char* src, std::string* err) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        if (err) *err = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Software renderers pay per triangle: draw ray-cast shapes there.
Renderer::Mode ChooseMode() {
    if (const char* forced = std::getenv("COINSTACK_SHAPES")) {
        if (std::strcmp(forced, "meshes") == 0) return Renderer::Mode::Meshes;
        if (std::strcmp(forced, "raycast") == 0) return Renderer::Mode::Shapes;
        std::fprintf(stderr, "coinstack: COINSTACK_SHAPES=%s is neither \"meshes\" nor \"raycast\"; choosing by renderer\n",
                     forced);
    }
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = r ? r : "";
    const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                          name.find("Software") != std::string::npos || name.find("swrast") != std::string::npos;
    return software ? Renderer::Mode::Shapes : Renderer::Mode::Meshes;
}

void UploadStream(GLenum target, GLuint buffer, const void* data, size_t bytes, size_t& capacity) {
    glBindBuffer(target, buffer);
    bytes = std::max<size_t>(bytes, 16);
    if (bytes > capacity) capacity = bytes + bytes / 2;
    // fresh storage each frame (orphaning): no wait for last frame's draws
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (data) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// A browser hands the page a fresh canvas after each frame it shows and
// clears it lazily, at the first clear or draw call into it (Chromium's WebGL
// does so); a blit does not count, so a frame that began with one lost it to
// that clear at its next draw and showed without its 3D scene. A one-pixel
// clear first makes the browser's own clear happen before the blit. (A GL
// window is unaffected and pays one scissored pixel.)
void TouchTarget() {
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(box[0], box[1], box[2], box[3]);
    if (!scissor) glDisable(GL_SCISSOR_TEST);
}

// FNV-1a over 32-bit words (read with memcpy: the data are floats).
std::uint64_t HashWords(const void* p, size_t bytes, std::uint64_t h = 1469598103934665603ull) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i + 4 <= bytes; i += 4) {
        std::uint32_t w;
        std::memcpy(&w, b + i, 4);
        h = (h ^ w) * 1099511628211ull;
    }
    return h;
}

// COINSTACK_RENDER_PROFILE=N in the environment: every N frames (300 for a
// value that is not a number) the mean time of each pass of the frames with
// a region drawn over the still layer, on stderr. Each mark waits for the GL
// (glFinish), so the figures are the raster work of the pass (with
// LP_NUM_THREADS=1 on llvmpipe: its whole cost), and the frame gets slower.
struct PassProfile {
    static constexpr int kPasses = 7;
    static constexpr const char* kNames[kPasses] = {"classify", "layer", "copy", "moving", "region-shadow",
                                                    "region-draw", "full"};
    int every = 0, frames = 0, regionFrames = 0, layerFrames = 0;
    long drawn = 0;  // instances drawn (each rectangle counted)
    double drawnAt[kPasses] = {}, drawnSum[kPasses] = {};
    double sum[kPasses] = {}, regionSum[kPasses] = {};
    double frameSum = 0, regionFrameSum = 0;
    double now[kPasses] = {};
    std::chrono::steady_clock::time_point last;
    PassProfile() {
        if (const char* e = std::getenv("COINSTACK_RENDER_PROFILE")) {
            every = std::atoi(e);
            if (every <= 0) every = 300;
        }
    }
    bool on() const { return every > 0; }
    void Start() {
        if (!on()) return;
        glFinish();
        std::fill(now, now + kPasses, 0.0);
        std::fill(drawnAt, drawnAt + kPasses, 0.0);
        drawn = 0;
        last = std::chrono::steady_clock::now();
    }
    void Mark(int pass) {
        if (!on()) return;
        glFinish();
        const auto t = std::chrono::steady_clock::now();
        now[pass] += std::chrono::duration<double, std::milli>(t - last).count();
        last = t;
        drawnAt[pass] += static_cast<double>(drawn);
        drawn = 0;
    }
    void End(bool region, bool layer) {
        if (!on()) return;
        double total = 0;
        for (int i = 0; i < kPasses; ++i) total += now[i], sum[i] += now[i];
        frameSum += total;
        ++frames;
        layerFrames += layer;
        if (region && !layer) {
            for (int i = 0; i < kPasses; ++i) regionSum[i] += now[i], drawnSum[i] += drawnAt[i];
            regionFrameSum += total;
            ++regionFrames;
        }
        if (frames < every) return;
        std::fprintf(stderr, "render profile: %d frames, %.2f ms a frame (%d rebuilt the layer) |", frames,
                     frameSum / frames, layerFrames);
        for (int i = 0; i < kPasses; ++i) std::fprintf(stderr, " %s %.2f", kNames[i], sum[i] / frames);
        if (regionFrames > 0) {
            std::fprintf(stderr, "\nrender profile: %d frames with a region, layer kept: %.2f ms |", regionFrames,
                         regionFrameSum / regionFrames);
            for (int i = 0; i < kPasses; ++i)
                std::fprintf(stderr, " %s %.2f (%.0f drawn)", kNames[i], regionSum[i] / regionFrames,
                             drawnSum[i] / regionFrames);
        }
        std::fprintf(stderr, "\n");
        *this = PassProfile();
    }
};
PassProfile gProfile;

}  // namespace

namespace {
// GLSL 3.30 core as GLSL ES 3.00 on WebGL2: the version line swapped, with
// default precisions (ES has none for floats in fragment shaders).
std::string ForThisGl(const char* src) {
    std::string s(src);
    static const std::string kCore = "#version 330 core";
    if (s.rfind(kCore, 0) != 0) return s;
#ifdef __EMSCRIPTEN__
    s.replace(0, kCore.size(), std::string(gl::kGlslVersion) +
                                   "\nprecision highp float;\nprecision highp int;\n"
                                   "precision highp sampler2D;\nprecision highp sampler2DShadow;\n"
                                   "#define TexelTable highp sampler2D\n"
                                   "#define Texel(t, i) texelFetch(t, ivec2((i) % " +
                                   std::to_string(gl::kTexelRow) + ", (i) / " + std::to_string(gl::kTexelRow) +
                                   "), 0)");
#else
    s.replace(0, kCore.size(), kCore + "\n#define TexelTable samplerBuffer\n#define Texel(t, i) texelFetch(t, i)");
#endif
    return s;
}
}  // namespace

GLuint gl::BuildProgram(const char* name, const char* vsSrc, const char* fsSrc, std::string* err) {
    const std::string vs = ForThisGl(vsSrc), fs = ForThisGl(fsSrc);
    GLuint v = Compile(name, GL_VERTEX_SHADER, vs.c_str(), err);
    if (!v) return 0;
    GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs.c_str(), err);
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
    mode_ = ChooseMode();
    const bool shapes = mode_ == Mode::Shapes;
    struct {
        GLuint* out;
        const char* name;
        const std::string &vs, &fs;
    } programs[] = {
        {&litProgram_, shapes ? "shape" : "mesh", shapes ? shaders::kShapeVs : shaders::kMeshVs,
         shapes ? shaders::kShapeFs : shaders::kMeshFs},
        {&depthProgram_, shapes ? "shape depth" : "mesh depth", shapes ? shaders::kShapeVs : shaders::kMeshDepthVs,
         shapes ? shaders::kShapeDepthFs : shaders::kMeshDepthFs},
        {&textProgram_, "text", shaders::kTextVs, shaders::kTextFs},
        {&lineProgram_, "line", shaders::kLineVs, shaders::kLineFs},
        {&particleProgram_, "particle", shaders::kParticleVs, shaders::kParticleFs},
    };
    for (auto& p : programs) {
        *p.out = gl::BuildProgram(p.name, p.vs.c_str(), p.fs.c_str(), err);
        if (!*p.out) return false;
    }
    glGenVertexArrays(1, &emptyVao_);

    // instance data and text quads: texture buffers of RGBA32F texels
    GLint maxTexels = 65536;
#ifdef __EMSCRIPTEN__
    GLint maxRows = 1024;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxRows);
    maxTexels = maxRows * gl::kTexelRow;
#else
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &maxTexels);
#endif
    maxInstances_ = static_cast<size_t>(maxTexels) / kTexelsPerInstance;
    for (TexelBuffer* b : {&instances_[0], &instances_[1], &instances_[2], &instances_[3], &instances_[4], &texts_[0], &texts_[1], &texts_[2], &texts_[3]}) {
        glGenBuffers(1, &b->vbo);
        glGenTextures(1, &b->tex);
        UploadTexels(*b, {glm::vec4(0)});
    }
    glBindTexture(gl::kTexelTarget, 0);
    if (mode_ == Mode::Meshes && !BuildMeshes()) {
        if (err) *err = "mesh buffers";
        return false;
    }

    // particles: a unit square corner per vertex, one instance per particle
    const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glGenBuffers(1, &particleVbo_);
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

    // shadow maps: depth textures compared in the sampler
    for (ShadowMap* m : {&fullMap_, &stillMap_}) {
        glGenTextures(1, &m->tex);
        glBindTexture(GL_TEXTURE_2D, m->tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenFramebuffers(1, &m->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m->tex, 0);
        const GLenum noColour = GL_NONE;
        glDrawBuffers(1, &noColour);
        glReadBuffer(GL_NONE);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            if (err) *err = "shadow framebuffer incomplete";
            return false;
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    drawMap_ = fullMap_.tex;
    if (!multisample_.Init(err)) return false;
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

// Meshes mode: each shape's buffer holds as many copies as fit the vertex
// budget, each vertex tagged with its copy number.
bool Renderer::BuildMeshes() {
    for (const std::string& name : MeshNames()) {
        MeshData data;
        MakeMeshByName(name, data);
        GpuMesh g;
        const size_t nv = data.vertices.size();
        g.copies = static_cast<int>(std::clamp<size_t>(kCopyVertexBudget / std::max<size_t>(nv, 1), 1, kMaxCopies));
        g.indicesPerCopy = static_cast<GLsizei>(data.indices.size());
        struct CopyVertex {
            MeshVertex v;
            float copy;
        };
        std::vector<CopyVertex> verts;
        std::vector<std::uint32_t> idx;
        verts.reserve(nv * static_cast<size_t>(g.copies));
        idx.reserve(data.indices.size() * static_cast<size_t>(g.copies));
        for (int c = 0; c < g.copies; ++c) {
            for (const MeshVertex& v : data.vertices) verts.push_back({v, static_cast<float>(c)});
            for (std::uint32_t i : data.indices) idx.push_back(i + static_cast<std::uint32_t>(nv * static_cast<size_t>(c)));
        }
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(CopyVertex)), verts.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(CopyVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(CopyVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(CopyVertex),
                              reinterpret_cast<void*>(offsetof(CopyVertex, copy)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        meshes_.push_back(g);
    }
    glBindVertexArray(0);
    return true;
}

void Renderer::Shutdown() {
    if (!litProgram_) return;
    multisample_.Shutdown();
    for (auto& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    meshes_.clear();
    for (GLuint p : {litProgram_, depthProgram_, textProgram_, lineProgram_, particleProgram_}) glDeleteProgram(p);
    for (TexelBuffer* b : {&instances_[0], &instances_[1], &instances_[2], &instances_[3], &instances_[4], &texts_[0], &texts_[1], &texts_[2], &texts_[3]}) {
        glDeleteBuffers(1, &b->vbo);
        glDeleteTextures(1, &b->tex);
    }
    for (GLuint b : {quadVbo_, particleVbo_, lineVbo_}) glDeleteBuffers(1, &b);
    for (GLuint a : {emptyVao_, particleVao_, lineVao_}) glDeleteVertexArrays(1, &a);
    for (GLuint t : {fullMap_.tex, stillMap_.tex, stillColor_, stillDepth_, scaledColor_}) glDeleteTextures(1, &t);
    glDeleteRenderbuffers(1, &scaledDepth_);
    glDeleteFramebuffers(1, &scaledFbo_);
    glDeleteFramebuffers(1, &stillFbo_);
    glDeleteFramebuffers(1, &fullMap_.fbo);
    glDeleteFramebuffers(1, &stillMap_.fbo);
    fullMap_ = stillMap_ = {};
    glDeleteSamplers(1, &hardSampler_);
    glDeleteSamplers(1, &softSampler_);
    litProgram_ = 0;
}

// ============================================================ instance upload

void Renderer::UploadInstances(const FrameScene& scene) {
    const size_t slots = scene.meshes.size();
    firstCaster_.assign(slots, 0);
    firstTransparent_.assign(slots, 0);
    staging_.clear();
    size_t at = 0;
    bool dropped = false;
    auto put = [&](const std::vector<MeshInstance>& v) {
        for (const MeshInstance& i : v) {
            if (at >= maxInstances_) {
                dropped = true;
                return;
            }
            staging_.insert(staging_.end(), {i.model[0], i.model[1], i.model[2], i.model[3], i.color});
            ++at;
        }
    };
    for (size_t s = 0; s < slots; ++s) {
        const MeshBatch& b = scene.meshes[s];
        firstCaster_[s] = at;
        put(b.casters);
        put(b.receivers);
        firstTransparent_[s] = at;
        put(b.transparent);
    }
    if (dropped && !warnedDropped_) {
        warnedDropped_ = true;
        std::fprintf(stderr, "coinstack: more than %zu mesh instances in a frame; the rest are not drawn\n",
                     maxInstances_);
    }
    drawable_ = at;
    UploadTexels(instances_[pass_], staging_);
}

// A buffer texture gets fresh storage each upload; the 2D texture of WebGL
// grows only when it must and is written in place.
void Renderer::UploadTexels(TexelBuffer& b, const std::vector<glm::vec4>& data) {
#ifdef __EMSCRIPTEN__
    // A 2D texture kTexelRow wide; the last row padded.
    const size_t row = gl::kTexelRow;
    const size_t rows = std::max<size_t>((data.size() + row - 1) / row, 1);
    glBindTexture(GL_TEXTURE_2D, b.tex);
    if (rows * row * sizeof(glm::vec4) > b.bytes) {
        const size_t grown = rows + rows / 2;
        b.bytes = grown * row * sizeof(glm::vec4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, static_cast<GLsizei>(row), static_cast<GLsizei>(grown), 0, GL_RGBA,
                     GL_FLOAT, nullptr);
    }
    const size_t full = data.size() / row, rest = data.size() % row;
    if (full > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(row), static_cast<GLsizei>(full), GL_RGBA,
                        GL_FLOAT, data.data());
    if (rest > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(full), static_cast<GLsizei>(rest), 1, GL_RGBA,
                        GL_FLOAT, data.data() + full * row);
    glBindTexture(GL_TEXTURE_2D, 0);
#else
    const size_t bytes = std::max<size_t>(data.size() * sizeof(glm::vec4), sizeof(glm::vec4));
    glBindBuffer(GL_TEXTURE_BUFFER, b.vbo);
    if (bytes > b.bytes) b.bytes = bytes + bytes / 2;
    // fresh storage every time (orphaning): a draw of the last frame that
    // still reads the old one is not waited for
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(b.bytes), nullptr, GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_BUFFER, b.tex);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, b.vbo);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    if (!data.empty())
        glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(data.size() * sizeof(glm::vec4)), data.data());
#endif
}

void Renderer::DrawInstances(size_t slot, size_t first, size_t count, GLuint program) {
    count = std::min(count, drawable_ > first ? drawable_ - first : 0);
    if (count == 0) return;
    const GLint base = gl::Uniform(program, "uBase");
    gProfile.drawn += static_cast<long>(count);
    if (mode_ == Mode::Shapes) {
        glBindVertexArray(emptyVao_);
        glUniform1i(gl::Uniform(program, "uShape"), static_cast<GLint>(slot));
        glUniform3fv(gl::Uniform(program, "uHalf"), 1, shaders::kShapeHalf[std::min<size_t>(slot, 6)]);
        glUniform1i(base, static_cast<GLint>(first));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(6 * count));
        ++stats_.drawCalls;
        return;
    }
    const GpuMesh& m = meshes_[slot];
    glBindVertexArray(m.vao);
    for (size_t done = 0; done < count; done += static_cast<size_t>(m.copies)) {
        const size_t n = std::min(count - done, static_cast<size_t>(m.copies));
        glUniform1i(base, static_cast<GLint>(first + done));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n) * m.indicesPerCopy, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
}

// ============================================================ shadow map

// An orthographic box along the light around every caster. Its far side
// reaches well past them, so receivers below the casters stay inside;
// receivers nearer the light than every caster cannot be shadowed anyway.
// The box holds still while the casters move inside it: a coin in flight
// then changes only the shadow it casts, not the texel grid every other shadow
// falls on (a new grid redraws the whole shadow map and the still layer).
// When a caster leaves it, the box grows to take it in as well, so that play
// which sweeps back and forth (stacks flying off, the board refilling) settles
// on one box; a box more than kBoxSlack larger than the casters need on any
// side is fitted afresh once it has been so for kLooseScenes scenes with
// changed casters (at once when the grown one would be more than twice that).
void Renderer::FitShadow(const FrameScene& scene) {
    // world units, across the light (x, y) and along it (z: only the depth range)
    const glm::vec3 kBoxMargin(0.8f, 0.8f, 4.0f), kBoxSlack(2.4f, 2.4f, 12.0f);
    constexpr std::uint32_t kLooseScenes = 300;
    shadowMode_ = 0;
    if (!scene.hasCamera || scene.shadows == ShadowMode::None) return;
    glm::vec3 dir = scene.lightDirection;
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    const glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(glm::vec3(0), dir, up);
    glm::vec3 cmin(1e30f), cmax(-1e30f);
    bool any = false;
    std::uint64_t casters = 1469598103934665603ull;
    for (const MeshBatch& b : scene.meshes)
        for (const MeshInstance& i : b.casters) {
            casters = HashWords(&i.model, sizeof i.model, casters);
            const glm::vec3 p = glm::vec3(view * i.model[3]);
            const float r = std::sqrt(std::max({glm::dot(glm::vec3(i.model[0]), glm::vec3(i.model[0])),
                                                glm::dot(glm::vec3(i.model[1]), glm::vec3(i.model[1])),
                                                glm::dot(glm::vec3(i.model[2]), glm::vec3(i.model[2]))}));
            cmin = glm::min(cmin, p - glm::vec3(r));
            cmax = glm::max(cmax, p + glm::vec3(r));
            any = true;
        }
    if (!any) return;
    const bool inside = glm::all(glm::lessThanEqual(boxMin_, cmin)) && glm::all(glm::lessThanEqual(cmax, boxMax_));
    const bool snug = glm::all(glm::lessThanEqual(cmin - boxMin_, kBoxSlack)) &&
                      glm::all(glm::lessThanEqual(boxMax_ - cmax, kBoxSlack));
    // scenes are counted only when the casters changed: drawing one scene
    // twice (a full redraw to compare with) fits the same box
    if (casters != boxCasters_) boxCasters_ = casters, ++boxScenes_;
    auto fresh = [&] {
        boxMin_ = cmin - kBoxMargin;
        boxMax_ = cmax + kBoxMargin;
        boxDir_ = dir;
        haveBox_ = true;
        looseSince_ = 0;
    };
    auto snugIn = [&](const glm::vec3& lo, const glm::vec3& hi, float times) {
        return glm::all(glm::lessThanEqual(cmin - lo, kBoxSlack * times)) &&
               glm::all(glm::lessThanEqual(hi - cmax, kBoxSlack * times));
    };
    if (!haveBox_ || dir != boxDir_) {
        fresh();
    } else if (!inside) {
        const glm::vec3 lo = glm::min(boxMin_, cmin - kBoxMargin), hi = glm::max(boxMax_, cmax + kBoxMargin);
        if (snugIn(lo, hi, 2.0f)) boxMin_ = lo, boxMax_ = hi;
        else fresh();
    } else if (!snug) {
        if (looseSince_ == 0) looseSince_ = boxScenes_;
        else if (boxScenes_ - looseSince_ >= kLooseScenes) fresh();
    } else {
        looseSince_ = 0;
    }
    // the view looks down −z: near/far are distances along −z
    const float nearD = -boxMax_.z - 0.5f, farD = -boxMin_.z + 50.0f;
    lightVP_ = glm::ortho(boxMin_.x, boxMax_.x, boxMin_.y, boxMax_.y, nearD, farD) * view;
    texelWorld_ = std::max(boxMax_.x - boxMin_.x, boxMax_.y - boxMin_.y) / static_cast<float>(kShadowSize);
    shadowMode_ = scene.shadows == ShadowMode::Hard ? 1 : 2;
}

Renderer::PixelRect Renderer::CasterTexels(const glm::mat4& model, size_t slot) const {
    // a texel more each side: a proxy's (or a triangle's) edge pixels
    constexpr int kMargin = 2;
    const float* half = shaders::kShapeHalf[std::min<size_t>(slot, 6)];
    const glm::mat4 m = lightVP_ * model;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int k = 0; k < 8; ++k) {
        const glm::vec4 c = m * glm::vec4((k & 1 ? 1.0f : -1.0f) * half[0], (k & 2 ? 1.0f : -1.0f) * half[1],
                                          (k & 4 ? 1.0f : -1.0f) * half[2], 1.0f);
        const glm::vec2 texel = (glm::vec2(c) / c.w * 0.5f + 0.5f) * static_cast<float>(kShadowSize);
        lo = glm::min(lo, texel), hi = glm::max(hi, texel);
    }
    if (!(lo.x <= hi.x && lo.y <= hi.y)) return {0, 0, kShadowSize, kShadowSize};  // not a number: anywhere
    PixelRect r{static_cast<int>(std::floor(std::max(lo.x, -1.0f))) - kMargin,
                static_cast<int>(std::floor(std::max(lo.y, -1.0f))) - kMargin,
                static_cast<int>(std::ceil(std::min(hi.x, kShadowSize + 1.0f))) + kMargin,
                static_cast<int>(std::ceil(std::min(hi.y, kShadowSize + 1.0f))) + kMargin};
    return r;
}

void Renderer::ShadowPass(const FrameScene& scene, const ShadowMap& map, TexelBuffer& upload,
                          const std::vector<PixelRect>* rects) {
    stats_.shadowRedrawn = true;
    // the casters each rectangle draws (every one for the whole map), back to back
    const size_t slots = scene.meshes.size(), passes = rects ? rects->size() : 1;
    struct Range {
        size_t first, count;
    };
    std::vector<Range> ranges;
    ranges.reserve(passes * slots);
    staging_.clear();
    size_t at = 0;
    for (size_t p = 0; p < passes; ++p)
        for (size_t s = 0; s < slots; ++s) {
            const size_t first = at;
            const std::vector<MeshInstance>& casters = scene.meshes[s].casters;
            for (size_t k = 0; k < casters.size() && at < maxInstances_; ++k) {
                if (rects && !(*rects)[p].Meets(casterTexels_[s][k])) continue;
                const MeshInstance& i = casters[k];
                staging_.insert(staging_.end(), {i.model[0], i.model[1], i.model[2], i.model[3], i.color});
                ++at;
            }
            ranges.push_back({first, at - first});
        }
    drawable_ = at;
    UploadTexels(upload, staging_);

    // The map must not stay bound for sampling while it is drawn into (WebGL
    // refuses such a feedback loop outright).
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(gl::kTexelTarget, upload.tex);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(gl::Uniform(depthProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(lightVP_));
    const glm::mat4 inv = glm::inverse(lightVP_);
    glUniformMatrix4fv(gl::Uniform(depthProgram_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform1i(gl::Uniform(depthProgram_, "uInstances"), 1);
    for (size_t p = 0; p < passes; ++p) {
        if (rects) {
            const PixelRect& r = (*rects)[p];
            glEnable(GL_SCISSOR_TEST);
            glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        }
        glClear(GL_DEPTH_BUFFER_BIT);
        for (size_t s = 0; s < slots; ++s)
            DrawInstances(s, ranges[p * slots + s].first, ranges[p * slots + s].count, depthProgram_);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
}

// The full map changes only where a caster came, went or moved: those texels
// (where it was and where it is) are cleared and drawn again with every caster
// that covers them, which leaves each texel as drawing the whole map would.
void Renderer::UpdateShadow(ShadowMap& map, const FrameScene& scene, TexelBuffer& upload) {
    std::uint64_t env = HashWords(&lightVP_, sizeof lightVP_);
    const int mode = static_cast<int>(mode_) + 1;
    env = HashWords(&mode, sizeof mode, env);
    if (env == 0) env = 1;
    marks_.clear();
    casterTexels_.resize(scene.meshes.size());
    for (size_t s = 0; s < scene.meshes.size(); ++s) {
        casterTexels_[s].clear();
        const std::uint64_t seed = HashWords(&s, sizeof s);
        for (const MeshInstance& i : scene.meshes[s].casters) {
            casterTexels_[s].push_back(CasterTexels(i.model, s));
            marks_.push_back({HashWords(&i.model, sizeof i.model, seed), casterTexels_[s].back()});
        }
    }
    std::sort(marks_.begin(), marks_.end(), [](const CasterMark& a, const CasterMark& b) { return a.key < b.key; });
    const bool whole = env != map.env;
    PixelRegion dirty;
    if (!whole) {
        // the casters on one side only: sorted by key, so one walk over both
        size_t a = 0, b = 0;
        const std::vector<CasterMark>& held = map.marks;
        while (a < held.size() || b < marks_.size()) {
            if (b == marks_.size() || (a < held.size() && held[a].key < marks_[b].key)) {
                dirty.Add(held[a++].texels);
            } else if (a == held.size() || marks_[b].key < held[a].key) {
                dirty.Add(marks_[b++].texels);
            } else {
                ++a, ++b;
            }
        }
        dirty.Clip(kShadowSize, kShadowSize);
    }
    map.marks.swap(marks_);
    map.env = env;
    if (!whole && dirty.empty()) return;
    const double share = static_cast<double>(dirty.area()) / (static_cast<double>(kShadowSize) * kShadowSize);
    if (whole || share > kFullRedrawShare) ShadowPass(scene, map, upload);
    else ShadowPass(scene, map, upload, &dirty.rects);
}

// ============================================================ the frame

void Renderer::SetLitUniforms(GLuint p, const FrameScene& scene, const glm::mat4& viewProj,
                              const glm::mat4& lightViewProj, int shadowMode, float texelWorld) {
    const glm::vec3 toLight = glm::length(scene.lightDirection) > 1e-6f ? -glm::normalize(scene.lightDirection)
                                                                        : glm::vec3(0, 1, 0);
    const glm::vec3 lightColor = scene.lightColor * scene.lightIntensity;
    const glm::mat4 inv = glm::inverse(viewProj);
    glUseProgram(p);
    glUniformMatrix4fv(gl::Uniform(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(gl::Uniform(p, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniformMatrix4fv(gl::Uniform(p, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3fv(gl::Uniform(p, "uToLight"), 1, glm::value_ptr(toLight));
    glUniform3fv(gl::Uniform(p, "uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(gl::Uniform(p, "uCameraPos"), 1, glm::value_ptr(scene.cameraPosition));
    glUniform1i(gl::Uniform(p, "uShadowMode"), shadowMode);
    glUniform2f(gl::Uniform(p, "uShadowTexel"), 1.0f / kShadowSize, 1.0f / kShadowSize);
    glUniform1f(gl::Uniform(p, "uNormalBias"), texelWorld * 1.5f);
    glUniform1i(gl::Uniform(p, "uShadowMap"), 0);
    glUniform1i(gl::Uniform(p, "uInstances"), 1);
    SetStillTest(p);
}

void Renderer::SetStillTest(GLuint p) {
    glUniform1i(gl::Uniform(p, "uStillTest"), stillTest_ ? 1 : 0);
    glUniform1i(gl::Uniform(p, "uStillDepth"), 3);
}

void Renderer::DrawScene(const FrameScene& scene, int width, int height, bool clear, ShadowWork shadow,
                         const PixelRect* region) {
    GLint targetFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &targetFbo);
    if (shadow == ShadowWork::Refit) FitShadow(scene);
    const bool still = shadow == ShadowWork::Still || shadow == ShadowWork::KeepStill;
    drawMap_ = still ? stillMap_.tex : fullMap_.tex;
    if (shadowMode_ != 0 && (shadow == ShadowWork::Refit || shadow == ShadowWork::Still)) {
        if (still) UpdateShadow(stillMap_, scene, instances_[4]);
        else UpdateShadow(fullMap_, scene, instances_[2]);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFbo));
    }
    // after the shadow passes, which upload their own casters
    UploadInstances(scene);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(gl::kTexelTarget, instances_[pass_].tex);
    glActiveTexture(GL_TEXTURE0);

    glViewport(0, 0, width, height);
    if (region) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(region->x0, region->y0, region->x1 - region->x0, region->y1 - region->y0);
    }
    if (clear) {
        glClearColor(scene.clearColor.r, scene.clearColor.g, scene.clearColor.b, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (!scene.hasCamera) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }

    const glm::mat4 viewProj = scene.projection * scene.view;
    if (windowDepth_) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // The camera's view space has +z forward (engine/render/render.h): a mirror
    // of GL's, so outward faces arrive clockwise on screen.
    glFrontFace(GL_CW);
    if (mode_ == Mode::Meshes) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    // ---- opaque instances
    SetLitUniforms(litProgram_, scene, viewProj, lightVP_, shadowMode_, texelWorld_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, drawMap_);
    glBindSampler(0, shadowMode_ == 1 ? hardSampler_ : softSampler_);
    for (size_t s = 0; s < firstCaster_.size(); ++s)
        DrawInstances(s, firstCaster_[s], scene.meshes[s].casters.size() + scene.meshes[s].receivers.size(), litProgram_);
    glBindSampler(0, 0);

    // ---- blended things, depth-tested, not depth-written
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawTexts(scene, viewProj);
    DrawLines(scene, viewProj);
    bool anyTransparent = false;
    for (const MeshBatch& b : scene.meshes) anyTransparent |= !b.transparent.empty();
    if (anyTransparent) {
        SetLitUniforms(litProgram_, scene, viewProj, lightVP_, 0, texelWorld_);
        // Unshadowed, but the program's shadow sampler still needs a depth map
        // with its comparing sampler on unit 0 (the texts left the glyph atlas
        // there): WebGL refuses the draw otherwise.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, drawMap_);
        glBindSampler(0, hardSampler_);
        for (size_t s = 0; s < firstTransparent_.size(); ++s)
            DrawInstances(s, firstTransparent_[s], scene.meshes[s].transparent.size(), litProgram_);
        glBindSampler(0, 0);
    }
    DrawParticles(scene, viewProj);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
}

// ============================================================ the still layer

namespace {


// Floats rounded to 1/8192 before hashing: a transform turned by a spin every
// frame wobbles in its last bits without moving by a visible amount.
std::uint64_t HashRounded(const float* v, size_t n) {
    std::uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) {
        const long q = std::lround(static_cast<double>(v[i]) * 8192.0);
        h = HashWords(&q, sizeof q, h);
    }
    return h;
}

// What an instance looks like, to tell whether it changed. Round solids
// turning about their own axis look the same, so a spinning ring (or coin)
// whose place, axis, size and colour stay put has not changed.
std::uint64_t LookHash(size_t slot, const MeshInstance& i) {
    const glm::vec3 x(i.model[0]), y(i.model[1]), z(i.model[2]), p(i.model[3]);
    const bool turnsAboutY = slot == 2 || slot == 3 || slot == 5;  // cylinder, coin, ring
    const float lx = glm::length(x), lz = glm::length(z), ly = std::max(glm::length(y), 1e-6f);
    const bool roundInXz = std::abs(lx - lz) <= 1e-4f * std::max(lx, 1e-6f) &&
                           std::abs(glm::dot(x, y)) <= 1e-4f * lx * ly && std::abs(glm::dot(z, y)) <= 1e-4f * lz * ly;
    if (turnsAboutY && roundInXz) {
        const float key[11] = {p.x, p.y, p.z, y.x, y.y, y.z, lx, i.color.r, i.color.g, i.color.b, i.color.a};
        return HashRounded(key, 11);
    }
    float all[20];
    std::memcpy(all, &i.model, sizeof(glm::mat4));
    std::memcpy(all + 16, &i.color, sizeof(glm::vec4));
    return HashRounded(all, 20);
}

// A part of a scene is drawn with the whole one's camera and light.
void CopySceneSettings(const FrameScene& from, FrameScene& to) {
    to.view = from.view, to.projection = from.projection, to.cameraPosition = from.cameraPosition;
    to.clearColor = from.clearColor, to.hasCamera = from.hasCamera;
    to.lightDirection = from.lightDirection, to.lightColor = from.lightColor;
    to.lightIntensity = from.lightIntensity, to.shadows = from.shadows;
}
}  // namespace

// Follows every tracked drawable and sorts this frame's scene into what stood
// still (drawn into the still layer when it is rebuilt) and what moves (drawn
// every frame). Whatever leaves the layer (moved or gone) adds where it showed
// in the layer to stale_, redrawn in full every frame until the layer is
// rebuilt. Returns true when the still layer must be redrawn.
bool Renderer::Classify(const FrameScene& scene, int width, int height) {
    ++frameNo_;
    bool staleNow = false;
    auto leave = [&](Track& t) {
        if (!t.still) return;
        t.still = false;
        stale_.Add(t.drawnAt);
        staleNow = true;
    };
    auto track = [&](std::uint64_t id, std::uint64_t hash) {
        auto [it, fresh] = tracks_.try_emplace(id, Track{hash, 0, false, false, frameNo_, {}});
        Track& t = it->second;
        if (!fresh) {
            if (t.hash != hash) {
                leave(t);  // it moved: out of the still layer
                t.quiet = 0;
                t.hash = hash;
            } else {
                ++t.quiet;
            }
        }
        t.seen = frameNo_;
    };
    for (size_t s = 0; s < scene.meshes.size(); ++s)
        for (const auto* list : {&scene.meshes[s].casters, &scene.meshes[s].receivers})
            for (const MeshInstance& i : *list)
                if (i.id) track(i.id, LookHash(s, i));
    for (const TextQuad& q : scene.texts)
        if (q.id) track(q.id, HashWords(&q, offsetof(TextQuad, id)));
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.seen != frameNo_) {
            leave(it->second);  // gone: out of the still layer
            it = tracks_.erase(it);
        } else {
            ++it;
        }
    }
    // what the whole layer depends on: camera, light and its box, background, size
    std::uint64_t env = HashWords(&scene.view, sizeof scene.view);
    env = HashWords(&scene.projection, sizeof scene.projection, env);
    env = HashWords(&scene.clearColor, sizeof scene.clearColor, env);
    env = HashWords(&scene.lightDirection, sizeof scene.lightDirection, env);
    env = HashWords(&scene.lightColor, sizeof scene.lightColor, env);
    env = HashWords(&scene.lightIntensity, sizeof scene.lightIntensity, env);
    env = HashWords(&lightVP_, sizeof lightVP_, env);
    const int extra[5] = {static_cast<int>(scene.shadows), width, height, scene.hasCamera ? 1 : 0, shadowMode_};
    env = HashWords(extra, sizeof extra, env);
    const bool envChanged = env != stillEnv_;
    stillEnv_ = env;

    // Promote what has been quiet long enough, in groups and not too often, so
    // that a run of landings does not redraw the layer once per coin; what has
    // left the layer meanwhile is redrawn in its region.
    int eligible = 0;
    for (auto& [id, t] : tracks_)
        if (!t.still && t.quiet >= kQuietFrames) ++eligible;
    const std::uint32_t since = frameNo_ - lastRebuild_;
    const bool stale = !stale_.empty() || staleNow;
    const bool promote = envChanged || ((eligible > 0 || stale) && since >= kPromoteEvery) ||
                         (eligible >= kPromoteGroup && since >= kMinGap);
    if (promote) {
        for (auto& [id, t] : tracks_) {
            t.joined = !t.still && t.quiet >= kQuietFrames;
            t.still = t.quiet >= kQuietFrames;
        }
        lastRebuild_ = frameNo_;
        layerDirty_ = stale_;  // the joining ones add theirs as the scene is split
        layerWhole_ = envChanged;
        stale_ = {};
    }
    return promote;
}

bool Renderer::EnsureStillTarget(int width, int height) {
    if (stillFbo_ && width == stillW_ && height == stillH_) return true;
    if (!stillFbo_) {
        glGenFramebuffers(1, &stillFbo_);
        glGenTextures(1, &stillColor_);
        glGenTextures(1, &stillDepth_);
    }
    stillW_ = width, stillH_ = height;
    glBindTexture(GL_TEXTURE_2D, stillColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, stillDepth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, stillColor_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, stillDepth_, 0);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    return ok;
}

void Renderer::Render(const FrameScene& scene, int width, int height, float renderScale) {
    renderScale = std::clamp(renderScale, 0.1f, 2.0f);
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * renderScale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * renderScale)));
    if (sw == width && sh == height) {
        RenderAtSize(scene, width, height);
        return;
    }
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const int samples = Multisample::TargetSamples();
    if (!scaledFbo_ || sw != scaledW_ || sh != scaledH_) {
        if (!scaledFbo_) {
            glGenFramebuffers(1, &scaledFbo_);
            glGenTextures(1, &scaledColor_);
            glGenRenderbuffers(1, &scaledDepth_);
        }
        scaledW_ = sw, scaledH_ = sh;
        glBindTexture(GL_TEXTURE_2D, scaledColor_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, scaledDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, sw, sh);
        glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scaledColor_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, scaledDepth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo_);
    RenderAtSize(scene, sw, sh);
    // A whole-number scale-up (a render scale of 1/2, 1/3 …) shows whole
    // coarse pixels; any other factor is filtered.
    const bool whole = width % sw == 0 && height % sh == 0 && width / sw == height / sh;
    if (samples > 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        multisample_.Copy(scaledColor_, width, height, !whole);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        TouchTarget();
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, whole ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
}

void Renderer::RenderAtSize(const FrameScene& scene, int width, int height) {
    stats_ = {};
    stats_.instances = static_cast<int>(scene.InstanceCount());
    stats_.textQuads = static_cast<int>(scene.texts.size());
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // A multisampled target: the layer is drawn multisampled too, then resolved.
    const int samples = Multisample::TargetSamples();
    if (samples != targetSamples_) stillValid_ = false;
    targetSamples_ = samples;
    if (!caching_ || stillBroken_ || !scene.hasCamera) {
        stats_.redrawn = scene.hasCamera;
        stats_.redrawnShare = scene.hasCamera ? 1 : 0;
        DrawScene(scene, width, height, true, ShadowWork::Refit);
        return;
    }
    gProfile.Start();
    struct ProfileEnd {
        const Stats& stats;
        ~ProfileEnd() { gProfile.End(stats.redrawnShare > 0 && !stats.redrawn, stats.stillRedrawn); }
    } profileEnd{stats_};

    // the light's box around every caster: the same one a full redraw fits
    FitShadow(scene);
    const bool rebuild = Classify(scene, width, height) || !stillValid_;
    if (rebuild) stale_ = {};
    viewProj_ = scene.projection * scene.view;
    frameW_ = width, frameH_ = height;
    shadowsOn_ = shadowMode_ != 0;
    lightDir_ = glm::length(scene.lightDirection) > 1e-6f ? glm::normalize(scene.lightDirection) : glm::vec3(0, -1, 0);
    floorY_ = 1e30f;
    for (size_t s = 0; s < scene.meshes.size(); ++s) {
        const float* half = shaders::kShapeHalf[std::min<size_t>(s, 6)];
        for (const auto* list : {&scene.meshes[s].casters, &scene.meshes[s].receivers})
            for (const MeshInstance& i : *list) {
                const glm::mat4& m = i.model;  // the solid's box, its extent along y
                const float r = std::abs(m[0].y) * half[0] + std::abs(m[1].y) * half[1] + std::abs(m[2].y) * half[2];
                floorY_ = std::min(floorY_, m[3].y - r);
            }
    }

    // split the scene: still opaque instances and texts vs the rest; the
    // region to redraw in full grows by every moving caster and its shadow
    // and by every moving opaque instance (they sample the shadow map)
    still_.meshes.resize(scene.meshes.size());
    moving_.meshes.resize(scene.meshes.size());
    for (FrameScene* f : {&still_, &moving_}) {
        f->Clear();
        CopySceneSettings(scene, *f);
    }
    auto trackOf = [&](std::uint64_t id) -> Track* {
        if (!id) return nullptr;
        auto it = tracks_.find(id);
        return it != tracks_.end() && it->second.still ? &it->second : nullptr;
    };
    PixelRegion region = stale_;
    casterRects_.resize(scene.meshes.size());
    receiverRects_.resize(scene.meshes.size());
    stillCasterRects_.resize(scene.meshes.size());
    stillReceiverRects_.resize(scene.meshes.size());
    textRects_.clear();
    stillTextRects_.clear();
    // a rebuilt layer's new drawable: where it shows joins the part redrawn
    auto drawnAt = [&](Track& t, const PixelRect& r) {
        if (!rebuild) return;
        t.drawnAt = r;
        if (t.joined) layerDirty_.Add(r);
    };
    for (size_t s = 0; s < scene.meshes.size(); ++s) {
        const MeshBatch& b = scene.meshes[s];
        casterRects_[s].clear();
        receiverRects_[s].clear();
        stillCasterRects_[s].clear();
        stillReceiverRects_[s].clear();
        for (int caster = 1; caster >= 0; --caster)
            for (const MeshInstance& i : caster ? b.casters : b.receivers) {
                std::vector<PixelRect>& rects = caster ? casterRects_[s] : receiverRects_[s];
                if (Track* t = trackOf(i.id)) {
                    (caster ? still_.meshes[s].casters : still_.meshes[s].receivers).push_back(i);
                    if (rebuild) drawnAt(*t, InstanceRect(i.model, s, caster && shadowsOn_));
                    rects.push_back(t->drawnAt);
                    (caster ? stillCasterRects_[s] : stillReceiverRects_[s]).push_back(t->drawnAt);
                } else if (shadowsOn_) {
                    // drawn with the region below, not over the layer
                    rects.push_back(InstanceRect(i.model, s, caster != 0));
                    region.Add(rects.back());
                    ++stats_.movingInstances;
                } else {
                    (caster ? moving_.meshes[s].casters : moving_.meshes[s].receivers).push_back(i);
                    rects.push_back(InstanceRect(i.model, s, false));
                }
            }
        moving_.meshes[s].transparent = b.transparent;
    }
    for (const TextQuad& q : scene.texts) {
        if (Track* t = trackOf(q.id)) {
            still_.texts.push_back(q);
            if (rebuild) drawnAt(*t, TextRect(q.model));
            textRects_.push_back(t->drawnAt);
            stillTextRects_.push_back(t->drawnAt);
        } else {
            moving_.texts.push_back(q);
            textRects_.push_back(TextRect(q.model));
        }
    }
    moving_.lines = scene.lines;
    moving_.particles = scene.particles;
    region.Clip(width, height);
    stats_.movingInstances += static_cast<int>(moving_.InstanceCount());

    // Most of the screen to redraw anyway: the whole frame is drawn at once
    // (the layer is kept for the frames after).
    const double share = static_cast<double>(region.area()) / (static_cast<double>(width) * height);
    gProfile.Mark(0);
    if (share > kFullRedrawShare && stillValid_ && !rebuild) {
        stats_.redrawn = true;
        stats_.redrawnShare = 1;
        DrawScene(scene, width, height, true, ShadowWork::Refit);
        gProfile.Mark(6);
        return;
    }

    if (rebuild) {
        const bool made = EnsureStillTarget(width, height);
        const GLuint layerFbo = samples > 0 ? multisample_.Layer(width, height, samples) : stillFbo_;
        if (!made || !layerFbo) {
            stillBroken_ = true;
            std::fprintf(stderr, "coinstack: no offscreen target for the still layer; redrawing every frame\n");
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
            DrawScene(scene, width, height, true, ShadowWork::Refit);
            return;
        }
        // the layer's shadows come from what stands still (a moving caster
        // would leave its shadow behind in it); the box is the whole scene's
        glBindFramebuffer(GL_FRAMEBUFFER, layerFbo);
        pass_ = 0;
        layerDirty_.Clip(width, height);
        const double dirtyShare = static_cast<double>(layerDirty_.area()) / (static_cast<double>(width) * height);
        if (layerWhole_ || !stillValid_ || dirtyShare > kFullRedrawShare) {
            DrawScene(still_, width, height, true, ShadowWork::Still);
        } else if (!layerDirty_.empty()) {
            // Only where something left or joined the layer does it change
            // (its shadow included): those rectangles are drawn again, with
            // the still instances that show there.
            if (shadowMode_ != 0) {
                UpdateShadow(stillMap_, still_, instances_[4]);
                glBindFramebuffer(GL_FRAMEBUFFER, layerFbo);
            }
            DrawRects(still_, {stillCasterRects_, stillReceiverRects_, stillTextRects_}, layerDirty_,
                      ShadowWork::KeepStill, width, height);
        }
        if (samples > 0) multisample_.Resolve(stillFbo_, width, height);
        layerWhole_ = false;
        layerDirty_ = {};
        pass_ = 1;
        stillValid_ = true;
        stats_.stillRedrawn = true;
        gProfile.Mark(1);
    }
    if (samples > 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        multisample_.Copy(stillColor_, width, height, false);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        TouchTarget();
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    gProfile.Mark(2);
    const bool anyMoving = moving_.InstanceCount() || !moving_.texts.empty() || !moving_.lines.empty() ||
                           !moving_.particles.empty();
    if (anyMoving) {
        // Among themselves, moving things use the window's depth. Only opaque
        // ones write it: without them the depth would stay cleared, which the
        // blended things always pass, so neither clear nor test is needed.
        size_t opaque = 0;
        for (const MeshBatch& b : moving_.meshes) opaque += b.casters.size() + b.receivers.size();
        windowDepth_ = opaque > 0;
        if (windowDepth_) {
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, stillDepth_);
        glActiveTexture(GL_TEXTURE0);
        stillTest_ = true;
        DrawScene(moving_, width, height, false, ShadowWork::Keep);
        stillTest_ = false;
        windowDepth_ = true;
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    gProfile.Mark(3);
    // The region around moving casters, their shadows and what left the
    // layer: cleared and drawn in full, every caster in the shadow map there.
    // Only what shows in the region is drawn there; the shadow map takes every
    // caster, wherever it stands, as its shadow may fall into the region.
    if (!region.empty()) {
        if (shadowMode_ != 0) {
            UpdateShadow(fullMap_, scene, instances_[2]);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        }
        gProfile.Mark(4);
        pass_ = 3;
        DrawRects(scene, {casterRects_, receiverRects_, textRects_}, region, ShadowWork::Keep, width, height);
        pass_ = 1;
        stats_.redrawnShare = share;
        gProfile.Mark(5);
    }
}

// Each rectangle is cleared and drawn with the opaque instances and texts
// whose screen rectangles meet it (and every line, particle and transparent
// instance): the pixels a whole redraw of `scene` gives there.
void Renderer::DrawRects(const FrameScene& scene, const SceneRects& at, const PixelRegion& region, ShadowWork shadow,
                         int width, int height) {
    FrameScene& part = inRegion_;
    part.meshes.resize(scene.meshes.size());
    for (const PixelRect& r : region.rects) {
        part.Clear();
        CopySceneSettings(scene, part);
        for (size_t s = 0; s < scene.meshes.size(); ++s) {
            const MeshBatch& b = scene.meshes[s];
            for (size_t k = 0; k < b.casters.size(); ++k)
                if (r.Meets(at.casters[s][k])) part.meshes[s].casters.push_back(b.casters[k]);
            for (size_t k = 0; k < b.receivers.size(); ++k)
                if (r.Meets(at.receivers[s][k])) part.meshes[s].receivers.push_back(b.receivers[k]);
            part.meshes[s].transparent = b.transparent;
        }
        for (size_t k = 0; k < scene.texts.size(); ++k)
            if (r.Meets(at.texts[k])) part.texts.push_back(scene.texts[k]);
        part.lines = scene.lines;
        part.particles = scene.particles;
        DrawScene(part, width, height, true, shadow, &r);
    }
}

// ============================================================ where things show

void Renderer::PixelRect::Grow(const PixelRect& r) {
    if (r.empty()) return;
    if (empty()) {
        *this = r;
        return;
    }
    x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0), x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
}

void Renderer::PixelRegion::Add(PixelRect r) {
    if (r.empty()) return;
    // join every rectangle that the new one overlaps or nearly does (their
    // bounding box not much bigger than the two)
    for (size_t i = 0; i < rects.size();) {
        PixelRect u = rects[i];
        u.Grow(r);
        if (static_cast<double>(u.area()) <= 1.2 * static_cast<double>(rects[i].area() + r.area())) {
            r = u;
            rects.erase(rects.begin() + static_cast<long>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    rects.push_back(r);
    // too many: join the two whose bounding box adds least
    while (rects.size() > kMaxRects) {
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                PixelRect u = rects[i];
                u.Grow(rects[j]);
                const long extra = u.area() - rects[i].area() - rects[j].area();
                if (best < 0 || extra < best) best = extra, bi = i, bj = j;
            }
        rects[bi].Grow(rects[bj]);
        rects.erase(rects.begin() + static_cast<long>(bj));
    }
}

void Renderer::PixelRegion::Clip(int width, int height) {
    for (PixelRect& r : rects) {
        r.x0 = std::max(r.x0, 0), r.y0 = std::max(r.y0, 0);
        r.x1 = std::min(r.x1, width), r.y1 = std::min(r.y1, height);
    }
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }), rects.end());
}

long Renderer::PixelRegion::area() const {
    long a = 0;
    for (const PixelRect& r : rects) a += r.area();
    return a;
}

namespace {

// The window pixels around a set of world points; `ok` false when one lies
// behind the eye (its projection is no bound).
struct ScreenBounds {
    const glm::mat4& viewProj;
    int width, height;
    glm::vec2 lo{1e30f}, hi{-1e30f};
    bool ok = true;
    void Add(const glm::vec3& p) {
        const glm::vec4 c = viewProj * glm::vec4(p, 1.0f);
        if (c.w <= 1e-4f) {
            ok = false;
            return;
        }
        const glm::vec2 px = (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(width, height);
        lo = glm::min(lo, px), hi = glm::max(hi, px);
    }
};

}  // namespace

Renderer::PixelRect Renderer::InstanceRect(const glm::mat4& model, size_t slot, bool shadow) const {
    // a few pixels more: soft shadows' taps and the normal bias reach past the solid's edge
    constexpr int kMargin = 4;
    const PixelRect whole{0, 0, frameW_, frameH_};
    const float* half = shaders::kShapeHalf[std::min<size_t>(slot, 6)];
    if (shadow && lightDir_.y > -0.05f) return whole;  // a light along the ground: shadows reach far
    ScreenBounds b{viewProj_, frameW_, frameH_};
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 local((k & 1 ? 1.0f : -1.0f) * half[0], (k & 2 ? 1.0f : -1.0f) * half[1],
                              (k & 4 ? 1.0f : -1.0f) * half[2]);
        const glm::vec3 p = glm::vec3(model * glm::vec4(local, 1.0f));
        b.Add(p);
        // along the light down to the lowest point of the scene: the shadow
        // volume, which holds every spot the shadow can fall on
        if (shadow) b.Add(p + lightDir_ * (std::max(p.y - floorY_, 0.0f) / -lightDir_.y));
    }
    if (!b.ok) return whole;
    return {static_cast<int>(std::floor(b.lo.x)) - kMargin, static_cast<int>(std::floor(b.lo.y)) - kMargin,
            static_cast<int>(std::ceil(b.hi.x)) + kMargin, static_cast<int>(std::ceil(b.hi.y)) + kMargin};
}

Renderer::PixelRect Renderer::TextRect(const glm::mat4& model) const {
    ScreenBounds b{viewProj_, frameW_, frameH_};
    for (int k = 0; k < 4; ++k) b.Add(glm::vec3(model * glm::vec4(k & 1 ? 1.0f : 0.0f, k & 2 ? 1.0f : 0.0f, 0, 1)));
    if (!b.ok) return {0, 0, frameW_, frameH_};
    return {static_cast<int>(std::floor(b.lo.x)) - 2, static_cast<int>(std::floor(b.lo.y)) - 2,
            static_cast<int>(std::ceil(b.hi.x)) + 2, static_cast<int>(std::ceil(b.hi.y)) + 2};
}

void Renderer::DrawTexts(const FrameScene& scene, const glm::mat4& viewProj) {
    if (scene.texts.empty() || !glyphTexture_) return;
    textStaging_.clear();
    textStaging_.reserve(scene.texts.size() * kTexelsPerText);
    for (const TextQuad& q : scene.texts) {
        textStaging_.insert(textStaging_.end(), {q.model[0], q.model[1], q.model[2], q.model[3], q.color});
        textStaging_.insert(textStaging_.end(), q.rect, q.rect + TextQuad::kLetters);
        textStaging_.insert(textStaging_.end(), q.uv, q.uv + TextQuad::kLetters);
    }
    UploadTexels(texts_[pass_], textStaging_);
    glUseProgram(textProgram_);
    glUniformMatrix4fv(gl::Uniform(textProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(gl::Uniform(textProgram_, "uAtlas"), 0);
    glUniform1i(gl::Uniform(textProgram_, "uTexts"), 2);
    SetStillTest(textProgram_);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(gl::kTexelTarget, texts_[pass_].tex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glyphTexture_);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);  // letters lie on a face: they win the depth tie
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(6 * scene.texts.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    ++stats_.drawCalls;
}

void Renderer::DrawLines(const FrameScene& scene, const glm::mat4& viewProj) {
    if (scene.lines.empty()) return;
    UploadStream(GL_ARRAY_BUFFER, lineVbo_, scene.lines.data(), scene.lines.size() * sizeof(LineVertex), lineCapacity_);
    glUseProgram(lineProgram_);
    glUniformMatrix4fv(gl::Uniform(lineProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    SetStillTest(lineProgram_);
    glBindVertexArray(lineVao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scene.lines.size()));
    ++stats_.drawCalls;
}

void Renderer::DrawParticles(const FrameScene& scene, const glm::mat4& viewProj) {
    if (scene.particles.empty()) return;
    UploadStream(GL_ARRAY_BUFFER, particleVbo_, scene.particles.data(),
                 scene.particles.size() * sizeof(ParticleInstance), particleCapacity_);
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(gl::Uniform(particleProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    SetStillTest(particleProgram_);
    const glm::mat4 inv = glm::inverse(scene.view);
    glUniform3fv(gl::Uniform(particleProgram_, "uCamRight"), 1, glm::value_ptr(glm::vec3(inv[0])));
    glUniform3fv(gl::Uniform(particleProgram_, "uCamUp"), 1, glm::value_ptr(glm::vec3(inv[1])));
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(scene.particles.size()));
    ++stats_.drawCalls;
}

}  // namespace window
