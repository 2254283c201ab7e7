#include "automation/collection.h"

namespace automation {

void RaiseCollectionError(int number)
{
    QString text;
    switch (number) {
    case ErrSubscriptOutOfRange: text = QStringLiteral("Subscript out of range"); break;
    case ErrDuplicateKey: text = QStringLiteral("This key is already associated with an element of this collection"); break;
    case variant::ErrTypeMismatch: text = QStringLiteral("Type mismatch"); break;
    default:
        number = variant::ErrInvalidProcedureCall;
        text = QStringLiteral("Invalid procedure call or argument");
        break;
    }
    throw variant::VbError(number, text);
}

QString FoldKey(const QString& key)
{
    QString folded = key;
    for (QChar& c : folded) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return folded;
}

} // namespace automation
