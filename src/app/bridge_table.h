// The one-line bridges from the core to open dialogs: bridge prefix, the
// dialog's global and the operation its wrapper runs. Each does nothing
// while its dialog is closed.
#pragma once

#define VEXA_PLAIN_BRIDGES(X)                           \
  X(AddTriangleDlg, UpdateMenuItems)                    \
  X(SlideDlg, UpdateMenuItems)                          \
  X(SnapDlg, UpdateMenuItems)                           \
  X(LayerEditDlg, UpdateMenuItems)                      \
  X(LayerEditDlg, Set_PET_Edit)                         \
  X(LayerEditDlg, ClearEditPointValues)                 \
  X(LayerEditDlg, SetTypeEdit)                          \
  X(LayerEditDlg, SetPointCountEdit)                    \
  X(LayerEditDlg, SetEditComboBoxes)                    \
  X(LayerEditDlg, ClearEditComboBoxes)                  \
  X(LayerEditDlg, SetEditGridSize)                      \
  X(LayerEditDlg, GetEditGridSize)                      \
  X(ModifyQuadsDlg, ShowVertexValues)                   \
  X(ModifyQuadsDlg, ClearVertexValues)                  \
  X(ModifyQuadsDlg, SetLayersComboBox)                  \
  X(ModifyQuadsDlg, ClearLayersComboBox)                \
  X(ModifyQuadsDlg, Set_Total_Polygons)                 \
  X(ModifyQuadsDlg, Show_Quad_Bend_Degrees)             \
  X(ModifyQuadsDlg, Show_Bent_Count)                    \
  X(ModifyQuadsDlg, Do_MakePlanar)                      \
  X(ModifyQuadsDlg, Do_FreeQuad)                        \
  X(ModifyQuadsDlg, Do_PolygonHide)                     \
  X(VertexColorsDlg, SetLayersComboBox)                 \
  X(VertexColorsDlg, ClearLayersComboBox)               \
  X(VertexColorsDlg, SetTypeEdit)                       \
  X(VertexColorsDlg, SetPointCountEdit)                 \
  X(VertexColorsDlg, ShowPointValues)                   \
  X(DeleteCloudVertsDlg, SetLayersComboBox)             \
  X(DeleteCloudVertsDlg, ClearLayersComboBox)           \
  X(DeleteCloudVertsDlg, SetTypeEdit)                   \
  X(DeleteCloudVertsDlg, SetPointCountEdit)             \
  X(DeleteCloudVertsDlg, ShowPointValues)               \
  X(LayerDeleteDlg, ReplacePickLayer)                   \
  X(LayerNameDlg, ReplacePickLayer)                     \
  X(TransferDlg, ReplacePickLayer)                      \
  X(TransferDlg, ReplaceMoveLayer)                      \
  X(AvatarDlg, UpdateButtonStates)                      \
  X(AvatarDlg, StopAvTimer)                             \
  X(AvatarDlg, StartAvTimer)                            \
  X(LayerEditDlg, SetAlignEdits)

// Rows for bridges that pass one int to the dialog unchanged. Moving a row between the two lists
// changes the signature of the bridge, so its callers and the wrapper's method must change with
// it. OglLights is not the dialog's own global: bridges.cpp binds that name to OglLightsDlg, which
// keeps "Dlg" out of these method names.
#define VEXA_INT_BRIDGES(X)                             \
  X(ModifyQuadsDlg, Set_ModeTriangle_Checked)           \
  X(ModifyQuadsDlg, Set_ModeQuad_Checked)               \
  X(ModifyQuadsDlg, Set_ModeVertex_Checked)             \
  X(OglLights, Set_TwoSided_Checked)                    \
  X(OglLights, Set_UseAmbient_Checked)                  \
  X(OglLights, Set_UseDiffuse_Checked)                  \
  X(OglLights, Set_UseSpecular_Checked)                 \
  X(OglLights, Set_UseTransparency_Checked)             \
  X(OglLights, Set_DisplayAllTextures_Checked)          \
  X(OglLights, Set_DefaultTexture_Checked)              \
  X(OglLights, Set_ReplaceMode_Checked)                 \
  X(OglLights, Set_WhiteBase_Checked)                   \
  X(OglLights, Set_UseRwxMaterials_Checked)
