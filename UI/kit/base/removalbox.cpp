/*
 * Shows a removal question and hands the clerk's answer to the record of each line; wording and
 * buttons follow the question.
 */
#include "kit/base/removalbox.h"

#include "ui/msgbox.h"

namespace removalbox {

bool Ask(const cardstore::RemovalQuestion& question,
         const std::function<void(size_t of, const cardstore::RemovalAnswer& answer)>& give)
{
    if (!question.Asked())
        return true;
    // One without Cancel stops on No: it is asked before anything is marked.
    const int buttons = (question.HasCancel() ? ui::vbYesNoCancel + ui::vbQuestion : ui::vbYesNo + ui::vbExclamation)
        + (question.defaultYes ? ui::vbDefaultButton1 : ui::vbDefaultButton2);
    const int answer = ui::MsgBox(question.Words(), buttons);
    // Where Cancel is offered, No goes on and is given to the lines; without Cancel, No stops the
    // work.
    if (answer == ui::vbCancel || (answer != ui::vbYes && !question.HasCancel()))
        return false;
    for (const cardstore::RemovalQuestion::Line& line : question.lines)
        give(line.of, question.AnswerOf(line, answer == ui::vbYes));
    return true;
}

} // namespace removalbox
