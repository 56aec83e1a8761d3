# Empties a test's own home and makes the folders Qt and ping expect to find in it.
file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}/tmp" "${HOME_DIR}/.config" "${HOME_DIR}/.runtime")
file(CHMOD "${HOME_DIR}/.runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
