# Renders every SVG under resources/art to a PNG at the same relative path in the asset folder
# (resources/art/Sprites/car21.svg -> assets/Sprites/car21.png), one command per file so only
# edited art is rendered again. A sprite's .sprite.json or a sheet's .sheet.json beside the SVG
# is copied next to its PNG by the same command.
# Each picture rsvg-convert renders is stored again by pngstore (pngstore.cpp): the same pixels,
# in rows that decode faster.
find_program(TEETER_RSVG_CONVERT rsvg-convert REQUIRED)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
add_executable(pngstore ${CMAKE_CURRENT_LIST_DIR}/pngstore.cpp)
target_compile_options(pngstore PRIVATE ${TEETER_WARNINGS})
target_link_libraries(pngstore PRIVATE PkgConfig::PNG)
set_target_properties(pngstore PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

set(TEETER_ART_SOURCE_DIR ${CMAKE_SOURCE_DIR}/resources/art)
file(GLOB_RECURSE TEETER_ART_SVGS CONFIGURE_DEPENDS ${TEETER_ART_SOURCE_DIR}/*.svg)
# Globbed only so that adding or removing a metadata file re-runs the configure step.
file(GLOB_RECURSE TEETER_ART_METADATA CONFIGURE_DEPENDS ${TEETER_ART_SOURCE_DIR}/*.json)

set(TEETER_ART_OUTPUTS)
foreach(svg ${TEETER_ART_SVGS})
  file(RELATIVE_PATH rel ${TEETER_ART_SOURCE_DIR} ${svg})
  string(REGEX REPLACE "\\.svg$" "" stem "${rel}")
  set(png ${TEETER_ASSET_DIR}/${stem}.png)
  get_filename_component(out_dir ${png} DIRECTORY)
  set(outputs ${png})
  set(inputs ${svg})
  set(copies)
  foreach(kind sprite sheet)
    set(meta ${TEETER_ART_SOURCE_DIR}/${stem}.${kind}.json)
    if(EXISTS ${meta})
      list(APPEND inputs ${meta})
      list(APPEND outputs ${TEETER_ASSET_DIR}/${stem}.${kind}.json)
      list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${meta} ${TEETER_ASSET_DIR}/${stem}.${kind}.json)
    endif()
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${TEETER_RSVG_CONVERT} --format=png --output=${png}.rendered ${svg}
    COMMAND $<TARGET_FILE:pngstore> ${png}.rendered ${png}
    COMMAND ${CMAKE_COMMAND} -E remove ${png}.rendered
    ${copies}
    DEPENDS ${inputs} pngstore
    COMMENT "Rendering ${stem}.png"
    VERBATIM)
  list(APPEND TEETER_ART_OUTPUTS ${outputs})
endforeach()

# The game's icon at the sizes desktops ask for; the window takes the 64-pixel one.
set(TEETER_ICON_SVG ${CMAKE_SOURCE_DIR}/resources/icons/teeter.svg)
set(TEETER_ICON_SIZES 16 24 32 48 64 128 256 512)
foreach(size ${TEETER_ICON_SIZES})
  set(png ${TEETER_ASSET_DIR}/icons/${size}x${size}/teeter.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TEETER_ASSET_DIR}/icons/${size}x${size}
    COMMAND ${TEETER_RSVG_CONVERT} --format=png --width=${size} --height=${size} --output=${png}.rendered ${TEETER_ICON_SVG}
    COMMAND $<TARGET_FILE:pngstore> ${png}.rendered ${png}
    COMMAND ${CMAKE_COMMAND} -E remove ${png}.rendered
    DEPENDS ${TEETER_ICON_SVG} pngstore
    COMMENT "Rendering the ${size}x${size} icon"
    VERBATIM)
  list(APPEND TEETER_ART_OUTPUTS ${png})
endforeach()

add_custom_target(assets ALL DEPENDS ${TEETER_ART_OUTPUTS})
if(TARGET sounds)
  add_dependencies(assets sounds)
endif()
