#pragma once
// The root of a tree of user-interface elements. A screen canvas covers the screen and scales
// its reference resolution to it, so positions below it are screen pixels; a world canvas is
// placed in the world by its own rectangle transform.
#include <vector>

#include "engine/content/enum_names.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace bassline {

class FieldReader;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
BASSLINE_ENUM_NAMES(RenderMode, {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                    {"WorldSpace", RenderMode::WorldSpace});

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;  // higher draws on top and takes the pointer first
    Vector2 referenceResolution{1080, 1920};
    // 0 scales by the width ratio, 1 by the height ratio, between them a geometric blend.
    float matchWidthOrHeight = 0.5f;
    // Never scaled beyond the width's ratio: what spans the reference width fits any screen.
    bool fitsWidth = false;
    Ref<Camera> worldCamera;  // a world canvas's camera; null: the main camera
    // How opaque everything on the canvas is drawn, 0 to 1: its elements' own alphas times
    // this, so a canvas fades as one (a canvas under another takes its root's).
    float alpha = 1;

    // Screen pixels per canvas unit of a screen canvas; 1 for a world canvas.
    float scaleFactor() const;
    // The camera that sees this canvas: none for a screen canvas.
    Camera* eventCamera() const;
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;
    // Sizes a root screen canvas to the screen and lays out its elements.
    void UpdateLayout();

    // The outermost canvas above (or on) this element's object; null outside any canvas.
    static Canvas* RootCanvasOf(const Transform& element);
    // Enabled root canvases, in the order they were enabled.
    static std::vector<Canvas*> enabledRootCanvases();

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Visit(V& v) {
        v("renderMode", renderMode);
        v("sortingOrder", sortingOrder);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("fitsWidth", fitsWidth);
        v("worldCamera", worldCamera);
        v("alpha", alpha);
    }
    void Validate(const FieldReader& reader) const override;
};

}  // namespace bassline
