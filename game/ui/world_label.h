#pragma once
// A label standing in the club (a price over a pad, a station's sign) that reads the same near
// and far: each frame its world canvas turns square to the camera and is scaled so that its
// smallest text is drawn between `minTextPixels` and `maxTextPixels` tall on the screen, and it
// fades to `fadedAlpha` while a
// figure (the player, a customer, a member of staff: whatever casts a blob shadow) stands
// behind it, so it never hides who walks there. Drawn only: nothing the game reads changes.
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class Camera;
class Canvas;
class FieldReader;

class WorldLabel : public Behaviour {
public:
    // Text heights (the font's size) in pixels of the 1080 x 1920 reference screen, scaled with
    // the screen as the heads-up display is: 28 is 14 pixels on a 540 x 960 phone.
    float minTextPixels = 29;
    float maxTextPixels = 30;
    float fadedAlpha = 0.3f;  // the canvas's alpha while a figure stands behind it
    float fadeRate = 10;      // how quickly it fades and comes back, per second

    float sizeScale = 1;      // run time: the label's scale over the one it was placed with
    float smallestText = 0;   // run time: the smallest text's drawn height, reference pixels
    bool figureBehind = false;

    void Awake() override;
    void LateUpdate() override;

    // What the label covers on the screen now, in pixels (empty without a camera).
    Rect ScreenRect() const;

    template <class V>
    void Visit(V& v) {
        v("minTextPixels", minTextPixels);
        v("maxTextPixels", maxTextPixels);
        v("fadedAlpha", fadedAlpha);
        v("fadeRate", fadeRate);
        if constexpr (kWritesRunTimeFields<V>) {
            v("sizeScale", sizeScale);
            v("smallestText", smallestText);
            v("figureBehind", figureBehind);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    // Pixels of the reference screen one world unit at `depth` in front of the camera covers.
    static float ReferencePixelsPerUnit(const Camera& camera, float depth);
    bool AFigureStandsBehind(const Camera& camera, float depth) const;

    Ref<Canvas> canvas_;
    Vector3 placedScale_{1, 1, 1};
    float smallestFont_ = 0;  // the smallest font size of its texts, in canvas units
};

}  // namespace bassline
