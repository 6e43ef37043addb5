// Renderer: buffers and the passes of one frame (see renderer.h).
//
// Sections: set-up · instance upload · the frame (Render, RenderAtSize and
// its steps: the layer copied, what moves drawn over it; texts, lines,
// particles). The other sections live beside it: the still layer and the
// region redraw (renderer_still.cpp), shadow maps (renderer_shadow.cpp),
// where things show (renderer_rects.cpp), programs and framebuffer targets
// (gl.cpp).
//
// Instance data lives in a texture buffer, five RGBA32F texels an instance
// (matrix columns, colour), each shape's casters, receivers and transparent
// instances back to back. Shapes mode draws six attribute-less vertices an
// instance; Meshes mode draws copies of a mesh whose vertices carry their
// copy number. Either way a draw reads instance uBase + n.
#include "app/window/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/window/meshes.h"
#include "app/window/renderer_parts.h"
#include "app/window/shaders.h"

namespace window {

using render_parts::gProfile;
using render_parts::PassProfile;

namespace {

// Software renderers pay per triangle: draw ray-cast shapes there.
Renderer::Mode ChooseMode() {
    // The environment decides first. A value that is neither word is reported and then falls
    // through to the choice by renderer name, just as if it had not been set.
    if (const char* forced = std::getenv("COINSTACK_SHAPES")) {
        if (std::strcmp(forced, "meshes") == 0) return Renderer::Mode::Meshes;
        if (std::strcmp(forced, "raycast") == 0) return Renderer::Mode::Shapes;
        std::fprintf(stderr, "coinstack: COINSTACK_SHAPES=%s is neither \"meshes\" nor \"raycast\"; choosing by renderer\n",
                     forced);
    }
    // A null renderer string becomes an empty name, which matches none of the software names, so
    // the choice falls to Meshes.
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = r ? r : "";
    const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                          name.find("Software") != std::string::npos || name.find("swrast") != std::string::npos;
    return software ? Renderer::Mode::Shapes : Renderer::Mode::Meshes;
}

// Refills a buffer that is streamed every time it is drawn. The capacity belongs to the one buffer
// it is passed with and grows by half again: 1000 bytes into a new buffer reserve 1500, and 1200
// bytes later still fit, so the capacity stays at 1500. The buffer is left bound to target.
void UploadStream(GLenum target, GLuint buffer, const void* data, size_t bytes, size_t& capacity) {
    glBindBuffer(target, buffer);
    // A floor of 16 bytes keeps the storage from being created with size zero.
    bytes = std::max<size_t>(bytes, 16);
    if (bytes > capacity) capacity = bytes + bytes / 2;
    // fresh storage each frame (orphaning): no wait for last frame's draws
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (data) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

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
        const bool complete = m->target.Ensure(shadowSize_, shadowSize_, false, false);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            if (err) *err = "shadow framebuffer incomplete";
            return false;
        }
    }
    drawMap_ = fullMap_.target.depth;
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
    // Meshes are appended in the order of MeshNames, because DrawInstances uses the slot as an
    // index into meshes_. The batches of a FrameScene follow the same order.
    for (const std::string& name : MeshNames()) {
        MeshData data;
        MakeMeshByName(name, data);
        GpuMesh g;
        const size_t nv = data.vertices.size();
        // At least one copy is kept even when a single mesh is larger than the budget, and the
        // upper clamp bounds tiny meshes. The inner max avoids a division by zero for a mesh
        // without vertices.
        g.copies = static_cast<int>(std::clamp<size_t>(kCopyVertexBudget / std::max<size_t>(nv, 1), 1, kMaxCopies));
        g.indicesPerCopy = static_cast<GLsizei>(data.indices.size());
        // The mesh vertex must stay the first member: the offset of the normal below is taken from
        // MeshVertex and used within CopyVertex, which is right only while both start at the same
        // address.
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
            // Indices are shifted to the vertices of their own copy. For a mesh of 24 vertices,
            // index 5 becomes 53 in copy 2 (2 × 24 + 5).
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
        // The element buffer binding is part of the vertex array's state, so it has to be made
        // while g.vao is bound; the draw call later finds it through the vertex array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        meshes_.push_back(g);
    }
    // Unbound so that a later element buffer binding cannot change the last mesh's vertex array.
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
    for (gl::Target* t : {&fullMap_.target, &stillMap_.target, &stillTarget_, &scaledTarget_}) t->Release();
    fullMap_ = stillMap_ = {};
    glDeleteSamplers(1, &hardSampler_);
    glDeleteSamplers(1, &softSampler_);
    litProgram_ = 0;
}

// ============================================================ instance upload

void Renderer::UploadInstances(const FrameScene& scene) {
    // Lays the scene out as one flat list and notes where each slot begins. With 2 casters, 3
    // receivers and 1 transparent instance in slot 0, its casters start at 0, its transparent ones
    // at 5, and slot 1 starts at 6. Casters and receivers lie side by side so that DrawScene can
    // draw both with one range.
    const size_t slots = scene.meshes.size();
    firstCaster_.assign(slots, 0);
    firstTransparent_.assign(slots, 0);
    staging_.clear();
    size_t at = 0;
    bool dropped = false;
    auto put = [&](const std::vector<MeshInstance>& v) {
        for (const MeshInstance& i : v) {
            // Once the buffer is full the rest is left out, but the loop over the slots goes on
            // and records their starts at the limit. DrawInstances then finds nothing left for
            // them.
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
    // Said once per renderer, not once per frame.
    if (dropped && !warnedDropped_) {
        warnedDropped_ = true;
        std::fprintf(stderr, "coinstack: more than %zu mesh instances in a frame; the rest are not drawn\n",
                     maxInstances_);
    }
    // The number of instances really in the buffer. DrawInstances cuts its ranges to it, since its
    // callers pass the counts of the scene, which may be larger.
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

// Draws count instances starting at index first of the buffer bound to texture unit 1. The caller
// must have put program in use, set its other uniforms and made the upload that drawable_
// describes.
void Renderer::DrawInstances(size_t slot, size_t first, size_t count, GLuint program) {
    // Cuts the range to what was uploaded. With 100 instances in the buffer, a range of 20 from 90
    // becomes 10, and one that starts at 100 or later becomes empty; testing before subtracting
    // keeps the unsigned difference from wrapping.
    count = std::min(count, drawable_ > first ? drawable_ - first : 0);
    if (count == 0) return;
    const GLint base = gl::Uniform(program, "uBase");
    gProfile.drawn += static_cast<long>(count);
    if (mode_ == Mode::Shapes) {
        glBindVertexArray(emptyVao_);
        glUniform1i(gl::Uniform(program, "uShape"), static_cast<GLint>(slot));
        // Slots past the end of the table use its last entry, index 6. The same limit is applied
        // wherever the half sizes are read, so that the drawn shape and its bounds agree.
        glUniform3fv(gl::Uniform(program, "uHalf"), 1, shaders::kShapeHalf[std::min<size_t>(slot, 6)]);
        glUniform1i(base, static_cast<GLint>(first));
        // Six vertices make the two triangles of one instance's proxy; no vertex data is read, so
        // the shader has to work from the vertex number alone.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(6 * count));
        ++stats_.drawCalls;
        return;
    }
    // Here slot is used as it stands and must be one of the slots built by BuildMeshes.
    const GpuMesh& m = meshes_[slot];
    glBindVertexArray(m.vao);
    // One draw covers as many instances as the buffer holds copies. With 100 copies, 250 instances
    // take three draws of 100, 100 and 50, with uBase at first, first + 100 and first + 200. The
    // last draw simply uses the indices of the leading copies.
    for (size_t done = 0; done < count; done += static_cast<size_t>(m.copies)) {
        const size_t n = std::min(count - done, static_cast<size_t>(m.copies));
        glUniform1i(base, static_cast<GLint>(first + done));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n) * m.indicesPerCopy, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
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
    glUniform2f(gl::Uniform(p, "uShadowTexel"), 1.0f / shadowSize_, 1.0f / shadowSize_);
    glUniform1f(gl::Uniform(p, "uNormalBias"), texelWorld * 1.5f);
    glUniform1i(gl::Uniform(p, "uShadowMap"), 0);
    glUniform1i(gl::Uniform(p, "uInstances"), 1);
    SetStillTest(p);
}

// The unit is set even when the test is off. An unset sampler uniform would point at unit 0, where
// the lit program already has its shadow sampler, and GL refuses a draw in which two sampler types
// share a unit.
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
    drawMap_ = still ? stillMap_.target.depth : fullMap_.target.depth;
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

void Renderer::Render(const FrameScene& scene, int width, int height, float renderScale, const PixelRegion* kept) {
    renderScale = std::clamp(renderScale, 0.1f, 2.0f);
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * renderScale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * renderScale)));
    kept_ = kept;
    if (sw == width && sh == height) {
        RenderAtSize(scene, width, height);
        kept_ = nullptr;
        return;
    }
    kept_ = nullptr;  // the scaled 3D is stretched onto the whole frame
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (!scaledTarget_.Ensure(sw, sh, true, true)) {
        // no scaled target: the 3D at the window's size
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        RenderAtSize(scene, width, height);
        return;
    }
    RenderAtSize(scene, sw, sh);
    // A whole-number scale-up (a render scale of 1/2, 1/3 …) shows whole
    // coarse pixels; any other factor is filtered.
    const bool whole = width % sw == 0 && height % sh == 0 && width / sw == height / sh;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    if (Multisample::TargetSamples() > 0) {
        multisample_.Copy(scaledTarget_.color, width, height, !whole);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledTarget_.fbo);
        gl::TouchTarget();
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, whole ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    damage_ = {};
    damage_.Add(PixelRect{0, 0, width, height});
    stats_.whole = true;
    stats_.wholeWhy = "a render scale other than 1";
    lastDrawnWhole_ = true;
}

// The frame over the still layer, step by step (each step a pass mark of the
// profile): classify and split the scene, bring the layer up to date, copy it,
// draw what moves over it, redraw the region around moving casters in full.
void Renderer::RenderAtSize(const FrameScene& scene, int width, int height) {
    stats_ = {};
    stats_.instances = static_cast<int>(scene.InstanceCount());
    stats_.textQuads = static_cast<int>(scene.texts.size());
    GLint targetFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &targetFbo);
    const auto target = static_cast<GLuint>(targetFbo);
    frameW_ = width, frameH_ = height;
    SizeShadowMaps(width, height);
    // A multisampled target (the page's canvas): the layer is drawn
    // multisampled too and resolved (renderer_still.cpp).
    const int samples = Multisample::TargetSamples();
    if (samples != targetSamples_) stillValid_ = false;
    targetSamples_ = samples;
    if (!caching_ || stillBroken_ || !scene.hasCamera) {
        DrawWhole(scene, width, height);
        FindDamage({}, !caching_ ? "the still layer is off" : stillBroken_ ? "no still layer" : "no camera");
        lastDrawnWhole_ = true;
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
    MeasureScene(scene, width, height);
    const PixelRegion region = SplitScene(scene, rebuild);
    // Most of the screen to redraw anyway: the whole frame is drawn at once
    // (the layer is kept for the frames after).
    const double share = static_cast<double>(region.area()) / (static_cast<double>(width) * height);
    gProfile.Mark(PassProfile::kClassify);
    if (share > kFullRedrawShare && stillValid_ && !rebuild) {
        DrawWhole(scene, width, height);
        FindDamage(region, "most of the screen is redrawn in full");
        gProfile.Mark(PassProfile::kFull);
        return;
    }
    layerChanged_ = {};
    if (rebuild) {
        if (!RedrawLayer(width, height)) {
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            DrawWhole(scene, width, height);
            FindDamage({}, "no still layer");
            lastDrawnWhole_ = true;
            return;
        }
        gProfile.Mark(PassProfile::kLayer);
    }
    const bool layerWhole = layerChanged_.area() >= static_cast<long>(width) * height;
    FindDamage(region, layerWhole ? "the still layer is redrawn whole" : nullptr);
    CopyLayer(target, width, height);
    gProfile.Mark(PassProfile::kCopy);
    DrawMoving(width, height);
    gProfile.Mark(PassProfile::kMoving);
    if (!region.empty()) {
        RedrawRegion(scene, region, target, width, height);
        stats_.redrawnShare = share;
    }
}

void Renderer::FindDamage(const PixelRegion& region, const char* whole) {
    const PixelRect frame{0, 0, frameW_, frameH_};
    const bool asked = kept_ != nullptr;
    damage_ = {};
    if (!whole && !asked) whole = "the frame before is not kept";
    if (!whole && lastDrawnWhole_) whole = "the frame before was drawn whole";
    if (!whole) {
        // the region where it is and where it was; what is drawn over the
        // layer likewise, unless it is exactly what the last frame drew there
        damage_ = region;
        damage_.Add(lastRegion_);
        if (overlayHash_ != lastOverlayHash_) {
            damage_.Add(movedOver_);
            damage_.Add(lastOverlay_);
        }
        damage_.Add(layerChanged_);
        damage_.Add(*kept_);
        damage_.Clip(frameW_, frameH_);
        if (static_cast<double>(damage_.area()) > kFullRedrawShare * static_cast<double>(frame.area()))
            whole = "most of the screen changed";
    }
    lastRegion_ = region;
    lastOverlay_ = movedOver_;
    lastOverlayHash_ = overlayHash_;
    lastDrawnWhole_ = false;
    stats_.whole = whole != nullptr;
    stats_.wholeWhy = whole && asked ? whole : "";
    if (whole) damage_ = {}, damage_.Add(frame);
}

void Renderer::DrawWhole(const FrameScene& scene, int width, int height) {
    stats_.redrawn = scene.hasCamera;
    stats_.redrawnShare = scene.hasCamera ? 1 : 0;
    DrawScene(scene, width, height, true, ShadowWork::Refit);
}

// Only where the frame changed: elsewhere the target still shows the layer. A
// whole copy first touches one pixel, so that a browser's lazy clear of its
// canvas comes before it; into a multisampled target a drawn copy (always whole:
// a canvas keeps nothing from the frame before).
void Renderer::CopyLayer(GLuint target, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    if (targetSamples_ > 0) {
        multisample_.Copy(stillTarget_.color, width, height, false);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillTarget_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    if (stats_.whole) {
        gl::TouchTarget();
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        for (const PixelRect& r : damage_.rects)
            glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

// What moves and casts no shadow over the layer, tested against its depth.
void Renderer::DrawMoving(int width, int height) {
    const bool anyMoving = moving_.InstanceCount() || !moving_.texts.empty() || !moving_.lines.empty() ||
                           !moving_.particles.empty();
    if (!anyMoving) return;
    // the damage where something is drawn over the layer, each pixel once
    std::vector<PixelRect> rects;
    if (!stats_.whole)
        for (const PixelRect& r : damage_.Disjoint())
            if (movedOver_.Meets(r)) rects.push_back(r);
    if (!stats_.whole && rects.empty()) return;  // the target shows it as it is
    // Among themselves, moving things use the window's depth. Only opaque
    // ones write it: without them the depth would stay cleared, which the
    // blended things always pass, so neither clear nor test is needed.
    size_t opaque = 0;
    for (const MeshBatch& b : moving_.meshes) opaque += b.casters.size() + b.receivers.size();
    windowDepth_ = opaque > 0;
    if (windowDepth_) {
        // only where the frame changed: what moves lies inside that
        glDepthMask(GL_TRUE);
        if (stats_.whole) {
            glClear(GL_DEPTH_BUFFER_BIT);
        } else {
            glEnable(GL_SCISSOR_TEST);
            for (const PixelRect& r : rects) {
                glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            glDisable(GL_SCISSOR_TEST);
        }
    }
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, stillTarget_.depth);
    glActiveTexture(GL_TEXTURE0);
    stillTest_ = true;
    // Only inside the damage, each pixel once (blended things must not be
    // drawn twice): elsewhere the target already shows them as they are.
    if (stats_.whole) {
        DrawScene(moving_, width, height, false, ShadowWork::Keep);
    } else {
        for (const PixelRect& r : rects) DrawScene(moving_, width, height, false, ShadowWork::Keep, &r);
    }
    stillTest_ = false;
    windowDepth_ = true;
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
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
    // Uploaded anew at each call, also for each rectangle of a region, since reuseUpload_ covers
    // the instance and text tables alone.
    UploadStream(GL_ARRAY_BUFFER, lineVbo_, scene.lines.data(), scene.lines.size() * sizeof(LineVertex), lineCapacity_);
    glUseProgram(lineProgram_);
    glUniformMatrix4fv(gl::Uniform(lineProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    SetStillTest(lineProgram_);
    glBindVertexArray(lineVao_);
    // The list holds ready-made triangles, so its size is the number of vertices and not of lines.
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
    // The first two columns of the inverse view matrix are the camera's right and up directions in
    // the world. Handing them to the shader lets it spread the corners of each particle across the
    // view, so that the square faces the camera.
    const glm::mat4 inv = glm::inverse(scene.view);
    glUniform3fv(gl::Uniform(particleProgram_, "uCamRight"), 1, glm::value_ptr(glm::vec3(inv[0])));
    glUniform3fv(gl::Uniform(particleProgram_, "uCamUp"), 1, glm::value_ptr(glm::vec3(inv[1])));
    glBindVertexArray(particleVao_);
    // Four corners drawn as a strip for each particle; the divisors set in Init step the particle
    // data once per square.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(scene.particles.size()));
    ++stats_.drawCalls;
}

}  // namespace window
