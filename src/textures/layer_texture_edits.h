// What the texture and mask buttons of the lights window and the Create UV
// page do to a layer's picture names. Pictures held in memory (the two
// marker folders) are never browsed, erased or moved.
#pragma once

class TVexaBase;
struct tag_DXF_LAYER;

// The folder names a picture held in memory.
bool Is_InMemory_Texture_Folder(const char* folder);
// Asks for a picture and gives it to the layer's texture (or mask); with
// `same`, also to every other layer whose name of that kind was the layer's
// old one (letter case aside). False when nothing changed.
bool Browse_Layer_Texture(TVexaBase& core, tag_DXF_LAYER* layer, bool mask, bool same, const char* title);
// Empties the layer's texture (and its picture size) or mask name.
bool Erase_Layer_Texture(tag_DXF_LAYER* layer, bool mask);
// The layer's texture (or mask) folder to every other layer that has a
// texture or mask name (with "Global Apply" off, only to those marked for
// display); an empty folder empties theirs.
bool Copy_Layer_Texture_Folder(TVexaBase& core, tag_DXF_LAYER* layer, bool mask);
