#include "TFontDatabaseLoader.h"

#include <QFontDatabase>
#include <QStringList>

TFontDatabaseLoader::TFontDatabaseLoader() : FThread([] { QFontDatabase::families(); })
{
}

TFontDatabaseLoader::~TFontDatabaseLoader()
{
    FThread.join();
}
