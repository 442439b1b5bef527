# Sound effects: soundgen renders every name of sounds.txt into soundFiles/.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/sounds.txt sound_lines REGEX "^[^#]")
set(sound_dir ${COMBWORK_ASSET_DIR}/soundFiles)
set(sound_files "")
foreach(name ${sound_lines})
  list(APPEND sound_files ${sound_dir}/${name}.mp3)
endforeach()

add_custom_command(
  OUTPUT ${sound_files}
  COMMAND soundgen ${CMAKE_CURRENT_SOURCE_DIR}/sounds.txt ${sound_dir}
  DEPENDS soundgen ${CMAKE_CURRENT_SOURCE_DIR}/sounds.txt
  COMMENT "Synthesising sound effects"
  VERBATIM)
add_custom_target(sound_assets DEPENDS ${sound_files})
add_dependencies(assets sound_assets)
