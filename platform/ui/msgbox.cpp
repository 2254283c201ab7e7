#include "ui/msgbox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTranslator>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace ui {

namespace {

MsgBoxResponder& responder()
{
    static MsgBoxResponder current;
    return current;
}

QMessageBox::StandardButton standardButton(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

// The box's own words (its details button) in the system's language, as the buttons' are.
class BoxWords : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        (void)disambiguation;
        (void)n;
        if (qstrcmp(context, "QMessageBox") != 0)
            return QString();
        if (qstrcmp(source, "Show Details...") == 0)
            return QStringLiteral("Lihat Rincian...");
        if (qstrcmp(source, "Hide Details...") == 0)
            return QStringLiteral("Tutup Rincian...");
        return QString();
    }
};

// Installed once for each application object, owned by it: a program (or a test) that makes a
// new application after the last one ended has the words again, and none is left behind.
void SpeakTheSystemsWords()
{
    static QPointer<BoxWords> words;
    QCoreApplication* const app = QCoreApplication::instance();
    if (!app || (words && words->parent() == app))
        return;
    words = new BoxWords;
    words->setParent(app);
    QCoreApplication::installTranslator(words);
}

// The words of the button that gives `answer`, the one place a box's buttons are named
// ("&Ya", "&Tidak", "&Batal": the letter after & answers the box by itself).
QString AnswerText(int answer)
{
    switch (answer) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("&Batal");
    case vbAbort: return QStringLiteral("&Hentikan");
    case vbRetry: return QStringLiteral("&Coba Lagi");
    case vbIgnore: return QStringLiteral("&Abaikan");
    case vbYes: return QStringLiteral("&Ya");
    case vbNo: return QStringLiteral("&Tidak");
    default: return QString();
    }
}

QMessageBox::Icon icon(int buttons)
{
    switch (buttons & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QString shownTitle(const QString& title)
{
    if (!title.isEmpty())
        return title;
    return QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
}

// A text taller than the screen would push the box's buttons off it: the box shows what fits
// (its opening lines and its last, which most often says what to do or asks), and the whole
// text scrolls in its details, the buttons always in view.
void FitOnScreen(QMessageBox& box, const QString& prompt, QWidget* owner)
{
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QFontMetrics metrics(box.font());
    // Half the screen for the text: the title, the icon's margin and the buttons take the rest.
    const int fit = std::max(8, screen->availableGeometry().height() / 2 / std::max(1, metrics.lineSpacing()));
    const int wrapAt = 90;   // characters a shown line holds before it wraps, about
    QStringList lines = prompt.split(QLatin1Char('\n'));
    int shown = 0;
    for (const QString& line : lines)
        shown += 1 + int(line.size()) / wrapAt;
    if (shown <= fit)
        return;
    QStringList head;
    int used = 0;
    const QString last = lines.takeLast();
    const int lastLines = 1 + int(last.size()) / wrapAt;
    for (const QString& line : lines) {
        const int take = 1 + int(line.size()) / wrapAt;
        if (used + take > fit - lastLines - 2)
            break;
        head << line;
        used += take;
    }
    const int left = int(lines.size()) - int(head.size());
    box.setText(head.join(QLatin1Char('\n'))
                + QStringLiteral("\n... dan %1 baris lagi (lihat Rincian)\n").arg(left) + last);
    box.setDetailedText(prompt);
}

int showBox(const MsgBoxCall& call)
{
    const std::vector<int> answers = MsgBoxAnswers(call.buttons);
    // Where the clerk was: the box's owner and the field in it that had the focus.
    const QPointer<QWidget> owner = QApplication::activeWindow();
    const QPointer<QWidget> field = QApplication::focusWidget();
    SpeakTheSystemsWords();
    QMessageBox box(icon(call.buttons), shownTitle(call.title), call.prompt, QMessageBox::NoButton, owner);
    FitOnScreen(box, call.prompt, owner);
    std::vector<std::pair<QAbstractButton*, int>> shown;
    for (int answer : answers) {
        QPushButton* button = box.addButton(standardButton(answer));
        button->setText(AnswerText(answer));
        shown.emplace_back(button, answer);
        if (answer == DefaultAnswer(call.buttons))
            box.setDefaultButton(button);
        if (answer == EscapeAnswer(call.buttons))
            box.setEscapeButton(button);
    }
    box.exec();
    box.hide();
    // Back to that field, its window active again, so that the next key lands where the
    // box interrupted; a caller that means another field moves the focus on from there.
    if (owner && owner->isVisible()) {
        owner->activateWindow();
        QApplication::setActiveWindow(owner);
        if (field && field->isVisible() && field->isEnabled() && field->window() == owner)
            field->setFocus(Qt::ActiveWindowFocusReason);
    }
    for (const auto& [button, answer] : shown) {
        if (box.clickedButton() == button)
            return answer;
    }
    return EscapeAnswer(call.buttons) ? EscapeAnswer(call.buttons) : DefaultAnswer(call.buttons);
}

} // namespace

std::vector<int> MsgBoxAnswers(int buttons)
{
    switch (buttons & 0x0F) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int DefaultAnswer(int buttons)
{
    const std::vector<int> answers = MsgBoxAnswers(buttons);
    size_t index = 0;
    if ((buttons & 0xF00) == vbDefaultButton2)
        index = 1;
    else if ((buttons & 0xF00) == vbDefaultButton3)
        index = 2;
    return answers[index < answers.size() ? index : 0];
}

int EscapeAnswer(int buttons)
{
    const std::vector<int> answers = MsgBoxAnswers(buttons);
    for (int answer : answers) {
        if (answer == vbCancel)
            return vbCancel;
    }
    return answers.size() == 1 ? answers.front() : 0;
}

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    const MsgBoxCall call{prompt, buttons, title};
    if (responder())
        return responder()(call);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QString text = shownTitle(title) + QStringLiteral(": ") + prompt + QLatin1Char('\n');
        std::fputs(text.toLocal8Bit().constData(), stderr);
        return DefaultAnswer(buttons);
    }
    return showBox(call);
}

MsgBoxResponder SetMsgBoxResponder(MsgBoxResponder newResponder)
{
    MsgBoxResponder previous = std::move(responder());
    responder() = std::move(newResponder);
    return previous;
}

// ---- ScopedMsgBoxResponder ---------------------------------------------------------

ScopedMsgBoxResponder::ScopedMsgBoxResponder()
{
    m_previous = SetMsgBoxResponder([this](const MsgBoxCall& call) { return answer(call); });
}

ScopedMsgBoxResponder::ScopedMsgBoxResponder(std::initializer_list<int> answers) : ScopedMsgBoxResponder()
{
    m_answers.assign(answers.begin(), answers.end());
}

ScopedMsgBoxResponder::~ScopedMsgBoxResponder()
{
    SetMsgBoxResponder(std::move(m_previous));
}

const MsgBoxCall& ScopedMsgBoxResponder::Last() const
{
    if (m_calls.empty())
        throw std::logic_error("no message box was shown");
    return m_calls.back();
}

int ScopedMsgBoxResponder::answer(const MsgBoxCall& call)
{
    m_calls.push_back(call);
    int result = DefaultAnswer(call.buttons);
    if (!m_answers.empty()) {
        result = m_answers.front();
        m_answers.pop_front();
    } else if (m_fixed) {
        result = m_fixed;
    }
    const std::vector<int> offered = MsgBoxAnswers(call.buttons);
    if (std::find(offered.begin(), offered.end(), result) == offered.end()) {
        throw std::logic_error(("message box answered with a button it does not offer: "
                                + call.prompt).toStdString());
    }
    return result;
}

} // namespace ui
