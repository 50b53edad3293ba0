# Writes the content manifest: every file under ROOT, relative, one a line, sorted, so the game
# lists folders without walking them (a phone's package cannot be walked). Run at every build;
# OUT is rewritten only when the list changed. Usage: cmake -DROOT=dir -DOUT=file -P this.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/*")
list(FILTER files EXCLUDE REGEX "(^|/)\\.")         # hidden files
list(FILTER files EXCLUDE REGEX "^manifest\\.txt$") # the manifest itself
list(SORT files)
list(JOIN files "\n" text)
set(text "${text}\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
