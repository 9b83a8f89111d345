#include "app/vexabase.h"
#include "formats/animation/rwxaml.h"

TRwxaml* rwxaml = nullptr;

// A quiet run gets the refusal on stderr, and the read then fails with it.
void TRwxaml::Read_XAML_File(const char* path) {
  if (path && path[0]) vexa_->aka_MessageBox("Not currently supported.", "Reading XAML files", MB_OK);
}
