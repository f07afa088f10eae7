# Debian's mingw-w64 cross compiler for the Windows target that the
# toolchain file including this one names in TOVIK_MINGW_ARCH, with its own
# headers and libraries only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TOVIK_MINGW_ARCH})
set(CMAKE_C_COMPILER ${TOVIK_MINGW_ARCH}-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER ${TOVIK_MINGW_ARCH}-w64-mingw32-g++)
set(CMAKE_RC_COMPILER ${TOVIK_MINGW_ARCH}-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TOVIK_MINGW_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
