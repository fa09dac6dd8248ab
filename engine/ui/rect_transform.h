#pragma once
// The transform of a user-interface element: a rectangle placed relative to its parent's
// rectangle by anchors (fractions of the parent), a pivot (fraction of itself), an anchored
// position and a size delta, on top of the ordinary position, rotation and scale.
#include <string>

#include "engine/core/transform.h"
#include "engine/ui/rect.h"

namespace bassline {

class GameObject;

class RectTransform : public Transform {
public:
    // A new active object with a rectangle transform, under `parent` or at the active scene's root.
    static GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    // The pivot relative to the anchors' reference point (the anchors' corner or, when they
    // are apart, the point between them at the pivot's fractions).
    Vector2 anchoredPosition() const;
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);

    // The rectangle in this element's own space, the pivot at the origin.
    Rect rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // Bounds of the corners on the screen, in pixels from the bottom-left corner: the corners
    // themselves on a screen canvas, their projection by the canvas's camera on a world canvas.
    Rect ScreenRect() const;

    // Re-applies the anchors below this element after a parent's rectangle changed. Setters
    // do it at once; the UI system does it every frame for screen-size changes.
    void Relayout();
    // A screen canvas sets its own rectangle from the screen instead of from anchors.
    void SetDrivenByCanvas(bool driven) { drivenByCanvas_ = driven; }

    template <class V>
    void Visit(V& v) {
        Transform::Visit(v);
        // Read through a copy: the anchored position is derived from the local position.
        const Vector2 before = anchoredPosition();
        Vector2 anchored = before;
        v("anchoredPosition", anchored);
        if (anchored != before) SetLocalPosition(Vector3(anchorRef_ + anchored, localPosition().z));
        v("anchorMin", anchorMin_);
        v("anchorMax", anchorMax_);
        v("pivot", pivot_);
        v("sizeDelta", sizeDelta_);
    }

private:
    Rect ParentRect() const;
    Vector2 ComputeAnchorRef() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    // The anchor reference point the local position was last laid out against: the local
    // position is the truth (so ordinary moves work), and a relayout shifts it by the change.
    Vector2 anchorRef_{0, 0};
    Ref<Transform> laidOutParent_;
    bool laidOut_ = false;
    bool drivenByCanvas_ = false;
};

}  // namespace bassline
