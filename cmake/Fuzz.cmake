# The fuzz preset: clang, with every library of ours instrumented for libFuzzer
# and checked by AddressSanitizer and UndefinedBehaviorSanitizer, so a fuzz
# target sees the code of the parsers it calls, not only its own file.
# Undefined behaviour stops the run (halt_on_error in scripts/fuzz); misaligned
# reads and null-pointer offsets stay recoverable only so that
# tests/fuzz/ubsan.supp can silence RapidJSON's.
if(COMBWORK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "COMBWORK_FUZZ needs clang (the fuzz preset uses clang-14)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -fsanitize-recover=alignment,pointer-overflow -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
