# A command's facts stand in its row of the command table
# (src/commands/command_rows.inc) and nowhere else:
#   - the command frame takes the row (Cm_Gate(kCmd_...)): no file hands it,
#     or casts into a row, a number;
#   - no command file writes the frame by hand (help mode, customise mode,
#     the help topic or the toolbar slot of its own);
#   - the files that read the table name no command's menu item, so that
#     caption, hint, topic, slot and state are not kept a second time;
#   - each menu item has one row.
# Runs as the test `house.command_rows`:
#   cmake -DVEXA_ROOT=<source dir> -P cmake/CommandRows.cmake
cmake_policy(SET CMP0057 NEW)
set(rows_file ${VEXA_ROOT}/src/commands/command_rows.inc)
if(NOT EXISTS ${rows_file})
  message(FATAL_ERROR "No command table at ${rows_file}")
endif()
set(problems "")

# The rows, each joined with the lines that continue it.
file(STRINGS ${rows_file} lines)
set(rows "")
set(row "")
foreach(line IN LISTS lines)
  if(line MATCHES "^(CM|AS|FN|ITEM|GATE|MENU|BAR)\\(")
    if(row)
      list(APPEND rows "${row}")
    endif()
    set(row "${line}")
  elseif(row AND line MATCHES "^   ")
    string(STRIP "${line}" line)
    string(APPEND row " ${line}")
  elseif(row)
    list(APPEND rows "${row}")
    set(row "")
  endif()
endforeach()
if(row)
  list(APPEND rows "${row}")
endif()

# The menu items of the commands (CM, AS, FN, ITEM); each is named once.
set(items "")
foreach(row IN LISTS rows)
  set(item "")
  if(row MATCHES "^ITEM\\(([A-Za-z0-9_]+),")
    set(item ${CMAKE_MATCH_1})
  elseif(row MATCHES "^(CM|AS|FN)\\(" AND row MATCHES "\\), ([A-Za-z0-9_]*), [A-Za-z0-9_]*, -?[0-9]+, -?[0-9]+, ")
    set(item ${CMAKE_MATCH_1})
  elseif(row MATCHES "^(MENU|BAR)\\(([A-Za-z0-9_]+),")
    set(name ${CMAKE_MATCH_2})
    if(name IN_LIST all_names)
      string(APPEND problems "\n  ${name}: a second row of the command table names it")
    endif()
    list(APPEND all_names ${name})
  endif()
  if(item)
    if(item IN_LIST all_names)
      string(APPEND problems "\n  ${item}: a second row of the command table names it")
    endif()
    list(APPEND all_names ${item})
    list(APPEND items ${item})
  endif()
endforeach()
list(LENGTH items item_count)
if(item_count EQUAL 0)
  message(FATAL_ERROR "No command rows read from ${rows_file}")
endif()

file(GLOB_RECURSE sources LIST_DIRECTORIES false ${VEXA_ROOT}/src/*.cpp ${VEXA_ROOT}/src/*.h)
foreach(file IN LISTS sources)
  file(RELATIVE_PATH rel ${VEXA_ROOT} ${file})
  file(READ ${file} text)
  # A number handed to the frame or made into a row.
  string(REGEX MATCHALL "(Cm_Gate|TCmd|static_cast<TCmd>)\\([ \t\n]*-?[0-9][^)]*\\)" literal "${text}")
  foreach(hit IN LISTS literal)
    string(APPEND problems "\n  ${rel}: ${hit}")
  endforeach()
  # A frame written out in a command file.
  if(file MATCHES "_commands\\.cpp$")
    string(REGEX MATCHALL "(helpMode|customiseMode|DoContextSensitiveHelp|Start_tbButtonMove)" frame "${text}")
    foreach(hit IN LISTS frame)
      string(APPEND problems "\n  ${rel}: ${hit} (the command frame's business)")
    endforeach()
  endif()
endforeach()

# The readers of the table keep none of its rows.
foreach(reader IN ITEMS mainwindow/menu_table.cpp mainwindow/click_handlers.cpp mainwindow/menu_state_table.cpp
                        mainwindow/menu_state.cpp mainwindow/menu_ghosting.cpp mainwindow/toolbar_controls.cpp
                        app/command_frame.cpp)
  if(NOT EXISTS ${VEXA_ROOT}/src/${reader})
    continue()
  endif()
  file(READ ${VEXA_ROOT}/src/${reader} text)
  foreach(item IN LISTS items)
    string(FIND "${text}" "\"${item}\"" at)
    if(at GREATER_EQUAL 0)
      string(APPEND problems "\n  src/${reader}: \"${item}\" (its row holds it)")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "A command's facts kept outside its row of the command table:${problems}")
endif()
