#pragma once

#include "IEyeControl.h"
#include "TFolderListing.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <functional>

class TECButton;

// A large-icon list of volumes, folders and pictures whose entries are selected by dwelling:
// each entry is a dwell button, so the pointer resting on it shows the dwell cursors, flashes
// the press and selects it after the detector's full dwell time. The list scrolls only when
// told to (the windows' Up and Down buttons).
class TECFileList : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int CellWidth = 120;
    static constexpr int CellHeight = 75;
    static constexpr int IconSize = 32;

    explicit TECFileList(QWidget *parent = nullptr);

    // Where the entry at `index` lies in a list whose entries area is `width` pixels wide.
    static QRect CellRect(int index, int width);

    void Clear();
    void Add(const TListEntry &entry);
    void SetEntries(const QList<TListEntry> &entries);
    int Count() const { return FEntries.size(); }
    const TListEntry &Entry(int index) const { return FEntries[index]; }
    QStringList Captions() const;
    // The entry's dwell button (tests, end-to-end places).
    TECButton *Item(int index) const;
    // Index of the caption's entry, -1 when there is none.
    int IndexOf(const QString &caption) const;

    // The selected entry, -1 for none.
    int Selected() const { return FSelected; }
    // Selects the entry and reports it through OnSelectItem, as a dwell on it does.
    void Select(int index);

    // The entries take more rows than the list shows at its present size.
    bool Overflows() const;

    // Scrolls the entries by `dy` pixels (positive: further down the list).
    void ScrollBy(int dy);
    int ScrollPosition() const;

    // After every change of the entries.
    std::function<void()> OnChange;
    // When an entry becomes selected, with its index.
    std::function<void(int index)> OnSelectItem;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddItem(const TListEntry &entry);
    void LayOutItems();
    void Changed();

    QWidget *FContainer;
    QList<TListEntry> FEntries;
    QList<QPointer<TECButton>> FItems;
    int FSelected = -1;
};
