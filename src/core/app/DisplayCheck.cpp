#include "core/app/DisplayCheck.h"

#include <cmath>

DisplayDecision decideDisplay(int screenHeightPixels)
{
    // The width is estimated from the height (a 4:3 screen is assumed), with this constant.
    constexpr double ratio = 1.3333333333;
    const double width = screenHeightPixels * ratio;
    if (std::lround(width) > 950)
        return DisplayDecision::Start;
    if (width * ratio < 950)
        return DisplayDecision::TooSmall;
    return DisplayDecision::ChangeResolution;
}
