#pragma once

#include <QString>

// Where the player's hall of fame is kept.
//
// A game run from a folder of the player's own (./play.sh, an install into
// the player's own prefix) keeps its table beside the executable. A game
// installed for the whole system (its folder under /usr or /opt, or one that
// belongs to someone else or that everyone may write into) keeps each
// player's table in the player's own data folder, root's included, started
// from the table shipped beside the executable.

// The player's folder for Nagix's files, with a trailing "/":
// $XDG_DATA_HOME/nagix/, or ~/.local/share/nagix/ when that variable is
// unset, empty or not an absolute path (the XDG rule).
QString PlayerDataDir(const QString &xdgDataHome, const QString &home);

// Whether the game's folder (trailing "/") belongs to the player: owned by
// this user, not writable by everyone, and not in a system-wide place.
bool GameFolderIsPlayers(const QString &gameDir);

// Whether a folder lies where systems install programs for every user.
bool IsSystemWidePlace(const QString &folder);

// The folder that keeps the table of a game in gameDir: gameDir itself when
// it is the player's, else playerDir.
QString ScoresFolderFor(const QString &gameDir, bool gameDirIsPlayers, const QString &playerDir);

// The same for the running game and the player's environment.
QString ScoresFolder();
