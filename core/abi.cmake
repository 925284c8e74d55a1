# The C interface as the shell links it: libqm_zudadava.so, exporting the 84
# functions of core/include/qm_zudadava.h and nothing else. The header marks
# its declarations visible; everything else compiled here is hidden, and the
# version script keeps the static core libraries' symbols local as well.
target_include_directories(qm_abi PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
target_compile_options(qm_abi PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)

set(QM_ABI_VERSION_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/qm_zudadava.map)
add_library(qm_zudadava SHARED $<TARGET_OBJECTS:qm_abi>)
target_link_libraries(qm_zudadava PRIVATE qm_abi)
target_include_directories(qm_zudadava PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
target_link_options(qm_zudadava PRIVATE -Wl,--version-script=${QM_ABI_VERSION_SCRIPT} -Wl,--exclude-libs,ALL
                    -Wl,--no-undefined)
set_target_properties(qm_zudadava PROPERTIES LINK_DEPENDS ${QM_ABI_VERSION_SCRIPT})
