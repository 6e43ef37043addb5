// ShownFrame: the record of a frame's pixels' inputs (see shown_frame.h).
#include "app/window/shown_frame.h"

#include <cstring>

#include <imgui.h>

namespace window {

// Drawables are recorded as their raw bytes: none may hold padding, whose
// bytes are unspecified and would make equal frames look different.
static_assert(sizeof(MeshInstance) == sizeof(glm::mat4) + sizeof(glm::vec4) + sizeof(std::uint64_t));
// One vec4 plus two for each letter: with four letters, nine.
static_assert(sizeof(TextQuad) ==
              sizeof(glm::mat4) + (1 + 2 * TextQuad::kLetters) * sizeof(glm::vec4) + sizeof(std::uint64_t));
static_assert(sizeof(LineVertex) == sizeof(glm::vec3) + sizeof(glm::vec4));
static_assert(sizeof(ParticleInstance) == sizeof(glm::vec3) + sizeof(float) + sizeof(glm::vec4));
static_assert(sizeof(ImDrawVert) == 2 * sizeof(ImVec2) + sizeof(ImU32));

// Appends n raw bytes. The early return matters because an empty vector's data() may be null,
// which memcpy must not be given even for zero bytes.
void ShownFrame::Put(const void* p, size_t n) {
    if (n == 0) return;
    const size_t at = next_.size();
    next_.resize(at + n);
    std::memcpy(next_.data() + at, p, n);
}

void ShownFrame::Record(const FrameScene& scene, const ImDrawData* ui, int width, int height, float renderScale) {
    // clear() keeps the capacity, so later frames of similar size record without allocating.
    next_.clear();
    PutValue(width), PutValue(height), PutValue(renderScale);
    // the 3D scene
    PutValue(scene.hasCamera);
    PutValue(scene.view), PutValue(scene.projection), PutValue(scene.cameraPosition), PutValue(scene.clearColor);
    PutValue(scene.lightDirection), PutValue(scene.lightColor), PutValue(scene.lightIntensity);
    PutValue(scene.shadows);
    // Counts go ahead of their contents, here and below, so that lists with the same bytes but
    // different boundaries differ: two casters and one receiver never equal one caster and two
    // receivers.
    PutValue(scene.meshes.size());
    for (const MeshBatch& m : scene.meshes) {
        PutVector(m.casters);
        PutVector(m.receivers);
        PutVector(m.transparent);
    }
    PutVector(scene.texts);
    PutVector(scene.lines);
    PutVector(scene.particles);
    // the UI
    const bool hasUi = ui && ui->Valid;
    // Written before the return, so losing the UI counts as a change.
    PutValue(hasUi);
    if (!hasUi) return;
    PutValue(ui->DisplayPos), PutValue(ui->DisplaySize), PutValue(ui->FramebufferScale);
    PutValue(ui->CmdListsCount);
    for (int i = 0; i < ui->CmdListsCount; ++i) {
        const ImDrawList* list = ui->CmdLists[i];
        PutValue(list->VtxBuffer.Size);
        Put(list->VtxBuffer.Data, static_cast<size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert));
        PutValue(list->IdxBuffer.Size);
        Put(list->IdxBuffer.Data, static_cast<size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
        PutValue(list->CmdBuffer.Size);
        for (const ImDrawCmd& c : list->CmdBuffer) {
            PutValue(c.ClipRect), PutValue(c.TextureId);
            PutValue(c.VtxOffset), PutValue(c.IdxOffset), PutValue(c.ElemCount);
            PutValue(c.UserCallback), PutValue(c.UserCallbackData);
        }
    }
}

// The swap leaves the older record in next_, so call this once per Record(); a second call would
// bring that older record back as the shown one.
void ShownFrame::Shown() {
    shown_.swap(next_);
    valid_ = true;
}

}  // namespace window
