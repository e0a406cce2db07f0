# cmake -DNM=<nm> -DMODULE=<shared module> -DOUTPUT=<list> -P TavrenModuleImports.cmake
# Writes the linker's dynamic list of the symbols MODULE leaves undefined without naming a
# library's version: what it takes from the program that loads it. The program exports those of
# them it defines; the rest belong to libraries and are not the program's to export.
execute_process(COMMAND ${NM} -D --undefined-only --format=posix ${MODULE}
                OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "(^|\n)[^ @\n]+ [UwV]" entries "${symbols}")
set(list "{\n")
foreach(entry ${entries})
  string(REGEX REPLACE "^\n?([^ ]+) .*" "\\1" name "${entry}")
  string(APPEND list "  \"${name}\";\n")
endforeach()
string(APPEND list "};\n")
file(WRITE ${OUTPUT}.new "${list}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
