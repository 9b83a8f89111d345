/*
 * Keeps one hook table for the whole process and generates the forwarding functions from the hook
 * list; a call looks up its hook afresh.
 */
#include "model/upcalls.h"

TModelUpcalls& ModelUpcalls() {
  static TModelUpcalls hooks;
  return hooks;
}

namespace upcall {
#define VEXA_UPCALL_ARGS(...) __VA_OPT__(, ) __VA_ARGS__
// With a void result both returns are still valid C++, so one body serves void and int hooks.
#define VEXA_UPCALL_DEFINE(result, name, params, args)            \
  result name VEXA_UPCALL_PARAMS params {                         \
    if (auto hook = ModelUpcalls().name)                          \
      return hook(core VEXA_UPCALL_ARGS args);                    \
    return result();                                              \
  }
VEXA_MODEL_UPCALLS(VEXA_UPCALL_DEFINE)
#undef VEXA_UPCALL_DEFINE
#undef VEXA_UPCALL_ARGS

void Av_Forget_Layer(const TVexaBase& core, const tag_DXF_LAYER* layer) {
  if (auto hook = ModelUpcalls().Av_Forget_Layer) hook(core, layer);
}
}  // namespace upcall
