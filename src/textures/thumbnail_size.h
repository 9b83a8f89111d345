// The size of a view picture: the longer side the thumbnail size with the
// view's proportions, the command line's size during a "-tn" run, else the
// view's own size.
#pragma once

class TVexaBase;

void Thumbnail_Size(const TVexaBase& core, int* width, int* height);
