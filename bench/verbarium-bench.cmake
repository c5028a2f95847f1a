# verbarium-bench: the engine's timings on a 100 000-word vocabulary beside
# the SQLite C API alone. A program to run by hand, never a test.
add_executable(verbarium-bench ${CMAKE_CURRENT_LIST_DIR}/VerbariumBench.cpp)
target_link_libraries(verbarium-bench PRIVATE verbarium_store verbarium_wordlists)
