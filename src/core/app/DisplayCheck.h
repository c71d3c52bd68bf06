#pragma once

// What the start-up makes of the screen height (pixels).
enum class DisplayDecision {
    Start,            // 713 pixels or more
    ChangeResolution, // 535 to 712: explain how to switch to 1024 x 768, then end
    TooSmall,         // 534 or less: the display cannot do it, end
};

DisplayDecision decideDisplay(int screenHeightPixels);
