# Tests reach the sample corpus only through tests/support/corpus.h, which
# skips with the reason when it is absent and takes the folder from the
# environment: no other test file names the corpus's place.
# Runs as the test `house.corpus_access`:
#   cmake -DVEXA_ROOT=<source dir> -P cmake/CorpusAccess.cmake
cmake_policy(SET CMP0057 NEW)
file(GLOB_RECURSE vexa_test_files LIST_DIRECTORIES false
     ${VEXA_ROOT}/tests/*.cpp ${VEXA_ROOT}/tests/*.h ${VEXA_ROOT}/tests/*.sh ${VEXA_ROOT}/tests/*CMakeLists.txt)
set(vexa_corpus_own tests/support/corpus.h tests/support/corpus.cpp tests/support/CMakeLists.txt
    tests/tools/corpus_absent.sh)
set(vexa_corpus_strays "")
foreach(file IN LISTS vexa_test_files)
  file(RELATIVE_PATH rel ${VEXA_ROOT} ${file})
  if(rel IN_LIST vexa_corpus_own)
    continue()
  endif()
  file(STRINGS ${file} lines REGEX "VEXA_CORPUS_DIR|shared/corpus|\\.\\./shared")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(APPEND vexa_corpus_strays "\n  ${rel}: ${line}")
  endforeach()
endforeach()
if(vexa_corpus_strays)
  message(FATAL_ERROR "Tests that reach the sample corpus other than through tests/support/corpus.h "
                      "(Corpus_Path, Corpus_Files, CORPUS_PATH_OR_SKIP):${vexa_corpus_strays}")
endif()
