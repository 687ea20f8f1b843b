// The questions, file dialogs and messages of the main window, behind one small
// interface so that tests can answer them without a modal loop.
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace qv {

class Dialogs {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    // A modal question with the buttons Yes and No; true for Yes (Escape is No).
    virtual bool askYesNo(QWidget* parent, const QString& caption, const QString& question) = 0;
    // A modal question with Yes, No and Cancel; Escape and closing the box are Cancel.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& caption, const QString& question) = 0;
    // The full name of a file to write, or an empty string when cancelled.
    // `defaultSuffix` (without a dot) is added to a name typed without one; with
    // `confirmOverwrite` false an existing file is chosen without a question.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter, const QString& defaultSuffix,
                                 bool confirmOverwrite) = 0;
    // The full name of an existing file to read, or an empty string when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    // A failure that ended an operation; the program goes on.
    virtual void showError(QWidget* parent, const QString& caption, const QString& message) = 0;
    // One of `items` picked from a list (the first is selected at first): its
    // index, or -1 when cancelled.
    virtual int chooseItem(QWidget* parent, const QString& caption, const QString& label,
                           const QStringList& items) = 0;
    // The printer and its settings chosen in the print dialog; false when cancelled.
    virtual bool setUpPrinter(QWidget* parent, QPrinter& printer) = 0;
};

// The real thing: QMessageBox and QFileDialog. The questions are Russian, so
// their buttons are too ("Да", "Нет", "Отмена").
class QtDialogs final : public Dialogs {
public:
    bool askYesNo(QWidget* parent, const QString& caption, const QString& question) override;
    Answer askYesNoCancel(QWidget* parent, const QString& caption, const QString& question) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                         const QString& defaultSuffix, bool confirmOverwrite) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    void showError(QWidget* parent, const QString& caption, const QString& message) override;
    int chooseItem(QWidget* parent, const QString& caption, const QString& label, const QStringList& items) override;
    bool setUpPrinter(QWidget* parent, QPrinter& printer) override;
};

}  // namespace qv
