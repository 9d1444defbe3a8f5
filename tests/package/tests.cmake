# The package tests install the built programs and build the Debian package from this build tree.
add_dependencies(test_${_name} alchemy alchemy-server layout-check alchemy_icons)
target_compile_definitions(test_${_name} PRIVATE ALCHEMY_CMAKE_COMMAND="${CMAKE_COMMAND}"
                           ALCHEMY_CPACK_COMMAND="${CMAKE_CPACK_COMMAND}" ALCHEMY_VERSION="${PROJECT_VERSION}"
                           ALCHEMY_MPLUS_FONT="${ALCHEMY_MPLUS_FONT}"
                           $<$<BOOL:${ALCHEMY_SANITIZE}>:ALCHEMY_SANITIZED>)
