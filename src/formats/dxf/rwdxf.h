// The DXF service object. Created once by the core and kept in
// the global `rwdxf`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;
struct tag_DXF_DATA;

class TRwdxf {
public:
  explicit TRwdxf(TVexaBase* core) : vexa_(core) {}
  ~TRwdxf() = default;
  TRwdxf(const TRwdxf&) = delete;
  TRwdxf& operator=(const TRwdxf&) = delete;
  void Clear_DXF_Header_Table();
  void Free_DXF_Specials(tag_DXF_DATA* chunk);

private:
  TVexaBase* vexa_;
};

extern TRwdxf* rwdxf;
