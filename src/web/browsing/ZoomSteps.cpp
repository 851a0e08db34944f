#include "ZoomSteps.h"

#include <array>

namespace web {
namespace {

constexpr std::array steps{0.25, 0.33, 0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0, 5.0};
constexpr double tolerance = 0.001;

} // namespace

double nextZoomFactor(double current, int direction)
{
    if (direction > 0) {
        for (double step : steps)
            if (step > current + tolerance)
                return step;
        return steps.back();
    }
    if (direction < 0) {
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            if (*it < current - tolerance)
                return *it;
        return steps.front();
    }
    return current;
}

} // namespace web
