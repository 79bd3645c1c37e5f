#include "TRtfImporter.h"

#include "TRtfCodePage.h"
#include "TRtfReader.h"

#include <QByteArray>
#include <QTextDocument>

#include <new>

void TRtfImporter::Import(const QByteArray &data, QTextDocument &doc)
{
    doc.clear();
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
