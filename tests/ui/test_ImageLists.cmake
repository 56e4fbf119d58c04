# The pictures of the image lists and the hand cursor.
include(${PROJECT_SOURCE_DIR}/ui/art/art.cmake)
tav_add_art(test_ImageLists)
