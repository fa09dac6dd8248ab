/*
 * Fits canvases to the screen and keeps a shared list of the enabled ones. OnEnable puts a canvas
 * on the list and lays it out at once, OnDisable takes it off, and enabledRootCanvases drops dead
 * references before it picks the roots. UpdateLayout reads the screen size when called, so a new
 * size reaches the rectangle only with another call.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace bassline {
namespace {

std::vector<Ref<Canvas>>& EnabledCanvases() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

}  // namespace

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blending logarithms makes opposite ratios cancel: twice the width and half the height give 1
    // at match 0.5. With a 1080x1920 reference, a 1080x2400 screen has ratios 1 and 1.25, so the
    // factor is about 1.12, or 1 with fitsWidth.
    const float logWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float factor = std::exp2(logWidth + (logHeight - logWidth) * match);
    // On a screen taller than the reference shape (a 20:9 phone upright) what spans the
    // reference width still fits, and the extra height is room.
    return fitsWidth ? std::min(factor, std::exp2(logWidth)) : factor;
}

Camera* Canvas::eventCamera() const {
    if (renderMode != RenderMode::WorldSpace) return nullptr;
    return worldCamera ? worldCamera.get() : Camera::main();
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform()->parent();
    // The search starts at the parent so that this canvas doesn't find itself.
    return !parent || !parent->gameObject()->GetComponentInParent<Canvas>();
}

void Canvas::Validate(const FieldReader& reader) const {
    // Written as a negated range test so that NaN fails as well.
    if (!(alpha >= 0 && alpha <= 1)) reader.Fail("alpha", "must lie between 0 and 1");
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Canvas::UpdateLayout() {
    RectTransform* rect = rectTransform();
    if (!rect) return;
    const bool drives = isRootCanvas() && renderMode == RenderMode::ScreenSpaceOverlay;
    rect->SetDrivenByCanvas(drives);
    if (drives) {
        const float factor = scaleFactor();
        const float w = static_cast<float>(Screen::width());
        const float h = static_cast<float>(Screen::height());
        rect->SetLocalRotation(IdentityRotation());
        rect->SetLocalScale(Vector3(factor, factor, factor));
        rect->SetPosition(Vector3(w * 0.5f, h * 0.5f, 0));
        if (rect->pivot() != Vector2(0.5f, 0.5f)) rect->SetPivot(Vector2(0.5f, 0.5f));
        // Dividing by the factor undoes the scale set above: a 2160x3840 screen at factor 2 gets a
        // size of 1080x1920, which covers the screen again. It comes last so that the elements are
        // laid out with scale, position and pivot in place.
        rect->SetSizeDelta(Vector2(w, h) / factor);  // lays out the elements too
    } else {
        // A nested or world canvas keeps its own rectangle, and only its contents are laid out.
        rect->Relayout();
    }
}

Canvas* Canvas::RootCanvasOf(const Transform& element) {
    Canvas* root = nullptr;
    // Goes on to the top instead of stopping at the first canvas, so the last one found is the
    // outermost.
    for (const Transform* t = &element; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

std::vector<Canvas*> Canvas::enabledRootCanvases() {
    auto& canvases = EnabledCanvases();
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(), [](const Ref<Canvas>& c) { return !c; }),
                   canvases.end());
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& c : canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c.get());
    return out;
}

void Canvas::OnEnable() {
    EnabledCanvases().emplace_back(this);
    UpdateLayout();
}

void Canvas::OnDisable() {
    auto& canvases = EnabledCanvases();
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                  [this](const Ref<Canvas>& c) { return !c || c.get() == this; }),
                   canvases.end());
}

}  // namespace bassline
