// libFuzzer programs write their built-in seeds into the folder named by DWELL_FUZZ_SEEDS when
// it is set, so that a long run starts from them beside the fixtures and the shipped help.
#include "FuzzTarget.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const QByteArray folder = qgetenv("DWELL_FUZZ_SEEDS");
    if (folder.isEmpty())
        return 0;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    for (const QByteArray &seed : FuzzSeeds()) {
        const QByteArray name = QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex();
        QFile file(QString::fromLocal8Bit(folder + '/' + name));
        if (file.open(QIODevice::WriteOnly))
            file.write(seed);
    }
    return 0;
}
