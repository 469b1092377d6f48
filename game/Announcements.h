#pragma once

#include "halloffame/HallOfFame.h"

#include <QString>

#include <cstdint>

// What a screen reader is told as a game goes, in French: what the game
// only draws or plays. Plain functions of what they tell.

// "Au tour du joueur 2".
QString TurnText(int player);
// A life lost and the lives left: "Joueur 1 : une vie perdue, il en reste 2."
QString LifeLostText(int player, int32_t livesLeft);
// "Une vie de plus pour le joueur 1 !"
QString ExtraLifeText(int player);
// Said once an attempt, as ten seconds are left.
QString TimeRunningOutText();
// "Niveau terminé : bonus de 3500 points."
QString LevelDoneText(int32_t bonus);
// The game over, said with the first record it brings, or alone when none
// follows.
QString GameOverText(int recordOf);
QString NoRecordText();
QString RecordText(int player);
// The table after a record: its first three lines, and down to the newest
// entry of `points` when it ranks lower (a new record sorts in below the
// equal scores already there).
QString NewTableText(const HallOfFame &table, int32_t points);
