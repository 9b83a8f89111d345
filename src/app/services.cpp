// The service objects: created last in the core's construction, released
// last in its shutdown, each kept in a global of its own.
#include <new>
#include <string>

#include "platform/rtl/process.h"

#include "app/dialog_globals.h"
#include "ui/main_form.h"
#include "ui/wrappers.h"
#include "app/vexabase.h"
#include "view/viewbase.h"
#include "render/vexaogl.h"
#include "avatars/rwseq.h"
#include "extrude/tmold.h"
#include "meshops/polygonreduction.h"
#include "extrude/rttf.h"
#include "formats/scene/rw3dmf.h"
#include "formats/scene/rw3ds.h"
#include "formats/render/rwbdf.h"
#include "formats/render/rwcablemod.h"
#include "formats/collada/rwdae.h"
#include "formats/terrain/rwddf.h"
#include "formats/terrain/rwdem.h"
#include "formats/animation/rwdirectx.h"
#include "formats/dxf/rwdxf.h"
#include "formats/render/rwiv.h"
#include "formats/render/rwkerkythea.h"
#include "formats/collada/rwkmz.h"
#include "formats/terrain/rwlas.h"
#include "formats/render/rwlp.h"
#include "formats/lightwave/rwlw.h"
#include "formats/animation/rwmaya.h"
#include "formats/animation/rwmtx.h"
#include "textures/rwpng.h"
#include "formats/render/rwpov.h"
#include "formats/render/rwrbs.h"
#include "formats/mesh/rwrwx.h"
#include "formats/render/rwstk.h"
#include "formats/mesh/rwstl.h"
#include "formats/mesh/rwsc.h"
#include "formats/scene/rwtddd.h"
#include "formats/mesh/rwtecplot.h"
#include "textures/rwtga.h"
#include "formats/scene/rwts.h"
#include "formats/vrml/rwvrml.h"
#include "formats/mesh/rwwft.h"
#include "formats/vrml/rwx3d.h"
#include "formats/animation/rwxaml.h"
#include "formats/mesh/rwxgl.h"
#include "formats/animation/rwxsi.h"

#define VEXA_DEFINE_DIALOG(Name, Arg) W##Name##Dialog* Name##Dlg = nullptr;
VEXA_WRAPPERS(VEXA_DEFINE_DIALOG)
#undef VEXA_DEFINE_DIALOG
TButtonPlaceDialog* ButtonPlaceOrigDlg = nullptr;
WMainAppDialog* MainForm = nullptr;

namespace {
template <class T>
T** rw_slot(T** global) {
  return global;
}

template <class T>
void Destroy(T*& global, const char* name) {
  if (!global) return;
  std::string step = std::string("delete ") + name;
  Core_Trace(step.c_str());
  delete global;
  // Forwarders test these globals; none may dangle after the release.
  global = nullptr;
}
}  // namespace

void TVexaBase::Set_Dialog_Pointers_To_Null() {
#define VEXA_NULL_DIALOG(Name, Arg) Name##Dlg = nullptr;
  VEXA_WRAPPERS(VEXA_NULL_DIALOG)
#undef VEXA_NULL_DIALOG
  ButtonPlaceOrigDlg = nullptr;
  MainForm = nullptr;
}

void TVexaBase::Alloc_MainForm() {
  if (MainForm) return;
  try {
    MainForm = NewWrapper<WMainAppDialog>();
  } catch (...) {
    MainForm = nullptr;
  }
}

void TVexaBase::Free_MainForm() {
  delete MainForm;
  MainForm = nullptr;
}

void TVexaBase::Alloc_Classes() {
  vexa = this;
  // A failure releases the objects already made, so a core that could not be
  // built leaves nothing behind; the exception still reaches the caller.
  auto Create = [this](auto** global, const char* name, auto make) {
    std::string step = std::string("new ") + name;
    Core_Trace(step.c_str());
    try {
      if (Model_InjectFailure()) throw std::bad_alloc();
      *global = make();
    } catch (...) {
      Free_Classes();
      throw;
    }
  };
  Create(rw_slot(&viewbase), "viewbase", [this] { return new TViewBase(this); });
  Create(rw_slot(&vexaogl), "vexaogl", [this] { return new TVexaOGL(this); });
  Create(rw_slot(&rwseq), "rwseq", [this] { return new TRwseq(this); });
  Create(rw_slot(&tmold), "tmold", [this] { return new TExtrude(this); });
  Create(rw_slot(&polygonreduction), "polygonreduction", [this] { return new TPolygonReduction(this); });
  Create(rw_slot(&rttf), "rttf", [this] { return new TRttf(this); });
  Create(rw_slot(&rw3dmf), "rw3dmf", [this] { return new TRw3dmf(this); });
  Create(rw_slot(&rw3ds), "rw3ds", [this] { return new TRw3ds(this); });
  Create(rw_slot(&rwbdf), "rwbdf", [this] { return new TRwbdf(this); });
  Create(rw_slot(&rwcablemod), "rwcablemod", [this] { return new TRwcablemod(this); });
  Create(rw_slot(&rwdae), "rwdae", [this] { return new TRwdae(this); });
  Create(rw_slot(&rwddf), "rwddf", [this] { return new TRwddf(this); });
  Create(rw_slot(&rwdem), "rwdem", [this] { return new TRwdem(this); });
  Create(rw_slot(&rwdirectx), "rwdirectx", [this] { return new TRwdirectx(this); });
  Create(rw_slot(&rwdxf), "rwdxf", [this] { return new TRwdxf(this); });
  rwdxf->letters = rttf;  // DXF text is built from the TrueType letter tables
  Create(rw_slot(&rwiv), "rwiv", [this] { return new TRwiv(this); });
  Create(rw_slot(&rwkerkythea), "rwkerkythea", [this] { return new TRwkerkythea(this); });
  Create(rw_slot(&rwkmz), "rwkmz", [this] { return new TRwkmz(this); });
  Create(rw_slot(&rwlas), "rwlas", [this] { return new TRwlas(this); });
  Create(rw_slot(&rwlp), "rwlp", [this] { return new TRwlp(this); });
  Create(rw_slot(&rwlw), "rwlw", [this] { return new TRwlw(this); });
  Create(rw_slot(&rwmaya), "rwmaya", [this] { return new TRwmaya(this); });
  Create(rw_slot(&rwmtx), "rwmtx", [this] { return new TRwmtx(this); });
  Create(rw_slot(&rwpng), "rwpng", [this] { return new TRwpng(this); });
  Create(rw_slot(&rwpov), "rwpov", [this] { return new TRwpov(this); });
  Create(rw_slot(&rwrbs), "rwrbs", [this] { return new TRwrbs(this); });
  Create(rw_slot(&rwrwx), "rwrwx", [this] { return new TRwrwx(this); });
  Create(rw_slot(&rwstk), "rwstk", [this] { return new TRwstk(this); });
  Create(rw_slot(&rwstl), "rwstl", [this] { return new TRwstl(this); });
  Create(rw_slot(&rwsc), "rwsc", [this] { return new TRwsc(this); });
  Create(rw_slot(&rwtddd), "rwtddd", [this] { return new TRwtddd(this); });
  Create(rw_slot(&rwtecplot), "rwtecplot", [this] { return new TRwtecplot(this); });
  Create(rw_slot(&rwtga), "rwtga", [this] { return new TRwtga(this); });
  Create(rw_slot(&rwts), "rwts", [this] { return new TRwts(this); });
  Create(rw_slot(&rwvrml), "rwvrml", [this] { return new TRwvrml(this); });
  rwvrml->letters = rttf;
  Create(rw_slot(&rwwft), "rwwft", [this] { return new TRwwft(this); });
  Create(rw_slot(&rwx3d), "rwx3d", [this] { return new TRwx3d(this); });
  Create(rw_slot(&rwxaml), "rwxaml", [this] { return new TRwxaml(this); });
  Create(rw_slot(&rwxgl), "rwxgl", [this] { return new TRwxgl(this); });
  Create(rw_slot(&rwxsi), "rwxsi", [this] { return new TRwxsi(this); });
}

void TVexaBase::Free_Classes() {
  Destroy(tmold, "tmold");
  Destroy(polygonreduction, "polygonreduction");
  Destroy(rttf, "rttf");
  Destroy(rw3dmf, "rw3dmf");
  Destroy(rw3ds, "rw3ds");
  Destroy(rwbdf, "rwbdf");
  Destroy(rwcablemod, "rwcablemod");
  Destroy(rwdae, "rwdae");
  Destroy(rwddf, "rwddf");
  Destroy(rwdem, "rwdem");
  Destroy(rwdirectx, "rwdirectx");
  Destroy(rwdxf, "rwdxf");
  Destroy(rwiv, "rwiv");
  Destroy(rwkerkythea, "rwkerkythea");
  Destroy(rwkmz, "rwkmz");
  Destroy(rwlas, "rwlas");
  Destroy(rwlp, "rwlp");
  Destroy(rwlw, "rwlw");
  Destroy(rwmaya, "rwmaya");
  Destroy(rwmtx, "rwmtx");
  Destroy(rwpng, "rwpng");
  Destroy(rwpov, "rwpov");
  Destroy(rwrbs, "rwrbs");
  Destroy(rwrwx, "rwrwx");
  Destroy(rwsc, "rwsc");
  Destroy(rwstk, "rwstk");
  Destroy(rwstl, "rwstl");
  Destroy(rwtddd, "rwtddd");
  Destroy(rwtecplot, "rwtecplot");
  Destroy(rwtga, "rwtga");
  if (rwts) rwts->Close();
  Destroy(rwts, "rwts");
  Destroy(rwvrml, "rwvrml");
  Destroy(rwwft, "rwwft");
  Destroy(rwx3d, "rwx3d");
  Destroy(rwxaml, "rwxaml");
  Destroy(rwxgl, "rwxgl");
  Destroy(rwxsi, "rwxsi");
  Destroy(rwseq, "rwseq");
  if (vexaogl) {
    SetMXCSR(0x1F80);  // every exception masked around the context release
    vexaogl->CloseContext();
  }
  Destroy(vexaogl, "vexaogl");
  if (viewbase) viewbase->CloseThings();
  Destroy(viewbase, "viewbase");
}
