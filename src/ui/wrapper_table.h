// The dialog wrappers as data: every wrapper's operations, and one row per
// wrapper of its other facts (VEXA_WRAPPER_ROWS, at the end), from which the
// globals, the runners, the form registration, the wheel's block and help
// mode's order are made. wrappers.h turns each list into a form interface (what the dialog's owner
// implements) and a wrapper class (what the core calls); the test support
// turns it into a recording fake.
//
// An operation is OP(kind, result, name, (parameters), (arguments), neutral):
//   LIB    an operation every form has (IVexaForm); the wrapper forwards it
//   FORM   an operation of this dialog's form; pure in its interface
//   MODAL  ShowModal: 1 when the form closed with OK, else 0
//   CTRL   done by the wrapper itself on a published control of the form
//          (wrappers.cpp holds the body)
// `neutral` is what the operation answers without a form (empty for void).
#pragma once

// ---- operation groups that many wrappers share ------------------------------------------------

#define VEXA_OP_MODAL(OP) OP(MODAL, int, ShowModal, (), (), 0)
// Without a form this answers -1, where ShowModal and GetVisible answer 0, so a plain zero test
// does not detect a missing dialog here. The two parameters stay inside one pair of parentheses
// because the preprocessor splits macro arguments at bare commas, and (int message, HWND window)
// has to reach OP as a single argument. A wrapper whose row says HELP, HELP_SHOWN or HELP_TREE
// needs this operation in its list.
#define VEXA_OP_CSH(OP) OP(FORM, int, ContextSensitiveHelp, (int message, HWND window), (message, window), -1)
// The blank after the last comma is the sixth argument, neutral, left empty because a void
// operation has nothing to answer; without that comma OP would receive five arguments. Both
// operations are LIB, so TVexaDialog implements them once for all forms. The layer tree spells out
// its own pair instead, because its Show is CTRL and a list that held Show twice would declare the
// same member twice in one class.
#define VEXA_OP_SHOWHIDE(OP) \
  OP(LIB, void, Show, (), (), ) \
  OP(LIB, void, Hide, (), (), )
// Set_Position ends in TVexaDialog as SetLeft followed by SetTop. Set_Parent is also in
// VEXA_OP_PARENT, so a list takes one of the two groups and not both, or the generated class would
// declare Set_Parent twice.
#define VEXA_OP_DOCK(OP) \
  OP(LIB, void, Set_Position, (int left, int top), (left, top), ) \
  OP(LIB, void, Set_Parent, (TWinControl * parent), (parent), )
// For windows whose parent is read back as well as set. Get_Parent answers nullptr without a form,
// so the result has to be tested before it is used.
#define VEXA_OP_PARENT(OP) \
  OP(LIB, TWinControl*, Get_Parent, (), (), nullptr) \
  OP(LIB, void, Set_Parent, (TWinControl * parent), (parent), )
// TVexaDialog turns the form's bool into 1 or 0. Since the neutral answer is also 0, a window that
// was not made reads the same as one that is hidden.
#define VEXA_OP_VISIBLE(OP) OP(LIB, int, GetVisible, (), (), 0)
// The groups from here to ReplacePickLayer are FORM operations, which are pure in the interface.
// Adding one to a shared group therefore makes the form class of each list that takes the group
// abstract, and it cannot be created until the dialog implements the new operation.
#define VEXA_OP_RADIOS(OP) OP(FORM, void, Set_All_Radio_Buttons, (), (), )
#define VEXA_OP_FONT(OP) OP(FORM, void, AssignFont, (), (), )
#define VEXA_OP_LOOK(OP) OP(FORM, void, SetButtonLook, (), (), )
// DoLeaveForm comes in two signatures, this one and the one with a flag below. A list takes one of
// them, and the form has to override exactly that signature, since a method with other parameters
// would leave the pure one unimplemented.
#define VEXA_OP_LEAVE(OP) OP(FORM, void, DoLeaveForm, (), (), )
// The flagged form is taken by AddTriangle, Slide and Snap; the other pages with a DoLeaveForm use
// the version without parameters.
#define VEXA_OP_LEAVE_INT(OP) OP(FORM, void, DoLeaveForm, (int flag), (flag), )
// Join, ModifyQuads and Rotate have this operation in place of DoLeaveForm, so code that closes
// whichever page is open cannot call one name on all of them.
#define VEXA_OP_PAGECLOSE(OP) OP(FORM, void, PageClose, (), (), )
#define VEXA_OP_MENUS(OP) OP(FORM, void, UpdateMenuItems, (), (), )
#define VEXA_OP_BUTTONS(OP) OP(FORM, void, UpdateButtonStates, (), (), )
#define VEXA_OP_GHOSTING(OP) OP(FORM, void, SetButtonEnabledVisibleState, (), (), )
// These operations carry no amount, unlike the avatar page's changes, which take a double, so the
// form has to find the new value elsewhere. The lists that take this group are Background,
// DemColors, DxfColors, Prefs, Stage and OglLights, and each of these dialogs also has a range of
// button numbers in RouteOf in value_buttons.cpp.
#define VEXA_OP_RGB(OP)                     \
  OP(FORM, void, RedChange, (), (), )       \
  OP(FORM, void, GreenChange, (), (), )     \
  OP(FORM, void, BlueChange, (), (), )
// ClearLayersComboBox is also in VEXA_OP_RESETCOMBO, so the two groups exclude each other: a list
// with both would declare it twice with the same signature. The choice depends on whether the form
// fills its box through SetLayersComboBox or ResetLayersComboBox.
#define VEXA_OP_LAYERCOMBO(OP)                     \
  OP(FORM, void, SetLayersComboBox, (), (), )      \
  OP(FORM, void, ClearLayersComboBox, (), (), )
#define VEXA_OP_RESETCOMBO(OP)                     \
  OP(FORM, void, ResetLayersComboBox, (), (), )    \
  OP(FORM, void, ClearLayersComboBox, (), (), )
#define VEXA_OP_REPLACE(OP) OP(FORM, void, ReplaceLayer, (), (), )
// A different operation from ReplaceLayer above, not another spelling of it. Each form implements
// the name its list holds, so moving a page from one group to the other also means changing its
// form and the callers.
#define VEXA_OP_PICKLAYER(OP) OP(FORM, void, ReplacePickLayer, (), (), )

// A modal dialog whose controls answer context help, and one that does not.
#define VEXA_MODAL_HELP(OP) VEXA_OP_MODAL(OP) VEXA_OP_CSH(OP)
// These wrappers have no ContextSensitiveHelp, so their rows have to say NOHELP. About, AddPrefix,
// CalcScaleFactor, LayerRenamePlusNumber, MsgBox, MsgHelp and RemovePrefix are built this way, and
// their rows agree.
#define VEXA_MODAL_PLAIN(OP) VEXA_OP_MODAL(OP)
// The common set of a tool page docked in the tool palette.
#define VEXA_PAGE_BASE(OP) VEXA_OP_SHOWHIDE(OP) VEXA_OP_DOCK(OP) VEXA_OP_FONT(OP)
// Expands to eight operations: Show, Hide, Set_Position and Set_Parent, which TVexaDialog
// supplies, and AssignFont, ContextSensitiveHelp, Set_All_Radio_Buttons and SetButtonLook, which
// the page's form has to write. A page that lacks one of the last three starts from VEXA_PAGE_BASE
// and adds what it has: CreateUV has no SetButtonLook, LayerName and MakeLake have no radio
// buttons operation, and Join has neither help nor radio buttons.
#define VEXA_PAGE(OP) VEXA_PAGE_BASE(OP) VEXA_OP_CSH(OP) VEXA_OP_RADIOS(OP) VEXA_OP_LOOK(OP)

// ---- the wrappers ---------------------------------------------------------------------------
// VEXA_OPS_<Name>(OP) is a wrapper's operation list; the form class is
// T<Name>Dialog, its interface I<Name>Dialog, the wrapper W<Name>Dialog, its
// global <Name>Dlg. The table of rows at the end gives each its other facts.

// Modal dialogs.
#define VEXA_OPS_About(OP) VEXA_MODAL_PLAIN(OP)
// The smallest list, a single ShowModal. Its answer is 0 both when the user cancels and when there
// is no form, so a caller that gets 0 knows only that nothing was confirmed.
#define VEXA_OPS_AddPrefix(OP) VEXA_MODAL_PLAIN(OP)
// With VEXA_MODAL_HELP the list is ShowModal and ContextSensitiveHelp. The first is written once
// in TVexaDialog, which also puts the boxes back after an unanswered run, so a form with this list
// has only the help operation to implement for its interface.
#define VEXA_OPS_ArcInfoAscii(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_AsciiDem(OP) VEXA_MODAL_HELP(OP)
// Button numbers 23 to 26 are routed to this dialog while BackgroundDlg is set. The dialog is
// modal, so the global is what tells RouteOf that it is open; when it is null the drag is dropped
// without a call.
#define VEXA_OPS_Background(OP) VEXA_MODAL_HELP(OP) VEXA_OP_RGB(OP)
#define VEXA_OPS_Batch(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_BinaryDem(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_BitmapTo3d(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_BitmapToXyz(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_CalcScaleFactor(OP) VEXA_MODAL_PLAIN(OP)
#define VEXA_OPS_ConvertLayerColor(OP) VEXA_MODAL_HELP(OP)
// The selection operation is written out here and again in DxfColors rather than shared through a
// group, so a change to its signature has to be made in both lists.
#define VEXA_OPS_DemColors(OP) VEXA_MODAL_HELP(OP) VEXA_OP_RGB(OP) OP(FORM, void, SelectChange, (), (), )
#define VEXA_OPS_DemDistance(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_DemInterval(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_DemMap(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_DemMult(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_DemSize(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_DemStep(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_DirectxAnim(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_DrawPens(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_Dxf2Dxf(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_DxfColors(OP) VEXA_MODAL_HELP(OP) VEXA_OP_RGB(OP) OP(FORM, void, SelectChange, (), (), )
#define VEXA_OPS_DxfHeader(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_DxfOut(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_DxfSegments(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_Export(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_ExtCC(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_Extensions(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_Extrude(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_FileTypeDisplay(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_FontDir(OP) VEXA_MODAL_HELP(OP)
// The one dialog that has context help and yet leaves the wheel on: its row pairs MODAL_WHEEL_ON
// with HELP. The two columns are read by separate lists, so neither follows from the other.
#define VEXA_OPS_GoogleEarthOut(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_Gtopo30(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_LayerRenamePlusNumber(OP) VEXA_MODAL_PLAIN(OP)
// The operations are the ordinary modal pair; what sets this dialog apart is HELP_TREE in its row,
// which makes help mode go on to the work area's layer tree after it. The tree has no row of its
// own, so it enters the help order through this one.
#define VEXA_OPS_Layers(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_MakeClipMapObject(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_Merge(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_MeshToDem(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_Microdem(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_MsfUnits(OP) VEXA_MODAL_HELP(OP)
// Its form is made with a number, the INT in its row, and the row says NORUN, so no Do_MsgBoxDlg
// comes from the table and the code that shows the box has to make it and call ShowModal itself.
// It is still marked MODAL, so the wheel is off while it exists.
#define VEXA_OPS_MsgBox(OP) VEXA_MODAL_PLAIN(OP)
// The only RUN_NESTED row: this box may be asked for while one of its own is already up, a case in
// which the global is set and an ordinary runner would not start.
#define VEXA_OPS_MsgHelp(OP) VEXA_MODAL_PLAIN(OP)
#define VEXA_OPS_MtxAnim(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_MultiOpen(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_PrefOptions(OP) VEXA_MODAL_HELP(OP)
// The two extra operations take no argument, as the colour changes do. Buttons 79 to 84 are routed
// here while PrefsDlg is set.
#define VEXA_OPS_Prefs(OP) \
  VEXA_MODAL_HELP(OP) VEXA_OP_RGB(OP) OP(FORM, void, OneChange, (), (), ) OP(FORM, void, DxfChange, (), (), )
#define VEXA_OPS_PrefsPage(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_RelocateTextures(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_RemovePrefix(OP) VEXA_MODAL_PLAIN(OP)
#define VEXA_OPS_SaveClipMapObject(OP) VEXA_MODAL_HELP(OP)
// Buttons 92 and 93 are routed to this dialog. The operations name the in value in frames and the
// out value in seconds, so they are not a matching pair, and a caller that needs both displays has
// to look for differently named operations.
#define VEXA_OPS_SeqInOut(OP) \
  VEXA_MODAL_HELP(OP) OP(FORM, void, DisplayInFrames, (), (), ) OP(FORM, void, DisplayOutSeconds, (), (), )
#define VEXA_OPS_Stage(OP) VEXA_MODAL_HELP(OP) VEXA_OP_RGB(OP)
#define VEXA_OPS_TextureDir(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_Thumbnail(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_ThumbnailBatch(OP) VEXA_MODAL_HELP(OP) OP(FORM, void, DisplayRotations, (), (), )
#define VEXA_OPS_TrueText(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_TsName(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_VrmlPrimitives(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_Xyz(OP) VEXA_MODAL_HELP(OP)
#define VEXA_OPS_ZeroArea(OP) VEXA_MODAL_HELP(OP)

// Tool pages docked in the tool palette, and the three floating windows.
#define VEXA_OPS_AddTriangle(OP) VEXA_PAGE(OP) VEXA_OP_LEAVE_INT(OP) VEXA_OP_MENUS(OP)
// GetTabPage answers a TTabSheet pointer, but SetTabPage takes a void pointer, so the compiler
// accepts any object pointer there and the caller has to pass a tab sheet of this form. The
// operations from JointChange to GhostChange receive the amount of change as a double;
// RotateJointChange needs the group as well. Buttons 2 to 22 are routed to this page, the widest
// range in RouteOf.
#define VEXA_OPS_Avatar(OP)                                                               \
  VEXA_PAGE(OP) VEXA_OP_LEAVE(OP) VEXA_OP_BUTTONS(OP)                                     \
  OP(FORM, TTabSheet*, GetTabPage, (), (), nullptr)                                       \
  OP(FORM, void, SetTabPage, (void* tab), (tab), )                                        \
  OP(FORM, void, SetAllFrames, (), (), )                                                  \
  VEXA_OP_REPLACE(OP)                                                                     \
  OP(FORM, void, ShowAvSwitch, (), (), )                                                  \
  OP(FORM, void, StartAvTimer, (), (), )                                                  \
  OP(FORM, void, StopAvTimer, (), (), )                                                   \
  OP(FORM, void, SetGhostFrame, (int frame, int flag), (frame, flag), )                   \
  OP(FORM, void, Display_pickLayerName_Tag, (), (), )                                     \
  OP(FORM, void, TreeView1MouseUp, (TLayerTreeNode * node), (node), )                     \
  OP(FORM, void, JointChange, (double change), (change), )                                \
  OP(FORM, void, RotateJointChange, (double change, int group), (change, group), )       \
  OP(FORM, void, StageChange, (double change), (change), )                                \
  OP(FORM, void, FacingChange, (double change), (change), )                               \
  OP(FORM, void, MoveChange, (double change), (change), )                                 \
  OP(FORM, void, GhostChange, (double change), (change), )
// A floating window, so it takes the parent group instead of the dock group: its parent can be
// read and set, but the wrapper has no Set_Position. Buttons 99 to 104 are routed here, the last
// range in RouteOf; a higher number finds no handler.
#define VEXA_OPS_Cameras(OP)                                                              \
  VEXA_OP_SHOWHIDE(OP) VEXA_OP_PARENT(OP) VEXA_OP_FONT(OP) VEXA_OP_CSH(OP) VEXA_OP_RADIOS(OP) \
  VEXA_OP_LOOK(OP) VEXA_OP_LEAVE(OP) VEXA_OP_BUTTONS(OP)
// Built from VEXA_PAGE_BASE because this page has no SetButtonLook. The centre, scale and
// translation operations come in pairs numbered 0 and 1 where rotation has one, so an added
// component needs an operation of its own here and in the form. Buttons 27 to 33 are routed to
// this page.
#define VEXA_OPS_CreateUV(OP)                                                             \
  VEXA_PAGE_BASE(OP) VEXA_OP_CSH(OP) VEXA_OP_RADIOS(OP) VEXA_OP_LEAVE(OP) VEXA_OP_BUTTONS(OP) \
  VEXA_OP_REPLACE(OP) VEXA_OP_RESETCOMBO(OP)                                              \
  OP(FORM, void, SetCenter0, (), (), )                                                    \
  OP(FORM, void, SetCenter1, (), (), )                                                    \
  OP(FORM, void, SetRotation, (), (), )                                                   \
  OP(FORM, void, SetScale0, (), (), )                                                     \
  OP(FORM, void, SetScale1, (), (), )                                                     \
  OP(FORM, void, SetTranslation0, (), (), )                                               \
  OP(FORM, void, SetTranslation1, (), (), )                                               \
  OP(FORM, void, RedoUV, (), (), )
// A list shared by two wrappers, not a wrapper itself: no row bears this name, so no class or
// global is made from it. An operation added here has to be implemented by both forms,
// DeleteCloudVerts and VertexColors.
#define VEXA_OPS_PICKPOINTS(OP)                                                           \
  VEXA_PAGE(OP) VEXA_OP_LEAVE(OP) VEXA_OP_LAYERCOMBO(OP) VEXA_OP_REPLACE(OP)             \
  OP(FORM, void, SetTypeEdit, (), (), )                                                   \
  OP(FORM, void, SetPointCountEdit, (), (), )                                             \
  OP(FORM, void, ShowPointValues, (), (), )
// The row's name is what selects a list, so each of the two pages needs its own VEXA_OPS_ macro
// even though both pass OP on to the same operations. They still get separate interfaces and
// globals; to give one page an operation of its own, add it after the shared list on that page's
// line.
#define VEXA_OPS_DeleteCloudVerts(OP) VEXA_OPS_PICKPOINTS(OP)
#define VEXA_OPS_VertexColors(OP) VEXA_OPS_PICKPOINTS(OP)
// The last three operations are CTRL: the form does not implement them, and each needs a body
// written by hand in wrappers.cpp, so a new one added only here would not link once it is called.
// Set_ENH_Text takes three strings of the same type, and the compiler cannot notice if east, north
// and height are passed in another order.
#define VEXA_OPS_Dem(OP)                                                                  \
  VEXA_PAGE(OP) VEXA_OP_MENUS(OP) VEXA_OP_GHOSTING(OP)                                    \
  OP(FORM, void, DemPageControlChange, (TObject * sender), (sender), )                    \
  OP(FORM, void, SetTextureName, (), (), )                                                \
  OP(FORM, void, ShowDemName, (int flag), (flag), )                                       \
  OP(FORM, void, DisplayDemDimensions, (), (), )                                          \
  OP(FORM, void, SelectDemAddColor, (), (), )                                             \
  OP(FORM, void, GetDemAddHeights, (), (), )                                              \
  OP(CTRL, void, Set_DemStepCombo_ItemIndex, (int index), (index), )                      \
  OP(CTRL, void, Set_DemStepEdit, (int step), (step), )                                   \
  OP(CTRL, void, Set_ENH_Text, (const char* east, const char* north, const char* height), \
     (east, north, height), )
#define VEXA_OPS_ExtrudeStlPlane(OP) VEXA_PAGE(OP) VEXA_OP_LEAVE(OP) VEXA_OP_REPLACE(OP)
// Nine operations in all: the eight of VEXA_PAGE and DoLeaveForm. It is the plainest of the full
// pages and a good pattern for a new one, which also needs a MODELESS row in the table.
#define VEXA_OPS_Ghost(OP) VEXA_PAGE(OP) VEXA_OP_LEAVE(OP)
// No ContextSensitiveHelp here, which is why this page's row is NOHELP although it is a docked
// page like the others. Giving it help takes both steps, the operation in this list and HELP in
// the row.
#define VEXA_OPS_Join(OP) VEXA_PAGE_BASE(OP) VEXA_OP_LOOK(OP) VEXA_OP_PAGECLOSE(OP)
#define VEXA_OPS_LayerDelete(OP) VEXA_PAGE(OP) VEXA_OP_LEAVE(OP) VEXA_OP_PICKLAYER(OP)
// Get_Handle does not answer a window handle of the system: TVexaDialog returns the form itself as
// a TWinControl, and nullptr stands for no form. RemoteChange takes a char pointer that is not
// const, so a string literal cannot be passed and the caller needs a writable buffer.
#define VEXA_OPS_LayerName(OP)                                                            \
  VEXA_PAGE_BASE(OP) VEXA_OP_CSH(OP) VEXA_OP_LOOK(OP) VEXA_OP_LEAVE(OP)                  \
  OP(LIB, TWinControl*, Get_Handle, (), (), nullptr)                                      \
  VEXA_OP_PICKLAYER(OP) OP(FORM, void, RemoteChange, (char* name), (name), )
// SetText is a FORM operation, while the similar Set_ENH_Text of the Dem page is CTRL: here the
// form fills its own boxes. The order is east, north, height in both, and nothing but the order
// tells the three strings apart.
#define VEXA_OPS_MakeLake(OP)                                                             \
  VEXA_PAGE_BASE(OP) VEXA_OP_CSH(OP) VEXA_OP_LOOK(OP) VEXA_OP_LEAVE(OP)                  \
  OP(FORM, void, SetText, (const char* east, const char* north, const char* height), (east, north, height), )
// This list has neither the dock nor the parent group, so the core cannot move the window into the
// palette or place it through the wrapper. OglLights is built the same way.
#define VEXA_OPS_Measure(OP)                                                              \
  VEXA_OP_SHOWHIDE(OP) VEXA_OP_FONT(OP) VEXA_OP_CSH(OP) VEXA_OP_RADIOS(OP) VEXA_OP_LOOK(OP) \
  VEXA_OP_LEAVE(OP) VEXA_OP_BUTTONS(OP) OP(FORM, void, Display_Rubberband_Data, (int kind), (kind), )
// The three Checked operations are FORM, unlike those of OglLights, so the form's own code runs
// and can do more than tick a control. PageClose stands where most other pages have DoLeaveForm.
// Buttons 52 to 54 are routed to this page.
#define VEXA_OPS_ModifyQuads(OP)                                                          \
  VEXA_PAGE(OP) VEXA_OP_PAGECLOSE(OP) VEXA_OP_BUTTONS(OP) VEXA_OP_REPLACE(OP)            \
  VEXA_OP_LAYERCOMBO(OP)                                                                  \
  OP(FORM, void, ShowVertexValues, (), (), )                                              \
  OP(FORM, void, ClearVertexValues, (), (), )                                             \
  OP(FORM, void, Set_Total_Polygons, (), (), )                                            \
  OP(FORM, void, Show_Quad_Bend_Degrees, (), (), )                                        \
  OP(FORM, void, Show_Bent_Count, (), (), )                                               \
  OP(FORM, void, DoVertexTranslation, (), (), )                                           \
  OP(FORM, void, Set_ModeTriangle_Checked, (int on), (on), )                              \
  OP(FORM, void, Set_ModeQuad_Checked, (int on), (on), )                                  \
  OP(FORM, void, Set_ModeVertex_Checked, (int on), (on), )                                \
  OP(FORM, void, Do_MakePlanar, (), (), )                                                 \
  OP(FORM, void, Do_FreeQuad, (), (), )                                                   \
  OP(FORM, void, Do_PolygonHide, (), (), )
// This page has neither DoLeaveForm nor PageClose; Do_Exit is its own operation. Buttons 55 to 61
// are routed here.
#define VEXA_OPS_Object(OP) \
  VEXA_PAGE(OP) OP(FORM, void, Do_Exit, (), (), ) OP(FORM, void, SetMoveOriginXYZText, (), (), )
// The change operations take no amount, so the form finds the dragged value itself; buttons 62 to
// 78 are routed to it. The Checked setters at the end are CTRL and act on a published control of
// the form, so such a control cannot be removed or renamed in the form without looking at the
// bodies in wrappers.cpp. They take an int rather than a bool, and without a form they do nothing.
#define VEXA_OPS_OglLights(OP)                                                            \
  VEXA_OP_SHOWHIDE(OP) VEXA_OP_FONT(OP) VEXA_OP_CSH(OP) VEXA_OP_RADIOS(OP) VEXA_OP_LOOK(OP) \
  VEXA_OP_LEAVE(OP) VEXA_OP_BUTTONS(OP) VEXA_OP_REPLACE(OP) VEXA_OP_RESETCOMBO(OP)        \
  OP(FORM, void, ResetMaterialsPage, (), (), )                                            \
  VEXA_OP_RGB(OP)                                                                         \
  OP(FORM, void, ShininessButtonChange, (), (), )                                         \
  OP(FORM, void, FractionButtonChange, (), (), )                                          \
  OP(FORM, void, PositionXChange, (), (), )                                               \
  OP(FORM, void, PositionYChange, (), (), )                                               \
  OP(FORM, void, PositionZChange, (), (), )                                               \
  OP(CTRL, void, Set_TwoSided_Checked, (int on), (on), )                                  \
  OP(CTRL, void, Set_UseAmbient_Checked, (int on), (on), )                                \
  OP(CTRL, void, Set_UseDiffuse_Checked, (int on), (on), )                                \
  OP(CTRL, void, Set_UseSpecular_Checked, (int on), (on), )                               \
  OP(CTRL, void, Set_UseTransparency_Checked, (int on), (on), )                           \
  OP(CTRL, void, Set_DisplayAllTextures_Checked, (int on), (on), )                        \
  OP(CTRL, void, Set_DefaultTexture_Checked, (int on), (on), )                            \
  OP(CTRL, void, Set_ReplaceMode_Checked, (int on), (on), )                               \
  OP(CTRL, void, Set_WhiteBase_Checked, (int on), (on), )                                 \
  OP(CTRL, void, Set_UseRwxMaterials_Checked, (int on), (on), )
// Rotate and Scale both have Redraw_View and an operation that shows their values, but they are
// left differently: PageClose here, DoLeaveForm for Scale. Buttons 85 to 87 are routed to this
// page and 88 to 91 to Scale.
#define VEXA_OPS_Rotate(OP) \
  VEXA_PAGE(OP) VEXA_OP_PAGECLOSE(OP) OP(FORM, void, ShowRotateAngles, (), (), ) OP(FORM, void, Redraw_View, (), (), )
#define VEXA_OPS_Scale(OP) \
  VEXA_PAGE(OP) VEXA_OP_LEAVE(OP) OP(FORM, void, ShowScaleFactors, (), (), ) OP(FORM, void, Redraw_View, (), (), )
// The same list as AddTriangle and Snap, but of the three only this page has a value button,
// number 98, which is a range of one in RouteOf.
#define VEXA_OPS_Slide(OP) VEXA_PAGE(OP) VEXA_OP_LEAVE_INT(OP) VEXA_OP_MENUS(OP)
#define VEXA_OPS_Snap(OP) VEXA_PAGE(OP) VEXA_OP_LEAVE_INT(OP) VEXA_OP_MENUS(OP)
// Two layers are replaced separately here, the picked one through the shared group and the one to
// move through ReplaceMoveLayer, so a caller has to know which of the two it is changing.
#define VEXA_OPS_Transfer(OP) \
  VEXA_PAGE(OP) VEXA_OP_LEAVE(OP) VEXA_OP_PICKLAYER(OP) OP(FORM, void, ReplaceMoveLayer, (), (), )

// The layer edit palette.
#define VEXA_OPS_LayerEdit(OP)                                                            \
  VEXA_PAGE(OP) VEXA_OP_MENUS(OP) VEXA_OP_GHOSTING(OP)                                    \
  OP(FORM, void, SetPage, (int page), (page), )                                           \
  OP(FORM, void, SetTypeEdit, (), (), )                                                   \
  OP(FORM, void, SetPointCountEdit, (), (), )                                             \
  OP(FORM, void, ShowEditPointValues, (), (), )                                           \
  OP(FORM, void, ClearEditPointValues, (), (), )                                          \
  OP(FORM, void, ShowEditAdjustLayerValues, (), (), )                                     \
  OP(FORM, void, SetEditComboBoxes, (), (), )                                             \
  OP(FORM, void, ClearEditComboBoxes, (), (), )                                           \
  OP(FORM, void, SetEditGridSize, (), (), )                                               \
  OP(FORM, void, GetEditGridSize, (), (), )                                               \
  OP(FORM, void, ReplaceEditLayer, (), (), )                                              \
  OP(FORM, void, ReplaceAlignLayer, (), (), )                                             \
  OP(FORM, void, SetAlignComboBox, (), (), )                                              \
  OP(FORM, void, ClearAlignComboBox, (), (), )                                            \
  OP(FORM, void, SetAlignEdits, (), (), )                                                 \
  OP(FORM, void, ReduceChange, (), (), )                                                  \
  OP(FORM, void, AdjustLayerChange, (double change), (change), )                          \
  OP(FORM, void, DoVertexTranslation, (), (), )                                           \
  OP(FORM, void, Start_Triangle_Delete, (), (), )                                         \
  OP(FORM, void, Stop_Triangle_Delete, (), (), )                                          \
  OP(FORM, void, TriDelete_ReplacePickLayer, (), (), )                                    \
  OP(FORM, void, Start_Triangle_Divide, (), (), )                                         \
  OP(FORM, void, Stop_Triangle_Divide, (), (), )                                          \
  OP(FORM, void, SetTriDivideComboBox, (), (), )                                          \
  OP(FORM, void, TriDivide_ReplacePickLayer, (), (), )                                    \
  OP(FORM, void, Start_Triangle_Fracture, (), (), )                                       \
  OP(FORM, void, Stop_Triangle_Fracture, (), (), )                                        \
  OP(FORM, void, TriFracture_ReplacePickLayer, (), (), )                                  \
  OP(FORM, void, Start_Reduce_Polygons_Legacy, (), (), )                                  \
  OP(FORM, void, Stop_Reduce_Polygons_Legacy, (int flag), (flag), )                       \
  OP(FORM, void, SetReduceComboBox, (), (), )                                             \
  OP(FORM, void, SetReduceEdit, (), (), )                                                 \
  OP(FORM, void, PolyReduceLayer, (), (), )                                               \
  OP(FORM, void, Start_Triangle_Relocation, (), (), )                                     \
  OP(FORM, void, Stop_Triangle_Relocation, (), (), )                                      \
  OP(FORM, void, SetTriangleRelocationComboBoxes, (), (), )                               \
  OP(FORM, void, TriRelocation_ReplacePickLayer, (), (), )                                \
  OP(FORM, void, TriRelocation_ReplaceMoveLayer, (), (), )                                \
  OP(FORM, void, Set_PET_Edit, (), (), )                                                  \
  OP(FORM, void, Set_Total_PET_Edit, (), (), )                                            \
  OP(CTRL, int, Get_ReduceGroup_Visible, (), (), 0)                                       \
  OP(CTRL, int, Get_TriDeleteGroup_Visible, (), (), 0)                                    \
  OP(CTRL, int, Get_TriDivideGroup_Visible, (), (), 0)                                    \
  OP(CTRL, int, Get_TriFractureGroup_Visible, (), (), 0)                                  \
  OP(CTRL, int, Get_TriRelocationGroup_Visible, (), (), 0)                                \
  OP(CTRL, void, Set_ShowTreeView1_Down, (int down), (down), )

// The always-on windows.
#define VEXA_OPS_Import(OP)                                                                    \
  VEXA_OP_SHOWHIDE(OP) VEXA_OP_CSH(OP) OP(LIB, void, Set_Parent, (TWinControl * parent), (parent), ) \
  VEXA_OP_VISIBLE(OP) VEXA_OP_FONT(OP) VEXA_OP_LOOK(OP)                                        \
  OP(FORM, void, ResetGadgets, (), (), ) OP(FORM, void, SetImportLabels, (), (), )
// This window is docked like a page but has no GetVisible, so its row can say HELP but not
// HELP_SHOWN: the wrapper offers no way to ask whether it is visible. Import, which is HELP_SHOWN,
// has that operation.
#define VEXA_OPS_LayerReplacementNames(OP) VEXA_OP_SHOWHIDE(OP) VEXA_OP_CSH(OP) VEXA_OP_DOCK(OP) VEXA_OP_FONT(OP) VEXA_OP_LOOK(OP)
// Get_Handle answers the palette's form as the type that Set_Parent takes, so the answer can serve
// as the parent of a docked page; it is nullptr while there is no palette. Position and size can
// be set through this wrapper but not read back, unlike the layer tree's.
#define VEXA_OPS_ToolPalette(OP)                                                          \
  VEXA_OP_SHOWHIDE(OP) OP(LIB, void, Set_Parent, (TWinControl * parent), (parent), )     \
  VEXA_OP_VISIBLE(OP) VEXA_OP_FONT(OP)                                                    \
  OP(LIB, TWinControl*, Get_Handle, (), (), nullptr)                                      \
  OP(LIB, void, SetLeft, (int value), (value), )                                          \
  OP(LIB, void, SetTop, (int value), (value), )                                           \
  OP(LIB, void, SetWidth, (int value), (value), )                                         \
  OP(LIB, void, SetHeight, (int value), (value), )                                        \
  OP(LIB, void, Update, (), (), )

// The layer tree window of one work area.
#define VEXA_OPS_LayerTree(OP)                                                                     \
  OP(CTRL, void, Show, (), (), )                                                                   \
  OP(LIB, void, Hide, (), (), )                                                                    \
  VEXA_OP_CSH(OP) VEXA_OP_PARENT(OP) VEXA_OP_VISIBLE(OP) VEXA_OP_FONT(OP)                          \
  OP(LIB, int, GetLeft, (), (), 0)                                                                 \
  OP(LIB, int, GetTop, (), (), 0)                                                                  \
  OP(LIB, void, SetLeft, (int value), (value), )                                                   \
  OP(LIB, void, SetTop, (int value), (value), )                                                    \
  OP(LIB, int, GetHeight, (), (), 0)                                                               \
  OP(LIB, int, GetWidth, (), (), 0)                                                                \
  OP(CTRL, void, SetHeight, (int value), (value), )                                                \
  OP(CTRL, void, SetWidth, (int value), (value), )                                                 \
  OP(FORM, void, SetRememberedHeight, (int value), (value), )                                      \
  OP(FORM, void, SetRememberedWidth, (int value), (value), )                                       \
  OP(CTRL, void, LayersList_Hide, (), (), )                                                        \
  OP(CTRL, void, LayersList_Show, (), (), )                                                        \
  OP(CTRL, void, LayersTree_Hide, (), (), )                                                        \
  OP(CTRL, void, LayersTree_Show, (), (), )                                                        \
  OP(CTRL, int, LayersList_GetViewStyle, (), (), 3)                                                \
  OP(CTRL, void, LayersList_SetViewStyle_vsList, (), (), )                                         \
  OP(CTRL, void, LayersList_SetViewStyle_vsReport, (), (), )                                       \
  OP(CTRL, int, LayersTree_GetIndent, (), (), 0)                                                   \
  OP(CTRL, void, LayersTree_SetIndent, (int indent), (indent), )                                   \
  OP(CTRL, void, LayersTree_ShowButtons, (bool on), (on), )                                        \
  OP(CTRL, void, LayersTree_ShowLines, (bool on), (on), )                                          \
  OP(CTRL, int, LayersTree_Items_GetCount, (), (), 0)                                              \
  OP(CTRL, void, LayersTree_FullExpand, (), (), )                                                  \
  OP(FORM, void, SetLayersList, (), (), )                                                          \
  OP(FORM, void, ClearLayersList, (), (), )                                                        \
  OP(FORM, void, CheckLayersList, (), (), )                                                        \
  OP(FORM, void, UncheckLayersList, (), (), )                                                      \
  OP(FORM, void, InvertCheckLayersList, (), (), )                                                  \
  OP(FORM, void, MarkLayers, (), (), )                                                             \
  OP(FORM, void, LayersList_Set_Image, (void* layer), (layer), )                                   \
  OP(FORM, void*, LayersList_SelectedLayer, (), (), nullptr)                                       \
  OP(FORM, void, LayersTree_BeginUpdate, (), (), )                                                 \
  OP(FORM, void, LayersTree_EndUpdate, (), (), )                                                   \
  OP(FORM, void, LayersTree_Clear, (), (), )                                                       \
  OP(FORM, void, Build_LayersTree, (), (), )                                                       \
  OP(FORM, void, Transfer_To_LayersTree, (), (), )                                                 \
  OP(FORM, void, LayersTree_Move_All_Nodes_To_Root, (), (), )                                      \
  OP(FORM, TLayerTreeNode*, LayersTree_Add, (TLayerTreeNode * node, const char* text), (node, text), nullptr) \
  OP(FORM, TLayerTreeNode*, LayersTree_AddChild, (TLayerTreeNode * node, const char* text), (node, text), nullptr) \
  OP(FORM, TLayerTreeNode*, LayersTree_AddObject, (TLayerTreeNode * node, void* layer), (node, layer), nullptr) \
  OP(FORM, TLayerTreeNode*, LayersTree_AddChildObject, (TLayerTreeNode * node, void* layer), (node, layer), nullptr) \
  OP(FORM, TLayerTreeNode*, LayersTree_GetFirstNode, (), (), nullptr)                              \
  OP(FORM, TLayerTreeNode*, LayersTree_FindNode, (void* name), (name), nullptr)                    \
  OP(FORM, void, LayersTree_SetNodeData, (void* node, void* layer), (node, layer), )               \
  OP(FORM, void, LayersTree_SetData, (void* layer), (layer), )                                     \
  OP(FORM, void, LayersTree_UpdateLayerName, (void* layer), (layer), )                             \
  OP(FORM, void, LayersTree_SetNames, (), (), )                                                    \
  OP(FORM, void, LayersTree_SetAvatarChildNames, (), (), )                                         \
  OP(FORM, void, LayersTree_DeleteLayerNode, (void* layer, int flag), (layer, flag), )             \
  OP(FORM, void, LayersTree_RemoveNoData, (), (), )                                                \
  OP(FORM, void, LayersTree_RwxRemoveNoData, (), (), )                                             \
  OP(FORM, void, LayersTree_LayerCheck, (), (), )                                                  \
  OP(FORM, void, Get_ParentForLayer_From_LayersTree, (), (), )                                     \
  OP(FORM, void, LayersTree_Set_All_Images, (), (), )                                              \
  OP(FORM, void, LayersTree_Set_Image, (void* layer), (layer), )                                   \
  OP(FORM, void, LayersTree_Open_Add_Node_Txt_File, (const char* path), (path), )                  \
  OP(FORM, void, LayersTree_Close_Txt_File, (), (), )                                              \
  OP(FORM, void, LayersTree_Write_Hierarchy_Txt_File, (const char* path), (path), )

// Every wrapper, one row each: R(X, Name, constructor argument, form, runner,
// modal, help). The rows stand in the order help mode asks the dialogs in.
//   constructor argument  NONE, or INT for a form made with a number
//   form    FORM: the window side makes T<Name>Dialog through Make_<Name>_Form
//           (defined beside the form); NOFORM: no registered form (the About
//           box shows its own)
//   runner  NORUN: no runner; otherwise Do_<Name>Dlg runs it modally and then
//           (TRunAfter, app/runner_table.h) RUN does nothing more,
//           RUN_REPAINT repaints the main window and the palette, RUN_MENUS
//           refreshes the menus (also when the dialog could not be made),
//           RUN_DEMSTEP / RUN_DEMINTERVAL end as the elevation writers do,
//           RUN_NESTED runs even while its global is set, silent on failure
//   modal   MODAL: a modal dialog; the wheel does nothing while it exists;
//           MODAL_WHEEL_ON: a modal dialog that leaves the wheel on;
//           MODELESS: a page or window the program shows and goes on from
//   help    HELP: help mode asks it while it exists (its operations include
//           ContextSensitiveHelp); HELP_SHOWN: only while it is visible;
//           HELP_TREE: as HELP, then the work area's layer tree; NOHELP
#define VEXA_WRAPPER_ROWS(R, X) \
  R(X, About,                  NONE,  NOFORM,  NORUN,            MODAL_WHEEL_ON,  NOHELP)      \
  R(X, AddPrefix,              NONE,  FORM,    RUN,              MODAL,           NOHELP)      \
  R(X, AddTriangle,            NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, ArcInfoAscii,           NONE,  FORM,    RUN_REPAINT,      MODAL,           HELP)        \
  R(X, AsciiDem,               NONE,  FORM,    RUN_REPAINT,      MODAL,           HELP)        \
  R(X, Avatar,                 NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, Background,             NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, Batch,                  NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, BinaryDem,              NONE,  FORM,    RUN_REPAINT,      MODAL,           HELP)        \
  R(X, BitmapTo3d,             NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, BitmapToXyz,            NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, CalcScaleFactor,        NONE,  FORM,    RUN,              MODAL,           NOHELP)      \
  R(X, Cameras,                NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, ConvertLayerColor,      NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, CreateUV,               NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, DeleteCloudVerts,       NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, Dem,                    NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, DemColors,              NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, DemDistance,            NONE,  FORM,    RUN_REPAINT,      MODAL,           HELP)        \
  R(X, DemInterval,            NONE,  FORM,    RUN_DEMINTERVAL,  MODAL,           HELP)        \
  R(X, DemMap,                 NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, DemMult,                NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, DemSize,                NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, DemStep,                NONE,  FORM,    RUN_DEMSTEP,      MODAL,           HELP)        \
  R(X, DirectxAnim,            NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, DrawPens,               NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, Dxf2Dxf,                NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, DxfColors,              NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, DxfHeader,              NONE,  FORM,    RUN_REPAINT,      MODAL,           HELP)        \
  R(X, DxfOut,                 NONE,  FORM,    RUN_REPAINT,      MODAL,           HELP)        \
  R(X, DxfSegments,            NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, Export,                 NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, ExtCC,                  NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, Extensions,             NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, Extrude,                NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, ExtrudeStlPlane,        NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, FileTypeDisplay,        NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, FontDir,                NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, Ghost,                  NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, GoogleEarthOut,         NONE,  FORM,    RUN,              MODAL_WHEEL_ON,  HELP)        \
  R(X, Gtopo30,                NONE,  FORM,    RUN_REPAINT,      MODAL,           HELP)        \
  R(X, Import,                 NONE,  FORM,    NORUN,            MODELESS,        HELP_SHOWN)  \
  R(X, Join,                   NONE,  FORM,    NORUN,            MODELESS,        NOHELP)      \
  R(X, LayerDelete,            NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, LayerEdit,              NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, LayerName,              NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, LayerRenamePlusNumber,  NONE,  FORM,    RUN,              MODAL_WHEEL_ON,  NOHELP)      \
  R(X, LayerReplacementNames,  NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, Layers,                 NONE,  FORM,    RUN,              MODAL,           HELP_TREE)   \
  R(X, MakeLake,               NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, MakeClipMapObject,      NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, Measure,                NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, Merge,                  NONE,  FORM,    RUN_MENUS,        MODAL,           HELP)        \
  R(X, MeshToDem,              NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, Microdem,               NONE,  FORM,    RUN_REPAINT,      MODAL,           HELP)        \
  R(X, ModifyQuads,            NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, MsfUnits,               NONE,  FORM,    RUN_REPAINT,      MODAL,           HELP)        \
  R(X, MsgBox,                 INT,   FORM,    NORUN,            MODAL,           NOHELP)      \
  R(X, MsgHelp,                NONE,  FORM,    RUN_NESTED,       MODAL_WHEEL_ON,  NOHELP)      \
  R(X, MtxAnim,                NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, MultiOpen,              NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, Object,                 NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, OglLights,              NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, PrefOptions,            NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, Prefs,                  NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, PrefsPage,              NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, RelocateTextures,       NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, RemovePrefix,           NONE,  FORM,    RUN,              MODAL,           NOHELP)      \
  R(X, Rotate,                 NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, SaveClipMapObject,      NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, Scale,                  NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, SeqInOut,               NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, Slide,                  NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, Snap,                   NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, Stage,                  NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, TextureDir,             NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, ThumbnailBatch,         NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, Thumbnail,              NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, ToolPalette,            NONE,  FORM,    NORUN,            MODELESS,        NOHELP)      \
  R(X, Transfer,               NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, TrueText,               NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, TsName,                 NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, VertexColors,           NONE,  FORM,    NORUN,            MODELESS,        HELP)        \
  R(X, VrmlPrimitives,         NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, Xyz,                    NONE,  FORM,    RUN,              MODAL,           HELP)        \
  R(X, ZeroArea,               NONE,  FORM,    RUN,              MODAL,           HELP)

// The rows as W(Name, constructor argument).
#define VEXA_ROW_NAME_ARG(W, Name, Arg, Form, Run, Modal, Help) W(Name, Arg)
// VEXA_WRAPPER_ROWS hands its second argument to each row as X, and the row macro uses that as the
// macro to call. For the first row, VEXA_ROW_NAME_ARG(W, About, NONE, NOFORM, and so on) becomes
// W(About, NONE). Arg goes through an ordinary parameter, so a macro named NONE or INT defined by
// an included header would be replaced on the way. The layer tree has no row and has to be handled
// apart by whoever uses this list.
#define VEXA_WRAPPERS(W) VEXA_WRAPPER_ROWS(VEXA_ROW_NAME_ARG, W)

// The rows whose form the window side registers: X(Name).
#define VEXA_FORM_ROW_FORM(X, Name) X(Name)
// Expands to nothing, which is how a row drops out of a list. About is the one NOFORM row.
#define VEXA_FORM_ROW_NOFORM(X, Name)
// The ## joins the column's word to the prefix just as it is spelt, so FORM selects
// VEXA_FORM_ROW_FORM even if some header defines a macro called FORM. A word without a matching
// macro, such as a misspelt one, leaves an unknown name in the expansion, and the compiler stops
// wherever this list is used. The other lists pick macros the same way from their own columns.
#define VEXA_ROW_FORM(X, Name, Arg, Form, Run, Modal, Help) VEXA_FORM_ROW_##Form(X, Name)
// Gives X(Name) for each row except About. Every name in it needs a Make_<Name>_Form beside its
// form, so a new FORM row without one does not build.
#define VEXA_FORM_DIALOGS(X) VEXA_WRAPPER_ROWS(VEXA_ROW_FORM, X)

// The modal dialogs that turn the wheel off while they exist: X(Name).
#define VEXA_MODAL_ROW_MODAL(X, Name) X(Name)
// Empty, so About, GoogleEarthOut, LayerRenamePlusNumber and MsgHelp leave the wheel working
// although they are modal.
#define VEXA_MODAL_ROW_MODAL_WHEEL_ON(X, Name)
// A page stays up while the user works in the main window, so counting it here would turn the
// wheel off for as long as the page exists.
#define VEXA_MODAL_ROW_MODELESS(X, Name)
// For Stage the Modal column is MODAL, which gives VEXA_MODAL_ROW_MODAL(X, Stage) and then
// X(Stage); for Scale it is MODELESS and nothing remains. The words MODAL and FORM are also
// operation kinds in the lists above, but the two uses do not meet, because each is joined to a
// prefix of its own or read from its own position.
#define VEXA_ROW_WHEEL(X, Name, Arg, Form, Run, Modal, Help) VEXA_MODAL_ROW_##Modal(X, Name)
// Whether a dialog blocks the wheel is independent of its runner: MsgBox has none and is in this
// list, while MsgHelp has one and is not.
#define VEXA_WHEEL_BLOCKING_DIALOGS(X) VEXA_WRAPPER_ROWS(VEXA_ROW_WHEEL, X)

// The dialogs help mode asks, in order: X(Name, help).
#define VEXA_HELP_ROW_HELP(X, Name) X(Name, HELP)
// Used by Import alone. That window can exist while hidden, and the second argument tells the user
// of the list to check that it is visible before asking it; plain HELP asks as soon as the dialog
// exists.
#define VEXA_HELP_ROW_HELP_SHOWN(X, Name) X(Name, HELP_SHOWN)
// Used by Layers alone. The word is passed on rather than acted on here, so the code that expands
// VEXA_HELP_DIALOGS has to handle three cases: HELP, HELP_SHOWN and HELP_TREE.
#define VEXA_HELP_ROW_HELP_TREE(X, Name) X(Name, HELP_TREE)
// Rows that end here are left out of help mode altogether, so their wrappers need no
// ContextSensitiveHelp.
#define VEXA_HELP_ROW_NOHELP(X, Name)
#define VEXA_ROW_HELP(X, Name, Arg, Form, Run, Modal, Help) VEXA_HELP_ROW_##Help(X, Name)
// The order of the X entries is the order of the rows, so moving a row changes which dialog is
// asked first when several exist. The rows are not strictly alphabetical: MakeLake stands before
// MakeClipMapObject and ThumbnailBatch before Thumbnail. Sorting the table would change that order
// for help mode.
#define VEXA_HELP_DIALOGS(X) VEXA_WRAPPER_ROWS(VEXA_ROW_HELP, X)

// The dialogs run by a runner: X(Name, what the runner does after it).
#define VEXA_RUN_ROW_NORUN(X, Name)
// The second argument is an enumerator, not a bare word as in the help list, so a file that
// expands VEXA_MODAL_RUNNERS has to see the declaration of TRunAfter first. Defining these macros
// does not need it.
#define VEXA_RUN_ROW_RUN(X, Name) X(Name, TRunAfter::Nothing)
#define VEXA_RUN_ROW_RUN_REPAINT(X, Name) X(Name, TRunAfter::Repaint)
// Merge is the one row with this ending. The menus are refreshed even if its form could not be
// made, so the code after a failed creation must not return before that step.
#define VEXA_RUN_ROW_RUN_MENUS(X, Name) X(Name, TRunAfter::Menus)
// Used by DemStep alone, as the next one is by DemInterval alone. The two have separate
// enumerators, so the runner can finish each in its own way.
#define VEXA_RUN_ROW_RUN_DEMSTEP(X, Name) X(Name, TRunAfter::DemStep)
#define VEXA_RUN_ROW_RUN_DEMINTERVAL(X, Name) X(Name, TRunAfter::DemInterval)
// Used by MsgHelp alone. Here the word changes more than what follows the dialog: it also lifts
// the check on the global before the run and keeps a failed creation silent.
#define VEXA_RUN_ROW_RUN_NESTED(X, Name) X(Name, TRunAfter::Nested)
// For Merge, whose Run column is RUN_MENUS, this gives VEXA_RUN_ROW_RUN_MENUS(X, Merge) and then
// X(Merge, TRunAfter::Menus). A new ending needs three things together: an enumerator in
// TRunAfter, a VEXA_RUN_ROW_ macro for its word, and the code in the runner that acts on it.
#define VEXA_ROW_RUNNER(X, Name, Arg, Form, Run, Modal, Help) VEXA_RUN_ROW_##Run(X, Name)
// Each row that yields an entry is marked MODAL or MODAL_WHEEL_ON, and all MODELESS rows are
// NORUN; a new row should keep to this, since a runner waits in ShowModal until the form closes.
// About and MsgBox are the modal dialogs without a runner.
#define VEXA_MODAL_RUNNERS(X) VEXA_WRAPPER_ROWS(VEXA_ROW_RUNNER, X)
