#pragma once

#include <QString>

// Where the player's hall of fame is kept.
//
// Beside the executable whenever the game's own folder is writable (a build
// tree, an install into the player's own prefix): nothing changes there. A
// system-wide install (under /usr) is read-only to the player, so the scores
// then live in the player's own data folder, started from the table shipped
// beside the executable the first time; from then on only that copy is read
// and written.

// The player's folder for Nagix's files, with a trailing "/":
// $XDG_DATA_HOME/nagix/, or ~/.local/share/nagix/ when that variable is
// unset, empty or not an absolute path (the XDG rule).
QString PlayerDataDir(const QString &xdgDataHome, const QString &home);

// The scores file of a game whose files are in gameDir (trailing "/"). When
// gameDir is not writable this is playerDir's "scores.txt", copied from
// gameDir's own table if it does not exist yet. Raises PlatformError naming
// the folder or file when that copy cannot be made.
QString ScoresFileFor(const QString &gameDir, bool gameDirWritable, const QString &playerDir);

// Whether this process may create files in dir.
bool FolderIsWritable(const QString &dir);

// The scores file of the running game: AppDir(), whether it is writable, and
// the player's environment.
QString ScoresFile();
