# SQLite built from the amalgamation that scripts/bootstrap fetches and checks:
# Debian's library is older than the 3.44 the working store's view needs, and
# the flags are ours, not those of whoever packaged the sources.
set(QM_SQLITE_VERSION "3.53.2")
set(QM_SQLITE_SHA256 "60d2f39a3726cd6b9021da6f4e868608d66fbb6528a9f513dc8ffcc640493422")
if(DEFINED ENV{QM_SQLITE_DIR})
  set(qm_sqlite_default_dir "$ENV{QM_SQLITE_DIR}")
else()
  set(qm_sqlite_default_dir "${PROJECT_SOURCE_DIR}/.cache/sqlite-${QM_SQLITE_VERSION}")
endif()
set(QM_SQLITE_DIR "${qm_sqlite_default_dir}" CACHE PATH "Folder holding the checked sqlite3.c and sqlite3.h")

if(NOT EXISTS "${QM_SQLITE_DIR}/sqlite3.c" OR NOT EXISTS "${QM_SQLITE_DIR}/sqlite3.h")
  message(FATAL_ERROR "SQLite ${QM_SQLITE_VERSION} sources are missing from ${QM_SQLITE_DIR}: run scripts/bootstrap")
endif()
file(SHA256 "${QM_SQLITE_DIR}/sqlite3.c" qm_sqlite_sha256)
if(NOT qm_sqlite_sha256 STREQUAL QM_SQLITE_SHA256)
  message(FATAL_ERROR "${QM_SQLITE_DIR}/sqlite3.c is not the checked SQLite ${QM_SQLITE_VERSION}: run scripts/bootstrap")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QM_SQLITE_DIR}/sqlite3.c")

find_package(Threads REQUIRED)
add_library(qm_sqlite3 STATIC "${QM_SQLITE_DIR}/sqlite3.c")
set_source_files_properties("${QM_SQLITE_DIR}/sqlite3.c" PROPERTIES LANGUAGE C)
target_include_directories(qm_sqlite3 SYSTEM PUBLIC "${QM_SQLITE_DIR}")
# Public, so that every user of the header sees the same omissions.
target_compile_definitions(qm_sqlite3 PUBLIC
  SQLITE_THREADSAFE=1
  SQLITE_DQS=0
  SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0
  SQLITE_OMIT_DEPRECATED
  SQLITE_OMIT_SHARED_CACHE
  SQLITE_OMIT_JSON)
# The amalgamation's own warnings are not ours to fix.
target_compile_options(qm_sqlite3 PRIVATE -w)
target_link_libraries(qm_sqlite3 PUBLIC Threads::Threads)
