# Puzzles, levels and weekly lists are committed text (written by `puzzlegen --out`, run by
# hand); the build copies the folder into the assets whenever one of them changes, removing
# puzzles that are gone.
set(puzzle_source_dir ${CMAKE_CURRENT_SOURCE_DIR}/puzzleFiles)
set(puzzle_output_dir ${COMBWORK_ASSET_DIR}/puzzleFiles)
set(puzzle_stamp ${CMAKE_CURRENT_BINARY_DIR}/puzzle_assets.stamp)
file(GLOB_RECURSE puzzle_sources CONFIGURE_DEPENDS ${puzzle_source_dir}/*.json)
add_custom_command(
  OUTPUT ${puzzle_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${puzzle_output_dir}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${puzzle_source_dir} ${puzzle_output_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${puzzle_stamp}
  DEPENDS ${puzzle_sources}
  VERBATIM)
add_custom_target(puzzle_assets DEPENDS ${puzzle_stamp})
add_dependencies(assets puzzle_assets)
