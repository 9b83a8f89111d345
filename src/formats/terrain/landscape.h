// What the Scenery Animator and VistaPro landscape files share.
#pragma once

#include <cstdint>
#include <string>

class TVexaBase;
struct tag_SANM_DATA;

// Whether the step from one prepared height to the next fits a delta byte
// (-127..127); one that does not is written as the escape -128 and the
// whole 16-bit height.
bool Landscape_Step_Fits(short value, short before);
// The Scenery Animator file after its heights are prepared; the header
// takes the layer's name and the current UTM corner. Returns the spacing
// word written.
uint16_t Write_Sanm_Body(TVexaBase& v, uint64_t stream, tag_SANM_DATA* g, int Co, int Ro, const short* values);
// The VistaPro file after its heights are prepared: Co x Ro values, row 0
// the southern edge. A failed write is counted. Returns how many heights
// come back otherwise (steps of rows too long for the escapes they need).
int64_t Write_VistaPro_Body(TVexaBase& v, uint64_t stream, const tag_SANM_DATA* g, int Co, int Ro,
                            const short* values);
// Said once after a landscape is read whose header's row count the data
// did not bear out: its rows ended at row rowsRead + 1 of headerRows
// (`cut` 1: the file ends inside it, 2: it holds no height), the grid
// keeping the rows read; or it runs on `bytesPast` bytes after its last row;
// and the lines `more` (each after a line end) of the same read.
void Say_Landscape_Rows(TVexaBase& v, const char* title, int64_t headerRows, int64_t rowsRead, int cut,
                        int64_t bytesPast, const std::string& more = {});
