# The hex-grid rules shared by the game and the puzzle tools; no engine dependency.
add_library(combwork_grid STATIC
  ${CMAKE_CURRENT_LIST_DIR}/play/GridPos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/GridTranslation.cpp)
target_include_directories(combwork_grid PUBLIC ${PROJECT_SOURCE_DIR})
combwork_warnings(combwork_grid)
