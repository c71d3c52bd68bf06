# Checks an installed Nidarel under ROOT (ROOT/usr/...): its Access reader runs, the launcher
# and the metainfo pass their validators, the icon is there at every size with the right
# pixels, and the program answers --version and --help, then starts (offscreen) and stays up.
#   -DROOT=<folder holding usr/> -DVERSION=<x.y> -DSIZES=<16,22,...> -DAPP_ID=<id>
# require(<if() condition as text> <message>): stops the test with the message when false.
function(require condition message)
  cmake_language(EVAL CODE "if(NOT (${condition}))\n message(FATAL_ERROR [==[${message}]==])\nendif()")
endfunction()

set(share ${ROOT}/usr/share)
set(program ${ROOT}/usr/bin/nidarel)
require("EXISTS ${program}" "no program at ${program}")

# The reader of Access files, beside the program where it looks for it: it starts, with its
# library, and says what it makes of an empty file.
set(reader ${ROOT}/usr/bin/nidarel-import)
require("EXISTS ${reader}" "no Access reader at ${reader}")
file(WRITE ${ROOT}/empty.mdb "")
execute_process(COMMAND ${reader} ${ROOT}/empty.mdb RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
require("rc EQUAL 5 AND out STREQUAL \"\" AND err MATCHES \"0 bytes\"" "nidarel-import on an empty file: rc ${rc} ${err}")

execute_process(COMMAND desktop-file-validate ${share}/applications/${APP_ID}.desktop
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message(STATUS "desktop-file-validate: rc ${rc} ${out}")
require("rc EQUAL 0 AND out STREQUAL \"\"" "desktop-file-validate: ${out}")

execute_process(COMMAND appstreamcli validate --no-net ${share}/metainfo/${APP_ID}.metainfo.xml
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message(STATUS "appstreamcli validate: rc ${rc} ${out}")
require("rc EQUAL 0" "appstreamcli validate: ${out}")

require("EXISTS ${share}/icons/hicolor/scalable/apps/${APP_ID}.svg" "no scalable icon")
string(REPLACE "," ";" SIZES "${SIZES}")
foreach(size IN LISTS SIZES)
  set(png ${share}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  require("EXISTS ${png}" "no ${size} pixels icon")
  # The PNG header: signature, then IHDR with width and height as 32-bit big-endian numbers.
  file(READ ${png} header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  require("signature STREQUAL \"89504e470d0a1a0a\" AND width EQUAL size AND height EQUAL size"
    "${png} is ${width} x ${height}, not a ${size} pixels PNG")
endforeach()

set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${program} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
require("rc EQUAL 0 AND out STREQUAL \"Nidarel ${VERSION}\n\"" "--version said '${out}' (rc ${rc}) ${err}")
execute_process(COMMAND ${program} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
string(FIND "${out}" "Utilisation : nidarel [options]" usage)
string(FIND "${out}" "--breeding <type/race>" breeding)
require("rc EQUAL 0 AND usage EQUAL 0 AND breeding GREATER 0" "--help said '${out}'")

# Started for real, it gets past the display check and the splash (the program folder given
# with --home receives its sounds), then waits on the breeding selection until stopped.
set(home ${ROOT}/home)
file(REMOVE_RECURSE ${home})
set(ENV{NIDAREL_SPLASH_MS} 0)
execute_process(COMMAND timeout 8 ${program} --home ${home} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
require("rc EQUAL 124" "the program ended by itself (rc ${rc}) ${out} ${err}")
require("EXISTS ${home}/Pig0.wav" "the started program did not prepare its folder ${home}")
message(STATUS "installed Nidarel ${VERSION} starts")
