// Calls from the model and the mesh operations up into the layers above
// them: the view, the renderer, the main window, the lights dialog, the DXF,
// scene and terrain code, and the extrusion, edit and avatar tools. Those layers are built on top of the model, so the model
// reaches them only through hooks the program sets at start-up
// (Install_Model_Upcalls, with the core); an unset hook does nothing and
// answers 0, as in a program that has no view, window or format code.
#pragma once

#include <cstdint>

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_OGL_TEXTURE;
struct tag_SANM_DATA;

// Result, the name of the hook (and of the method it calls), its parameters,
// the arguments passed on.
#define VEXA_MODEL_UPCALLS(X)                                                                                      \
  /* the view */                                                                                                   \
  X(void, Render_View, (), ())                                                                                     \
  X(void, Draw_Mesh, (), ())                                                                                       \
  X(void, Draw_DEM, (), ())                                                                                        \
  X(void, aka_Draw_Surfaces, (), ())                                                                               \
  X(void, aka_Set_Surface_Maximums, (tag_DXF_DATA * chunk), (chunk))                                               \
  X(void, aka_Arrange_Surface, (tag_DXF_DATA * chunk), (chunk))                                                    \
  X(void, aka_Open_Viewer, (), ())                                                                                 \
  X(void, aka_Close_Viewer, (int flag), (flag))                                                                    \
  X(void, aka_View_3D, (), ())                                                                                     \
  X(int, aka_Get_demWriteStep, (), ())                                                                             \
  X(int, Free_All_Roaming_Cameras, (), ())                                                                         \
  X(void, Forget_View_References, (const tag_DXF_LAYER* layer, const tag_DXF_DATA* chunk), (layer, chunk))        \
  /* the renderer */                                                                                               \
  X(void, MainForm_OGL_Free_DisplayList, (tag_DXF_LAYER * layer), (layer))                                         \
  X(void, MainForm_OGL_Free_Other_DisplayLists, (), ())                                                            \
  X(int, MainForm_OGL_Is_PBuffer_Available, (), ())                                                                \
  X(int, MainForm_OGL_PBuffer_Max_Size, (int* width, int* height), (width, height))                                \
  X(int, MainForm_OGL_Read_PBuffer, (int width, int height, uint8_t* pixels), (width, height, pixels))             \
  X(void, MainForm_OGL_Free_Texture, (tag_OGL_TEXTURE * node), (node))                                             \
  /* the main window */                                                                                            \
  X(void, MainForm_SelectDisplayPanel, (), ())                                                                     \
  X(void, StopFilmstripTimer, (), ())                                                                              \
  X(void, MainForm_UpdateMenuItems, (), ())                                                                        \
  X(void, OglLightsDlg_ResetMaterialsPage, (), ())                                                                 \
  /* flags of the main window and the menu commands: the work-area buttons */                                      \
  /* want their colours again; Esc cancelled the run; the colour-to-texture */                                     \
  /* picture path went with its model */                                                                           \
  X(void, Mark_WorkArea_Recolour, (), ())                                                                          \
  X(void, Mark_Cancel_Seen, (), ())                                                                                \
  X(void, Forget_Colour_Texture_Path, (), ())                                                                      \
  /* DXF, scene and terrain code */                                                                                \
  X(void, aka_Reduce_Outline_Points, (tag_DXF_DATA * chunk, int mode), (chunk, mode))                              \
  X(void, BuildBlocks, (), ())                                                                                     \
  X(void, Build_Regions_Bodies, (), ())                                                                            \
  X(void, Convert_From_DXF_Specials, (int mode, tag_DXF_DATA* chunk), (mode, chunk))                               \
  X(void, Setup_By_Color_Save, (), ())                                                                             \
  X(void, aka_Free_SANM_Data, (tag_SANM_DATA * grid), (grid))                                                     \
  /* the extrusion, edit and avatar tools */                                                                       \
  X(void, aka_StripPolygonsToOutline, (), ())                                                                      \
  X(void, aka_Perform_Extrusion, (), ())                                                                           \
  X(int, aka_Hold_Nested_Outlines, (), ())                                                                         \
  X(void, aka_Make_Outline_From_Bitmap, (), ())                                                                    \
  X(void, Free_TTF_Letters, (int slot), (slot))                                                                    \
  X(int, Divide_Polygon, (tag_DXF_DATA * chunk), (chunk))                                                          \
  X(void, Free_bevelDXF, (), ())                                                                                   \
  X(void, Find_Triangle, (tag_DXF_LAYER * layer, int x, int y), (layer, x, y))                                     \
  X(void, TriSpecial_Reset_One, (int face, tag_DXF_DATA* chunk), (face, chunk))                                    \
  X(void, TriSpecial_Reset_Siblings, (int face, tag_DXF_DATA* chunk), (face, chunk))                               \
  X(void, Delete_Triangles, (), ())                                                                                \
  X(void, Triangle_Relocation_Move_To_New, (), ())

// A hook's parameters: the core, then the hook's own.
#define VEXA_UPCALL_PARAMS(...) (TVexaBase & core __VA_OPT__(, ) __VA_ARGS__)

// One member per hook: a function that takes the core and calls the layer
// above, or null.
struct TModelUpcalls {
#define VEXA_UPCALL_MEMBER(result, name, params, args) result(*name) VEXA_UPCALL_PARAMS params = nullptr;
  VEXA_MODEL_UPCALLS(VEXA_UPCALL_MEMBER)
#undef VEXA_UPCALL_MEMBER
  // The avatar tool's own record of a layer, dropped when the layer goes.
  void (*Av_Forget_Layer)(const TVexaBase& core, const tag_DXF_LAYER* layer) = nullptr;
};

TModelUpcalls& ModelUpcalls();
// Sets every hook; defined with the core, which links the layers above.
void Install_Model_Upcalls();

// upcall::Draw_Mesh(core) and so on: the hook's call, or nothing when unset.
namespace upcall {
#define VEXA_UPCALL_DECLARE(result, name, params, args) result name VEXA_UPCALL_PARAMS params;
VEXA_MODEL_UPCALLS(VEXA_UPCALL_DECLARE)
#undef VEXA_UPCALL_DECLARE
void Av_Forget_Layer(const TVexaBase& core, const tag_DXF_LAYER* layer);
}  // namespace upcall
