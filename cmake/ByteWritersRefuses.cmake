# The byte writer check itself, on a scratch tree: it must name every file
# that writes bytes or fills the shared output buffer by hand, and pass the
# writer, the line batch and the shifts that write no file (a colour's
# channels, UTF-8, a reader's bytes put together, the tests' own inputs).
#   cmake -DVEXA_ROOT=<source dir> -DWORK=<scratch dir> -P cmake/ByteWritersRefuses.cmake
set(allowed
  "src/io/byte_writer.h|  for (int k = 0<sc> k < 8<sc> ++k) p[k] = uint8_t(u >> (56 - 8 * k))<sc>"
  "src/io/outbuffer.cpp|  core.outFileBufferUsed = 0<sc>"
  "src/formats/kit/line_batch.h|    v_.outFileBufferUsed = int(used_)<sc>"
  "src/ui/colours.cpp|  row[0] = uint8_t(v >> 16), row[1] = uint8_t(v >> 8), row[2] = uint8_t(v)<sc>"
  "src/extrude/utf8.cpp|  out += char(0xC0 | c >> 6)<sc>"
  "src/app/reads.cpp|  for (int k = 0<sc> k < 4<sc> ++k) v |= uint32_t(in.U8()) << (8 * k)<sc>"
  "tests/formats/mesh/bytes_test.cpp|  for (int i = 3<sc> i >= 0<sc> --i) s.push_back(char(u >> (8 * i)))<sc>")
set(refused
  "src/formats/mesh/own_le.cpp|  Put_LE32(rec + 4, count)<sc>"
  "src/textures/own_loop.cpp|  for (int k = 0<sc> k < 4<sc> ++k) head[at + k] = uint8_t(v >> (8 * k))<sc>"
  "src/app/own_big_loop.h|    for (int k = 0<sc> k < 4<sc> ++k) p[k] = uint8_t((u >> (24 - 8 * k)) & 0xFF)<sc>"
  "src/avatars/own_append.cpp|  out += char(uint8_t(v >> 8)), out += char(uint8_t(v))<sc>"
  "src/formats/scene/own_push.cpp|  s.push_back(char(u >> 24))<sc>"
  "src/formats/mesh/own_batch.cpp|    used_ = size_t(v.outFileBufferUsed)<sc>")

include(${CMAKE_CURRENT_LIST_DIR}/CheckFixtures.cmake)
vexa_expect_refusals(${VEXA_ROOT}/cmake/ByteWriters.cmake ${WORK} "${allowed}" "${refused}"
                     "the check passed a tree that writes bytes by hand")
message(STATUS "the byte writer check names every file that writes bytes by hand")
