// The extrusion engine and bevel sets service object. Created once by the core and kept in
// the global `tmold`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;
struct tag_IFF_EXTRUSION;

class TExtrude {
public:
  explicit TExtrude(TVexaBase* core) : vexa_(core) {}
  ~TExtrude() = default;
  TExtrude(const TExtrude&) = delete;
  TExtrude& operator=(const TExtrude&) = delete;
  void Free_IFF_Extrude(tag_IFF_EXTRUSION* record);
  void FreeInside_IFF_Extrude(tag_IFF_EXTRUSION* record);
  // The core's 8-bit input map as an XYZ height field, after the options
  // dialog and the save box; the counters are clear when it ends.
  void Make_XYZ_From_Bitmap();

private:
  TVexaBase* vexa_;
  // The number texts of one output line.
  char numText_[3][40] = {};
};

extern TExtrude* tmold;
