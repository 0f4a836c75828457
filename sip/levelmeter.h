#pragma once

#include <optional>

// The level of a microphone relative to the loudest frame heard since the meter started. The
// loudest never decays; a new meter starts again from silence.
class levelMeter
{
public:
    // The ratio to report for a frame of that average level (0 .. 1), or nothing when the
    // average is that of the frame before: silence alone reports nothing.
    std::optional<float> frame(float average)
    {
        if (average > maxLevel)
            maxLevel = average;
        if (average == lastLevel)
            return std::nullopt;
        lastLevel = average;
        return maxLevel > 0 ? average / maxLevel : 0.0f;
    }

private:
    float maxLevel = 0;
    float lastLevel = 0;
};
