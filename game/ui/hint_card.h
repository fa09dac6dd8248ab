#pragma once
// The hint card: one short line saying what the guide leads to ("Grab records from the jukebox",
// "Stand on a ring to buy"), on a dark rounded card in the style of the top bar. It stands near
// the bottom of the screen, or near the top when it would cover what it points at there: the
// points given (the target's mark and the place to stand) stay clear of the card by
// `clearance` canvas units. A new line pops in; no line hides it.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "game/utility/run_time_fields.h"

namespace bassline {

class FieldReader;
class RectTransform;
class Text;

class HintCard : public Behaviour {
public:
    Ref<RectTransform> card;  // anchored at the centre of the bottom or top edge
    Ref<Text> line;
    float bottomY = 330;    // canvas units from the bottom edge up to the card's centre
    float topY = 470;       // canvas units from the top edge down to the card's centre
    float clearance = 60;   // canvas units a pointed-at point keeps from the card's edges

    // Run time.
    std::string shownLine;  // "" while hidden
    bool atTop = false;

    // Shows `text` (hides the card when empty) clear of the world points, seen by the main camera.
    void Show(const std::string& text, const std::vector<Vector3>& points);
    // Whether the card, where it stands now, covers any of the world points.
    bool Covers(const std::vector<Vector3>& points) const;

    template <class V>
    void Visit(V& v) {
        v("card", card);
        v("line", line);
        v("bottomY", bottomY);
        v("topY", topY);
        v("clearance", clearance);
        if constexpr (kWritesRunTimeFields<V>) {
            v("shownLine", shownLine);
            v("atTop", atTop);
            v("designedFontSize", fontSize_);
        }
    }
    void Validate(const FieldReader& reader) const override;

private:
    void Place(bool top);
    void Fit(const std::string& text);

    Tween pop_;
    float fontSize_ = 0;  // the line's designer size, before any fitting
};

}  // namespace bassline
