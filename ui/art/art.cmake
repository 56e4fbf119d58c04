# The artwork of the forms: the pictures of ImageListContainerForm's image
# lists and the hand cursor, built from images.txt and hand.xpm by
# make_art.sh into a resource script that the library hands to its programs.

set(TAV_ART_DIR ${CMAKE_BINARY_DIR}/art CACHE INTERNAL "")
set(TAV_ART_RC ${TAV_ART_DIR}/art.rc CACHE INTERNAL "")
set(TAV_SILK_DIR /usr/share/icons/silk/16x16 CACHE PATH "The famfamfam Silk pictures")

add_custom_command(
  OUTPUT ${TAV_ART_RC}
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/make_art.sh ${TAV_ART_DIR} ${TAV_SILK_DIR}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_art.sh ${CMAKE_CURRENT_LIST_DIR}/images.txt
          ${CMAKE_CURRENT_LIST_DIR}/hand.xpm
  COMMENT "Drawing the image lists and the hand cursor"
  VERBATIM)
add_custom_target(tav_art DEPENDS ${TAV_ART_RC})

# Every program of the tree that links the library carries them (an
# installed package carries them compiled: cmake/TavPackage.cmake).
target_sources(tav_lib INTERFACE $<BUILD_INTERFACE:${TAV_ART_RC}>)
add_dependencies(tav_lib tav_art)
