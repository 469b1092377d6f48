#pragma once

#include <QString>

// The directory of the running executable, with a trailing "/". Every data
// file of the game is opened as AppDir() + its bare file name.
QString AppDir();

// The full path of a data file beside the executable.
QString AppDirFile(const QString &name);

// Tests point AppDir() at a fixture folder; an empty path restores the
// executable's own directory. The program itself never calls this.
void SetAppDirForTests(const QString &dir);
