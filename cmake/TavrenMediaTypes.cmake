# The media files the program takes, from resources/desktop/media-types.list: the extensions, in
# order, become app/MediaExtensions.inc (the Add dialog's filter and a dropped folder's files), each
# with its first MIME type app/MediaTypes.inc (the type the program's dialogs give such a name), and
# their MIME types, each once, TAVREN_MIME_TYPES (the desktop entry's MimeType; a type marked "~"
# is the program's own alone).
set(media_types ${PROJECT_SOURCE_DIR}/resources/desktop/media-types.list)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${media_types})
file(STRINGS ${media_types} lines REGEX "^[a-z0-9]")
set(extensions "")
set(extension_types "")
set(mime_types "")
foreach(line IN LISTS lines)
  string(REGEX MATCHALL "[^ \t]+" fields "${line}")
  list(POP_FRONT fields extension)
  string(APPEND extensions "\"${extension}\",\n")
  list(GET fields 0 first_type)
  string(REGEX REPLACE "^~" "" first_type "${first_type}")
  if(NOT first_type STREQUAL "-")
    string(APPEND extension_types "{\"${extension}\", \"${first_type}\"},\n")
  endif()
  foreach(type IN LISTS fields)
    if(NOT type STREQUAL "-" AND NOT type MATCHES "^~" AND NOT type IN_LIST mime_types)
      list(APPEND mime_types ${type})
    endif()
  endforeach()
endforeach()
list(JOIN mime_types ";" TAVREN_MIME_TYPES)
string(APPEND TAVREN_MIME_TYPES ";")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/app/MediaExtensions.inc
     CONTENT "// Made from resources/desktop/media-types.list.\n${extensions}" @ONLY)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/app/MediaTypes.inc
     CONTENT "// Made from resources/desktop/media-types.list.\n${extension_types}" @ONLY)
