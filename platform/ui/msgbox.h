#pragma once
// The classic message box. This is the only place in the suite that shows a
// QMessageBox: tests install a responder that records every box and answers it, and a
// process without a QApplication (the library used headless) writes the box to stderr
// and takes the default button's answer.

#include <QString>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

namespace ui {

// Buttons, icons and default button; add one of each group.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// Answers: the button that closed the box.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

struct MsgBoxCall {
    QString prompt;
    int buttons = vbOKOnly;
    QString title;     // as the caller gave it; empty when the box has no title of its own
};

using MsgBoxResponder = std::function<int(const MsgBoxCall&)>;

// Shows a modal box and returns the answer. An empty title shows the program's title
// (the application name). When it closes, its owner is the active window again and the
// field that had the focus has it again.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

// Installs a responder that answers every box instead of showing it (an empty one shows
// boxes again); returns the one installed before.
MsgBoxResponder SetMsgBoxResponder(MsgBoxResponder responder);

// The answers a style offers, in button order (vbYesNoCancel: Yes, No, Cancel).
std::vector<int> MsgBoxAnswers(int buttons);
// The answer of the style's default button (vbDefaultButton2 on vbYesNo: vbNo).
int DefaultAnswer(int buttons);
// The answer that Escape or the close box gives: Cancel where the box has it, OK on an
// OK-only box; 0 for the styles without such a button (Yes/No, Abort/Retry/Ignore), on
// which the shown box takes Escape as No and Abort respectively.
int EscapeAnswer(int buttons);

// For tests: while it lives, every box is recorded and answered from the queue of
// answers, then by the fixed answer if one was given, else by the default button.
// An answer the box does not offer fails the test loudly (std::logic_error).
class ScopedMsgBoxResponder {
public:
    ScopedMsgBoxResponder();
    explicit ScopedMsgBoxResponder(std::initializer_list<int> answers);
    ~ScopedMsgBoxResponder();
    ScopedMsgBoxResponder(const ScopedMsgBoxResponder&) = delete;
    ScopedMsgBoxResponder& operator=(const ScopedMsgBoxResponder&) = delete;

    void Queue(int answer) { m_answers.push_back(answer); }
    void AnswerAlways(int answer) { m_fixed = answer; }

    const std::vector<MsgBoxCall>& Calls() const { return m_calls; }
    int Count() const { return int(m_calls.size()); }
    const MsgBoxCall& Last() const;
    void ClearCalls() { m_calls.clear(); }

private:
    int answer(const MsgBoxCall& call);
    std::vector<MsgBoxCall> m_calls;
    std::deque<int> m_answers;
    int m_fixed = 0;
    MsgBoxResponder m_previous;
};

} // namespace ui
