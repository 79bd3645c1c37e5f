#pragma once

#include <QString>

class QWidget;

// A note that only needs acknowledging, shown in the dwell message box with the caption as
// its title and one OK button: a box that needs a click would trap a user who cannot click.
void ShowDwellNote(QWidget *owner, const QString &caption, const QString &text);
