// What the Scenery Animator and VistaPro landscape files share.
#pragma once

#include <cstdint>

class TVexaBase;
struct tag_SANM_DATA;

// The delta byte from one prepared height to the next, held to -127..127.
int8_t Landscape_Delta(short value, short before);
// The Scenery Animator file after its heights are prepared; the header
// takes the layer's name and the current UTM corner.
void Write_Sanm_Body(TVexaBase& v, uint64_t stream, tag_SANM_DATA* g, int Co, int Ro, const short* values);
// The VistaPro file after its heights are prepared: Co x Ro values, row 0
// the southern edge. A failed write is counted.
void Write_VistaPro_Body(TVexaBase& v, uint64_t stream, const tag_SANM_DATA* g, int Co, int Ro,
                         const short* values);
