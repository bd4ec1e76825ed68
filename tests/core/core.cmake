# The machine core, the settings file and the command-line tool, per model.
set(core_dir ${CMAKE_CURRENT_LIST_DIR})
foreach(model ${ZIFFRA_MODELS})
  ziffra_test(core_machine_${model} core_${model} core
    ${core_dir}/stepping_test.cpp ${core_dir}/path_test.cpp ${core_dir}/wheels_test.cpp
    ${core_dir}/period_test.cpp ${core_dir}/settings_test.cpp ${core_dir}/reference_test.cpp)
  ziffra_test(core_cli_${model} core_${model} core ${core_dir}/cli_test.cpp
    ${core_dir}/cli_settings_test.cpp ${core_dir}/cli_keysheet_test.cpp ${core_dir}/cli_output_test.cpp
    ${core_dir}/fast_machine_test.cpp)
  add_dependencies(core_cli_${model} ziffra)
endforeach()
ziffra_test(core_profile core_${ZIFFRA_ANY_MODEL} core ${core_dir}/profile_test.cpp)
foreach(model ${ZIFFRA_MODELS})
  ziffra_test(core_crib_${model} core_${model} core ${core_dir}/crib_test.cpp)
endforeach()
foreach(model ${ZIFFRA_MODELS})
  ziffra_test(core_crib_cli_${model} core_${model} core ${core_dir}/crib_cli_test.cpp)
  add_dependencies(core_crib_cli_${model} ziffra)
endforeach()
foreach(model serv rail)
  ziffra_test(core_ciphertext_${model} core_${model} core ${core_dir}/ciphertext_test.cpp)
endforeach()
