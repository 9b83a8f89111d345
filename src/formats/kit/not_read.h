// What a scene reader reads past, said once a read: "2 cameras and 3 lights
// were not read".
#pragma once

#include <string>

inline std::string Cameras_And_Lights_Not_Read(long cameras, long lights) {
  auto counted = [](long n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
  std::string text;
  if (cameras > 0) text = counted(cameras, "camera", "cameras");
  if (cameras > 0 && lights > 0) text += " and ";
  if (lights > 0) text += counted(lights, "light", "lights");
  if (text.empty()) return text;
  return text + (cameras + lights == 1 ? " was not read." : " were not read.");
}
