#pragma once
// Ease curves for tweens: the usual in/out/in-out families of quadratic to quintic powers, sine,
// exponential, circular, back (overshoot), elastic and bounce, plus a settling spring and a
// punch shape. Every curve maps progress 0..1 to 0 at 0 and 1 at 1 (punch: 0 at both ends);
// in between back, elastic and spring overshoot.
#include <string_view>

namespace Platform {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Spring, // overshoots and settles at 1 (menu intro motion)
    Punch,  // decaying oscillation around 0, 0 at both ends
};

namespace Easing {
// Eased value of progress `t` (clamped to 0..1).
float Evaluate(Ease ease, float t);
// Name as written in data ("OutExpo"); false when unknown.
bool FromName(std::string_view name, Ease& out);
} // namespace Easing

} // namespace Platform
