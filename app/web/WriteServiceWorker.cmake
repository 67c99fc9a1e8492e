# Writes the page's service worker from TEMPLATE to OUTPUT for the files of one build in FOLDER: FILES,
# comma-separated, each with its SHA-256, and a version made of them all, so any changed file makes a new
# worker. Run by the build after every link, and by the browser test to write a second build.
#
#   cmake -DFOLDER=DIR -DFILES=a,b,... -DTEMPLATE=service-worker.js -DOUTPUT=FILE -P WriteServiceWorker.cmake
foreach(argument FOLDER FILES TEMPLATE OUTPUT)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "WriteServiceWorker: -D${argument}= is missing")
  endif()
endforeach()
string(REPLACE "," ";" FILES "${FILES}")
set(entries "")
set(everything "")
foreach(name IN LISTS FILES)
  if(NOT EXISTS ${FOLDER}/${name})
    message(FATAL_ERROR "WriteServiceWorker: no ${name} in ${FOLDER}")
  endif()
  file(SHA256 ${FOLDER}/${name} hash)
  list(APPEND entries "'${name}': '${hash}',")
  string(APPEND everything "${name} ${hash}\n")
endforeach()
string(SHA256 VERSION "${everything}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
list(JOIN entries "\n  " FILE_HASHES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
