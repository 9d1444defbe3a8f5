# Copies every file of SOURCE into DESTINATION, keeping sub-folders, except README.md files.
# Run with: cmake -DSOURCE=... -DDESTINATION=... [-DSTAMP=...] -P CopyTree.cmake
# DESTINATION holds nothing but the copy, so it is emptied first: a document removed from SOURCE
# must not linger in the asset folders. The folder exists even before the first document is written.
file(REMOVE_RECURSE ${DESTINATION})
file(MAKE_DIRECTORY ${DESTINATION})
file(GLOB_RECURSE _files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(_file ${_files})
  get_filename_component(_name ${_file} NAME)
  if(_name STREQUAL "README.md")
    continue()
  endif()
  get_filename_component(_dir ${_file} DIRECTORY)
  file(COPY ${SOURCE}/${_file} DESTINATION ${DESTINATION}/${_dir})
endforeach()
if(STAMP)
  file(WRITE ${STAMP} "copied\n")
endif()
