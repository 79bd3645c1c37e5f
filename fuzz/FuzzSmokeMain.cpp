// Without libFuzzer (a g++ build) each fuzz program runs its seeds and a fixed number of
// reproducible mutations of them, so the test suite keeps the targets working and catches
// the coarse faults. Arguments: the number of mutations (default 3000).
#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const long rounds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 3000;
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
    std::printf("%zu seeds and %ld mutations passed\n", seeds.size(), rounds);
    return 0;
}
