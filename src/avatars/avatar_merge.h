// Merge Children: untagged layers hanging directly under a tagged joint give
// their chunks to that joint and go; their own children move up to it.
#pragma once

class TVexaBase;

// The number of child layers folded in; 0 when nothing changed (no pelvis
// in the tree, or no tagged joint with an untagged child).
int Av_Merge_Children(TVexaBase& core);
