# Binary numbers are written through one writer, src/io/byte_writer.h
# (TByteWriter), and a hot loop's lines through the kit's line batch
# (src/formats/kit/line_batch.h). No other file of src/:
#  - calls or defines a Put_LE.../Put_BE... helper;
#  - shifts a number out a byte at a time in a loop ("v >> (8 * k)",
#    "v >> (24 - 8 * k)");
#  - appends a byte shifted out of a number to a string or vector
#    ("out += char(v >> 8)", "push_back(uint8_t(v >> 24))");
#  - fills the shared output buffer itself (touches outFileBufferUsed) but
#    the io part that owns the buffer, the core that holds it and the line
#    batch.
# Tests and benchmarks make their input files by hand on purpose: bytes the
# writer did not make are what shows a fault of the writer. platform/, the
# stand-in system below the program, includes nothing of src/ and keeps
# its clipboard's picture bytes.
# Runs as the test `house.byte_writers`:
#   cmake -DVEXA_ROOT=<source dir> -P cmake/ByteWriters.cmake
if(NOT VEXA_ROOT)
  message(FATAL_ERROR "VEXA_ROOT is needed")
endif()
file(GLOB_RECURSE vexa_files LIST_DIRECTORIES false RELATIVE ${VEXA_ROOT}
  ${VEXA_ROOT}/src/*.cpp ${VEXA_ROOT}/src/*.h ${VEXA_ROOT}/src/*.inc)
set(vexa_what_0 "a Put_LE/Put_BE helper")
set(vexa_rule_0 "Put_(LE|BE)")
set(vexa_what_1 "bytes shifted out in a loop")
set(vexa_rule_1 ">>[ \t]*\\([ \t]*([0-9]+[ \t]*-[ \t]*)?8[ \t]*\\*")
set(vexa_what_2 "a shifted byte appended")
set(vexa_rule_2 "(push_back|append|[+]=)[ \t]*\\(?[ \t]*(char|uint8_t)[ \t]*\\(.*>>[ \t]*(8|16|24|32|40|48|56)([^0-9]|$)")
set(vexa_hits "")
foreach(rel IN LISTS vexa_files)
  if(NOT rel MATCHES "^src/io/byte(_writer|order)[.](h|cpp)$")
    foreach(k RANGE 2)
      file(STRINGS ${VEXA_ROOT}/${rel} lines REGEX "${vexa_rule_${k}}")
      foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        string(APPEND vexa_hits "\n  ${rel}: ${vexa_what_${k}}: ${line}")
      endforeach()
    endforeach()
  endif()
  if(NOT rel MATCHES "^src/(io/|app/vexabase[.]|formats/kit/line_(batch|writer)[.])")
    file(STRINGS ${VEXA_ROOT}/${rel} lines REGEX "outFileBufferUsed")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      string(APPEND vexa_hits "\n  ${rel}: the shared output buffer filled by hand: ${line}")
    endforeach()
  endif()
endforeach()
if(vexa_hits)
  message(FATAL_ERROR "Bytes or lines written past the byte writer and the line batch "
                      "(use TByteWriter, io/byte_writer.h, or TLineBatch, formats/kit/line_batch.h):${vexa_hits}")
endif()
list(LENGTH vexa_files vexa_count)
message(STATUS "${vexa_count} files of src/ checked: no bytes or lines written by hand")
