# The README's key reference (the block under "### Keys"), which the manual
# page and the web page show as it stands; a change to the README
# reconfigures.
function(vicino_readme_keys out)
  file(READ ${CMAKE_SOURCE_DIR}/README.md readme)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/README.md)
  string(REGEX MATCH "### Keys\n\n```\n([^`]*)```" keys_block "${readme}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "README.md has no key reference under '### Keys'")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
