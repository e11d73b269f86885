#pragma once

#include <QString>

namespace vornak {

// A save replaces a file through a new copy beside it (QSaveFile). On Linux
// that copy has no name until the very end, but between giving it its
// temporary name and renaming it over the target there are two system calls,
// and where the file system lacks unnamed files the copy has that name for
// the whole write: a crash or a kill there leaves "<target>.<six random
// letters>" behind, for example "notes.vnk.ErPAKI".

// Whether `fileName` (a bare name) is such a copy of one of the program's
// own files: a document ("*.vnk", any letter case), the verifier or the
// settings file, then a dot and six ASCII letters of which at least one is a
// capital. The random part is mixed case; a suffix a person would type
// (".backup", ".before") is lower case and is never taken for a copy.
bool IsStaleSaveCopy(const QString &fileName);

// Deletes the stale copies among the plain files of `directory` (the data
// directory, or the working directory for the settings file). Silent: a copy
// that cannot be deleted stays, and the program works on without it. Gives
// how many were deleted.
int RemoveStaleSaveCopies(const QString &directory);

} // namespace vornak
