# The tutorial playthrough runs the built host as a person would and reads the save it writes.
target_link_libraries(test_${_name} PRIVATE alchemy_sqlcipher)
target_sources(test_${_name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/content/KeyedDatabase.cpp)
target_include_directories(test_${_name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/content)
add_dependencies(test_${_name} alchemy)
