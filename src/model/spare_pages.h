// Pages of freed large model blocks, kept for the large blocks asked for next.
#pragma once

// Gives the kept pages back to the system. Called where a step ends whose
// scratch the next step would not reuse (the reader's, before the after-read
// passes), so that kept pages do not add to the peak.
void Model_Release_Spare_Pages();

// Whether large blocks come from the page store. On by default, except
// under the address checker, where tests turn it on to check the store.
void Model_Keep_Freed_Pages(bool on);
