// The model's hooks into the layers above it, set when the core is made.
#include "app/vexabase.h"
#include "avatars/avatar_model.h"
#include "model/upcalls.h"

void Install_Model_Upcalls() {
  TModelUpcalls& hooks = ModelUpcalls();
#define VEXA_UPCALL_SET(result, name, params, args) hooks.name = &TVexaBase::name;
  VEXA_MODEL_UPCALLS(VEXA_UPCALL_SET)
#undef VEXA_UPCALL_SET
  hooks.Av_Forget_Layer = &::Av_Forget_Layer;
}
