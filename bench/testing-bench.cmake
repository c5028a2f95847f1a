# testing-bench: the quiz on a 100 000-word vocabulary in count mode, from
# the tick to the chosen word, and the rebuild of a 95-word test set. A
# program to run by hand, never a test.
add_executable(testing-bench ${CMAKE_CURRENT_LIST_DIR}/TestingBench.cpp)
target_link_libraries(testing-bench PRIVATE verbarium_testing)
