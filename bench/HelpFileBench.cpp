// Loading a help content file: n lines with five keywords each, from a file on disk. The
// baseline in the same run reads the same file and cuts it into lines, the least any loader does;
// the ratio shows what building the trees and the sorted index adds on top. Compare the median of
// 150,000 lines (some 12 MB, near the 16 MB the viewer reads of a content file) with that of
// 15,000: at most 12 times.
//
// The viewer loads its file once, just after it starts, into memory the process has never used.
// So every load here starts after the process has handed its free memory back to the system, as a
// new viewer's would. Without that, the allocator serves a small file from memory the last round
// freed, while blocks of more than 32 MiB always come fresh from the system: the sizes would then
// not be measured alike, and first touches of fresh memory cost about 3 ms a MiB on this kind of
// virtual machine.
#include "BenchSupport.h"
#include "THelpFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>
#include <random>

#include <malloc.h>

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
    using Clock = std::chrono::steady_clock;
    std::vector<double> baseline, load, loadCpu;
    // The machine is shared: the thread's own CPU time shows the work apart from waiting.
    const auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            QFile f(name);
            f.open(QIODevice::ReadOnly);
            const QByteArray data = f.readAll();
            const QList<QByteArray> split = data.split('\n');
            benchmark::DoNotOptimize(split.size());
            benchmark::ClobberMemory();
        }
        malloc_trim(0);
        const auto t1 = Clock::now();
        const double c1 = cpuNow();
        THelpFile file = LoadHelpFile(name, QStringLiteral("help"), ignore);
        benchmark::DoNotOptimize(file.Index);
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        loadCpu.push_back(cpuNow() - c1);
        // The viewer keeps what it loaded until it ends: freeing it is not part of the wait.
        if (CountIndexEntries(file.Index) == 0)
            state.SkipWithError("the file did not load");
        file = THelpFile();
        malloc_trim(0);
        baseline.push_back(std::chrono::duration<double>(t1 - t0).count());
        load.push_back(std::chrono::duration<double>(t2 - t1).count());
        state.SetIterationTime(load.back());
    }
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    state.counters["median_ms"] = median(load) * 1e3;
    state.counters["baseline_ms"] = median(baseline) * 1e3;
    state.counters["ratio"] = median(load) / median(baseline);
    state.counters["cpu_ms"] = median(loadCpu) * 1e3;
    state.counters["lines"] = lines;
}

} // namespace

BENCHMARK(BM_LoadHelpFile)->Arg(1500)->Arg(15000)->Arg(150000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
