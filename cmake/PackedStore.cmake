# Builds the packed store: writes the sample copy, imports it into a
# scratch home and moves the imported store to assets/stc. Run by the
# custom command in tools/CMakeLists.txt with MAKE_COPY, IMPORT, COPY, WORK,
# STORE and STAMP set.
# A failure of either tool fails the build with the tool's own message.
foreach(v MAKE_COPY IMPORT COPY WORK STORE STAMP)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "PackedStore.cmake: ${v} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${COPY}" "${WORK}")
execute_process(COMMAND "${MAKE_COPY}" "${COPY}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_sample_copy failed (${rc}): ${err}")
endif()

execute_process(COMMAND "${IMPORT}" "${COPY}" --home "${WORK}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${STORE}")
if(rc EQUAL 0)
  get_filename_component(parent "${STORE}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(RENAME "${WORK}/gamedata" "${STORE}")
  file(REMOVE_RECURSE "${WORK}")
else()
  message(FATAL_ERROR "import_dat failed (${rc}) on the sample copy: ${err}")
endif()
file(TOUCH "${STAMP}")
