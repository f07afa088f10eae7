# libpng and giflib for the author's tools on Windows, compiled here from
# Debian's own sources (unpacked by tools/windows-libraries.sh into
# TOVIK_WINDOWS_LIBRARIES) as static libraries, and zlib from Debian's
# libz-mingw-w64-dev. The targets are named as CMake's own find modules name
# them on Linux: PNG::PNG and GIF::GIF.
execute_process(COMMAND bash ${TOVIK_ROOT}/tools/windows-libraries.sh --folder
  OUTPUT_VARIABLE default_libraries OUTPUT_STRIP_TRAILING_WHITESPACE)
set(TOVIK_WINDOWS_LIBRARIES ${default_libraries} CACHE PATH
  "Debian's sources of libpng1.6 and giflib, unpacked (tools/windows-libraries.sh)")
set(png_source ${TOVIK_WINDOWS_LIBRARIES}/libpng1.6)
set(gif_source ${TOVIK_WINDOWS_LIBRARIES}/giflib)
if(NOT EXISTS ${png_source}/png.h OR NOT EXISTS ${gif_source}/gif_lib.h)
  message(FATAL_ERROR "No sources of libpng and giflib in ${TOVIK_WINDOWS_LIBRARIES}: "
    "run tools/install-deps.sh (or tools/windows-libraries.sh) first")
endif()
find_library(TOVIK_MINGW_ZLIB NAMES libz.a z REQUIRED)
find_path(TOVIK_MINGW_ZLIB_INCLUDE zlib.h REQUIRED)

enable_language(C)
# Their own code, built as upstream means it to be, without this project's
# warnings.
set(png_names png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset
  pngtrans pngwio pngwrite pngwtran pngwutil)
list(TRANSFORM png_names PREPEND ${png_source}/)
list(TRANSFORM png_names APPEND .c)
set(png_config ${CMAKE_BINARY_DIR}/libpng)
configure_file(${png_source}/scripts/pnglibconf.h.prebuilt ${png_config}/pnglibconf.h COPYONLY)
add_library(tovik_win_png STATIC ${png_names})
target_include_directories(tovik_win_png SYSTEM PUBLIC ${png_source} ${png_config} ${TOVIK_MINGW_ZLIB_INCLUDE})
target_compile_options(tovik_win_png PRIVATE -w)
target_compile_definitions(tovik_win_png PRIVATE PNG_ARM_NEON_OPT=0 PNG_INTEL_SSE_OPT=0)
target_link_libraries(tovik_win_png PUBLIC ${TOVIK_MINGW_ZLIB})
add_library(PNG::PNG ALIAS tovik_win_png)

add_library(tovik_win_gif STATIC ${gif_source}/dgif_lib.c ${gif_source}/egif_lib.c
  ${gif_source}/gifalloc.c ${gif_source}/gif_err.c ${gif_source}/gif_hash.c
  ${gif_source}/openbsd-reallocarray.c ${gif_source}/quantize.c)
target_include_directories(tovik_win_gif SYSTEM PUBLIC ${gif_source})
target_compile_options(tovik_win_gif PRIVATE -w)
add_library(GIF::GIF ALIAS tovik_win_gif)
