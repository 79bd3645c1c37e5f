#pragma once

// Which captions of a shown window are cut: a label, button or group title whose text needs
// more room than its control has, as the style lays that text out in the control's real font
// (a button's text keeps the style's margins, so a caption that touches the edge counts as cut).
#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

class CaptionFit {
public:
    static QString Describe(const QWidget *w, const QRect &rect)
    {
        return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
            .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
            .arg(Text(w))
            .arg(rect.x())
            .arg(rect.y())
            .arg(rect.width())
            .arg(rect.height());
    }

    // One line for each visible caption of `window` that does not fit, saying how much room it
    // needs.
    static QStringList CutCaptions(const QWidget &window)
    {
        QStringList cut;
        for (const QWidget *w : window.findChildren<QWidget *>()) {
            if (!w->isVisible() || Text(w).isEmpty())
                continue;
            const QSize need = Needed(w);
            const QString where = Describe(w, QRect(w->mapTo(&window, QPoint(0, 0)), w->size()));
            if (need.width() > w->width() || need.height() > w->height())
                cut << QStringLiteral("%1 needs %2x%3").arg(where).arg(need.width()).arg(need.height());
            else if (qobject_cast<const QAbstractButton *>(w) && InkAtTheSides(w))
                cut << QStringLiteral("%1 has its caption against its edge").arg(where);
        }
        return cut;
    }

private:
    static QString Text(const QWidget *w)
    {
        if (const auto *l = qobject_cast<const QLabel *>(w))
            return l->text();
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            return b->text();
        if (const auto *g = qobject_cast<const QGroupBox *>(w))
            return g->title();
        return {};
    }

    // Whether dark pixels of the caption lie in the few columns just inside the button's frame
    // on either side, where a caption drawn against the edge or cut by it shows.
    static bool InkAtTheSides(const QWidget *w)
    {
        const QImage shot = const_cast<QWidget *>(w)->grab().toImage();
        const int inset = 2;
        const int band = 4;
        for (int y = inset + 1; y < shot.height() - inset - 1; ++y) {
            for (int i = 0; i < band; ++i) {
                for (const int x : {inset + i, shot.width() - 1 - inset - i})
                    if (x >= 0 && x < shot.width() && qGray(shot.pixel(x, y)) < 96)
                        return true;
            }
        }
        return false;
    }

    static QSize Needed(const QWidget *w)
    {
        if (const auto *l = qobject_cast<const QLabel *>(w)) {
            if (l->wordWrap()) {
                // The lines the text breaks into; a word longer than the label widens them.
                const QRect text = l->fontMetrics().boundingRect(QRect(0, 0, std::max(1, l->contentsRect().width()), 100000),
                                                                  Qt::TextWordWrap, l->text());
                return text.size() + (l->size() - l->contentsRect().size());
            }
            return l->sizeHint();
        }
        if (const auto *g = qobject_cast<const QGroupBox *>(w)) {
            // The title with the frame's indent on either side.
            const QFontMetrics fm(g->font());
            return QSize(fm.horizontalAdvance(g->title()) + 2 * fm.horizontalAdvance(QLatin1Char(' ')), fm.height());
        }
        if (const auto *b = qobject_cast<const QToolButton *>(w)) {
            // The style's size for the text (and icon) with its margins, less the blank that a
            // tool button adds on either side of its text.
            return b->sizeHint() - QSize(2 * QFontMetrics(b->font()).horizontalAdvance(QLatin1Char(' ')), 0);
        }
        return w->sizeHint();
    }
};
