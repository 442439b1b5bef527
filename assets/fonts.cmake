# Fonts: free fonts from Debian packages, copied into fonts/ with their licences.
# The game asks for five font names; fonts/filenameLookup.plist (committed) maps
# each to the file copied here, and the build places it at the asset root.
set(font_lookup ${CMAKE_CURRENT_SOURCE_DIR}/fonts/filenameLookup.plist)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${font_lookup})

# Where the Debian packages of scripts/packages.txt put the files.
set(font_packages fonts-dosis fonts-cherrybomb fonts-roboto-unhinted)
set(font_dirs
  share/fonts/opentype/dosis
  share/fonts/opentype/cherrybomb
  share/fonts/truetype/roboto/unhinted/RobotoTTF)

set(font_dir ${COMBWORK_ASSET_DIR}/fonts)
set(font_outputs ${COMBWORK_ASSET_DIR}/filenameLookup.plist)

# The files to copy are the ones the lookup table points at.
file(READ ${font_lookup} font_lookup_text)
string(REGEX MATCHALL "<string>fonts/[^<]+</string>" font_targets "${font_lookup_text}")
list(REMOVE_DUPLICATES font_targets)
foreach(target_entry ${font_targets})
  string(REGEX REPLACE "<string>fonts/([^<]+)</string>" "\\1" font_name "${target_entry}")
  find_file(FONT_${font_name} ${font_name} PATH_SUFFIXES ${font_dirs} REQUIRED NO_CACHE)
  add_custom_command(
    OUTPUT ${font_dir}/${font_name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FONT_${font_name}} ${font_dir}/${font_name}
    DEPENDS ${FONT_${font_name}}
    VERBATIM)
  list(APPEND font_outputs ${font_dir}/${font_name})
endforeach()

# The fonts are under the SIL Open Font Licence (Roboto: Apache 2.0), which asks
# that the licence travel with the files.
foreach(package ${font_packages})
  find_file(FONT_LICENSE_${package} copyright PATH_SUFFIXES share/doc/${package} REQUIRED NO_CACHE)
  add_custom_command(
    OUTPUT ${font_dir}/${package}.copyright
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FONT_LICENSE_${package}} ${font_dir}/${package}.copyright
    DEPENDS ${FONT_LICENSE_${package}}
    VERBATIM)
  list(APPEND font_outputs ${font_dir}/${package}.copyright)
endforeach()

add_custom_command(
  OUTPUT ${COMBWORK_ASSET_DIR}/filenameLookup.plist
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font_lookup} ${COMBWORK_ASSET_DIR}/filenameLookup.plist
  DEPENDS ${font_lookup}
  VERBATIM)
add_custom_target(font_assets DEPENDS ${font_outputs})
add_dependencies(assets font_assets)
