// What a modal dialog may change before its OK, kept as it was when the
// dialog opened: every stored setting, and the run's own settings that the
// dialogs' boxes show (the batch's switches, folders and output scale, the
// layer colour charts, the thumbnails' folders and prefix). Cancel, Escape
// and the close box put them back (the runners, app/runners.cpp): a dialog
// left without OK changes nothing that a later command or run uses.
#pragma once

#include <memory>

class TVexaBase;

class TShownSettings {
public:
  explicit TShownSettings(TVexaBase& core);
  ~TShownSettings();
  TShownSettings(const TShownSettings&) = delete;
  TShownSettings& operator=(const TShownSettings&) = delete;
  void Restore();

private:
  struct TKept;
  TVexaBase& core_;
  std::unique_ptr<TKept> kept_;
};
