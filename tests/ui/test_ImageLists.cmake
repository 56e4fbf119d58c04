# The exit of a process whose first form is the image-list form.
add_dependencies(test_ImageLists imagelist_first_form)
