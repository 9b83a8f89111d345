// The core's COLLADA and KMZ members: the KML altitude mode names and the
// forwarders through which the KMZ format reaches the COLLADA object.
#pragma once

#include <cstdint>

class TVexaBase;
struct tag_DXF_DATA;

class TColladaPart {
public:
  explicit TColladaPart(TVexaBase& core);
  TColladaPart(const TColladaPart&) = delete;
  TColladaPart& operator=(const TColladaPart&) = delete;

  // The KML altitude modes, indexed by the placement settings' altitude modes.
  static constexpr int kAltitudeModes = 5;
  char AltitudeModeNames[kAltitudeModes][20] = {"clampToGround", "relativeToGround", "absolute",
                                                "relativeToSeaFloor", "clampToSeaFloor"};

  // Forwarders to the COLLADA object for the KMZ format.
  char* aka_Alloc_daeFileBuffer(int64_t size);
  void aka_Do_Read_DAE_File(int fromArchive);
  void aka_Write_DAE_File(const char* path, tag_DXF_DATA* firstChunk, int googleEarthMode, const char* modelName);

private:
  [[maybe_unused]] TVexaBase& core;  // the forwarders reach only the format object
};
