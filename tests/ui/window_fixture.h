// The main window in a temporary program folder with FakeDialogs, and the
// helpers that drive it as a user does. Every test starts from empty settings.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <memory>
#include <string>

#include "fake_dialogs.h"
#include "ui/command_line.h"
#include "ui/main_window.h"

namespace qv::test {

inline const std::string kEmptyPage = "<HTML>\r\n<BODY>\r\n<FONT size=3>\r\n";

inline std::string readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing " + path.toStdString() + ">";
    QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

inline void writeBytes(const QString& path, const std::string& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

inline bool contains(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QSettings().clear();  // nothing remembered from another test
        exeDir_ = dir_.path() + "/";
    }
    void TearDown() override { window_.reset(); }

    // A window that was started before ends first, as when the program is started again.
    TForm1& start() {
        window_.reset();
        window_ = std::make_unique<TForm1>(exeDir_, dialogs_);
        return *window_;
    }
    TForm1& w() { return *window_; }

    // Types a line into the command line and presses Enter.
    void type(const QString& line) {
        CommandLine* edit = w().commandLine();
        edit->clear();
        QTest::keyClicks(edit, line);
        ASSERT_EQ(edit->text(), line);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // For text that QTest cannot type key by key (non-Latin letters).
    void enter(const QString& line) {
        w().commandLine()->setText(line);
        QTest::keyClick(w().commandLine(), Qt::Key_Return);
    }

    std::string pageBytes() { return readBytes(w().workDir() + "page001.html"); }
    std::string logBytes() { return readBytes(w().workDir() + "tempwork.lwk"); }
    QString shown() { return w().pageView()->toPlainText(); }
    QString functions() { return w().functionList()->toPlainText(); }
    QString vectors() { return w().vectorList()->toPlainText(); }
    QString expressions() { return w().expressionList()->toPlainText(); }
    QString captionWith(const QString& file) { return TForm1::kCaption + "  " + QDir::toNativeSeparators(file); }
    // The caption as the window manager shows it: Qt puts the modified marker at "[*]".
    QString title() {
        QString t = w().windowTitle();
        return t.replace("[*]", w().isWindowModified() ? "*" : "");
    }
    using A = Dialogs::Answer;

    QTemporaryDir dir_;
    QString exeDir_;
    FakeDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
};

}  // namespace qv::test
