# Imports the bundled Basic source into the database with the program's own importer.
# Until quillory-cli has its import command the step only warns, so the rest of the
# project still builds; a failing import always fails the build.
execute_process(COMMAND "${CLI}" OUTPUT_VARIABLE usage ERROR_VARIABLE usage RESULT_VARIABLE ignored)
if(NOT usage MATCHES "\n  import ")
  message(WARNING "quillory-cli has no import command yet: ${DB} was not built")
  return()
endif()
file(REMOVE "${DB}")
execute_process(COMMAND "${CLI}" import "${DB}" "${SRC}" --name "Win32 API" --codepage windows-1250
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quillory-cli import of ${SRC} failed with status ${result}")
endif()
