# Warnings as an INTERFACE target linked PRIVATE by every target of ours,
# so that nothing is silenced globally and third-party headers stay out of it.
add_library(optica_warnings INTERFACE)
target_compile_options(optica_warnings INTERFACE -Wall -Wextra)
