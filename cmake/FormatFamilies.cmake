# A format family (a folder of src/formats) includes the headers of another
# family only through src/formats/kit, which holds the format-neutral tools,
# or src/formats/shared, which holds the parts several families share; the
# kit includes no family and no shared part, and a shared part only the kit.
# Runs as the test `house.format_families`:
#   cmake -DVEXA_ROOT=<source dir> -P cmake/FormatFamilies.cmake
file(GLOB_RECURSE vexa_format_files LIST_DIRECTORIES false
  ${VEXA_ROOT}/src/formats/*.cpp ${VEXA_ROOT}/src/formats/*.h ${VEXA_ROOT}/src/formats/*.inc)
set(vexa_family_hits "")
foreach(file IN LISTS vexa_format_files)
  file(RELATIVE_PATH rel ${VEXA_ROOT}/src/formats ${file})
  string(REGEX REPLACE "/.*" "" family "${rel}")
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"formats/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".*\"formats/([^/\"]*)/.*" "\\1" other "${line}")
    if(other STREQUAL family OR other STREQUAL "kit")
      continue()
    endif()
    if(other STREQUAL "shared" AND NOT family STREQUAL "kit")
      continue()
    endif()
    string(APPEND vexa_family_hits "\n  src/formats/${rel}: ${line}")
  endforeach()
endforeach()
if(vexa_family_hits)
  message(FATAL_ERROR
          "A format family includes another family past src/formats/kit and src/formats/shared:${vexa_family_hits}")
endif()
