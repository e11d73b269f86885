# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run at every build (cmake -P, with SOURCE_DIR and OUTPUT): writes OUTPUT, a
# header naming the source revision the program is built from, and touches
# it only when that changed, so a build of the same commit rebuilds nothing.
# A source archive made by git archive carries its commit in
# cmake/source-revision.txt; a git checkout asks git, and marks changes not
# yet committed with a "+". Neither: the revision is unknown ("").
file(STRINGS "${SOURCE_DIR}/cmake/source-revision.txt" archived LIMIT_COUNT 1)
set(revision "")
if(archived MATCHES "^([0-9a-f]+)$")
  string(SUBSTRING "${archived}" 0 12 revision)
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND commit)
      set(revision "${commit}")
      execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" status --porcelain
                              --untracked-files=no
                      OUTPUT_VARIABLE changes ERROR_QUIET)
      if(changes)
        string(APPEND revision "+")
      endif()
    endif()
  endif()
endif()

string(CONCAT header
  "// Made at build time by cmake/revision.cmake.\n#pragma once\n\n"
  "namespace vornak {\n"
  "inline constexpr char kSourceRevision[] = \"${revision}\";\n"
  "} // namespace vornak\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL header)
  file(WRITE "${OUTPUT}" "${header}")
endif()
