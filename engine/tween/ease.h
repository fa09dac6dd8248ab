#pragma once
// Easing curves: each maps the linear progress t in [0, 1] to eased progress, 0 at 0 and 1 at 1.
#include "engine/content/enum_names.h"

namespace bassline {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

BASSLINE_ENUM_NAMES(Ease, {"Linear", Ease::Linear}, {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine},
                    {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad},
                    {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic},
                    {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart},
                    {"InOutQuart", Ease::InOutQuart}, {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint},
                    {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo},
                    {"InOutExpo", Ease::InOutExpo}, {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc},
                    {"InOutCirc", Ease::InOutCirc}, {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack},
                    {"InOutBack", Ease::InOutBack}, {"InElastic", Ease::InElastic},
                    {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
                    {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
                    {"InOutBounce", Ease::InOutBounce}, {"Flash", Ease::Flash}, {"InFlash", Ease::InFlash},
                    {"OutFlash", Ease::OutFlash}, {"InOutFlash", Ease::InOutFlash})

// Eased progress at t (clamped to [0, 1]). Back, elastic and bounce leave [0, 1] on the way;
// the flash eases blink: up, down and up again, ending at 1.
float EaseValue(Ease ease, float t);

}  // namespace bassline
