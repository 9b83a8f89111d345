// Pages of freed large model blocks, kept for the large blocks asked for next.
#pragma once

#include <cstdint>

// Gives the kept pages back to the system. Called where a step ends whose
// scratch the next step would not reuse (the reader's, before the after-read
// passes), so that kept pages do not add to the peak.
void Model_Release_Spare_Pages();

// Whether large blocks come from the page store. On by default, except
// under the address checker, where tests turn it on to check the store.
void Model_Keep_Freed_Pages(bool on);

// The pages of the first `bytes` of block p made now, for a block about to
// be written whole.
void Model_Populate(void* p, uint64_t bytes);
