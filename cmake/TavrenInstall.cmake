# What `make install` puts under the prefix (docs/install.md): the program in bin/ and its engine
# module in lib/tavren/ (where the program looks for it from its own folder); its manual in
# share/tavren/; the desktop entry, the metainfo and the icon in the desktop's folders of share/.
# The build folder lays out share/ the same way, so the program finds its manual as the folder
# share/tavren/ beside the folder of its executable, built or installed.
set(share ${PROJECT_BINARY_DIR}/share)
set(TAVREN_INSTALLED_PROGRAM ${CMAKE_INSTALL_PREFIX}/bin/tavren)
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/tavren.desktop.in
               ${share}/applications/${TAVREN_APP_ID}.desktop @ONLY)
# The metainfo's release is the program's file version, kept in one place: its resource list.
set(version_list ${PROJECT_SOURCE_DIR}/resources/app/app.reslist)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${version_list})
file(STRINGS ${version_list} version_line REGEX "^VERSION 1 ")
string(REGEX REPLACE "^VERSION 1 +" "" TAVREN_VERSION "${version_line}")
if(NOT TAVREN_VERSION MATCHES "^[0-9]+(\\.[0-9]+)*$")
  message(FATAL_ERROR "${version_list} holds no VERSION 1 line with the program's version")
endif()
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/tavren.metainfo.xml.in
               ${share}/metainfo/${TAVREN_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/help/help.html.in ${share}/tavren/help.html @ONLY)

install(TARGETS tavren RUNTIME DESTINATION bin)
install(TARGETS tavren_engine LIBRARY DESTINATION lib/tavren)
install(FILES ${share}/tavren/help.html DESTINATION share/tavren)
install(FILES ${share}/applications/${TAVREN_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${share}/metainfo/${TAVREN_APP_ID}.metainfo.xml DESTINATION share/metainfo)
# The icon's sizes as app-pictures draws them into the build folder (tools/app-pictures).
install(DIRECTORY ${share}/icons/hicolor DESTINATION share/icons)
# The desktop reads which programs open a media type, and the icons, from caches of the folders:
# refreshed once the prefix itself is written. A staged install (DESTDIR) leaves it to the package's
# own install on the target, as packagers' triggers do.
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    execute_process(COMMAND \"${PROJECT_SOURCE_DIR}/scripts/refresh-desktop\" \"\${CMAKE_INSTALL_PREFIX}\")
  else()
    message(STATUS \"Staged under DESTDIR: the desktop's caches are left to the install on the target\")
  endif()")
