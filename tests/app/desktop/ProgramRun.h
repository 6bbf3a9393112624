#pragma once

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace Quenmar::Savric::Support {

// The installed program started as a user starts it: in a working folder of
// its own, with its own XDG configuration folder, on the test's X server. Its
// windows are seen as the window system sees them.
class ProgramRun {
public:
    ProgramRun()
    {
        EXPECT_TRUE(root_.isValid());
        QDir(root_.path()).mkpath(QStringLiteral("work"));
        QDir(root_.path()).mkpath(QStringLiteral("config"));
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigPath(QString()));
        environment_.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment_.remove(QStringLiteral("LC_ALL"));
        environment_.remove(QStringLiteral("LC_MESSAGES"));
        environment_.remove(QStringLiteral("LANGUAGE"));
    }
    ~ProgramRun() { Stop(); }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    QString WorkPath(const QString& strName) const { return QDir(root_.path()).filePath("work/" + strName); }
    QString ConfigPath(const QString& strName) const { return QDir(root_.path()).filePath("config/" + strName); }
    void SetEnvironment(const QString& strName, const QString& strValue) { environment_.insert(strName, strValue); }

    void Start(const QStringList& arguments)
    {
        process_.setProcessEnvironment(environment_);
        process_.setWorkingDirectory(WorkPath(QString()));
        process_.start(QStringLiteral(VORBEL_PROGRAM), arguments);
        ASSERT_TRUE(process_.waitForStarted(10000));
    }
    // Runs the program to its end; its exit code.
    int Run(const QStringList& arguments)
    {
        Start(arguments);
        EXPECT_TRUE(process_.waitForFinished(30000));
        return process_.exitCode();
    }
    void Stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    bool Running() const { return process_.state() == QProcess::Running; }
    QString Output() { return strOutput_ += QString::fromLocal8Bit(process_.readAllStandardOutput()); }
    QString Errors() { return strErrors_ += QString::fromLocal8Bit(process_.readAllStandardError()); }

    // The titles of the program's windows on screen, sorted.
    static QStringList VisibleTitles()
    {
        QStringList titles;
        for (const auto& [strId, strTitle] : VisibleWindows())
            titles << strTitle;
        titles.sort();
        return titles;
    }
    // The size of the window on screen with that title (invalid: none).
    static QSize WindowSize(const QString& strTitle)
    {
        static const QRegularExpression width(QStringLiteral("Width: (\\d+)")),
            height(QStringLiteral("Height: (\\d+)"));
        for (const auto& [strId, strShown] : VisibleWindows()) {
            if (strShown != strTitle)
                continue;
            const QString strInfo = Command({QStringLiteral("-id"), strId});
            return QSize(width.match(strInfo).captured(1).toInt(), height.match(strInfo).captured(1).toInt());
        }
        return QSize();
    }
    // Waits until exactly these windows are on screen; the titles seen last.
    QStringList WaitForTitles(QStringList expected)
    {
        expected.sort();
        QStringList seen;
        (void)QTest::qWaitFor(
            [&] {
                seen = VisibleTitles();
                return seen == expected || !Running();
            },
            20000);
        return seen;
    }

private:
    // Id and title of every window on screen.
    static QList<std::pair<QString, QString>> VisibleWindows()
    {
        QList<std::pair<QString, QString>> windows;
        static const QRegularExpression line(QStringLiteral("^\\s+(0x[0-9a-f]+) \"(.*)\": \\("));
        for (const QString& strLine : Command({QStringLiteral("-root"), QStringLiteral("-tree")}).split('\n')) {
            const QRegularExpressionMatch match = line.match(strLine);
            if (match.hasMatch() && Command({QStringLiteral("-id"), match.captured(1)}).contains("IsViewable"))
                windows.push_back({match.captured(1), match.captured(2)});
        }
        return windows;
    }
    static QString Command(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral("xwininfo"), arguments);
        process.waitForFinished(10000);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

    QTemporaryDir root_;
    QProcessEnvironment environment_;
    QProcess process_;
    QString strOutput_;
    QString strErrors_;
};

} // namespace Quenmar::Savric::Support
