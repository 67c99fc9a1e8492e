# Writes FILE.gz and FILE.br beside every file the page loads from FOLDER, where the copy is older than
# the file; brotli is skipped where its tool is missing. Run with cmake -DFOLDER=... -P Compress.cmake.
find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli)
file(GLOB PAGE_FILES ${FOLDER}/*.html ${FOLDER}/*.js ${FOLDER}/*.wasm ${FOLDER}/*.data ${FOLDER}/*.json
     ${FOLDER}/*.webmanifest ${FOLDER}/*.svg ${FOLDER}/*.css)
foreach(page_file IN LISTS PAGE_FILES)
  if(NOT EXISTS ${page_file}.gz OR ${page_file} IS_NEWER_THAN ${page_file}.gz)
    # -n: no name or time stamp inside, so the same file always gives the same copy.
    execute_process(COMMAND ${GZIP} -9 -n -k -f ${page_file} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  if(BROTLI AND (NOT EXISTS ${page_file}.br OR ${page_file} IS_NEWER_THAN ${page_file}.br))
    execute_process(COMMAND ${BROTLI} -q 11 -k -f ${page_file} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
