# The artwork is kept as SVG and rendered to PNG at build time, then compiled
# into the program under the resource paths the window and start-up use.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(ARTWORK_DIR ${CMAKE_CURRENT_SOURCE_DIR}/resources/artwork)
set(ARTWORK_OUT ${CMAKE_CURRENT_BINARY_DIR}/artwork)

function(vorbel_render_svg svg png size_args)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ARTWORK_OUT}/images/win ${ARTWORK_OUT}/icons
    COMMAND ${RSVG_CONVERT} ${size_args} ${svg} -o ${png}
    DEPENDS ${svg} VERBATIM)
endfunction()

set(ARTWORK_RESOURCES)
file(GLOB ACTION_ICONS CONFIGURE_DEPENDS ${ARTWORK_DIR}/win/*.svg)
foreach(svg ${ACTION_ICONS})
  get_filename_component(name ${svg} NAME_WE)
  set(png ${ARTWORK_OUT}/images/win/${name}.png)
  vorbel_render_svg(${svg} ${png} "-w;32;-h;32")
  list(APPEND ARTWORK_RESOURCES ${png})
endforeach()
vorbel_render_svg(${ARTWORK_DIR}/splash.svg ${ARTWORK_OUT}/images/splash.png "-w;480;-h;300")
vorbel_render_svg(${ARTWORK_DIR}/icon.svg ${ARTWORK_OUT}/images/icon32x32.png "-w;32;-h;32")
list(APPEND ARTWORK_RESOURCES ${ARTWORK_OUT}/images/splash.png ${ARTWORK_OUT}/images/icon32x32.png)

qt_add_resources(vorbel vorbel_artwork PREFIX "/" BASE ${ARTWORK_OUT} FILES ${ARTWORK_RESOURCES})

# Desktop integration: the program's icon at the usual sizes, a menu entry and
# the MIME type of .vrb files.
set(ICON_SIZES 16 22 24 32 48 64 128 256)
set(DESKTOP_ICONS)
foreach(size ${ICON_SIZES})
  set(png ${ARTWORK_OUT}/icons/${size}/vorbel.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ARTWORK_OUT}/icons/${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${ARTWORK_DIR}/icon.svg -o ${png}
    DEPENDS ${ARTWORK_DIR}/icon.svg VERBATIM)
  list(APPEND DESKTOP_ICONS ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(vorbel_desktop_icons ALL DEPENDS ${DESKTOP_ICONS})
install(FILES ${ARTWORK_DIR}/icon.svg DESTINATION share/icons/hicolor/scalable/apps RENAME vorbel.svg)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/desktop/org.example.vorbel.desktop DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/desktop/org.example.vorbel.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/desktop/vorbel-mime.xml DESTINATION share/mime/packages RENAME vorbel.xml)
