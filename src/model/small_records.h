// The small model lists beside layers and chunks: DXF line types, text
// styles and pending VERTEX records, Imagine object records, scene cameras
// and lights, embedded image files, and the records the writers' normal and
// colour lists and the indexed-face-set readers use. Format-only fields are
// the formats' own; only links, names, flags and owned members live here.
#pragma once

#include <cstdint>

class TMy_Bitmap;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

struct tag_DXF_LTYPE {
  tag_DXF_LTYPE* prev;
  tag_DXF_LTYPE* next;
  int32_t flags;
  int32_t alignment;     // group 72
  int32_t elementCount;  // group 73: dashes in `elements`
  double patternLength;
  double* elements;  // owned
  char* description;  // owned
  char name[80];
  int32_t used;
  uint8_t selected, tempSelected;
};

struct tag_DXF_STYLE {
  tag_DXF_STYLE* prev;
  tag_DXF_STYLE* next;
  int32_t flags;
  int32_t generationFlags;  // group 71
  int32_t used;
  double height, widthFactor, obliqueAngle, lastHeight;
  char* fontFile;     // owned
  char* bigFontFile;  // owned
  char name[80];
  uint8_t selected, tempSelected;
};

// One Imagine object to write. The head of a list stands for the parent
// object: no chunk, no colour layer, zero counts.
struct tag_TDDD_DATA {
  tag_TDDD_DATA* prev;
  tag_TDDD_DATA* next;
  tag_DXF_DATA* chunk;         // a chunk of the object's layer
  tag_DXF_LAYER* colorLayer;   // the point-cloud colour layer whose points it holds
  int32_t position[3];         // 16.16 fixed point
  int32_t vertexCount, edgeCount, faceCount;
  uint8_t color[3];
  uint8_t parentReflectFilter[3];
  int32_t chunkSizes[20];      // sub-chunk data sizes; entry 19 the DESC size
  uint16_t part, splitPass, layerNumber;
};

// The childless, empty object an Imagine file's hierarchy hangs from, kept
// from the last read so a save can put it back.
struct tag_IMAGINE_PARENT {
  int32_t valid;
  char name[80];
  double position[3], xAxis[3], yAxis[3], zAxis[3], size[3];
  uint8_t color[3], reflect[3], filter[3];
};

struct tag_SCENE_CAMERA {
  tag_SCENE_CAMERA* prev;
  tag_SCENE_CAMERA* next;
  float orientation[4];
  float fieldOfView;
  double position[3];
  char name[80];
};

struct tag_SCENE_LIGHT {
  tag_SCENE_LIGHT* prev;
  tag_SCENE_LIGHT* next;
  int32_t kind;
  int32_t on;
  float direction[3];
  float color[3];
  float intensity, ambientIntensity, radius, cutOffAngle, beamWidth;
  float attenuation[3];
  double position[3];
};

// An image held in memory and named through a pseudo folder.
struct tag_EMBEDDED_IMAGE_FILE {
  char* fileName;
  char* baseName;
  char* extension;
  int32_t dataSize;
  uint8_t* data;
  TMy_Bitmap* bitmap;
};

// One face corner's normal in a writer's normal list.
struct tag_VERTNORM {
  float x, y, z;
  int32_t index;
  tag_VERTNORM* first;
};

// One face corner's colour in a writer's colour list.
struct tag_VERTCOLOR {
  tag_VERTCOLOR* first;
  float r, g, b, a;
  int32_t index;
};

// One polygon of the coordinate index list of an indexed face set.
struct tag_POLYGON_LIST {
  int32_t first;
  int32_t count;
  int32_t sum;
  int32_t mark;
};

// A unit normal as three floats.
struct tag_FNORMAL {
  float x, y, z;
};
