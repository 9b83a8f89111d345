// What a modal dialog may change before its OK, kept as it was when the
// dialog opened: every stored setting, and the run's own settings that the
// dialogs' boxes show (the batch's switches, folders, file list and output
// scale, the clip maps' list, the layer colour charts, the thumbnails'
// folders and prefix, the export's author name). Cancel, Escape
// and the close box put them back (the runners, app/runners.cpp): a dialog
// left without OK changes nothing that a later command or run uses, but
// what a dialog opened from it took with OK.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

class TVexaBase;

class TShownSettings {
public:
  explicit TShownSettings(TVexaBase& core);
  ~TShownSettings();
  TShownSettings(const TShownSettings&) = delete;
  TShownSettings& operator=(const TShownSettings&) = delete;
  void Restore();
  // The dialog was answered: what it changed stands, also when a dialog it
  // was opened from is then left without an answer.
  void Keep_For_Outer_Runs();

private:
  struct TKept;
  using TVisit = std::function<void(void* now, void* kept, size_t size)>;
  void Each_Run_Value(TKept& k, const TVisit& visit) const;
  void Each_Value(TKept& k, const TVisit& visit) const;
  TVexaBase& core_;
  std::unique_ptr<TKept> kept_;
};
