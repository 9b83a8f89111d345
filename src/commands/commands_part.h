// The menu commands: every Cm_ member the menus, the buttons and the dialog
// tables run, declared from their rows in the command table, with the
// command frame they all pass through and the helpers only the commands use,
// with the batch conversion's and the open commands' own state. Other state
// they read and write stays in the core or its subsystems' parts.
#pragma once

#include <string>
#include <vector>

#include "commands/command_table.h"

class TVexaBase;
struct TBatchProblems;
struct tag_DXF_LAYER;
struct tag_OBJECT_DATA;

class TCommandsPart {
public:
  explicit TCommandsPart(TVexaBase& core);
  TCommandsPart(const TCommandsPart&) = delete;
  TCommandsPart& operator=(const TCommandsPart&) = delete;
  ~TCommandsPart();

  // ---- the commands ---------------------------------------------------------------------------
  // Cm_<name> of every CM row of the command table (commands/command_rows.inc).
#define CM(name, params, ...) void Cm_##name params;
#include "commands/command_rows.inc"

  // The command frame every command passes first: true when its body may
  // run. In help mode it shows the row's topic, in customise mode it picks
  // the row's toolbar slot, and either way the body does not run.
  bool Cm_Gate(TCmd row);

  // ---- batch conversion ------------------------------------------------------------------
  char batchOutputFolder[260] = {};  // ends in '/'
  int relocateTextures = 0;
  // Colour to texture of the batch, per work area (the spare one last).
  struct tag_COLOR_TEXTURE {
    char path[260];
    int format;  // 0 BMP, 1 JPG, 2 PNG
    int size;    // 0..3: 64, 128, 256, 512 pixels square
    int merge;
    int white;
  };
  tag_COLOR_TEXTURE colorTextures[13] = {};
  tag_COLOR_TEXTURE& ColorTexture(const tag_OBJECT_DATA* m = nullptr);
  // Set by the cancel poll when the user pressed Esc or asked to quit; the
  // batch stops on it once the current file is cleaned up.
  int cancelSeen = 0;
  int batchRunning = 0;  // set while the batch conversion runs
  // What the last batch run did: files written, and each problem as
  // "path: reason" (a skipped existing output is no problem).
  int batchWritten = 0;
  int batchCancelled = 0;
  TBatchProblems& batchProblems;  // owned; commands/batch_problems.h
  // A run whose boxes are silenced keeps what they say in batchProblems'
  // notes for one box at its end: the notes only (Multi Open, and the batch
  // while it runs) or the warnings too (the clip-map objects' save).
  enum : int { kKeepNone = 0, kKeepNotes = 1, kKeepAll = 2 };
  int keepSaid = kKeepNone;
  void Do_Batch_Read();
  // What the batch command does after the dialog's OK.
  void Run_Batch_Conversion();
  // Appends a path to the batch list, as Append_Path (model/storage_part.h).
  int Add_Batch_Path(const char* path);

  // ---- opening and saving files --------------------------------------------------------
  int savingNow = 0;  // a save command runs the master save: the name is chosen
  // Per work area (the spare one last): the first file of an area that files
  // were added to, and the file added last.
  struct tag_AREA_FILES {
    int firstType;
    char firstPath[260];
    int lastAddedType;
    char lastAddedPath[260];
  };
  tag_AREA_FILES areaFiles[13] = {};
  tag_AREA_FILES& AreaFiles(const tag_OBJECT_DATA* m = nullptr);
  void Open_View_After_Read();
  void Do_Multi_Open();
  // The layers Add New File numbered during a multi-open, with the name it
  // gave each and the layer's own.
  struct tag_NUMBERED_LAYER {
    const tag_DXF_LAYER* layer;
    std::string given, own;
  };
  std::vector<tag_NUMBERED_LAYER> multiOpenNumbered;
  void Take_Back_Multi_Open_Numbers();

  // ---- the layer clipboard ---------------------------------------------------------------------
  // Copies the ticked layers of `source` that hold vertices into the current
  // work area (replace 1: over layers of the same name); 1 when it ran.
  int Paste_Layers_From_Clipboard(tag_OBJECT_DATA* source, int replace);
  void Delete_Layers_From_Clipboard();
  // A state of the current work area in which layers may not be pasted
  // (outlineBlocks: a ready outline counts too).
  bool Clipboard_Blocked(bool outlineBlocks);
  bool Clipboard_Can_Paste();

private:
  TVexaBase& core;
};
