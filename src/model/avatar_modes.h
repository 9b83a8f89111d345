// Values of a work area's `avMode`: what the avatar builder is doing with
// it. They are stored and compared as ranges (frame and playing show the
// animation), so they keep their numbers.
#pragma once

constexpr int kAvNone = 0;
constexpr int kAvJoints = 1;    // editing the joints
constexpr int kAvFrame = 2;     // showing one animation frame
constexpr int kAvPlaying = 10;  // playing an animation
