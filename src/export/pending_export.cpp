/*
 * Holds the single definition of the buffer, 79 characters plus a terminator.
 */
#include "export/pending_export.h"

namespace pending_export {

char lightscapeBlockName[80] = {};

}  // namespace pending_export
