// The reader and writer of each file kind as the format table names them:
// thin adapters from (core, path[, first chunk]) to the format objects.
#pragma once

#include <cstdint>

class TVexaBase;
struct tag_DXF_DATA;

namespace kind_io {
#define VEXA_READER(name) void Read_Kind_##name(TVexaBase& core, const char* path);
#define VEXA_WRITER(name) void Write_Kind_##name(TVexaBase& core, const char* path, tag_DXF_DATA* first);
VEXA_READER(Picture) VEXA_READER(Imagine) VEXA_READER(Tecplot) VEXA_READER(Wavefront) VEXA_READER(DXF)
VEXA_READER(MaxNC) VEXA_READER(ShopBot) VEXA_READER(STL) VEXA_READER(XGL) VEXA_READER(Sculpt) VEXA_READER(VRML)
VEXA_READER(RWX) VEXA_READER(3DS) VEXA_READER(XYZ) VEXA_READER(GeoGratis) VEXA_READER(LAS)
VEXA_READER(Binary_Dem) VEXA_READER(Ascii_Dem) VEXA_READER(ArcInfo_Grid) VEXA_READER(Usgs_Dem)
VEXA_READER(Gtopo30) VEXA_READER(Srtm) VEXA_READER(Microdem) VEXA_READER(Scenery_Animator) VEXA_READER(VistaPro)
VEXA_READER(Sdts) VEXA_READER(Os_Dtm) VEXA_READER(Collada) VEXA_READER(KMZ) VEXA_READER(LightWave)
VEXA_READER(VideoScape) VEXA_READER(Maya_RTG)
VEXA_READER(Modo) VEXA_READER(Nastran) VEXA_READER(STK) VEXA_READER(RealiMation) VEXA_READER(Lightscape)
VEXA_READER(CableMod) VEXA_READER(3DMF)
VEXA_READER(trueSpace)
VEXA_WRITER(DXF) VEXA_WRITER(Wavefront) VEXA_WRITER(3DMF) VEXA_WRITER(trueSpace) VEXA_WRITER(STL) VEXA_WRITER(XGL)
VEXA_WRITER(Sculpt) VEXA_WRITER(RWX) VEXA_WRITER(3DS) VEXA_WRITER(LAS) VEXA_WRITER(Binary_Heights)
VEXA_WRITER(Ascii_Heights) VEXA_WRITER(ArcInfo_Grid) VEXA_WRITER(Landscape) VEXA_WRITER(XYZ) VEXA_WRITER(Collada)
VEXA_WRITER(KMZ) VEXA_WRITER(DirectX) VEXA_WRITER(Viewpoint) VEXA_WRITER(Maya) VEXA_WRITER(XSI) VEXA_WRITER(XAML)
VEXA_WRITER(Imagine) VEXA_WRITER(LightWave) VEXA_WRITER(VideoScape) VEXA_WRITER(Modo) VEXA_WRITER(BMP)
VEXA_WRITER(POV) VEXA_WRITER(STK) VEXA_WRITER(CableMod) VEXA_WRITER(Kerkythea) VEXA_WRITER(RealiMation)
VEXA_WRITER(Lightscape) VEXA_WRITER(VRML) VEXA_WRITER(X3D) VEXA_WRITER(Open_Inventor)
#undef VEXA_READER
#undef VEXA_WRITER

// An ArcInfo ASCII grid starts with its header keys.
int Is_ArcInfo_Ascii_Grid(TVexaBase& core, uint64_t handle);
}  // namespace kind_io
