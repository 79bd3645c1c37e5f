// Loading a help content file: n lines with five keywords each, from a file on disk. The
// baseline in the same run reads the same file and cuts it into lines, the least any loader does;
// the ratio shows what building the trees and the sorted index adds on top.
#include "BenchSupport.h"
#include "THelpFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <random>

namespace {

// Chapters of up to 20 sections of up to 20 subsections; keywords drawn from a vocabulary that
// grows with the file (so the index grows with it), in random order.
QByteArray ContentFile(int lines)
{
    std::mt19937 random(7);
    const int vocabulary = std::max(100, lines / 2);
    QByteArray file = "content\r\n";
    file.reserve(qsizetype(lines) * 80);
    int chapter = 0, section = 0, sub = 0;
    for (int i = 0; i < lines; ++i) {
        QByteArray number;
        if (i % 400 == 0) {
            number = QByteArray::number(++chapter);
            section = 0;
        } else if (i % 20 == 1 || section == 0) {
            number = QByteArray::number(chapter) + '.' + QByteArray::number(++section);
            sub = 0;
        } else {
            number = QByteArray::number(chapter) + '.' + QByteArray::number(section) + '.' + QByteArray::number(++sub);
        }
        file += number + ";Help text " + QByteArray::number(i) + ";page" + QByteArray::number(i) + ".rtf;[";
        for (int k = 0; k < 5; ++k) {
            if (k)
                file += ',';
            file += "word" + QByteArray::number(int(random() % unsigned(vocabulary)));
        }
        file += "]\r\n";
    }
    file += "content_end\r\nquestions\r\n1;Question;q.rtf\r\nquestions_end\r\n";
    return file;
}

void BM_LoadHelpFile(benchmark::State &state)
{
    const int lines = int(state.range(0));
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("englisch.txt"));
    {
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        f.write(ContentFile(lines));
    }
    const auto ignore = [](const QString &) {};
    TRatioTimer timer;
    timer.Iterate(
        state,
        [&] {
            QFile f(name);
            f.open(QIODevice::ReadOnly);
            const QByteArray data = f.readAll();
            const QList<QByteArray> split = data.split('\n');
            benchmark::DoNotOptimize(split.size());
            benchmark::ClobberMemory();
        },
        [&] {
            const THelpFile file = LoadHelpFile(name, QStringLiteral("help"), ignore);
            benchmark::DoNotOptimize(file.Index);
            benchmark::ClobberMemory();
            if (CountIndexEntries(file.Index) == 0)
                state.SkipWithError("the file did not load");
        });
    state.counters["lines"] = lines;
}

} // namespace

BENCHMARK(BM_LoadHelpFile)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
