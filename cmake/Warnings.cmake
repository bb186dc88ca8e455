# Warnings as an INTERFACE target linked PRIVATE by every target of ours,
# so that nothing is silenced globally and third-party headers stay out of it.
add_library(optica_warnings INTERFACE)
target_compile_options(optica_warnings INTERFACE
  -Wall -Wextra -Wconversion -Wdouble-promotion -Wshadow -Wold-style-cast
  -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference)

# The test command's builds treat every warning as an error; a user's build
# with a newer compiler still goes through.
option(OPTICA_WERROR "Treat compiler warnings as errors" OFF)
if(OPTICA_WERROR)
  target_compile_options(optica_warnings INTERFACE -Werror)
endif()
