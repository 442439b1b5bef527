# The game library: everything under game/ except the pure grid rules, which
# live in combwork_grid so the puzzle tools can share them.
file(GLOB_RECURSE game_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(FILTER game_sources EXCLUDE REGEX "/play/Grid(Pos|Translation)\\.cpp$")
add_library(combwork_game STATIC ${game_sources})
target_include_directories(combwork_game PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(combwork_game PUBLIC engine combwork_grid)
combwork_warnings(combwork_game)
