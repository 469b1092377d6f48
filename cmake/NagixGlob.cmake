# Lists in VARIABLE the files of FOLDER whose names match PATTERN (a glob),
# looked at again at each build. FOLDER is taken as it is written: brackets,
# stars and question marks in a folder's name ("nagix [copie]") are not
# read as a pattern.
function(nagix_glob variable folder pattern)
  string(REGEX REPLACE "([][*?])" "[\\1]" literal "${folder}")
  file(GLOB found CONFIGURE_DEPENDS "${literal}/${pattern}")
  set(${variable} ${found} PARENT_SCOPE)
endfunction()
