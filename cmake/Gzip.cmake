# cmake -DINPUT=... -DOUTPUT=... -P Gzip.cmake
# Compresses without the file's name and time, so the output depends only on
# the text.
execute_process(COMMAND gzip -9nc "${INPUT}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE failed)
if(failed)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "gzip could not compress ${INPUT}")
endif()
