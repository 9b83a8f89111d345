// The joints file of one avatar: joint positions, joint rotations at the
// key frames and the stage keys.
#pragma once

class TVexaBase;

// Reads `path` into the current work area's avatar; withJoints 0 leaves the
// joint positions as they are. A file that is not a joints file changes
// nothing but the frame total, recounted from the stores.
void Jnt_Read_File(TVexaBase& v, const char* path, int withJoints);
// Writes the avatar as a version-2 joints file; false (with a message)
// when it could not be written, the old file then kept.
bool Jnt_Save_File(TVexaBase& v, const char* path);
