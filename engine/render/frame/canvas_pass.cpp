/*
 * Collects the visible elements of the canvases into one triangle list and draws it, once for
 * world canvases and once for screen canvases. Each draw method clears mesh_, lets AddTree walk
 * the canvases depth first, and hands the result to Submit, which uploads and draws it. Placed
 * glyphs are kept in glyphs_ between frames, so a text that only moves or fades is just
 * transformed again. EndFrame belongs after both draws, as it drops the glyphs neither of them
 * used. The GL context must be current throughout, including construction and destruction.
 */
#include "engine/render/frame/canvas_pass.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/blend.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace bassline {
namespace {

// Vertices arrive already transformed by their element's matrix, so only the projection is left to
// apply.
const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// The atlas has one channel, read as coverage that scales alpha. Shapes sample the full-coverage
// block, where the factor is 1.
const char* const kFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";

// The index fills the upper 32 bits and the generation the lower ones, so an object with a reused
// index but another generation gets its own cache entry.
uint64_t HandleKey(const Object& o) { return static_cast<uint64_t>(o.handleIndex()) << 32 | o.handleGeneration(); }

// The length of a basis column is the scale the matrix applies along that axis.
float ColumnLength(const Matrix4& m, int c) { return glm::length(Vector3(m[c])); }

}  // namespace

CanvasPass::CanvasPass() : atlas_(48.0f), program_(kVertex, kFragment), count_(kVertex, kCountFragmentShader) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are tightly packed bytes; the GL default of 4 would expect padding for widths not
    // divisible by four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.pixels().data());
    // There are no mipmaps, and the default minifying filter needs them: without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    // The attribute calls below record the buffer bound at that moment, so it must be bound first.
    // Offsets follow UiVertex: position at float 0, uv at 3, colour at 5.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
}

CanvasPass::~CanvasPass() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &texture_);
}

// The returned reference points into glyphs_ and holds until EndFrame erases the entry.
const std::vector<UiVertex>& CanvasPass::GlyphsOf(const Text& text) {
    const TextLayout& layout = text.CachedLayout();
    Glyphs& cached = glyphs_[HandleKey(text)];
    // Marked before the early return, so an unchanged text also counts as used and survives
    // EndFrame.
    cached.usedInFrame = frame_;
    if (cached.layoutVersion == text.layoutVersion()) return cached.local;
    cached.layoutVersion = text.layoutVersion();
    cached.local.clear();
    for (const TextLine& line : layout.lines)
        for (const TextPiece& piece : line.pieces) {
            const Color& col = piece.style.color;
            const float alpha = col.a * text.color.a;
            if (alpha <= 0) continue;
            // Atlas quads are measured at the atlas size: a piece of size 24 with a 48-pixel atlas
            // is scaled by 0.5.
            const float scale = piece.style.size / atlas_.emPixels();
            const Font& font = Font::Get(piece.style.bold, piece.style.italic);
            float pen = piece.x;
            char32_t previous = 0;
            for (char32_t cp : DecodeUtf8(piece.text)) {
                // The advance with the previous character minus the advance without it is the
                // pair's kerning, applied before the glyph is placed. The first character of a
                // piece has none.
                if (previous) pen += font.Advance(cp, previous, piece.style.size) - font.Advance(cp, 0, piece.style.size);
                // A space emits no quad but still moves the pen and counts as the previous
                // character.
                if (cp != U' ') {
                    const GlyphQuad q = atlas_.Glyph(cp, piece.style.bold, piece.style.italic);
                    const float x0 = pen + q.x0 * scale, x1 = pen + q.x1 * scale;
                    // Atlas quads have y down and text space has y up, hence the subtraction. With
                    // piece.y 100, scale 0.5 and q.y0 -36, the top edge lies at 118.
                    const float y0 = piece.y - q.y0 * scale, y1 = piece.y - q.y1 * scale;
                    const UiVertex a{x0, y1, 0, q.u0, q.v1, col.r, col.g, col.b, alpha};
                    const UiVertex b{x1, y1, 0, q.u1, q.v1, col.r, col.g, col.b, alpha};
                    const UiVertex c{x1, y0, 0, q.u1, q.v0, col.r, col.g, col.b, alpha};
                    const UiVertex d{x0, y0, 0, q.u0, q.v0, col.r, col.g, col.b, alpha};
                    cached.local.insert(cached.local.end(), {a, b, c, a, c, d});
                }
                pen += font.Advance(cp, 0, piece.style.size);
                previous = cp;
            }
        }
    return cached.local;
}

// Vertices are copied by value, so the matrix and the canvas alpha never leak into the cached
// ones.
void CanvasPass::AddText(const Text& text, const Matrix4& toWorld, float alpha) {
    for (UiVertex v : GlyphsOf(text)) {
        const Vector3 p(toWorld * Vector4(v.x, v.y, 0, 1));
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
        v.a *= alpha;
        mesh_.vertices.push_back(v);
    }
}

// A parent is added before its children, so children cover it. An inactive object cuts off its
// whole subtree, while a transform that is no RectTransform only passes the walk on.
void CanvasPass::AddTree(Transform* t, const FrameView& view, bool world, float alpha) {
    GameObject* object = t->gameObject();
    if (!object->activeInHierarchy()) return;
    if (auto* rect = dynamic_cast<RectTransform*>(t)) {
        const Matrix4 toWorld = rect->localToWorldMatrix();
        for (const auto& c : object->components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (!graphic || !graphic->enabled()) continue;
            if (auto* image = dynamic_cast<Image*>(graphic)) {
                if (image->color.a <= 0) continue;  // a catcher of touches only: nothing to see
                // On a screen canvas one unit of the projection is one pixel, so the x scale alone
                // is the answer. In the world it is also divided by depth: scale 0.01, 1000 pixels
                // at depth one and depth 4 give 2.5.
                float pixelsPerUnit = ColumnLength(toWorld, 0);
                if (world) {
                    const float depth = view.Depth(Vector3(toWorld[3]));
                    // The floor avoids dividing by zero, or by a negative depth for an element
                    // behind the camera.
                    pixelsPerUnit *= view.pixelsPerUnitAtDepthOne / std::max(depth, 0.01f);
                }
                // The value fills both the corner and the ring field; AddImage reads only the one
                // its shape needs.
                const float parameter = image->shape == ImageShape::Ring ? image->ringThickness : image->cornerRadius;
                Color color = image->color;
                color.a *= alpha;
                mesh_.AddImage({image->shape, rect->rect(), parameter, parameter}, toWorld, pixelsPerUnit, color,
                               {atlas_.whiteU(), atlas_.whiteV()});
            } else if (auto* text = dynamic_cast<Text*>(graphic)) {
                AddText(*text, toWorld, alpha);
            }
        }
    }
    // Alpha is passed on unchanged: a child does not inherit the opacity of its parent's image.
    for (Transform* child : t->children()) AddTree(child, view, world, alpha);
}

void CanvasPass::Submit(const Matrix4& projection, bool world, const FrameView& view, RenderStats& stats) {
    if (mesh_.vertices.empty()) return;
    const ShaderProgram& program = view.counting ? count_ : program_;
    program.Use();
    glUniformMatrix4fv(program.Uniform("uProjection"), 1, GL_FALSE, &projection[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glUniform1i(program.Uniform("uAtlas"), 0);
    ApplyBlend(Blend::Alpha, view.counting);
    // Elements may be mirrored or seen from behind, which culling would hide.
    glDisable(GL_CULL_FACE);
    if (world) {
        // Nearer scene geometry hides a world canvas, but nothing is written to depth, so elements
        // on the same plane do not reject each other and draw order decides.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto bytes = static_cast<GLsizeiptr>(mesh_.vertices.size() * sizeof(UiVertex));
    // Growing to twice the need means a slowly growing interface seldom reallocates; otherwise the
    // start of the buffer is overwritten.
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, mesh_.vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mesh_.vertices.size()));
    glBindVertexArray(0);
    // The depth mask also governs glClear, so leaving it off could stop a later depth clear.
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    // Counts six vertices as one quad, also for shapes: a circle of 48 segments has 432 vertices
    // and counts as 72.
    stats.uiQuads += static_cast<int>(mesh_.vertices.size() / 6);
}

void CanvasPass::DrawWorldCanvases(const FrameView& view, RenderStats& stats) {
    if (!view.hasCamera) return;
    mesh_.Clear();
    std::vector<Canvas*> canvases = UISystem::CanvasesTopFirst();
    // The list comes top first; walking it backwards puts the top canvas last, over the others.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if ((*it)->renderMode == RenderMode::WorldSpace && (*it)->alpha > 0) AddTree((*it)->transform(), view, true, (*it)->alpha);
    Submit(view.viewProjection, true, view, stats);
}

void CanvasPass::DrawScreenCanvases(const FrameView& view, RenderStats& stats) {
    mesh_.Clear();
    std::vector<Canvas*> canvases = UISystem::CanvasesTopFirst();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if ((*it)->renderMode != RenderMode::WorldSpace && (*it)->alpha > 0) AddTree((*it)->transform(), view, false, (*it)->alpha);
    // One unit is one pixel with the origin at the bottom left; the wide z range keeps elements
    // that are tilted or moved in depth from being clipped.
    const Matrix4 projection =
        glm::ortho(0.0f, static_cast<float>(view.width), 0.0f, static_cast<float>(view.height), -1000.0f, 1000.0f);
    Submit(projection, false, view, stats);
}

// Removes entries not stamped with the current frame number, then advances it, so each entry must
// be used again before the next call.
void CanvasPass::EndFrame() {
    for (auto it = glyphs_.begin(); it != glyphs_.end();) {
        if (it->second.usedInFrame != frame_)
            it = glyphs_.erase(it);
        else
            ++it;
    }
    ++frame_;
}

}  // namespace bassline
