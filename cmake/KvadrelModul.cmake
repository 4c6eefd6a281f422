# kvadrel_verejne_hlavicky(target nazov): publishes the target's own folder, and nothing beside it,
# as "<nazov>/..." to the target and its consumers. The include root is a folder in the build tree
# holding one link to the source folder, so a consumer of `app` cannot reach `cli/` or `host/`
# headers through it.
function(kvadrel_verejne_hlavicky target nazov)
  set(koren ${CMAKE_CURRENT_BINARY_DIR}/verejne)
  file(MAKE_DIRECTORY ${koren})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${koren}/${nazov} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${koren})
endfunction()
