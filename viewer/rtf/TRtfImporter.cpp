#include "TRtfImporter.h"

#include "TRtfCodePage.h"
#include "TRtfReader.h"

#include <QByteArray>
#include <QTextCursor>
#include <QTextDocument>

#include <new>

namespace {

// The page goes in as one edit without undo history, as Qt's own importers do: a document shown
// in a view is otherwise laid out again after every insertion, and a table as a whole after
// every change to one of its cells.
class TOneEdit {
public:
    explicit TOneEdit(QTextDocument &doc) : FDoc(doc), FCursor(&doc), FUndo(doc.isUndoRedoEnabled())
    {
        FDoc.setUndoRedoEnabled(false);
        FCursor.beginEditBlock();
    }
    ~TOneEdit()
    {
        FCursor.endEditBlock();
        FDoc.setUndoRedoEnabled(FUndo);
    }
    TOneEdit(const TOneEdit &) = delete;
    TOneEdit &operator=(const TOneEdit &) = delete;

private:
    QTextDocument &FDoc;
    QTextCursor FCursor;
    bool FUndo;
};

} // namespace

void TRtfImporter::Import(const QByteArray &data, QTextDocument &doc)
{
    doc.clear();
    const TOneEdit edit(doc);
    try {
        if (!data.startsWith("{\\rtf")) {
            // Files that are not RTF keep their lines whatever way they end.
            QString text = TRtfCodePage::Decode(TRtfCodePage::Western, data);
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            doc.setPlainText(text);
            return;
        }
        TRtfReader reader(data, doc);
        reader.Read();
    } catch (const std::bad_alloc &) {
        // Out of memory part-way: what was read so far stays on the page.
    }
}
