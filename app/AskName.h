#pragma once

#include "platform/Colors.h"

#include <QRect>
#include <QString>

#include <functional>

// Asks a name in a small modal window built at run time. Text is shown in
// the edit box (all of it selected) and replaced by the edited text only
// when the window closes with OK (the button or Enter); the result says
// whether it did. The close control and Alt+F4 close without OK; Escape
// does not close it.
bool AskName(const QString &Caption, const QString &Prompt, QString &Text, Color BackColor, Color FontColor);

// Answers the name dialog that is up, as OK does (`confirm`) or as its
// close control does; false when none is up.
bool AnswerNameDialog(bool confirm);

// Lays the name dialog that is up out again at `scale` times its own size
// (its own at 1 or less), in the middle of `over`: F11 while it waits.
void ScaleNameDialog(double scale, const QRect &over);

// Tests answer the dialog without a window.
using AskNameHook = std::function<bool(const QString &, const QString &, QString &, Color, Color)>;
void SetAskNameForTests(AskNameHook hook);

inline constexpr int NameDialogWidth = 350;
