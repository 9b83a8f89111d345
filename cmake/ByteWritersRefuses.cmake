# The byte writer check itself, on a scratch tree: it must name every file
# that writes bytes or fills the shared output buffer by hand, and pass the
# writer, the line batch and the shifts that write no file (a colour's
# channels, UTF-8, a reader's bytes put together, the tests' own inputs).
#   cmake -DVEXA_ROOT=<source dir> -DWORK=<scratch dir> -P cmake/ByteWritersRefuses.cmake
include(${VEXA_ROOT}/cmake/CheckRefuses.cmake)
file(REMOVE_RECURSE ${WORK})
set(refused "")
set(allowed "")
# A file of one line in the scratch tree, kept in the list `kind`.
macro(fixture kind path text)
  file(WRITE ${WORK}/${path} "${text}\n")
  list(APPEND ${kind} ${path})
endmacro()

fixture(allowed src/io/byte_writer.h "  for (int k = 0\; k < 8\; ++k) p[k] = uint8_t(u >> (56 - 8 * k))\;")
fixture(allowed src/io/outbuffer.cpp "  core.outFileBufferUsed = 0\;")
fixture(allowed src/formats/kit/line_batch.h "    v_.outFileBufferUsed = int(used_)\;")
fixture(allowed src/ui/colours.cpp "  row[0] = uint8_t(v >> 16), row[1] = uint8_t(v >> 8), row[2] = uint8_t(v)\;")
fixture(allowed src/extrude/utf8.cpp "  out += char(0xC0 | c >> 6)\;")
fixture(allowed src/app/reads.cpp "  for (int k = 0\; k < 4\; ++k) v |= uint32_t(in.U8()) << (8 * k)\;")
fixture(allowed tests/formats/mesh/bytes_test.cpp "  for (int i = 3\; i >= 0\; --i) s.push_back(char(u >> (8 * i)))\;")
# The allowed files alone pass.
vexa_run_check(ByteWriters.cmake rc out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the check refused allowed files:\n${out}")
endif()

fixture(refused src/formats/mesh/own_le.cpp "  Put_LE32(rec + 4, count)\;")
fixture(refused src/textures/own_loop.cpp "  for (int k = 0\; k < 4\; ++k) head[at + k] = uint8_t(v >> (8 * k))\;")
fixture(refused src/app/own_big_loop.h "    for (int k = 0\; k < 4\; ++k) p[k] = uint8_t((u >> (24 - 8 * k)) & 0xFF)\;")
fixture(refused src/avatars/own_append.cpp "  out += char(uint8_t(v >> 8)), out += char(uint8_t(v))\;")
fixture(refused src/formats/scene/own_push.cpp "  s.push_back(char(u >> 24))\;")
fixture(refused src/formats/mesh/own_batch.cpp "    used_ = size_t(v.outFileBufferUsed)\;")
# With the others beside them it fails, naming each of those and no other.
vexa_run_check(ByteWriters.cmake rc out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that writes bytes by hand:\n${out}")
endif()
vexa_expect_named("${refused}" "${out}" TRUE)
vexa_expect_named("${allowed}" "${out}" FALSE)
file(REMOVE_RECURSE ${WORK})
message(STATUS "the byte writer check names every file that writes bytes by hand")
