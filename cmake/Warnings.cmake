# combwork_warnings(target): the warning set every target of ours is built with.
function(combwork_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Woverloaded-virtual -Wimplicit-fallthrough)
  # GCC 12 reports std::string copies as overlapping at -O3 (a known false alarm).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(COMBWORK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
