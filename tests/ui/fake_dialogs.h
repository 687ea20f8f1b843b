// Dialogs answered from queues that a test fills beforehand; every question and
// message is recorded. A question that no answer was queued for fails the test.
#pragma once

#include <gtest/gtest.h>

#include <QPrinter>
#include <QString>
#include <QStringList>
#include <deque>
#include <ostream>

#include "ui/dialogs.h"

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace qv::test {

// Stands in for the user in window tests: each question, file, list or print call takes the front
// entry of its queue and returns it as the user's reply. Tests fill the queues before the action
// that opens the dialogs, in the order the dialogs will come, because each call uses up one entry.
// A call that finds its queue empty records a test failure and returns the refusing or cancelling
// value, so the test runs on instead of waiting for input. Errors need no reply and are only
// collected.
class FakeDialogs final : public Dialogs {
public:
    using A = Dialogs::Answer;
    std::deque<A> answers;           // both kinds of question take theirs from here
    std::deque<QString> saveNames;   // empty string = cancel
    std::deque<QString> openNames;   // empty string = cancel
    std::deque<int> choices;         // -1 = cancel

    // Questions and errors both add to captions, so its indexes match those of questions or errors
    // only while the other kind has not occurred.
    QStringList questions, captions, errors;
    QStringList saveFolders, saveSuffixes, saveFilters;
    QStringList choiceItems;  // the items of the last list offered
    QStringList openFolders, openFilters;
    // Grows in step with the three save lists above, so one index describes one save call, even a
    // cancelled one.
    std::deque<bool> saveConfirms;

    bool askYesNo(QWidget*, const QString& caption, const QString& question) override {
        const A a = answer(caption, question);
        // An empty queue also arrives here as Cancel, so an unexpected Yes/No question reports two
        // failures and then counts as No.
        EXPECT_NE(a, A::Cancel) << "a Yes/No question cannot be cancelled";
        return a == A::Yes;
    }
    A askYesNoCancel(QWidget*, const QString& caption, const QString& question) override {
        return answer(caption, question);
    }
    QString saveFileName(QWidget*, const QString&, const QString& folder, const QString& filter,
                         const QString& suffix, bool confirmOverwrite) override {
        saveFolders << folder;
        saveFilters << filter;
        saveSuffixes << suffix;
        saveConfirms.push_back(confirmOverwrite);
        return take(saveNames, "save");
    }
    QString openFileName(QWidget*, const QString&, const QString& folder, const QString& filter) override {
        openFolders << folder;
        openFilters << filter;
        return take(openNames, "open");
    }
    void showError(QWidget*, const QString& caption, const QString& message) override {
        captions << caption;
        errors << message;
    }

    // Print dialogs: false cancels; true prints into `printFile` as PDF.
    std::deque<bool> printAnswers;
    QString printFile;
    bool setUpPrinter(QWidget*, QPrinter& printer) override {
        if (printAnswers.empty()) {
            ADD_FAILURE() << "unexpected print dialog";
            return false;
        }
        const bool ok = printAnswers.front();
        printAnswers.pop_front();
        if (ok) {
            // Set on the caller's own printer, so it holds after the return; naming the format
            // makes PDF output independent of the file name's ending.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printFile);
        }
        return ok;
    }

    int chooseItem(QWidget*, const QString&, const QString&, const QStringList& items) override {
        choiceItems = items;
        if (choices.empty()) {
            ADD_FAILURE() << "unexpected list to choose from";
            return -1;
        }
        // Not checked against items: a queued index past the end reaches the caller as it is.
        const int c = choices.front();
        choices.pop_front();
        return c;
    }

private:
    A answer(const QString& caption, const QString& question) {
        captions << caption;
        questions << question;
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << question.toStdString();
            return A::Cancel;
        }
        const A a = answers.front();
        answers.pop_front();
        return a;
    }
    // Both a queued cancel and an empty queue give an empty string; only the empty queue fails the
    // test.
    static QString take(std::deque<QString>& names, const char* what) {
        if (names.empty()) {
            ADD_FAILURE() << "unexpected " << what << " dialog";
            return {};
        }
        QString n = names.front();
        names.pop_front();
        return n;
    }
};

}  // namespace qv::test
