/*
 * Joins a removal question's parts into the text shown, and turns yes or no on one line into that
 * record's answer.
 */
#include "removal.h"

namespace cardstore {

QString RemovalQuestion::Words() const
{
    QString words = text + QStringLiteral("\n\nYa: ") + yesDoes + QStringLiteral("\nTidak: ") + noDoes;
    if (HasCancel())
        words += QStringLiteral("\nCancel: ") + cancelDoes;
    if (!closing.isEmpty())
        words += QStringLiteral("\n\n") + closing;
    return words;
}

RemovalAnswer RemovalQuestion::AnswerOf(const Line& line, bool yes) const
{
    // A line without names gives a Yes whose `named` is unset, which differs from one set with
    // empty lists.
    return yes ? RemovalAnswer::Yes(line.named) : RemovalAnswer();
}

QStringList RemovalQuestion::LineWords() const
{
    QStringList words;
    for (const Line& line : lines)
        words << line.words;
    return words;
}

} // namespace cardstore
