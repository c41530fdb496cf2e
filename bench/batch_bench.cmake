# SPDX-License-Identifier: GPL-3.0-or-later
# Whole batches through the program, offscreen, against the ffmpeg CLI doing the same jobs.
add_executable(batch_bench ${CMAKE_CURRENT_LIST_DIR}/batch_bench.cpp)
target_link_libraries(batch_bench PRIVATE windows bench_transcodes)
target_compile_definitions(batch_bench PRIVATE RC_APPDIR="${RC_APPDIR}/")
set_target_properties(batch_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
add_dependencies(batch_bench zorir3e.exe)
