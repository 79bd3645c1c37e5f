#include "TECFileList.h"

#include "TControlUnit.h"
#include "TECButton.h"

#include <QEvent>
#include <QIcon>
#include <QResizeEvent>
#include <QScrollBar>

namespace {

// One icon per kind for every entry of every listing. An icon made afresh for each entry is
// drawn under a cache key of its own, and Qt's pixmap cache keeps a little of every key for
// good: each listing shown left some 200 bytes per entry behind, without end.
QIcon IconOf(TListEntry::TKind kind)
{
    // Made at the first listing and never destroyed, so that none outlives the application.
    static const QIcon *const icons = new QIcon[3]{QIcon(QStringLiteral(":/glyphs/drive.png")),
                                                   QIcon(QStringLiteral(":/glyphs/folder.png")),
                                                   QIcon(QStringLiteral(":/glyphs/picture.png"))};
    switch (kind) {
    case TListEntry::Drive:
        return icons[0];
    case TListEntry::Folder:
        return icons[1];
    case TListEntry::Picture:
        return icons[2];
    }
    return {};
}

} // namespace

TECFileList::TECFileList(QWidget *parent) : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setFrameShape(QFrame::StyledPanel);
    FContainer = new QWidget;
    FContainer->setAutoFillBackground(true);
    QPalette pal = FContainer->palette();
    pal.setColor(QPalette::Window, Qt::white);
    FContainer->setPalette(pal);
    setWidget(FContainer);
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
}

void TECFileList::Clear()
{
    // An entry may be the very button whose dwell is running this: it goes when the loop is
    // back, and until then it is hidden and out of the list.
    for (const QPointer<TECButton> &item : FItems) {
        if (item) {
            // The detector must not keep counting on an entry that is gone.
            if (ControlUnit)
                ControlUnit->Drop(item.data());
            item->hide();
            item->OnStare = nullptr;
            item->deleteLater();
        }
    }
    FItems.clear();
    FEntries.clear();
    FSelected = -1;
    // The entries that come next lie under a look that was aimed at the old ones.
    if (ControlUnit)
        ControlUnit->AwaitFreshLook(this);
    verticalScrollBar()->setValue(0);
    LayOutItems();
    Changed();
}

void TECFileList::Add(const TListEntry &entry)
{
    AddItem(entry);
    LayOutItems();
    Changed();
}

void TECFileList::AddItem(const TListEntry &entry)
{
    auto *item = new TECButton(FContainer);
    item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    item->setIcon(IconOf(entry.Kind));
    item->setIconSize(QSize(IconSize, IconSize));
    item->setText(entry.Caption);
    item->setToolTip(entry.Caption);
    item->setCheckable(true);
    item->setAutoRaise(true);
    item->CursorStyle = ecsHand;
    item->WatchButton = false;
    item->setFont(font());
    item->installEventFilter(this);
    QPointer<TECButton> guard(item);
    item->OnStare = [this, guard](QObject *) {
        const int index = FItems.indexOf(guard);
        if (index >= 0 && index != FSelected)
            Select(index);
    };
    FEntries.append(entry);
    FItems.append(item);
    item->show();
}

void TECFileList::SetEntries(const QList<TListEntry> &entries)
{
    Clear();
    for (const TListEntry &entry : entries)
        AddItem(entry);
    LayOutItems();
    Changed();
}

QStringList TECFileList::Captions() const
{
    QStringList captions;
    for (const TListEntry &e : FEntries)
        captions << e.Caption;
    return captions;
}

int TECFileList::IndexOf(const QString &caption) const
{
    for (int i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].Caption == caption)
            return i;
    return -1;
}

void TECFileList::Select(int index)
{
    if (index < 0 || index >= FEntries.size())
        return;
    FSelected = index;
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i])
            FItems[i]->setChecked(i == index);
    if (OnSelectItem)
        OnSelectItem(index);
}

void TECFileList::ScrollBy(int dy)
{
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + dy);
}

bool TECFileList::Overflows() const
{
    // From the list's own size: a hidden list gets its viewport's new size only when shown,
    // and the window asks while it lays itself out for the screen.
    const QRect inside = contentsRect();
    const int columns = std::max(1, inside.width() / CellWidth);
    const int rows = (int(FEntries.size()) + columns - 1) / columns;
    return rows * CellHeight > inside.height();
}

int TECFileList::ScrollPosition() const
{
    return verticalScrollBar()->value();
}

void TECFileList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    LayOutItems();
}

bool TECFileList::eventFilter(QObject *watched, QEvent *event)
{
    // An entry that appears under a resting pointer (the list refilled after a dwell) would
    // otherwise start a dwell of its own and select itself: the user would fall from folder to
    // folder without looking anywhere else. An entry starts counting when the pointer moves.
    if (event->type() == QEvent::Enter)
        return true;
    return QScrollArea::eventFilter(watched, event);
}

QRect TECFileList::CellRect(int index, int width)
{
    const int columns = std::max(1, width / CellWidth);
    return QRect((index % columns) * CellWidth, (index / columns) * CellHeight, CellWidth, CellHeight);
}

void TECFileList::LayOutItems()
{
    const int width = viewport()->width();
    const int columns = std::max(1, width / CellWidth);
    const int rows = (int(FItems.size()) + columns - 1) / columns;
    FContainer->resize(std::max(width, CellWidth), std::max(rows * CellHeight, viewport()->height()));
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i])
            FItems[i]->setGeometry(CellRect(i, width));
}

void TECFileList::Changed()
{
    if (OnChange)
        OnChange();
}

TECButton *TECFileList::Item(int index) const
{
    return FItems[index].data();
}
