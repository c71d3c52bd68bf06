cmake_policy(SET CMP0057 NEW)
# The layers, checked on every build:
# - the core never includes widgets; the screens never include SQL, and show messages only
#   through the Prompter;
# - ui/kernel and ui/common include no screen and nothing of the shell;
# - a screen folder (ui/<subsystem>) includes nothing of the shell and no screen (frm*) of
#   another subsystem;
# - what only SQLite understands stays in its dialect (core/common/SqliteDialect) and the
#   schema: stores and the database layer ask SqlDialect, so another engine is one more dialect.
# - inside the core, a subsystem includes only the subsystems the table below lets it use
#   (no circle: a subsystem lower in the table never uses one above it);
# - a screen folder includes only itself, ui/kernel and ui/common (only the shell knows them all).

# Which core subsystem may use which (besides itself). A new folder under src/core must be added.
set(core_may_use
  "common:"
  "app:common"
  "import:common breeding records statistics genealogy"
  "settings:common"
  "care:common"
  "records:common settings care"
  "preferences:common records"
  "shows:common preferences"
  "statistics:common records"
  "reproduction:common settings records"
  "breeding:common settings care reproduction"
  "printing:common breeding reproduction shows"
  "genealogy:common preferences printing records"
)

file(GLOB_RECURSE core_files ${SRC}/core/*.h ${SRC}/core/*.cpp)
file(GLOB_RECURSE ui_files ${SRC}/ui/*.h ${SRC}/ui/*.cpp)
set(bad "")
foreach(f IN LISTS core_files)
  file(STRINGS ${f} lines REGEX "#include[ \t]*[<\"](QtWidgets|QtCharts|QtMultimedia|QtPrintSupport|QWidget|QDialog|QMessageBox|QMainWindow|QPushButton|QLabel|QLineEdit|QComboBox|QApplication|QPrinter)")
  if(lines)
    list(APPEND bad "${f}: ${lines}")
  endif()
endforeach()
foreach(f IN LISTS core_files)
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"ui/")
  if(lines)
    list(APPEND bad "${f}: the core includes a screen-side file: ${lines}")
  endif()
  if(f MATCHES "/core/common/(Sqlite|Postgres)Dialect\\.(h|cpp)$")
    continue()
  endif()
  file(STRINGS ${f} lines REGEX "PRAGMA|json_each|sqlite_master|sqlite_schema|VACUUM|GLOB|typeof\\(|'now'|last_insert_rowid|lastInsertId|QSQLITE|quick_check|integrity_check|nativeErrorCode")
  if(lines)
    list(APPEND bad "${f}: SQLite's own words outside its dialect (ask SqlDialect): ${lines}")
  endif()
endforeach()
foreach(entry IN LISTS core_may_use)
  string(REGEX MATCH "^[^:]+" name "${entry}")
  string(REGEX REPLACE "^[^:]+:" "" uses "${entry}")
  separate_arguments(uses)
  set(core_uses_${name} ${uses})
  set(core_known_${name} TRUE)
endforeach()
foreach(f IN LISTS core_files)
  file(RELATIVE_PATH rel ${SRC}/core ${f})
  string(REGEX MATCH "^[^/]+" sub "${rel}")
  if(NOT core_known_${sub})
    list(APPEND bad "${f}: core/${sub} is not in the table of core subsystems (tests/layering.cmake)")
    continue()
  endif()
  file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
    if(NOT inc MATCHES "^core/" OR NOT EXISTS ${SRC}/${inc})
      continue()
    endif()
    string(REGEX REPLACE "^core/([^/]+)/.*" "\\1" target "${inc}")
    if(NOT target STREQUAL sub AND NOT target IN_LIST core_uses_${sub})
      list(APPEND bad "${f}: core/${sub} may not use core/${target} (${inc}), against the table of core subsystems")
    endif()
  endforeach()
endforeach()
foreach(f IN LISTS ui_files)
  file(STRINGS ${f} lines REGEX "#include[ \t]*[<\"](QtSql|QSql)")
  if(lines)
    list(APPEND bad "${f}: ${lines}")
  endif()
  file(STRINGS ${f} lines REGEX "QMessageBox::(information|warning|critical|question|about)")
  if(lines AND NOT f MATCHES "Prompter")
    list(APPEND bad "${f}: message box outside the Prompter: ${lines}")
  endif()

  file(RELATIVE_PATH rel ${SRC}/ui ${f})
  string(REGEX MATCH "^[^/]+" layer "${rel}")
  file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
    if(NOT inc MATCHES "^ui/" OR NOT EXISTS ${SRC}/${inc})
      continue() # a core header, or a generated one
    endif()
    string(REGEX REPLACE "^ui/" "" inc "${inc}")
    string(REGEX MATCH "^[^/]+" target "${inc}")
    if(layer STREQUAL "kernel" OR layer STREQUAL "common")
      if(NOT target STREQUAL "kernel" AND NOT target STREQUAL "common")
        list(APPEND bad "${f}: ${layer} includes ${inc} (only kernel and common)")
      endif()
    elseif(NOT layer STREQUAL "shell")
      if(target STREQUAL "shell")
        list(APPEND bad "${f}: a screen folder includes the shell: ${inc}")
      elseif(NOT target STREQUAL layer AND NOT target STREQUAL "kernel" AND NOT target STREQUAL "common")
        list(APPEND bad "${f}: a screen folder includes another one's ${inc} (hand off through the Navigator, or share it from ui/common)")
      endif()
    endif()
  endforeach()
endforeach()
if(bad)
  string(REPLACE ";" "\n" msg "${bad}")
  message(FATAL_ERROR "Layering broken:\n${msg}")
endif()
