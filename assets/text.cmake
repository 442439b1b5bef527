# String tables: localizationFiles/ is copied as it stands.
set(text_source_dir ${CMAKE_CURRENT_SOURCE_DIR}/localizationFiles)
file(GLOB text_sources CONFIGURE_DEPENDS ${text_source_dir}/*.plist)
set(text_outputs "")
foreach(source ${text_sources})
  get_filename_component(name ${source} NAME)
  set(output ${COMBWORK_ASSET_DIR}/localizationFiles/${name})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${output}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND text_outputs ${output})
endforeach()
add_custom_target(text_assets DEPENDS ${text_outputs})
add_dependencies(assets text_assets)
