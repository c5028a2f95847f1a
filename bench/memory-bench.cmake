# memory-bench: recording an answer, choosing by memory, filling a set by
# memory and the statistics, on 1 000 000 words and 1 000 000 answers. A
# program to run by hand, never a test.
add_executable(memory-bench ${CMAKE_CURRENT_LIST_DIR}/MemoryBench.cpp)
target_link_libraries(memory-bench PRIVATE verbarium_testing)
