# Mirrors SRC into DST (files removed from SRC disappear from DST too).
if(EXISTS "${SRC}")
  file(REMOVE_RECURSE "${DST}")
  file(COPY "${SRC}/" DESTINATION "${DST}")
endif()
