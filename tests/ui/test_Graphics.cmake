# The pictures of the image lists, for the buttons and picture boxes styled
# from them.
include(${PROJECT_SOURCE_DIR}/ui/art/art.cmake)
tav_add_art(test_Graphics)
