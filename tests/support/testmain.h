#pragma once

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Runs a QtTest class with the user's configuration, data and cache
// directories moved into a temporary directory, so no test reads or writes
// the real ones. The administrator's policy files, which a program reads at
// fixed places only, are moved there too: the system's is the one of
// $XDG_CONFIG_DIRS as the test starts, as /etc/xdg is by default.
#define QUORVIL_TEST_MAIN(TestClass)                                                               \
    QStringList quorvilPolicyFilesForTests();                                                      \
    static QString quorvilTestHome;                                                                \
    QStringList quorvilPolicyFilesForTests()                                                       \
    {                                                                                              \
        return {quorvilTestHome + QStringLiteral("/etc-xdg/quorvil/browser.ini"),                  \
                quorvilTestHome + QStringLiteral("/package/quorvil/browser.ini")};                 \
    }                                                                                              \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QTemporaryDir home;                                                                        \
        quorvilTestHome = home.path();                                                             \
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());              \
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());                  \
        qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());                \
        qputenv("XDG_CONFIG_DIRS", home.filePath(QStringLiteral("etc-xdg")).toUtf8());             \
        QApplication app(argc, argv);                                                              \
        app.setQuitOnLastWindowClosed(false);                                                      \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
