// The stored settings of the core: 507 integers and 37 doubles whose
// positions are the preferences file's layout. Each row is (position, name,
// default) and lives in the settings group of the subsystem that reads it,
// a record declared in that subsystem's header, so a new setting rebuilds
// the files that include its group. This header gathers the groups into the
// core's record; the positions are the rows' own, never their order here.
// Positions no group names are carried with their defaults below.
#pragma once

#include "app/app_settings.h"
#include "avatars/avatar_settings.h"
#include "edit/edit_settings.h"
#include "formats/animation/animation_settings.h"
#include "formats/collada/collada_settings.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/kit/output_settings.h"
#include "formats/lightwave/lightwave_settings.h"
#include "formats/mesh/mesh_settings.h"
#include "formats/render/renderer_settings.h"
#include "formats/scene/scene_settings.h"
#include "formats/terrain/grid_settings.h"
#include "formats/vrml/vrml_settings.h"
#include "io/io_settings.h"
#include "layers/layer_settings.h"
#include "mainwindow/window_settings.h"
#include "meshops/tool_settings.h"
#include "render/render_settings.h"
#include "textures/texture_settings.h"
#include "ui/look_settings.h"
#include "view/view_settings.h"

// Each row hands X a position, a name and a default, and the macro passed as X decides which of
// them it uses. The positions have gaps because the subsystem groups take others. The dblFixed
// rows stand in this list too, so they become int32_t members like the flg rows, whatever their
// names suggest. A row added at the end needs a backslash on the row before it.
#define VEXA_SPARE_FLAGS(X) \
  X(1, flg1, 0) \
  X(4, flg4, 0) \
  X(5, flg5, 0) \
  X(6, flg6, 1) \
  X(12, flg12, 0) \
  X(17, flg17, 0) \
  X(20, flg20, 0) \
  X(23, flg23, 0) \
  X(24, flg24, 0) \
  X(25, flg25, 0) \
  X(32, flg32, 0) \
  X(40, flg40, 1) \
  X(41, flg41, 0) \
  X(44, flg44, 0) \
  X(47, flg47, 0) \
  X(49, flg49, 0) \
  X(61, flg61, 6) \
  X(62, flg62, 6) \
  X(69, flg69, 0) \
  X(70, flg70, 0) \
  X(73, flg73, 6) \
  X(74, flg74, 0) \
  X(98, flg98, 0) \
  X(99, flg99, 6) \
  X(100, flg100, 0) \
  X(101, flg101, 1) \
  X(115, flg115, 6) \
  X(116, flg116, 0) \
  X(120, flg120, 1) \
  X(161, flg161, 6) \
  X(162, flg162, 0) \
  X(163, flg163, 6) \
  X(164, flg164, 0) \
  X(165, flg165, 0) \
  X(166, flg166, 0) \
  X(167, flg167, 1) \
  X(168, flg168, 1) \
  X(179, dblFixed0, 0) \
  X(180, dblFixed1, 0) \
  X(181, dblFixed2, 0) \
  X(188, flg188, 6) \
  X(190, flg190, 0) \
  X(191, flg191, 1) \
  X(199, flg199, -32767) \
  X(204, flg204, -32767) \
  X(215, flg215, 1) \
  X(218, flg218, 6) \
  X(219, flg219, 0) \
  X(245, flg245, 30) \
  X(259, flg259, 0) \
  X(303, flg303, 1) \
  X(317, flg317, 1) \
  X(318, flg318, 1) \
  X(319, flg319, 1) \
  X(321, flg321, 0) \
  X(334, dblFixed3, 0) \
  X(335, dblFixed4, 0) \
  X(336, dblFixed5, 0) \
  X(340, dblFixed6, 0) \
  X(341, dblFixed7, 0) \
  X(342, dblFixed8, 0) \
  X(343, dblFixed9, 0) \
  X(344, dblFixed13, 0) \
  X(347, dblFixed10, 0) \
  X(348, dblFixed11, 0) \
  X(349, dblFixed14, 0) \
  X(350, dblFixed15, 0) \
  X(352, dblFixed12, 0) \
  X(373, flg373, 0) \
  X(435, flg435, 0) \
  X(483, flg483, 0) \
  X(484, flg484, 0) \
  X(500, flg500, 0) \
  X(501, flg501, 0) \
  X(502, flg502, 0) \
  X(503, flg503, 1) \
  X(504, flg504, 1) \
  X(505, flg505, 0)

// These rows go through VEXA_SETTING_DOUBLE when the record is declared, which drops the position
// and the default. dbl26 therefore starts at 0.0, and its -90.0 counts only where a macro that
// uses the third argument walks the rows.
#define VEXA_SPARE_DOUBLES(X) \
  X(26, dbl26, -90.0) \
  X(27, dbl27, 90.0) \
  X(28, dbl28, -90.0) \
  X(29, dbl29, 90.0) \
  X(30, dbl30, -180.0) \
  X(31, dbl31, 180.0)

// Every row, of every group.
#define VEXA_FLAGS(X) \
  VEXA_LOOK_FLAGS(X) \
  VEXA_WIN_FLAGS(X) \
  VEXA_VIEW_FLAGS(X) \
  VEXA_RENDER_FLAGS(X) \
  VEXA_IO_FLAGS(X) \
  VEXA_OUT_FLAGS(X) \
  VEXA_DXF_FLAGS(X) \
  VEXA_VRML_FLAGS(X) \
  VEXA_RENDERER_FLAGS(X) \
  VEXA_ANIM_FLAGS(X) \
  VEXA_GRID_FLAGS(X) \
  VEXA_MESH_FLAGS(X) \
  VEXA_SCENE_FLAGS(X) \
  VEXA_LWO_FLAGS(X) \
  VEXA_COLLADA_FLAGS(X) \
  VEXA_TEX_FLAGS(X) \
  VEXA_AVATAR_FLAGS(X) \
  VEXA_EDIT_FLAGS(X) \
  VEXA_TOOLS_FLAGS(X) \
  VEXA_LAYERS_FLAGS(X) \
  VEXA_APP_FLAGS(X) \
  VEXA_SPARE_FLAGS(X)
// The walk goes group by group, so rows do not arrive in order of position; a macro passed as X
// must use the index argument instead of counting calls. A group added to the record below needs
// its rows named here as well, or code that walks this list passes over them.
#define VEXA_DOUBLES(X) \
  VEXA_LOOK_DOUBLES(X) \
  VEXA_WIN_DOUBLES(X) \
  VEXA_VIEW_DOUBLES(X) \
  VEXA_RENDER_DOUBLES(X) \
  VEXA_IO_DOUBLES(X) \
  VEXA_OUT_DOUBLES(X) \
  VEXA_DXF_DOUBLES(X) \
  VEXA_VRML_DOUBLES(X) \
  VEXA_RENDERER_DOUBLES(X) \
  VEXA_ANIM_DOUBLES(X) \
  VEXA_GRID_DOUBLES(X) \
  VEXA_MESH_DOUBLES(X) \
  VEXA_SCENE_DOUBLES(X) \
  VEXA_LWO_DOUBLES(X) \
  VEXA_COLLADA_DOUBLES(X) \
  VEXA_TEX_DOUBLES(X) \
  VEXA_AVATAR_DOUBLES(X) \
  VEXA_EDIT_DOUBLES(X) \
  VEXA_TOOLS_DOUBLES(X) \
  VEXA_LAYERS_DOUBLES(X) \
  VEXA_APP_DOUBLES(X) \
  VEXA_SPARE_DOUBLES(X)

// The groups are base classes, so two groups that declare the same member name make that name
// ambiguous when it is used through this record. TShownSettings copies the whole record by
// assignment and finds each kept value by its byte offset from the start, so the groups must stay
// plain numbers held inside the record; a pointer member would leave the copy sharing its target
// with the live settings.
struct TSettings : TLookSettings,
                   TWindowSettings,
                   TViewSettings,
                   TRenderSettings,
                   TIoSettings,
                   TOutputSettings,
                   TDxfSettings,
                   TVrmlSettings,
                   TRendererSettings,
                   TAnimationSettings,
                   TGridSettings,
                   TMeshFormatSettings,
                   TSceneSettings,
                   TLightwaveSettings,
                   TColladaSettings,
                   TTextureSettings,
                   TAvatarSettings,
                   TEditSettings,
                   TToolSettings,
                   TLayerSettings,
                   TAppSettings {
  // The spare positions become members of the record itself, as no group owns them. The declaring
  // macros use only the name: flg199 begins at 0 here and takes its -32767 when the core sets the
  // defaults.
  VEXA_SPARE_FLAGS(VEXA_SETTING_INT)
  VEXA_SPARE_DOUBLES(VEXA_SETTING_DOUBLE)
};
