# The command-file check itself, on a scratch tree: it passes the frame and
# bodies in command files, and names a body that stands in any other file.
#   cmake -DVEXA_ROOT=<source dir> -DWORK=<scratch dir> -P cmake/CommandFilesRefuses.cmake
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/src/app/command_frame.cpp "bool TCommandsPart::Cm_Gate(TCmd row) { return true; }\n")
file(WRITE ${WORK}/src/meshops/meshops_commands.cpp "void TCommandsPart::Cm_Convert_3D_To_2D() {}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DVEXA_ROOT=${WORK} -P ${VEXA_ROOT}/cmake/CommandFiles.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the check refused the frame or a body in a command file:\n${out}${err}")
endif()
file(WRITE ${WORK}/src/meshops/zero_area.cpp "void TCommandsPart::Cm_Tools_Remove_Triangles_With_Zero_Area() {}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DVEXA_ROOT=${WORK} -P ${VEXA_ROOT}/cmake/CommandFiles.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}${err}" "src/meshops/zero_area.cpp: Cm_Tools_Remove_Triangles_With_Zero_Area" at)
if(rc EQUAL 0 OR at LESS 0)
  message(FATAL_ERROR "the check did not name the body outside a command file:\n${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
