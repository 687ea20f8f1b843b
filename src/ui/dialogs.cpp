// The real dialogs of the window. The message boxes are built by hand so that
// their buttons carry Russian captions and Escape always means the safe answer
// (No for a Yes/No question, Cancel where there is one).
#include "ui/dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QMessageBox>
#include <QPushButton>

namespace qv {

namespace {

const QString kYes = QString::fromUtf8("Да");
const QString kNo = QString::fromUtf8("Нет");
const QString kCancel = QString::fromUtf8("Отмена");

// Serves both question methods: the answer comes from comparing the clicked button's pointer with
// the ones added here, so the captions and the value returned by exec() play no part in it.
Dialogs::Answer ask(QWidget* parent, const QString& caption, const QString& question, bool withCancel) {
    QMessageBox box(QMessageBox::Question, caption, question, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(kYes, QMessageBox::YesRole);
    QPushButton* no = box.addButton(kNo, QMessageBox::NoRole);
    QPushButton* cancel = withCancel ? box.addButton(kCancel, QMessageBox::RejectRole) : nullptr;
    box.setDefaultButton(yes);
    // Named explicitly because the buttons have custom captions and roles; Escape and the frame's
    // close button then count as a click on this one.
    box.setEscapeButton(cancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes) return Dialogs::Answer::Yes;
    if (box.clickedButton() == no && no != nullptr) return Dialogs::Answer::No;
    // Reached for Cancel, or when no button was recorded; without a Cancel button the result falls
    // back to No, so askYesNo() returns false.
    return withCancel ? Dialogs::Answer::Cancel : Dialogs::Answer::No;
}

}  // namespace

bool QtDialogs::askYesNo(QWidget* parent, const QString& caption, const QString& question) {
    return ask(parent, caption, question, false) == Answer::Yes;
}

Dialogs::Answer QtDialogs::askYesNoCancel(QWidget* parent, const QString& caption, const QString& question) {
    return ask(parent, caption, question, true);
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter, const QString& defaultSuffix, bool confirmOverwrite) {
    // The static QFileDialog helpers cannot set a default suffix, so the dialog is built here.
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Lets the user type the name of a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // Qt's option is a negative one, hence the inversion: confirmOverwrite true leaves Qt's own
    // question on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QString QtDialogs::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

void QtDialogs::showError(QWidget* parent, const QString& caption, const QString& message) {
    QMessageBox::critical(parent, caption, message);
}

int QtDialogs::chooseItem(QWidget* parent, const QString& caption, const QString& label, const QStringList& items) {
    bool ok = false;
    const QString item = QInputDialog::getItem(parent, caption, label, items, 0, false, &ok);
    // getItem() gives back the text, not the row, so the index is looked up afterwards and the
    // first equal entry wins; entries should therefore be distinct. With items A, B, C, picking C
    // returns 2.
    return ok ? static_cast<int>(items.indexOf(item)) : -1;
}

bool QtDialogs::setUpPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    // The dialog works on the caller's printer object, so accepted settings arrive there directly.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace qv
