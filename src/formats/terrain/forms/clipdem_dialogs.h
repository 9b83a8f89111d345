// The clip-window import dialogs of the binary, GTOPO30 and MICRODEM grid
// readers: the whole grid or a window of it, with the mesh counts of both;
// the binary dialog also takes the file's layout and works out its rows.
// Settings live in the grid object and stay for the run.
#pragma once

#include <cstdint>

#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

// The clip window of one reader: its four settings and the grid's size.
struct TClipWindow {
  int *fromRow, *toRow, *fromColumn, *toColumn;
  int64_t rows, columns;
};

// What the three dialogs share: the clip boxes, their counts and the buttons.
template <class I>
class TClipDemDialog : public TVexaDialog<I> {
public:
  explicit TClipDemDialog(TComponent* owner) : TVexaDialog<I>(owner) {}
  virtual TClipWindow Window() = 0;
  // Reads the four boxes into the settings and corrects them to the grid.
  // False after naming a box that holds no row or column.
  bool GetClipData();
  void ShowClipData();
  // Corrected window, then the counts of the full grid and of the window.
  void UpdateClick();
  void SetClipToFullSizeClick();
  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
  virtual void Set_All_Radio_Buttons() {}
  void SetButtonLook();

protected:
  // Builds the clip group, the read-to-memory box and the OK row under `top`.
  void Build_Clip_Controls(int top, int width, const char* readBufferHint);
  // Help topics of the clip group, the update and read-to-memory buttons.
  int clipTopic = 0, updateTopic = 0, bufferTopic = 0;
  int* readBuffer = nullptr;
};

class TBinaryDemDialog : public TClipDemDialog<IBinaryDemDialog> {
public:
  explicit TBinaryDemDialog(TComponent* owner);
  TClipWindow Window() override;
  void Form_Setup();
  // The square-grid guess of the columns for the sample size.
  void GuessColumns();
  bool DoCalculation();
  bool settingUp_ = false;
  void OKClick();
  void Set_All_Radio_Buttons() override;
  // The layout controls' topics, then those of the clip section.
  int ContextSensitiveHelp(int message, HWND window) override;
};

class TGtopo30Dialog : public TClipDemDialog<IGtopo30Dialog> {
public:
  explicit TGtopo30Dialog(TComponent* owner);
  TClipWindow Window() override;
  void Form_Setup();
};

class TMicrodemDialog : public TClipDemDialog<IMicrodemDialog> {
public:
  explicit TMicrodemDialog(TComponent* owner);
  TClipWindow Window() override;
  void Form_Setup();
};
