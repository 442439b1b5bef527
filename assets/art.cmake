# Sprite sheets, loose images and the review contact sheet, drawn by tools/artgen from
# the frame manifest. Redrawn when artgen or the manifest changes.
set(ART_MANIFEST ${PROJECT_SOURCE_DIR}/tools/artgen/frames.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ART_MANIFEST})

# The files artgen writes, read from the manifest's section headers.
set(art_outputs ${COMBWORK_ASSET_DIR}/contact-sheet.png)
set(art_images_dir "")
file(STRINGS ${ART_MANIFEST} art_lines)
foreach(line IN LISTS art_lines)
  if(line MATCHES "^\\[sheet ([^]]+)\\]")
    list(APPEND art_outputs ${COMBWORK_ASSET_DIR}/${CMAKE_MATCH_1}.png
                            ${COMBWORK_ASSET_DIR}/${CMAKE_MATCH_1}.plist)
    set(art_images_dir "")
  elseif(line MATCHES "^\\[images ([^]]+)\\]")
    set(art_images_dir ${CMAKE_MATCH_1})
  elseif(art_images_dir AND line MATCHES "^([A-Za-z0-9_.-]+\\.png)")
    list(APPEND art_outputs ${COMBWORK_ASSET_DIR}/${art_images_dir}/${CMAKE_MATCH_1})
  endif()
endforeach()

add_custom_command(
  OUTPUT ${art_outputs}
  COMMAND artgen --manifest ${ART_MANIFEST} --out ${COMBWORK_ASSET_DIR}
  DEPENDS artgen ${ART_MANIFEST}
  COMMENT "Drawing sprite sheets"
  VERBATIM)
add_custom_target(art_assets DEPENDS ${art_outputs})
add_dependencies(assets art_assets)
