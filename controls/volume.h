#pragma once
// The volume's steps and how loud each is: the same in both windows.

namespace forest::volume {

inline constexpr int Step = 10;
// The next step up or down from any setting, kept within 0..100.
int louder(int percent);
int quieter(int percent);
// The gain from 0 to 1 for a setting. Loudness is heard on a logarithmic scale, so the gain
// follows the square of the setting, as a desktop volume slider does; any setting above 0
// stays audible, at Quietest (-42 dB) or louder.
inline constexpr double Quietest = 1.0 / 128;
double gain(int percent);
// The same as a level of a mixer that takes 0..maxLevel (the desktop's), at least 1 above 0.
int mixerLevel(int percent, int maxLevel);

}  // namespace forest::volume
