# Shared build settings for every target of the project.

add_library(palisander_warnings INTERFACE)
target_compile_options(palisander_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra>
  $<$<BOOL:${PALISANDER_WERROR}>:-Werror>
  # GCC 12 reports impossible overlaps inside libstdc++'s std::string at -O2 (a known false
  # positive of that release), which would fail every optimised build.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)

# palisander_library(NAME DIR [DEPS ...]): a static library of every .cpp in DIR
# (sub-folders excluded), so a module is added by adding its file.
function(palisander_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE palisander_warnings)
endfunction()
