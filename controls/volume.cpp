/*
 * Steps the volume setting and turns it into a gain or a mixer level.
 */
#include "controls/volume.h"

#include <algorithm>
#include <cmath>

namespace forest::volume {

int louder(int percent) {
    return std::clamp((std::max(percent, 0) / Step + 1) * Step, 0, 100);
}

int quieter(int percent) {
    if (percent <= 0) return 0;
    // Taking 1 off first makes an exact step move down too: 40 gives 30, and 45 gives 40.
    return (std::min(percent, 100) - 1) / Step * Step;
}

double gain(int percent) {
    if (percent <= 0) return 0;
    const double share = std::min(percent, 100) / 100.0;
    return std::max(share * share, Quietest);
}

int mixerLevel(int percent, int maxLevel) {
    if (percent <= 0) return 0;
    return std::max(1, static_cast<int>(std::lround(gain(percent) * maxLevel)));
}

}  // namespace forest::volume
