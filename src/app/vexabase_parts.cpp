// Makes and frees the core's subsystem parts. The one file that includes
// every part's header.
#include "app/vexabase.h"
#include "formats/collada/collada_part.h"

void TVexaBase::Make_Parts() {
  colladaPart = new TColladaPart(*this);
}

void TVexaBase::Free_Parts() {
  delete colladaPart;
  colladaPart = nullptr;
}
