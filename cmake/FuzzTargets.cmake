# The names of the fuzz targets, read from fuzz/targets.txt (one a line,
# '#' starts a comment), which scripts/fuzz.sh reads too. A change to the
# list configures the build again.
function(morvane_fuzz_targets out)
  set(list_file ${PROJECT_SOURCE_DIR}/fuzz/targets.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} lines)
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(NOT line STREQUAL "")
      list(APPEND names ${line})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()
