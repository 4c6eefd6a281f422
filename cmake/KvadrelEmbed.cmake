# kvadrel_embed(<out.cpp> <symbol> <file>): turns a file into a byte array that the executable carries,
# reachable as `std::string_view <symbol>()` in namespace kvadrel::zdroje.
function(kvadrel_embed out symbol file)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DSYMBOL=${symbol}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/KvadrelEmbedRun.cmake
    DEPENDS ${file} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/KvadrelEmbedRun.cmake
    COMMENT "Embedding ${file}")
endfunction()
