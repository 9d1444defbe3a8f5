# The window tests drive the desktop host in their own process, run the built binary as a person
# would, and read the saves it writes.
target_link_libraries(test_${_name} PRIVATE alchemy_host alchemy_sqlcipher PkgConfig::SDL2)
target_sources(test_${_name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/content/KeyedDatabase.cpp)
target_include_directories(test_${_name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/content)
add_dependencies(test_${_name} alchemy)
