# Windows i686, the 32-bit release.
set(MINGW_ARCH i686)
set(MINGW_WIDTH 32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
