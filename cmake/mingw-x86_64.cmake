# Windows x86_64.
set(MINGW_ARCH x86_64)
set(MINGW_WIDTH 64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
