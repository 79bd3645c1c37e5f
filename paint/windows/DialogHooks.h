#pragma once

#include "TfrmMsg.h"

#include <QString>
#include <functional>

// What the paint program's dialogs ask of the world outside them. Each window holds one of
// each it needs, set to the real thing at construction; tests replace them so that no modal
// box, keyboard or viewer interrupts a run.

// A question or error in the dwell message box; returns the answer.
using TAskProc = std::function<TMsgAnswer(const QString &msg, TMsgButtons buttons, TMsgKind kind,
                                          const QString &helpTopic)>;
// A note with a caption of its own and one OK button (the dwell message box).
using TNoteProc = std::function<void(const QString &caption, const QString &text)>;
// The on-screen keyboard: returns the typed text, empty after Cancel.
using TTypeProc = std::function<QString()>;
// Starts the help viewer at a topic.
using THelpProc = std::function<void(const QString &topic)>;
