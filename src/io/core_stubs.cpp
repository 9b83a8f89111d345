// Stand-ins for methods of the core and the model that the read path calls
// and whose owners have not landed them yet. Each keeps its place in the
// call order; its owner replaces it.
#include <string>

#include "app/vexabase.h"


