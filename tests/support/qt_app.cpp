// One QApplication for a whole Qt test program (fonts and widgets need one),
// on the offscreen platform unless another one is named. Settings go to a
// temporary folder, never the user's. The Qt tests and the window's tests link this file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

namespace {

class QtApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        settings_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(settings_->isValid());
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, settings_->path());
        QCoreApplication::setOrganizationName("QuorvelTest");
        QCoreApplication::setApplicationName("test_ui");
    }
    void TearDown() override {
        app_.reset();
        settings_.reset();
    }

private:
    int argc_ = 1;
    char name_[12] = "quorvel_qt";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<QTemporaryDir> settings_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
