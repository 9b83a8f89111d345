// A read into a spare slot beside what the work area already holds (the
// spare elevation grid): while set, a failed read leaves the work area to
// its caller instead of releasing it.
#pragma once

extern int readKeepsWorkArea;
