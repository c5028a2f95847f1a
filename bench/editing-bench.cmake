# verbarium-editing-bench: the editing view's operations on a 100 000-word
# vocabulary through the real window (offscreen). Run by hand, never a test.
add_executable(verbarium-editing-bench ${CMAKE_CURRENT_LIST_DIR}/EditingBench.cpp)
target_link_libraries(verbarium-editing-bench PRIVATE verbarium_app)
