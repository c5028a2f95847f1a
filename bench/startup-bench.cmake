# startup-bench: the built program's time from its start until it is ready
# to quiz on a 1 000 000-word dictionary: first and later start, and a first
# start with every word marked. A program to
# run by hand, never a test.
add_executable(startup-bench ${CMAKE_CURRENT_LIST_DIR}/StartupBench.cpp)
target_link_libraries(startup-bench PRIVATE verbarium_store SQLite::SQLite3)
target_compile_definitions(startup-bench PRIVATE VERBARIUM_BINARY="$<TARGET_FILE:verbarium>")
add_dependencies(startup-bench verbarium)
