// Where a moved tree node is put relative to its destination; shared by the
// tree control and the core's layer tree so both may be seen at once.
#pragma once

enum TNodeAttachMode { naAdd = 0, naAddFirst = 1, naAddChild = 2, naAddChildFirst = 3, naInsert = 4 };
