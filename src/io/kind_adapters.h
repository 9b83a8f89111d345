// How the format table reaches the format objects: a kind row names its
// reader and writer as `Read_With<&object, &Class::Method>` and
// `Write_With<...>`, and the object list names each object as
// `Format_Object<&object>`. The few readers and writers that do more than
// forward to one method are named functions here.
#pragma once

#include <cstdint>
#include <type_traits>

class TVexaBase;
struct tag_DXF_DATA;

namespace kind_io {
// Reads the path with the object's method; nothing while the object is not made.
template <auto* object, auto read>
void Read_With(TVexaBase&, const char* path) {
  if (*object) ((*object)->*read)(path);
}
// Writes the model from its first chunk with the object's method.
template <auto* object, auto write>
void Write_With(TVexaBase&, const char* path, tag_DXF_DATA* first) {
  if (*object) ((*object)->*write)(path, first);
}

// Makes and releases the object a global holds; a released global is null,
// since the forwarders test it.
template <auto* object>
struct Format_Object {
  using Type = std::remove_pointer_t<std::remove_reference_t<decltype(*object)>>;
  static void Make(TVexaBase* core) { *object = new Type(core); }
  static bool Held() { return *object != nullptr; }
  static void Release() {
    delete *object;
    *object = nullptr;
  }
};

// Readers that pick the object's method by a setting, or set it up first.
void Read_Kind_Picture(TVexaBase& core, const char* path);
void Read_Kind_DXF(TVexaBase& core, const char* path);
void Read_Kind_XYZ(TVexaBase& core, const char* path);
void Read_Kind_GeoGratis(TVexaBase& core, const char* path);
// Writers that pick what to write by a setting or by what is held.
void Write_Kind_Binary_Heights(TVexaBase& core, const char* path, tag_DXF_DATA* first);
void Write_Kind_Ascii_Heights(TVexaBase& core, const char* path, tag_DXF_DATA* first);
void Write_Kind_ArcInfo_Grid(TVexaBase& core, const char* path, tag_DXF_DATA* first);
void Write_Kind_Landscape(TVexaBase& core, const char* path, tag_DXF_DATA* first);
void Write_Kind_XYZ(TVexaBase& core, const char* path, tag_DXF_DATA* first);
void Write_Kind_Collada(TVexaBase& core, const char* path, tag_DXF_DATA* first);
void Write_Kind_Imagine(TVexaBase& core, const char* path, tag_DXF_DATA* first);
void Write_Kind_BMP(TVexaBase& core, const char* path, tag_DXF_DATA* first);

// An ArcInfo ASCII grid starts with its header keys.
int Is_ArcInfo_Ascii_Grid(TVexaBase& core, uint64_t handle);
}  // namespace kind_io
