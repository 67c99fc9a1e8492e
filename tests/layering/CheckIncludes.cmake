# Fails when a source includes what its layer may not use. Run as
#   cmake -DROOT=<repository root> -P CheckIncludes.cmake
# The include roots of the build already keep each library to its folders; this also covers what they
# cannot: relative paths, system headers of the platform, and the layers within the engine.

# Each rule: folders @ regular expression of the forbidden include (quotes or brackets kept) @ why.
set(rules
  "engine@\"(curve|game|app|tools)/@the engine knows nothing above it"
  "curve@\"(game|app|tools)/@the curve library knows nothing of the game"
  "game@\"(app|tools)/@the game does not see the app"
  "engine curve game tools@<(GL|GLES[0-9]*|GLFW|EGL|KHR|AL|emscripten)[/.]@only the app talks to the platform"
  "engine/physics@\"engine/render/@physics is free of render data"
  "engine curve game app tools@\"[^\"]*\\.\\./@a relative path would get round the include roots")

set(count 0)
foreach(rule ${rules})
  string(REPLACE "@" ";" parts "${rule}")
  list(GET parts 0 folders)
  list(GET parts 1 pattern)
  list(GET parts 2 why)
  string(REPLACE " " ";" folders "${folders}")
  foreach(folder ${folders})
    file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    foreach(file ${files})
      file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
      foreach(line ${includes})
        if(line MATCHES "${pattern}")
          file(RELATIVE_PATH name ${ROOT} ${file})
          message("${name}: ${line}: ${why}")
          math(EXPR count "${count} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

# The core's headers use only the core and the math; no header below the world includes it. (Sources
# may: a component reaches its subsystem, and an object its world, through the world.)
file(GLOB_RECURSE engine_headers ${ROOT}/engine/*.h)
foreach(file ${engine_headers})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"engine/")
  foreach(line ${includes})
    set(why "")
    if(file MATCHES "/engine/core/" AND NOT line MATCHES "\"engine/(core|math)/")
      set(why "the core is the base of the engine")
    elseif(NOT file MATCHES "/engine/world/" AND line MATCHES "\"engine/world/")
      set(why "the world is the top of the engine")
    endif()
    if(why)
      file(RELATIVE_PATH name ${ROOT} ${file})
      message("${name}: ${line}: ${why}")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
endforeach()

if(count GREATER 0)
  message(FATAL_ERROR "${count} forbidden includes")
endif()
