# The artwork of the forms: the pictures of ImageListContainerForm's image
# lists and the hand cursor, built from images.txt and hand.xpm by
# make_art.sh into a resource script.
#   include(ui/art/art.cmake)       once, anywhere (later includes do nothing)
#   tav_add_art(<target>)           puts the resources into a program, or, for
#                                   a library, into every program linking it
#                                   (its INTERFACE sources)
# Once the forms' library tav_ui carries them, every program that can show
# the pictures has them: tav_add_art of a program then does nothing (a
# program may hold each resource only once).
include_guard(GLOBAL)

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

function(tav_add_art target)
  get_target_property(type ${target} TYPE)
  get_property(in_ui GLOBAL PROPERTY TAV_ART_IN_UI)
  if(type STREQUAL "EXECUTABLE")
    if(in_ui)
      return()
    endif()
    target_sources(${target} PRIVATE ${TAV_ART_RC})
  else()
    target_sources(${target} INTERFACE ${TAV_ART_RC})
    if(target STREQUAL "tav_ui")
      set_property(GLOBAL PROPERTY TAV_ART_IN_UI TRUE)
    endif()
  endif()
  add_dependencies(${target} tav_art)
endfunction()
