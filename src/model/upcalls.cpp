#include "model/upcalls.h"

#include "app/vexabase.h"

TModelUpcalls& ModelUpcalls() {
  static TModelUpcalls hooks;
  return hooks;
}

namespace upcall {
#define VEXA_UPCALL_DEFINE(result, name, params, args)            \
  result name VEXA_UPCALL_PARAMS params {                         \
    if (result(TVexaBase::*hook) params = ModelUpcalls().name)    \
      return (core.*hook) args;                                   \
    return result();                                              \
  }
VEXA_MODEL_UPCALLS(VEXA_UPCALL_DEFINE)
#undef VEXA_UPCALL_DEFINE

void Av_Forget_Layer(const TVexaBase& core, const tag_DXF_LAYER* layer) {
  if (auto hook = ModelUpcalls().Av_Forget_Layer) hook(core, layer);
}
}  // namespace upcall
