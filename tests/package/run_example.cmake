# cmake "-DEXAMPLE=[emulator;]kel_example.exe" -P run_example.cmake
# Runs the example and fails unless it ends with 0 and prints exactly this:
# the own box closed itself (Cancel) with the check box as it was, the user's
# locale from the registry, and the amount in words.
set(expected [=[
Ответ окна сообщения: 2, флажок отмечен
Язык пользователя: ru-RU
Сумма прописью: одна тысяча двести тридцать четыре руб. 50 коп.
]=])
execute_process(COMMAND ${EXAMPLE} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(REPLACE "\r\n" "\n" output "${output}")
message("${output}${errors}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "kel_example ended with ${result}")
endif()
string(REGEX REPLACE "^\n" "" expected "${expected}")
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "kel_example printed other than:\n${expected}")
endif()
