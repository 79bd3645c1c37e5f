#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// One file in a temporary folder of the test's own, written and read back whole.
class FileFixture : public ::testing::Test {
protected:
    explicit FileFixture(const QString &name) : Path(Dir.filePath(name)) {}

    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    void WriteFile(const QByteArray &data) const
    {
        QFile file(Path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    QByteArray ReadFile() const
    {
        QFile file(Path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir Dir;
    const QString Path;
};
