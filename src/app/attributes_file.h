// Material values from an attributes file: the surface chunks of an Imagine
// ("TDDD") or old LightWave ("LWOB") object file, applied to one material.
#pragma once

class TVexaBase;
struct tag_LAYERDATA;

// 1 when the file's surfaces were applied, 0 when it could not be read or
// holds nothing to apply, -1 when it is no attributes file (the user is told).
int Read_Attributes_File(TVexaBase& core, const char* path, tag_LAYERDATA* material);
