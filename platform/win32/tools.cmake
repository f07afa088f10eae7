# The author's tools for Windows, tovik-check.exe, tovik-import.exe and
# tovik-record.exe: the same tool code as on Linux, over the program (built
# a second time, against the platform's own windows.h) and the platform's
# headless backend, whose kernel calls the Win32 host (host/) where Linux
# calls POSIX (platform/host_posix). Included by CMakeLists.txt beside it.
include(${CMAKE_CURRENT_LIST_DIR}/libraries.cmake)

function(tovik_win_sources out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${TOVIK_ROOT}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The Win32 host: the system's own headers, not the platform's.
add_library(tovik_tool_host OBJECT host/host_files.cpp host/wide_path.cpp host/folder_lock.cpp
  host/file_replace.cpp utf16.cpp)
target_include_directories(tovik_tool_host PRIVATE ${TOVIK_ROOT})

# The platform, less what only a saver on a POSIX desktop uses: its
# instance lock and the lock files under it (the screen of a Windows saver
# is the system's own), and X's display names.
tovik_win_sources(tool_platform_sources platform platform/backend platform/kernel platform/user
  platform/gdi platform/leftovers platform/headless)
list(REMOVE_ITEM tool_platform_sources ${TOVIK_ROOT}/platform/kernel/file_replace.cpp
  ${TOVIK_ROOT}/platform/kernel/lock_files.cpp ${TOVIK_ROOT}/platform/kernel/instance_lock.cpp)
add_library(tovik_tool_platform STATIC ${tool_platform_sources} $<TARGET_OBJECTS:tovik_tool_host>)
target_include_directories(tovik_tool_platform PUBLIC ${TOVIK_ROOT}/platform/include ${TOVIK_ROOT})
target_link_libraries(tovik_tool_platform PUBLIC PNG::PNG shell32)
set_property(SOURCE ${TOVIK_ROOT}/platform/kernel/launch_options.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS TOVIK_VERSION="${PROJECT_VERSION}")

set(tool_program_sources ${program_sources})
list(REMOVE_ITEM tool_program_sources ${TOVIK_ROOT}/app/main.cpp)
add_library(tovik_tool_program STATIC ${tool_program_sources})
target_link_libraries(tovik_tool_program PUBLIC tovik_tool_platform)

tovik_win_sources(tool_layers_sources tools/layers)
tovik_win_sources(tool_bmp_sources tools/bmp)
tovik_win_sources(tool_check_sources tools/check)
list(REMOVE_ITEM tool_check_sources ${TOVIK_ROOT}/tools/check/check_main.cpp)
add_library(tovik_tool_check STATIC ${tool_check_sources} ${tool_layers_sources})
target_link_libraries(tovik_tool_check PUBLIC tovik_tool_program)

add_executable(tovik-check ${TOVIK_ROOT}/tools/check/check_main.cpp)
target_link_libraries(tovik-check PRIVATE tovik_tool_check)
set(tool_targets tovik-check)

tovik_win_sources(tool_import_sources tools/import)
list(REMOVE_ITEM tool_import_sources ${TOVIK_ROOT}/tools/import/import_main.cpp)
add_library(tovik_tool_import STATIC ${tool_import_sources} ${tool_bmp_sources})
target_link_libraries(tovik_tool_import PUBLIC tovik_tool_check GIF::GIF)
add_executable(tovik-import ${TOVIK_ROOT}/tools/import/import_main.cpp)
target_link_libraries(tovik-import PRIVATE tovik_tool_import)
list(APPEND tool_targets tovik-import)

tovik_win_sources(tool_record_sources tools/record)
add_executable(tovik-record ${tool_record_sources})
target_link_libraries(tovik-record PRIVATE tovik_tool_program tovik_tool_check GIF::GIF)
list(APPEND tool_targets tovik-record)

# Each tool is one file, with its own C++ runtime, beside tovik.scr.
foreach(tool ${tool_targets})
  target_link_options(${tool} PRIVATE -static $<$<CONFIG:Release>:-s>)
  set_target_properties(${tool} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOVIK_PACKAGE_DIR})
endforeach()
install(TARGETS ${tool_targets} RUNTIME DESTINATION .)
