# The library's layers, each a static library of its own, bottom up:
#
#   rt     the run-time layer (texts, errors, files, the message pump)
#   core   the library's core: the main unit of each module that the
#          pre-install program's pass uses (part of lib/)
#   forms  the forms and their controls (forms/), on rt
#   utils  the rest of lib/: every module's other units, on core and forms
#   ui     what shows the library's own forms and dialogs (ui/), on utils
#
# and tav_lib, the whole library, which programs, tests and the package's
# KEL::Common link. A layer sees only the folders of its own layer and of
# those below it: tav_layer_includes gives each its own include folder that
# holds just those folders, so an include of a layer above does not compile,
# and a call into a layer above does not link.

# tav_layer_includes(target folders...): target's sources, and those of
# every target that links it, include by folder ("lib/clsRegistry.h") from
# the named folders of the tree (and from those of the targets it links); an
# installed package's headers stay below include/KELCommon. A host that
# cannot make folder links (Windows without the right to) includes from the
# tree's root instead: it builds the same, and the layers are checked where
# links can be made (the tests' build).
function(tav_layer_includes target)
  set(dir ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  foreach(folder ${ARGN})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${dir}/${folder} RESULT failed SYMBOLIC)
    if(failed)
      message(STATUS "${target}: no folder links here (${failed}); its layer is not checked")
      set(dir ${PROJECT_SOURCE_DIR})
      break()
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY INCLUDE_DIRECTORIES ${dir})
  set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES
               $<BUILD_INTERFACE:${dir}> $<INSTALL_INTERFACE:include/KELCommon>)
endfunction()
