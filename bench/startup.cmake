add_executable(bench-minimal-tray ${CMAKE_CURRENT_LIST_DIR}/minimal-tray/main.cpp)
target_link_libraries(bench-minimal-tray PRIVATE Qt6::Widgets)
