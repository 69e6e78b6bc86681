# Every compile goes through ccache when it is installed (scripts/setup.sh
# installs it), unless the build was configured with a launcher of its own.
# The cache lives outside the clone, in the user's cache folder, so that a
# fresh clone, another preset or another clone of the same sources finds
# what was compiled before. Paths under the clone's root are hashed relative
# to the build folder (base_dir), and the build folder itself is left out of
# the hash (hash_dir off), so that two clones share their results.
find_program(MORVANE_CCACHE ccache)
if(MORVANE_CCACHE)
  if(DEFINED ENV{CCACHE_DIR})
    set(MORVANE_CCACHE_DIR "$ENV{CCACHE_DIR}")
  elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(MORVANE_CCACHE_DIR "$ENV{XDG_CACHE_HOME}/morvane-ccache")
  else()
    set(MORVANE_CCACHE_DIR "$ENV{HOME}/.cache/morvane-ccache")
  endif()
  get_filename_component(MORVANE_CCACHE_BASE "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
  set(MORVANE_CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_DIR=${MORVANE_CCACHE_DIR}
    CCACHE_BASEDIR=${MORVANE_CCACHE_BASE} CCACHE_NOHASHDIR=1 ${MORVANE_CCACHE})
  foreach(lang C CXX)
    if(NOT CMAKE_${lang}_COMPILER_LAUNCHER)
      set(CMAKE_${lang}_COMPILER_LAUNCHER ${MORVANE_CCACHE_LAUNCHER})
    endif()
  endforeach()
endif()
