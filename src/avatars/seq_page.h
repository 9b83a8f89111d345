// The avatar page's SEQ commands without their boxes: read (replacing the
// animation or inserted at the current frame) and save.
#pragma once

class TVexaBase;

// Reads `path` (null: the open box was cancelled) into the current work
// area's avatar. With insert, the file's frames go in at *currentFrame and
// the old frames from there on follow them; a cancelled or failed read, or
// merged stores that cannot be had, leave the animation as it was. True
// when the file was read.
bool Av_Read_Seq(TVexaBase& v, const char* path, int insert, int* currentFrame);
// Saves the animation as `path`; on success the work area's SEQ name
// becomes the file's. False (the old file kept) otherwise.
bool Av_Save_Seq(TVexaBase& v, const char* path);
