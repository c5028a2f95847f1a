# The starter dictionary: built at build time from its text source by our own
# tool and installed as share/verbarium/Dict.vdb, the file the first start
# copies. The build tree keeps it in the staged data folder.
add_executable(verbarium-make-dictionary ${CMAKE_CURRENT_SOURCE_DIR}/tools/MakeStarterDictionary.cpp)
target_link_libraries(verbarium-make-dictionary PRIVATE verbarium_store)

set(VERBARIUM_STARTER_SOURCE ${CMAKE_SOURCE_DIR}/resources/starter/general.tsv)
set(VERBARIUM_STARTER_DICTIONARY ${VERBARIUM_STAGED_DATA_DIR}/Dict.vdb)
add_custom_command(
    OUTPUT ${VERBARIUM_STARTER_DICTIONARY}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VERBARIUM_STAGED_DATA_DIR}
    # The cache of checked sort keys stays in the build tree, not the user's.
    COMMAND ${CMAKE_COMMAND} -E env XDG_CACHE_HOME=${CMAKE_CURRENT_BINARY_DIR}/tool-cache
            $<TARGET_FILE:verbarium-make-dictionary> ${VERBARIUM_STARTER_SOURCE}
            ${VERBARIUM_STARTER_DICTIONARY}
    DEPENDS verbarium-make-dictionary ${VERBARIUM_STARTER_SOURCE}
    COMMENT "Building the starter dictionary"
    VERBATIM)
add_custom_target(verbarium_starter_dictionary ALL DEPENDS ${VERBARIUM_STARTER_DICTIONARY})
install(FILES ${VERBARIUM_STARTER_DICTIONARY} DESTINATION ${CMAKE_INSTALL_DATADIR}/verbarium)
