// Without libFuzzer (a g++ build) each fuzz program runs its seeds, every input kept in the
// given folders (inputs that once found a fault), and a fixed number of reproducible mutations
// of the seeds, so the test suite keeps the targets working and catches the coarse faults.
// Arguments: the number of mutations (default 3000), then folders of kept inputs.
#include "FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const long rounds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 3000;
    std::size_t kept = 0;
    for (int i = 2; i < argc; ++i) {
        const QDir folder(QString::fromLocal8Bit(argv[i]));
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 1;
            }
            const QByteArray input = file.readAll();
            std::printf("kept input %s\n", qPrintable(name));
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size()));
            ++kept;
        }
    }
    const std::vector<QByteArray> seeds = FuzzSeeds();
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (const QByteArray &seed : seeds)
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(seed.constData()), std::size_t(seed.size()));
    for (long round = 0; round < rounds; ++round) {
        QByteArray input = seeds[next() % seeds.size()];
        const int edits = 1 + int(next() % 8);
        for (int e = 0; e < edits && !input.isEmpty(); ++e) {
            const qsizetype at = qsizetype(next() % std::uint64_t(input.size()));
            switch (next() % 4) {
            case 0: input[at] = char(next()); break;                       // change a byte
            case 1: input.truncate(at); break;                             // cut the rest off
            case 2: input.insert(at, QByteArray(int(next() % 16), char(next()))); break;
            default: input[at] = char(input[at] ^ (1 << (next() % 8))); break; // flip a bit
            }
        }
        if (input.isEmpty())
            continue;
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size()));
    }
    std::printf("%zu kept inputs, %zu seeds and %ld mutations passed\n", kept, seeds.size(), rounds);
    return 0;
}
