#pragma once
// Canvases: world canvases are drawn with the scene (depth-tested, before post-processing),
// screen canvases last, on top, bottom first by sorting order. Each group is one draw. A
// canvas's elements are drawn in the order of its tree, images as triangles (canvas_mesh.h),
// texts from the glyph atlas. A text's glyphs are placed again only when its layout changed.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/frame/canvas_mesh.h"
#include "engine/render/frame/font_atlas.h"
#include "engine/render/frame_view.h"
#include "engine/render/render_stats.h"
#include "engine/render/shader_program.h"

namespace bassline {

class Canvas;
class Text;
class Transform;

class CanvasPass {
public:
    CanvasPass();
    ~CanvasPass();
    CanvasPass(const CanvasPass&) = delete;
    CanvasPass& operator=(const CanvasPass&) = delete;

    void DrawWorldCanvases(const FrameView& view, RenderStats& stats);
    void DrawScreenCanvases(const FrameView& view, RenderStats& stats);
    // Forgets glyphs of texts not drawn since the last call.
    void EndFrame();

private:
    struct Glyphs {
        uint32_t layoutVersion = 0;
        uint64_t usedInFrame = 0;
        std::vector<UiVertex> local;  // in the text's own space
    };
    // `alpha`: the root canvas's, times every element's own.
    void AddTree(Transform* t, const FrameView& view, bool world, float alpha);
    void AddText(const Text& text, const Matrix4& toWorld, float alpha);
    const std::vector<UiVertex>& GlyphsOf(const Text& text);
    void Submit(const Matrix4& projection, bool world, const FrameView& view, RenderStats& stats);

    FontAtlas atlas_;
    ShaderProgram program_, count_;
    unsigned texture_ = 0, vao_ = 0, buffer_ = 0;
    long capacity_ = 0;
    CanvasMesh mesh_;
    std::unordered_map<uint64_t, Glyphs> glyphs_;  // by the text's handle; only looked up
    uint64_t frame_ = 1;
};

}  // namespace bassline
