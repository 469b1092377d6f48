# The Exec= value of a desktop entry that starts the program at `path`,
# whatever characters the path holds. The program is one quoted argument;
# inside the quotes ", `, $ and \ are escaped with a backslash; then the
# value as a whole doubles every backslash (the desktop entry's string
# escape) and every % (which would start a field code).
function(nagix_desktop_exec_value out path)
  if(path MATCHES "[\n\r\t]")
    message(FATAL_ERROR "A desktop entry cannot start a program whose path holds a line break or tab: ${path}")
  endif()
  string(REPLACE "\\" "\\\\" arg "${path}")
  string(REPLACE "\"" "\\\"" arg "${arg}")
  string(REPLACE "`" "\\`" arg "${arg}")
  string(REPLACE "$" "\\$" arg "${arg}")
  string(REPLACE "\\" "\\\\" value "\"${arg}\"")
  string(REPLACE "%" "%%" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
