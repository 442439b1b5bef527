# combwork_warnings(target): the warning set every target of ours is built with.
function(combwork_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Woverloaded-virtual -Wimplicit-fallthrough)
  if(COMBWORK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
