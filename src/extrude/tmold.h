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

private:
  TVexaBase* vexa_;
};

extern TExtrude* tmold;
