# Fails when a source below app/ includes a header of app/, or when a
# CMakeLists.txt of core/ or tests/core/ names a library of app/.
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

foreach(folder core commands cam import geometry)
  collect("${folder}/*.h" "^[ \t]*#[ \t]*include[ \t]*[\"<]app/")
  collect("${folder}/*.cpp" "^[ \t]*#[ \t]*include[ \t]*[\"<]app/")
endforeach()
foreach(folder core tests/core)
  collect("${folder}/CMakeLists.txt" "jv_app_")
endforeach()
if(found)
  message(FATAL_ERROR "Lower folders reach into app/:\n${found}")
endif()
