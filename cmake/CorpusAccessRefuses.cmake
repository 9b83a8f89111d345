# The corpus-access check itself, on a scratch tree: it passes the routine's
# own files and a test that asks the routine, and names a test that builds
# the corpus's path itself.
#   cmake -DVEXA_ROOT=<source dir> -DWORK=<scratch dir> -P cmake/CorpusAccessRefuses.cmake
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/tests/support/corpus.cpp "return VEXA_DEFAULT_CORPUS_DIR; // ../shared/corpus\n")
file(WRITE ${WORK}/tests/formats/a_test.cpp "CORPUS_PATH_OR_SKIP(box, \"assimp-test-models/OBJ/box.obj\");\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DVEXA_ROOT=${WORK} -P ${VEXA_ROOT}/cmake/CorpusAccess.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the check refused the routine or a test that asks it:\n${out}${err}")
endif()
file(WRITE ${WORK}/tests/formats/b_test.cpp "const std::string box = std::string(VEXA_CORPUS_DIR) + \"/box.obj\";\n")
file(WRITE ${WORK}/tests/formats/c_test.cpp "Read(std::string(VEXA_SOURCE_DIR) + \"/../shared/corpus/x.obj\");\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DVEXA_ROOT=${WORK} -P ${VEXA_ROOT}/cmake/CorpusAccess.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}${err}" "tests/formats/b_test.cpp" b)
string(FIND "${out}${err}" "tests/formats/c_test.cpp" c)
if(rc EQUAL 0 OR b LESS 0 OR c LESS 0)
  message(FATAL_ERROR "the check did not name the tests that build the corpus's path:\n${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
