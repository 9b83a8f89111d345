// Export-option state the core object does not declare yet; its owner
// moves it into the core.
#pragma once

namespace pending_export {

// "Block Name" of the Lightscape page; emptied with the model, so each new
// model proposes its own file's name.
extern char lightscapeBlockName[80];

}  // namespace pending_export
