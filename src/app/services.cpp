// The service objects: created last in the core's construction, released
// last in its shutdown, each kept in a global of its own. The format objects
// are those of the list beside the format table (io/format_table.cpp).
#include <new>
#include <string>

#include "platform/rtl/process.h"

#include "app/dialog_globals.h"
#include "ui/main_form.h"
#include "ui/wrappers.h"
#include "app/vexabase.h"
#include "io/format_table.h"
#include "view/viewbase.h"
#include "render/vexaogl.h"
#include "avatars/rwseq.h"
#include "extrude/tmold.h"
#include "meshops/polygonreduction.h"
#include "extrude/rttf.h"
#include "formats/dxf/rwdxf.h"
#include "formats/scene/rwts.h"
#include "formats/vrml/rwvrml.h"

#define VEXA_DEFINE_DIALOG(Name, Arg) W##Name##Dialog* Name##Dlg = nullptr;
VEXA_WRAPPERS(VEXA_DEFINE_DIALOG)
#undef VEXA_DEFINE_DIALOG
TButtonPlaceDialog* ButtonPlaceOrigDlg = nullptr;
WMainAppDialog* MainForm = nullptr;

namespace {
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
  auto Create = [this](const char* name, auto make) {
    std::string step = std::string("new ") + name;
    Core_Trace(step.c_str());
    try {
      if (Model_InjectFailure()) throw std::bad_alloc();
      make();
    } catch (...) {
      Free_Classes();
      throw;
    }
  };
  Create("viewbase", [this] { viewbase = new TViewBase(this); });
  Create("vexaogl", [this] { vexaogl = new TVexaOGL(this); });
  Create("rwseq", [this] { rwseq = new TRwseq(this); });
  Create("tmold", [this] { tmold = new TExtrude(this); });
  Create("polygonreduction", [this] { polygonreduction = new TPolygonReduction(this); });
  Create("rttf", [this] { rttf = new TRttf(this); });
  int count = 0;
  const tag_FORMAT_OBJECT* objects = Format_Objects(&count);
  for (int i = 0; i < count; ++i) Create(objects[i].name, [this, &o = objects[i]] { o.make(this); });
  // DXF and VRML text is built from the TrueType letter tables.
  rwdxf->letters = rttf;
  rwvrml->letters = rttf;
}

void TVexaBase::Free_Classes() {
  Destroy(tmold, "tmold");
  Destroy(polygonreduction, "polygonreduction");
  Destroy(rttf, "rttf");
  if (rwts) rwts->Close();
  int count = 0;
  const tag_FORMAT_OBJECT* objects = Format_Objects(&count);
  for (int i = 0; i < count; ++i)
    if (objects[i].held()) {
      Core_Trace((std::string("delete ") + objects[i].name).c_str());
      objects[i].release();
    }
  Destroy(rwseq, "rwseq");
  if (vexaogl) {
    SetMXCSR(0x1F80);  // every exception masked around the context release
    vexaogl->CloseContext();
  }
  Destroy(vexaogl, "vexaogl");
  if (viewbase) viewbase->CloseThings();
  Destroy(viewbase, "viewbase");
}
