# Fails when a source includes a header of a layer above its own, or when a
# CMakeLists.txt of a lower layer names a library of a layer above it.
# The layers, bottom up: geometry/ and platform/; core/; commands/, cam/
# and import/; app/.
set(found "")

# Appends every line of the files matching pattern that matches regex.
function(collect pattern regex)
  file(GLOB_RECURSE files ${ROOT}/${pattern})
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "${regex}")
    file(RELATIVE_PATH rel ${ROOT} ${f})
    foreach(line IN LISTS lines)
      string(APPEND found "  ${rel}: ${line}\n")
    endforeach()
  endforeach()
  set(found "${found}" PARENT_SCOPE)
endfunction()

# folder, then the folders above it (include paths and library name parts).
set(rules
  "core|app|cam|commands|import"
  "commands|app"
  "cam|app"
  "import|app"
  "geometry|app|cam|commands|import|core"
  "platform|app|cam|commands|import|core")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(POP_FRONT parts folder)
  list(JOIN parts "|" above)
  collect("${folder}/*.h" "^[ \t]*#[ \t]*include[ \t]*[\"<](${above})/")
  collect("${folder}/*.cpp" "^[ \t]*#[ \t]*include[ \t]*[\"<](${above})/")
  collect("${folder}/CMakeLists.txt" "jv_(${above})(_|[ \t)]|$)")
  # The tests of commands, cam and import run through the program, so only
  # the lowest layers' tests are held to their layer.
  if(folder MATCHES "^(core|geometry|platform)$")
    collect("tests/${folder}/CMakeLists.txt" "jv_(${above})(_|[ \t)]|$)")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "Lower folders reach into layers above them:\n${found}")
endif()
