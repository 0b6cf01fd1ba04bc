#pragma once
// The volume's steps and how loud each is: the same in both windows.

namespace forest::volume {

inline constexpr int Step = 10;
// The next step up or down from any setting, kept within 0..100.
int louder(int percent);
int quieter(int percent);
// The mixer's level (0..maxLevel) for a setting. Loudness is heard on a logarithmic scale, so
// the level follows the square of the setting, as a desktop volume slider does; any setting
// above 0 stays audible.
int mixerLevel(int percent, int maxLevel);
// The same as a gain from 0 to 1, for a mixer that takes one (the page's).
double gain(int percent);

}  // namespace forest::volume
